#pragma once

// What the frames of one animation read so far have cost, against an
// animation's bounds (platform/system/InputBounds.h): its frames, their
// pixels together and the processor time of reading them. A reader that
// hands out a file's frames one by one keeps one for the open file, shared
// by its frames, and starts it afresh when the file is read again from its
// first frame (a player that loops an animation pays for each pass).

#include <cstdint>

namespace platform {

class AnimationBudget {
public:
    // Whether a frame of `pixels` pixels fits beside those taken: taken into
    // the account when it does, else refused with the reason on the files
    // channel (as `what`). A reader asks before it decodes the frame when it
    // can; one that learns a frame's size only by decoding it asks after,
    // which costs at most the one frame a picture's bounds hold.
    bool TakeFrame(const char* what, int64_t pixels);
    // Once a frame is refused, every later one is too (without another line):
    // a reader reads no further.
    bool Refused() const { return m_refused; }

    // Charges the processor time of its scope (reading a frame) to the budget.
    class Clock {
    public:
        explicit Clock(AnimationBudget& budget);
        ~Clock();
        Clock(const Clock&) = delete;
        Clock& operator=(const Clock&) = delete;

    private:
        AnimationBudget& m_budget;
        int64_t m_start;
    };

private:
    // Why a frame of `pixels` more would pass a bound; null when it would not.
    const char* Exceeded(int64_t pixels) const;

    int m_frames = 0;
    int64_t m_pixels = 0;
    int64_t m_cpuMicroseconds = 0;
    bool m_refused = false;
};

} // namespace platform
