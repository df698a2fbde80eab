// The network client's life and its callbacks: records handed to the table
// window, notices, boxes and the roads that leave the table.

#include "table/client/GameNetClient.h"

#include "assets/resource.h"
#include "game/GameLogic.h"
#include "platform/controls/MessageBox.h"
#include "platform/resources/Resource.h"
#include "platform/resources/ResourceStyles.h"
#include "platform/system/Trace.h"
#include "platform/window/Messages.h"
#include "services/MessageBoxes.h"
#include "services/ProgramLog.h"
#include "table/client/ReceivedRecords.h"
#include "table/client/RecordKinds.h"

#include <cstdio>

CGameNetClient theClient{theBoard};

namespace {

// The start pane's countdown sprite.
constexpr int kStartCountdownSprite = 515;
// The table window's timer that watches a reconnected player.
constexpr UINT kReconnectTimer = 4000;
constexpr UINT kReconnectDelayMs = 3000;
constexpr UINT kStringPlayerDropped = 68;
constexpr UINT kStringPlayerBack = 69;
// The library's question when a server keeps it waiting.
bool IsKeepWaitingQuestion(UINT id, UINT style) {
    return id == IDS_KN_KEEP_WAITING && (style & MB_TYPEMASK) == MB_YESNO;
}

} // namespace

CGameNetClient::CGameNetClient(CGameLogic& board)
    : m_pGameWnd(nullptr), m_bTipShown(0), m_nExchangeAmount(0), m_bExchangePending(0),
      m_bWatchTargetLeft(0), m_bClosed(0), m_board(board), m_pShell(nullptr), m_nOpenBoxes(0),
      m_bLeaving(0), m_bGameEnded(0), m_bNoGameFollows(0),
      m_gate([this](BOOL on) { HoldReceive(!on); }) {}

CGameNetClient::~CGameNetClient() {
    m_pGameWnd = nullptr;
}

void CGameNetClient::HoldReceive(BOOL hold) {
    if (hold)
        DisableReceive();
    else
        EnableReceive();
}

CGameWndLink* CGameNetClient::LiveGameWnd() const {
    if (m_pGameWnd == nullptr || !IsWindow(m_pGameWnd->GetLinkWindow()))
        return nullptr;
    return m_pGameWnd;
}

HWND CGameNetClient::LiveMainWnd() const {
    if (m_pShell == nullptr)
        return nullptr;
    HWND main = m_pShell->GetMainHwnd();
    return IsWindow(main) ? main : nullptr;
}

int CGameNetClient::ShowBox(LPCSTR text, BOOL notice) {
    // Nobody to tell: the text is only logged, and no question is agreed to.
    if (m_pShell == nullptr) {
        WriteLog("%s", text);
        return IDCANCEL;
    }
    ++m_nOpenBoxes;
    int result = IDOK;
    if (notice)
        m_pShell->ShowNoticeBox(text);
    else
        result = m_pShell->ShowMessageBox(text);
    --m_nOpenBoxes;
    return result;
}

void CGameNetClient::PostLeave() {
    // Without a main window no table is shown, and no leave is under way.
    if (HWND main = LiveMainWnd()) {
        m_bLeaving = 1;
        PostMessage(main, WM_LEAVE_TABLE, 0, 0);
    }
}

void CGameNetClient::TellAndLeave(LPCSTR text) {
    ShowBox(text);
    PostLeave();
}

void CGameNetClient::HideStartControls() {
    // Records still held behind the box may yet show the game's result.
    m_bNoGameFollows = 1;
    if (CGameWndLink* wnd = LiveGameWnd()) {
        wnd->ShowStartButtons(0);
        wnd->StopSprite(kStartCountdownSprite);
        // Its timer would bring the countdown back, and at 0 a start.
        wnd->StopResultCountdown();
    }
}

int CGameNetClient::OnGameMsg(int length, void* record) {
    int id = 0;
    if (!PeekGameRecordId(record, length, &id))
        return 1;
    WriteLog("%x,%d", id, int(LoadRecordInt(record, offsetof(tagGAMEMSG, nBodyLen))));
    // Checked once, here: the table window trusts what arrives.
    std::vector<uint8_t> taken;
    const ReceivedRecordCheck check = TakeReceivedRecord(record, length, m_board, taken);
    if (check.fault != kReceivedOk) {
        WriteLog("Refused game record %x of %d bytes: %s", id, length,
                 ReceivedRecordFaultText(check).c_str());
        platform::Trace(platform::TraceChannel::kRecords, platform::kTraceError,
                        "record %x of %d bytes refused: %s", unsigned(id), length,
                        ReceivedRecordFaultText(check).c_str());
        return 1;
    }
    if (id == kMsgGameEnd)
        m_bGameEnded = 1;
    // A table that deals, or tells its table or game anew, has games to come.
    if (id == kMsgTableInfo || id == kMsgSnapshot || id == kMsgDeal)
        m_bNoGameFollows = 0;
    CGameWndLink* wnd = LiveGameWnd();
    if (wnd == nullptr) {
        WriteLog("GameWnd is not ready for type %d!", id);
        return 1;
    }
    // The record's dispatch takes the release over: it runs when the
    // record's presentation ends.
    const bool held = check.kind != nullptr && check.kind->held;
    platform::Trace(platform::TraceChannel::kRecords, platform::kTraceInfo,
                    "record %x of %d bytes handed to the table%s", unsigned(id), length,
                    held ? ", receiving held" : "");
    if (held)
        m_gate.Hold(CReceiveGate::kRecord);
    SendMessage(wnd->GetLinkWindow(), WM_GAME_RECORD, WPARAM(taken.size()), LPARAM(taken.data()));
    return 1;
}

void CGameNetClient::OnBreak(char* name) {
    CGameWndLink* wnd = LiveGameWnd();
    char format[256];
    if (wnd == nullptr || AfxLoadString(kStringPlayerDropped, format, sizeof format) == 0)
        return;
    char text[512];
    snprintf(text, sizeof text, format, name != nullptr ? name : "");
    wnd->ShowNotice(text);
}

void CGameNetClient::OnReConnet(char* name) {
    CGameWndLink* wnd = LiveGameWnd();
    if (wnd == nullptr)
        return;
    SetTimer(wnd->GetLinkWindow(), kReconnectTimer, kReconnectDelayMs, nullptr);
    char format[256];
    if (AfxLoadString(kStringPlayerBack, format, sizeof format) == 0)
        return;
    char text[512];
    snprintf(text, sizeof text, format, name != nullptr ? name : "");
    wnd->ShowNotice(text);
}

int CGameNetClient::EnterGame() {
    m_enterFault.Begin();
    const platform::TraceCapture libraryReports(platform::TraceChannel::kNetwork);
    const int entered = CTablehub::EnterGame();
    m_enterFault.End(entered, libraryReports.Lines());
    return entered;
}

int CGameNetClient::AskToKeepWaiting(UINT id) {
    char text[512];
    if (AfxLoadString(id, text, sizeof text) == 0)
        snprintf(text, sizeof text, "服务器长时间没有响应，是否继续等待?");
    if (ShowBox(text) == IDOK)
        return IDYES;
    m_enterFault.Heard("the game server did not answer within the wait, and the player stopped "
                       "waiting");
    return IDNO;
}

int CGameNetClient::OnTipMessage(UINT id, UINT style, UINT) {
    // A wait's question is asked and answered; it ends no game.
    if (IsKeepWaitingQuestion(id, style))
        return AskToKeepWaiting(id);
    // The game is over for good: the flag stays set until the table is left.
    m_bTipShown = 1;
    HideStartControls();
    const int result = ShowBox("由于有玩家与服务器失去联系，现在游戏结束!");
    // The connection may have closed while the box was open; its close timer
    // was not started then, so the table is left from here.
    if (m_bClosed && !m_bLeaving)
        PostLeave();
    return result;
}

int CGameNetClient::OnTipMessage(LPCSTR text, UINT, UINT) {
    for (int seat = 0; seat < kSeatCount; ++seat) {
        if (m_board.IsSeatTrusted(seat))
            return 1;
    }
    if (m_bTipShown)
        return 1;
    m_bTipShown = 1;
    HideStartControls();
    m_enterFault.Heard(CString("the player was told: ") + (text != nullptr ? text : ""));
    ShowBox(text != nullptr ? text : "");
    m_bTipShown = 0;
    if (m_bClosed && !m_bLeaving)
        PostLeave();
    return 1;
}

void CGameNetClient::OnLeaveGame(WORD seatWord) {
    const int seat = seatWord & 0xFFFF;
    if ((m_board.GetRuleFlags() & kRuleChatWatchTarget) == 0)
        return;
    // The seat indexes every per-seat array below.
    if (!IsSeat(seat)) {
        WriteLog("Ignored the leave of seat %d", seat);
        return;
    }
    m_board.ResetLeftSeat(seat);
    CGameWndLink* wnd = LiveGameWnd();
    if (m_bWatcher && m_nMySeat == seat) {
        m_bWatchTargetLeft = 1;
        if (m_pShell != nullptr)
            m_pShell->SetChatUserField(m_szUserName, "旁观对象", "#无用户#");
        int beans = 0;
        int score = 0;
        if (wnd != nullptr)
            wnd->GetWatcherValues(&beans, &score);
        UpdateChatField(beans, score);
    }
    if (wnd == nullptr)
        return;
    wnd->ShowSeatMark(seat, 1);
    wnd->ResetTable();
    wnd->HideFreeSeatMarks();
    wnd->RedrawTableInfo();
    wnd->UpdateSeatCards(seat);
    wnd->RefreshUserList();
    if (!wnd->IsGameOverMarkShown() && !m_board.GetStartFlag(m_nMySeat) && !m_bWatcher) {
        wnd->ShowStartPane(0, 0);
        wnd->ShowStartPane(1, wnd->GetMultiple());
    }
}

void CGameNetClient::OnLeaveGame(char*) {
    m_enterFault.Heard("the server dissolved the table");
    // No game follows on a table that is gone: behind the box nothing
    // counts down to a start.
    HideStartControls();
    // A table that closes after the game-end notice closes for a seat in
    // trusteeship at game over, not because its players left: say so. The
    // table is gone either way: a notice, with nothing to choose.
    ShowBox(m_bGameEnded ? "有人托管游戏，游戏结束！" : "玩家都已退出，此桌解散!", TRUE);
    PostLeave();
}

void CGameNetClient::LeaveAfterConnectionLost() {
    m_bClosed = 1;
    // An open box posts the leave when it closes; a leave under way needs
    // no second one.
    if (m_nOpenBoxes > 0 || m_bLeaving)
        return;
    if (HWND main = LiveMainWnd()) {
        m_bLeaving = 1;
        SetTimer(main, kCloseNoticeTimer, kCloseNoticeDelayMs, nullptr);
    }
}

void CGameNetClient::OnEscapeGame(char* text) {
    WriteLog("Left the table: %s", text != nullptr ? text : "");
    m_enterFault.Heard("the server ended the connection (escaped)");
    LeaveAfterConnectionLost();
}

void CGameNetClient::OnRoomBreak(char* text) {
    WriteLog("The room closed: %s", text != nullptr ? text : "");
    m_enterFault.Heard("the server closed the room");
    LeaveAfterConnectionLost();
}

void CGameNetClient::OnKickOut() {
    m_enterFault.Heard("the server said another login took this user name");
    m_bTipShown = 1;
    ShowBox("发现另一位用户以您的用户名和口令进入了游戏室，您与服务器的连接已经断开!");
    PostLeave();
}

void CGameNetClient::OnNetTimeOut(char* text) {
    m_enterFault.Heard("the server reported a time-out");
    if (m_bWatcher) {
        ShowBox("您所旁观的玩家超时！");
        PostLeave();
        return;
    }
    // The library closed the connection of a player that timed out.
    WriteLog("Timed out: %s", text != nullptr ? text : "");
    LeaveAfterConnectionLost();
}

void CGameNetClient::OnError() {
    WriteLog("The game connection reported an error");
    m_enterFault.Heard("the server reported an error on the connection");
    LeaveAfterConnectionLost();
}

void CGameNetClient::OnMastGameOver() {}

void CGameNetClient::OnClose(int error) {
    WriteLog("The game connection closed (%d)", error);
    m_enterFault.HeardClose(error);
    LeaveAfterConnectionLost();
}

void CGameNetClient::OnChangeSeat() {
    CGameWndLink* wnd = LiveGameWnd();
    if (wnd == nullptr)
        return;
    if (m_nChangeSeatResult != 0)
        wnd->OnChangeSeatScene();
    else
        ShowBox("换座位失败！");
}
