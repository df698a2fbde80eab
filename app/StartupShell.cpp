#include "app/StartupShell.h"

#include "app/LoadingWnd.h"
#include "sprite/AppServices.h"

int CStartupShell::ShowMessageBox(LPCSTR text) {
    CLoadingWnd* splash = m_splash;
    const bool hidden = splash != nullptr && splash->m_hWnd != nullptr && splash->IsWindowVisible();
    if (hidden)
        splash->ShowWindow(SW_HIDE);
    const int answer = ::ShowMessageBox(text);
    // Waiting on: the splash runs again until the table is there.
    if (hidden && splash->m_hWnd != nullptr)
        splash->ShowWindow(SW_SHOWNA);
    return answer;
}
