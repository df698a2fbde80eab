/*
 * Plays one game at a table that nobody operates, reporting to the log and to standard output or a
 * report callback. Start hooks the table window's procedure so each game record it receives is
 * also posted here as WM_PLAY_RECORD. OnRecord and the timers then follow a fixed order: table
 * seen, start pressed, cards dealt with trusteeship turned on, game over. Screenshots are taken
 * during play and at the end. Finish stops the timers and closes the main frame once, whether the
 * game ended or the give-up timer fired.
 */
#include "app/HeadlessPlay.h"

#include "app/GameApp.h"
#include "app/MainFrame.h"
#include "game/GameRecords.h"
#include "platform/CodePage.h"
#include "platform/system/Path.h"
#include "platform/window/NonClient.h"
#include "services/ProgramLog.h"
#include "sprite/WindowMessages.h"
#include "table/window/GameWnd.h"

#include <cstdio>
#include <cstring>

namespace {

// Posted to itself: act on a record once the table has handled it.

CHeadlessPlay* g_play = nullptr;

CGameWnd* TableNow() {
    CMainFrame* frame = theApp.m_pMainWnd;
    return frame != nullptr ? frame->GetGameWnd() : nullptr;
}

} // namespace

CHeadlessPlay::CHeadlessPlay() = default;

CHeadlessPlay::~CHeadlessPlay() {
    // The table procedure is put back only while the table window still exists, so the table stops
    // passing its messages through TableProc once this object is gone.
    if (m_hTable != nullptr && ::IsWindow(m_hTable) && m_pfnTableProc != nullptr)
        SetWindowLongPtr(m_hTable, GWLP_WNDPROC, LONG_PTR(m_pfnTableProc));
    if (g_play == this)
        g_play = nullptr;
    if (m_hWnd != nullptr)
        DestroyWindow();
}

int CHeadlessPlay::AnswerUnattended(const CString& text) {
    WriteLog("Unattended, answered OK: %s", (LPCSTR)text);
    // The dialog text is GBK and is converted so the console shows it as UTF-8; IDOK is returned
    // without waiting for anyone.
    printf("Pellor: %s\n", platform::GbkToUtf8((LPCSTR)text).c_str());
    fflush(stdout);
    return IDOK;
}

BOOL CHeadlessPlay::Start(const Options& options) {
    CGameWnd* table = TableNow();
    if (table == nullptr || !CreateEx(0, AfxRegisterWndClass(0), "headless play", WS_POPUP, 0, 0, 0,
                                      0, nullptr, nullptr))
        return FALSE;
    // g_play is set before the table's procedure is replaced, so the first message TableProc sees
    // already finds this object; the old procedure is kept so every message can be passed on.
    g_play = this;
    m_hTable = table->m_hWnd;
    m_pfnTableProc =
        WNDPROC(SetWindowLongPtr(m_hTable, GWLP_WNDPROC, LONG_PTR(&CHeadlessPlay::TableProc)));
    SetTimer(kPollTimer, kPollMs);
    // The screenshot and give-up periods come from the options; the poll period is fixed by
    // kPollMs.
    SetTimer(kShotTimer, options.shotEveryMs);
    SetTimer(kGiveUpTimer, options.giveUpMs);
    return TRUE;
}

LRESULT CALLBACK CHeadlessPlay::TableProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CHeadlessPlay* play = g_play;
    if (play == nullptr || play->m_pfnTableProc == nullptr)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    if (message == WM_GAME_RECORD && lParam != 0 && wParam >= 8) {
        int32_t id = 0;
        // The record id is the first 4 bytes at lParam, copied with memcpy so the pointer's
        // alignment does not matter.
        memcpy(&id, reinterpret_cast<const void*>(lParam), sizeof id);
        play->PostMessage(WM_PLAY_RECORD, WPARAM(id), 0);
    }
    // Every message, records included, still reaches the table's own procedure.
    return CallWindowProc(play->m_pfnTableProc, hwnd, message, wParam, lParam);
}

void CHeadlessPlay::OnRecord(int id) {
    switch (id) {
    case kMsgTableInfo:
    case kMsgSnapshot:
        m_bTableSeen = TRUE;
        break;
    case kMsgDeal:
        // Trusteeship is asked for only once, on the first deal, and the seat plays on its own
        // from then on.
        if (!m_bTrustSent && TableNow() != nullptr) {
            m_bTrustSent = TRUE;
            TableNow()->Actions().Trust(true);
            Say("Pellor: the cards are dealt; the seat plays under trusteeship");
        }
        break;
    case kMsgGameOver:
        m_bGameOver = TRUE;
        Shot("at game over");
        Finish("the game is over");
        break;
    default:
        break;
    }
}

void CHeadlessPlay::OnTimer(UINT_PTR id) {
    switch (id) {
    case kPollTimer:
        // Start is pressed only once, and only after a table-info or snapshot record has shown
        // that the table is there.
        if (m_bTableSeen && !m_bStartSent && TableNow() != nullptr) {
            m_bStartSent = TRUE;
            TableNow()->Actions().Start(1);
            Say("Pellor: the seat pressed start");
        }
        break;
    case kShotTimer:
        // Periodic shots are taken only between the first deal and Finish.
        if (m_bTrustSent && !m_bFinished)
            Shot("during play");
        break;
    case kGiveUpTimer:
        Shot("when the time ran out");
        // Fires after giveUpMs whatever state the game is in; Finish then kills the timer so it
        // does not fire again.
        Finish("the game did not end in time");
        break;
    default:
        break;
    }
}

LRESULT CHeadlessPlay::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PLAY_RECORD) {
        OnRecord(int(wParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CHeadlessPlay::Shot(LPCSTR when) {
    CString notice;
    if (!theApp.SaveSnapshot(theApp.m_settings.m_strPhotoPath, notice)) {
        Say(std::string("Pellor: no screenshot could be saved ") + when);
        return;
    }
    ++m_nShots;
    // The notice begins with a fixed GBK text; cutting its byte length off leaves the path of the
    // saved file.
    const CString file = notice.Mid(int(strlen("截图已存储到")));
    Say(std::string("Pellor: screenshot ") + when + ": ", file);
}

void CHeadlessPlay::Finish(LPCSTR why) {
    // Game over and the give-up timer can both arrive; only the first of them stops the timers and
    // closes the frame.
    if (m_bFinished)
        return;
    m_bFinished = TRUE;
    KillTimer(kPollTimer);
    KillTimer(kShotTimer);
    KillTimer(kGiveUpTimer);
    Say(std::string("Pellor: ") + why + "; leaving the table");
    if (theApp.m_pMainWnd != nullptr)
        theApp.m_pMainWnd->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CHeadlessPlay::Say(const std::string& line, LPCSTR gbkPath) {
    const bool withPath = gbkPath != nullptr && *gbkPath != '\0';
    // The log gets the GBK line with the path in its desktop form; the report or console gets the
    // line as UTF-8 with the native path.
    WriteLog("%s%s", line.c_str(), withPath ? DesktopPath(gbkPath).c_str() : "");
    const std::string text = platform::GbkToUtf8(line) + (withPath ? NativePath(gbkPath) : "");
    if (report)
        report(text);
    else {
        printf("%s\n", text.c_str());
        fflush(stdout);
    }
}
