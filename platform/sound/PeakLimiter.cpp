#include "platform/sound/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// From the deepest cut back to one in this long.
constexpr float kReleaseSeconds = 0.05f;

} // namespace

PeakLimiter::PeakLimiter(int rate)
    : m_releasePerFrame(1.0f / (kReleaseSeconds * float(std::max(rate, 1)))) {}

void PeakLimiter::Apply(const int32_t* mixed, int16_t* out, size_t frames) {
    for (size_t frame = 0; frame < frames; ++frame) {
        const int32_t left = mixed[frame * 2], right = mixed[frame * 2 + 1];
        const float peak = float(std::max(std::abs(int64_t(left)), std::abs(int64_t(right))));
        m_gain = std::min(1.0f, m_gain + m_releasePerFrame);
        if (peak * m_gain > float(kCeiling))
            m_gain = float(kCeiling) / peak;
        for (int side = 0; side < 2; ++side) {
            const float sample = float(mixed[frame * 2 + size_t(side)]) * m_gain;
            out[frame * 2 + size_t(side)] =
                int16_t(std::clamp<long>(std::lround(sample), -kCeiling, kCeiling));
        }
    }
}

} // namespace platform
