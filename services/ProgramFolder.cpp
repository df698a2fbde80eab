/*
 * Gives the program's folder from an override when one is set, otherwise from the running module's
 * path, and tells whether a path names an existing file that is not a folder.
 */
#include "services/ProgramFolder.h"

#include "platform/system/Module.h"
#include "platform/system/Path.h"

namespace {

CString g_exeFolderOverride;

} // namespace

CString GetExeFolder() {
    if (!g_exeFolderOverride.IsEmpty())
        return g_exeFolderOverride;
    char path[MAX_PATH] = {};
    GetModuleFileName(nullptr, path, MAX_PATH);
    CString folder(path);
    // The path is cut just after its last backslash: "C:\Games\app.exe" gives "C:\Games\". A path
    // with no backslash gives an empty string, since -1 + 1 = 0.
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
