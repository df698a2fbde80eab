#include "platform/sound/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

// From the deepest cut back to one in this long.
constexpr float kReleaseSeconds = 0.05f;
// Longer than half a period of the lowest tones played, so that a held
// tone's next crest comes before the gain moves.
constexpr float kHoldSeconds = 0.015f;
// A crest this near the ceiling keeps the gain held.
constexpr float kHoldLevel = 0.9f * float(PeakLimiter::kCeiling);

} // namespace

PeakLimiter::PeakLimiter(int rate)
    : m_releasePerFrame(1.0f / (kReleaseSeconds * float(std::max(rate, 1)))),
      m_holdFrames(size_t(kHoldSeconds * float(std::max(rate, 1)))) {}

void PeakLimiter::Apply(const int32_t* mixed, int16_t* out, size_t frames) {
    for (size_t frame = 0; frame < frames; ++frame) {
        const int32_t left = mixed[frame * 2], right = mixed[frame * 2 + 1];
        const float peak = float(std::max(std::abs(int64_t(left)), std::abs(int64_t(right))));
        if (m_holdLeft > 0)
            --m_holdLeft;
        else
            m_gain = std::min(1.0f, m_gain + m_releasePerFrame);
        if (peak * m_gain > float(kCeiling))
            m_gain = float(kCeiling) / peak;
        if (m_gain < 1.0f && peak * m_gain >= kHoldLevel)
            m_holdLeft = m_holdFrames;
        for (int side = 0; side < 2; ++side) {
            const float sample = float(mixed[frame * 2 + size_t(side)]) * m_gain;
            out[frame * 2 + size_t(side)] =
                int16_t(std::clamp<long>(std::lround(sample), -kCeiling, kCeiling));
        }
    }
}

} // namespace platform
