#pragma once
// What the network client is given of the shell while the program starts:
// no main window and no chat yet, but every notice and question of the
// login reaches the player in the program's box. The splash stays above
// every other window, so it makes way while a box is open. The main frame
// takes this one's place once it exists.

#include "table/client/ClientShell.h"

#include <functional>

class CLoadingWnd;

class CStartupShell : public CClientShell {
public:
    // The application's splash pointer, read at each box (null: none shown).
    explicit CStartupShell(CLoadingWnd* const& splash) : m_splash(splash) {}

    HWND GetMainHwnd() const override { return nullptr; }
    int ShowMessageBox(LPCSTR text) override;
    void ShowNoticeBox(LPCSTR text) override;
    CWnd* GetChatControl() const override { return nullptr; }
    void AppendChatSysText(LPCSTR) override {}
    void SetChatUserField(LPCSTR, LPCSTR, LPCSTR) override {}

private:
    // Runs a box with the splash out of its way.
    int ShowMakingWay(const std::function<int()>& box);

    CLoadingWnd* const& m_splash;
};
