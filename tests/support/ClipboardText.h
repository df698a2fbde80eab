#pragma once

// The clipboard's text (GBK) as a test puts it there and reads it back, with
// any window or none as the opener.

#include "platform/window/Clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace platform_test {

inline std::string ClipboardText() {
    if (!OpenClipboard(nullptr))
        return "<not open>";
    HANDLE data = GetClipboardData(CF_TEXT);
    std::string text = data ? static_cast<const char*>(GlobalLock(data)) : "<none>";
    if (data)
        GlobalUnlock(data);
    CloseClipboard();
    return text;
}

inline void PutClipboardText(const std::string& gbk) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, gbk.size() + 1);
    memcpy(GlobalLock(block), gbk.c_str(), gbk.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

} // namespace platform_test
