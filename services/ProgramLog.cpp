#include "services/ProgramLog.h"

#include "platform/Crt.h"
#include "platform/system/Path.h"
#include "services/Lock.h"
#include "services/ProgramFolder.h"

#include <cstdarg>
#include <cstdio>

namespace {

CString g_logFileOverride;
std::function<time_t()> g_logClock;

// The one log lock of the process, made before anything can log.
CLock& LogLock() {
    static CLock lock;
    return lock;
}

CString LogFilePath() {
    if (!g_logFileOverride.IsEmpty())
        return g_logFileOverride;
    return GetExeFolder() + "Pellor2.log";
}

} // namespace

int WriteLog(LPCSTR format, ...) {
    CLockGuard guard(LogLock());
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args); // a longer message is cut
    va_end(args);

    const time_t now = g_logClock ? g_logClock() : time(nullptr);
    struct tm local {};
    localtime_s(&local, &now);
    char date[16], clock[16];
    strftime(date, sizeof date, "%m/%d/%y", &local);
    strftime(clock, sizeof clock, "%H:%M:%S", &local);

    FILE* file = fopen(NativePath(LogFilePath()).c_str(), "ab");
    if (!file)
        return 0;
    fprintf(file, "%s %s %s\r\n", date, clock, text);
    fclose(file); // closed before the lock is left, so lines never interleave
    return 0;
}

void SetLogFileOverride(LPCSTR path) {
    g_logFileOverride = path ? path : "";
}

void SetLogClock(std::function<time_t()> now) {
    g_logClock = std::move(now);
}
