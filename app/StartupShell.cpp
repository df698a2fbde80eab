/*
 * Routes the network client's message and notice boxes through ShowMakingWay, which hides a
 * visible splash while the box is open and shows it again afterwards without activating it.
 */
#include "app/StartupShell.h"

#include "app/LoadingWnd.h"
#include "platform/resources/ResourceStyles.h"
#include "services/MessageBoxes.h"

int CStartupShell::ShowMessageBox(LPCSTR text) {
    return ShowMakingWay([text] { return ::ShowMessageBox(text); });
}

void CStartupShell::ShowNoticeBox(LPCSTR text) {
    ShowMakingWay([text] {
        ::ShowNoticeBox(text);
        return IDOK;
    });
}

int CStartupShell::ShowMakingWay(const std::function<int()>& box) {
    CLoadingWnd* splash = m_splash;
    const bool hidden = splash != nullptr && splash->m_hWnd != nullptr && splash->IsWindowVisible();
    if (hidden)
        splash->ShowWindow(SW_HIDE);
    const int answer = box();
    // Waiting on: the splash runs again until the table is there.
    if (hidden && splash->m_hWnd != nullptr)
        splash->ShowWindow(SW_SHOWNA);
    return answer;
}
