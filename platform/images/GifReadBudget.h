#pragma once

// What giflib may read of a GIF frame's data (platform/system/InputBounds.h).
// giflib reads through a callback of ours and cannot be told to count its
// codes; the callback asks the budget before each read, and a frame past its
// bound gets no more bytes, so giflib stops with a read error and the picture
// is refused with the budget's reason.

#include <cstddef>
#include <cstdint>

namespace platform {

class GifReadBudget {
public:
    // A frame of `pixels` pixels whose data starts at `position`.
    void StartFrame(size_t position, int64_t pixels);
    // Between frames (extensions, the next descriptor) nothing is held.
    void EndFrame() { m_limit = -1; }
    // How many of `wanted` bytes at `position` may be read: all of them while
    // the frame is inside its bound, none once it is past it.
    size_t Allowed(size_t position, size_t wanted);
    // Why the frame was stopped; null while it was not.
    const char* Exceeded() const { return m_why; }

private:
    size_t m_start = 0;
    int64_t m_limit = -1; // bytes of the frame's data; -1 between frames
    int64_t m_startCpu = 0;
    unsigned m_reads = 0;
    const char* m_why = nullptr;
};

} // namespace platform
