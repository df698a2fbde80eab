#pragma once

// Keeps the mixed sound under full scale. Sounds stacked over the music can
// sum past it, and cutting them off there is heard as crackle: a frame whose
// peak would pass the ceiling is turned down at once, the gain stays down
// while the sound keeps coming near the ceiling (so a loud tone keeps its
// shape instead of being cut again at every crest), and once it has not
// for a while the gain comes back to one over about a twentieth of a
// second. A mix that stays under the ceiling passes unchanged.

#include <cstddef>
#include <cstdint>

namespace platform {

class PeakLimiter {
public:
    // About one decibel under full scale.
    static constexpr int32_t kCeiling = 29200;

    explicit PeakLimiter(int rate);
    // Two summed channels a frame into 16-bit samples.
    void Apply(const int32_t* mixed, int16_t* out, size_t frames);

private:
    float m_gain = 1.0f;
    float m_releasePerFrame;
    // Frames the gain still holds; each crest near the ceiling starts it again.
    size_t m_holdLeft = 0;
    size_t m_holdFrames;
};

} // namespace platform
