#pragma once

// The program's network client: derived from the library's exported client,
// one global instance (theClient) for the whole run. Inbound it turns the
// library's callbacks into actions of the table window and the main frame;
// outbound my seat's table actions leave by its senders, which it opens to
// the table's door alone. The library's class is a private base: the program
// reaches what it needs of it through the members named here, and neither
// the raw record nor the trusted exit (nor an upcast to reach them) is among
// them.

#include "Tablehub/Tablehub.h"
#include "game/Cards.h"
#include "table/client/ActionSender.h"
#include "table/client/ClientShell.h"
#include "table/client/EnterFault.h"
#include "table/client/GameWndLink.h"
#include "table/client/ReceiveGate.h"

class CGameLogic;

class CGameNetClient : private CTablehub, private CActionLine {
public:
    // What the program uses of the library's client.
    using CTablehub::ChargeGameCoin;
    using CTablehub::ExchangeGameCoin;
    using CTablehub::Init;
    using CTablehub::LeaveGame;
    using CTablehub::m_bOption;
    using CTablehub::m_bWatcher;
    using CTablehub::m_nChangeSeatResult;
    using CTablehub::m_nMySeat;
    using CTablehub::m_nServerValue;
    using CTablehub::m_szLevel;
    using CTablehub::m_szNickName;
    using CTablehub::m_szUserName;
    using CTablehub::SendIdle;

    // The client applies the records it takes to the board, and reads the
    // seats and rules its senders and chat columns need from it.
    explicit CGameNetClient(CGameLogic& board);
    ~CGameNetClient() override;
    CGameNetClient(const CGameNetClient&) = delete;
    CGameNetClient& operator=(const CGameNetClient&) = delete;

    // Enters the table as the library does, and keeps why it failed.
    int EnterGame();
    // Why the last EnterGame failed, in words for the log; empty after success.
    const CString& GetEnterFault() const { return m_enterFault.Reason(); }
    // What the player is told of it beyond the failure itself; may be empty.
    const CString& GetEnterFaultNotice() const { return m_enterFault.Notice(); }

    int OnGameMsg(int length, void* record) override;
    void OnBreak(char* name) override;
    void OnReConnet(char* name) override;
    int OnTipMessage(UINT id, UINT style, UINT extra) override;
    int OnTipMessage(LPCSTR text, UINT style, UINT extra) override;
    void OnLeaveGame(WORD seat) override;
    void OnLeaveGame(char* text) override;
    void OnEscapeGame(char* text) override;
    void OnRoomBreak(char* text) override;
    void OnKickOut() override;
    void OnNetTimeOut(char* text) override;
    void OnError() override;
    void OnMastGameOver() override;
    void OnClose(int error) override;
    void OnNeedChargeGameCoin(tagGAMECOINCHARGE charge, LPCSTR text) override;
    using CTablehub::OnNeedChargeGameCoin;
    void OnChargedGameCoinSuccess(char* name, int beansAfter, int amount, WORD count) override;
    void OnChargedGameCoinFailed(int result, DWORD value, WORD count, WORD used) override;
    void OnNeedExchangeGameCoin(DWORD amount, DWORD value, LPCSTR text) override;
    void OnExchangedGameCoinSuccess(char* name, DWORD beans, DWORD wealth) override;
    void OnExchangedGameCoinFailed(int result) override;
    void OnChangeSeat() override;

    // The own row of the chat panel: BuildChatRow fills at most five
    // columns, the last with a null caption; EnterChat and UpdateChatField
    // send it.
    void BuildChatRow(tagCMDINFO* columns, int watcherBeans, int watcherScore);
    int EnterChat(int watcherBeans = 0, int watcherScore = 0);
    int UpdateChatField(int watcherBeans, int watcherScore);
    void ChangeSeat(WORD seat, int watch);
    void Standup(char* name);

    // Whether the table takes the next record (see ReceiveGate.h).
    CReceiveGate& ReceiveGate() { return m_gate; }

    // No game follows at this table (dissolved, or ended for good): a result
    // still shown offers no start and counts down to none.
    bool NoGameFollows() const { return m_bNoGameFollows != 0; }

    void SetGameWnd(CGameWndLink* wnd) { m_pGameWnd = wnd; }
    void SetShell(CClientShell* shell) { m_pShell = shell; }
    // The main frame's side (its chat pane); null while there is none.
    CClientShell* GetShell() const { return m_pShell; }

    CGameWndLink* m_pGameWnd;
    BOOL m_bTipShown;
    int m_nExchangeAmount;
    BOOL m_bExchangePending;
    BOOL m_bWatchTargetLeft;
    BOOL m_bClosed;

    // My seat's senders, for the table's door alone: only it makes the key.
    CActionSender& Senders(const CDoorKey&) { return m_senders; }

protected:
    // The same senders for a test's client that checks the records as they
    // leave.
    CActionSender& Senders() { return m_senders; }
    // The game connection; tests put a recording transport in its place.
    int SendRecord(int length, void* record) override { return SendMsg(length, record); }
    void SendTrustExit() override { TrustExitGame(); }
    // The socket's reading, switched by the receive gate only.
    virtual void HoldReceive(BOOL hold);

private:
    // The table window when it is still a window, else null.
    CGameWndLink* LiveGameWnd() const;
    HWND LiveMainWnd() const;
    // The shell's box; a notice has OK alone.
    int ShowBox(LPCSTR text, BOOL notice = FALSE);
    // The wait for the server asks whether to wait on: the program's box,
    // whose OK is yes.
    int AskToKeepWaiting(UINT id);
    void PostLeave();
    // The connection is gone: the user is told and the table left, once.
    void LeaveAfterConnectionLost();
    void HideStartControls();
    void ReopenExchange();
    int MySeat() const override { return m_nMySeat; }
    void TellAndLeave(LPCSTR text) override;
    // A coin request succeeded: no exchange is pending any more. Gives the
    // seat of the named user, -1 when none.
    int EndCoinRequest(const char* name);
    // A coin result's line in the chat, and the seat's display refreshed
    // (with the exchange mark over it after an exchange).
    void ReportCoinResult(int seat, LPCSTR text, bool exchanged);

    CGameLogic& m_board;
    CClientShell* m_pShell;
    // Boxes of the client open now, and whether the leave of the table is
    // under way (posted or its close timer started): kept apart from
    // m_bTipShown so that a close after a box still leaves the table.
    int m_nOpenBoxes;
    BOOL m_bLeaving;
    // The referee's game-end notice came: the table closes after it.
    BOOL m_bGameEnded;
    BOOL m_bNoGameFollows;
    CReceiveGate m_gate;
    CEnterFault m_enterFault;
    CActionSender m_senders{m_board, *this};
};

extern CGameNetClient theClient;
