/*
 * Backs the input bounds with a per-thread processor clock and the shared refusal path that
 * readers report through.
 */
#include "platform/system/InputBounds.h"

#include "platform/system/Trace.h"

#include <ctime>

namespace platform {

int64_t ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Nanoseconds are truncated: 2 s and 1500 ns give 2000001.
    return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

bool RefuseInput(const char* what, const std::string& why, std::string* error) {
    Trace(TraceChannel::kFiles, kTraceError, "%s refused: %s", what, why.c_str());
    if (error)
        *error = why;
    return false;
}

} // namespace platform
