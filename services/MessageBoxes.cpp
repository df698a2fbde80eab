/*
 * Routes every message and notice box through two process-wide function pointers. Installing a
 * message presenter clears the notice presenter, so SetNoticeBoxPresenter must be called after
 * SetMessageBoxPresenter, or notices fall back to the message box.
 */
#include "services/MessageBoxes.h"

#include "platform/resources/ResourceStyles.h"
#include "services/ProgramLog.h"

namespace {

MessageBoxPresenter g_presenter = nullptr;
MessageBoxPresenter g_noticePresenter = nullptr;

} // namespace

void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    g_presenter = presenter;
    g_noticePresenter = nullptr; // notices follow the new presenter
}

int ShowMessageBox(CString text) {
    if (g_presenter)
        return g_presenter(text);
    WriteLog("Message box without a window: %s", (LPCSTR)text);
    // With no presenter installed, the text goes only to the log and the answer is Cancel.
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
