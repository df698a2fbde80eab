/*
 * Keeps the process-wide state of the small services: the folder and log-file overrides, a
 * replaceable log clock and the two box presenters, each read afresh on every call. WriteLog holds
 * one lock while it formats the message, stamps the time and appends the line. ShowMessageBox logs
 * instead when no presenter is set, and ShowNoticeBox falls back to ShowMessageBox.
 */
#include "sprite/AppServices.h"

#include "platform/Crt.h"
#include "platform/resources/ResourceStyles.h"
#include "platform/system/Module.h"
#include "platform/system/Path.h"

#include <cstdarg>
#include <cstdio>

namespace {

CString g_exeFolderOverride;
CString g_logFileOverride;
std::function<time_t()> g_logClock;
MessageBoxPresenter g_presenter = nullptr;
MessageBoxPresenter g_noticePresenter = nullptr;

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

    // A clock set through SetLogClock replaces time(nullptr), so tests get fixed stamps.
    const time_t now = g_logClock ? g_logClock() : time(nullptr);
    struct tm local {};
    localtime_s(&local, &now);
    char date[16], clock[16];
    strftime(date, sizeof date, "%m/%d/%y", &local);
    strftime(clock, sizeof clock, "%H:%M:%S", &local);

    // The file is reopened in append mode for every line, so a log-file override set between calls
    // applies from the next line on.
    FILE* file = fopen(NativePath(LogFilePath()).c_str(), "ab");
    if (!file)
        return 0;
    fprintf(file, "%s %s %s\r\n", date, clock, text);
    fclose(file); // closed before the lock is left, so lines never interleave
    return 0;
}

CString GetExeFolder() {
    if (!g_exeFolderOverride.IsEmpty())
        return g_exeFolderOverride;
    char path[MAX_PATH] = {};
    GetModuleFileName(nullptr, path, MAX_PATH);
    CString folder(path);
    // For example, "C:\Games\app.exe" gives "C:\Games\". A path with no backslash gives an empty
    // string (-1 + 1 = 0).
    return folder.Left(folder.ReverseFind('\\') + 1);
}

BOOL FileExists(LPCSTR path) {
    if (!path || !*path)
        return FALSE;
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void SetExeFolderOverride(LPCSTR folder) {
    g_exeFolderOverride = folder ? folder : "";
}

void SetLogFileOverride(LPCSTR path) {
    g_logFileOverride = path ? path : "";
}

void SetLogClock(std::function<time_t()> now) {
    g_logClock = std::move(now);
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    g_presenter = presenter;
    // The order of calls matters: any notice presenter must be set again after this call.
    g_noticePresenter = nullptr; // notices follow the new presenter
}

int ShowMessageBox(CString text) {
    if (g_presenter)
        return g_presenter(text);
    WriteLog("Message box without a window: %s", (LPCSTR)text);
    // Cancel is the answer when nothing can be shown.
    return IDCANCEL;
}

void SetNoticeBoxPresenter(MessageBoxPresenter presenter) {
    g_noticePresenter = presenter;
}

void ShowNoticeBox(CString text) {
    if (g_noticePresenter)
        g_noticePresenter(text);
    else
        ShowMessageBox(text);
}
