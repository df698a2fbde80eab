#include "platform/images/GifReadBudget.h"

#include "platform/system/InputBounds.h"

namespace platform {

namespace {
// The clock is a system call: read it every few sub-blocks (each a
// millisecond of giflib's time at worst).
constexpr unsigned kReadsBetweenClocks = 16;
} // namespace

void GifReadBudget::StartFrame(size_t position, int64_t pixels) {
    m_start = position;
    m_limit = MaxGifFrameBytes(pixels);
    m_startCpu = ThreadCpuMicroseconds();
    m_reads = 0;
}

size_t GifReadBudget::Allowed(size_t position, size_t wanted) {
    if (m_why)
        return 0;
    if (m_limit < 0)
        return wanted;
    if (int64_t(position - m_start + wanted) > m_limit)
        m_why = "frame data holds more codes than its pixels can use";
    else if (++m_reads % kReadsBetweenClocks == 0 &&
             ThreadCpuMicroseconds() - m_startCpu > int64_t(kMaxGifFrameCpuMs) * 1000)
        m_why = "frame data takes longer to decode than a picture may";
    return m_why ? 0 : wanted;
}

} // namespace platform
