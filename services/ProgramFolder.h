#pragma once
// Where the program runs from, and whether a file is there.

#include "platform/CString.h"

// The running program's folder, ending in a backslash.
CString GetExeFolder();

// TRUE when the name is found and is not a folder; FALSE for an empty name.
BOOL FileExists(LPCSTR path);

// Tests and tools point the program's folder elsewhere; null or empty
// restores the running program's folder.
void SetExeFolderOverride(LPCSTR folder);
