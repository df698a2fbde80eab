/*
 * The core of the framing socket: connecting (directly, through a SOCKS proxy, or to a substitute
 * port announced by a header frame), sending frames and waiting for their replies, and reading one
 * frame per read notification. Connect calls Close, then OpenConnection, the proxy handshake and
 * the relay header, and reports any failure once. SendMessage takes one of ten reply slots,
 * writes, then loops in WaitStep, which pumps messages; meanwhile OnReceive assembles frames and
 * DeliverFrame marks the waiting slot. Close resets every per-connection field through ResetState,
 * so a waiter that sees INVALID_SOCKET returns at once. Reading is gated by a flag and a hold
 * count; a notification that arrives while reading is held is kept and replayed by Reselect.
 */
#include "knclientbase05/KNSocket.h"
#include "knclientbase05/WebPopupTarget.h"

#include "knclientbase05/DrawUtilities.h"
#include "knclientbase05/LangResource.h"
#include "platform/controls/MessageBox.h"
#include "platform/net/PendingConnect.h"
#include "platform/resources/ResourceStyles.h"
#include "platform/system/Clock.h"
#include "platform/system/Module.h"
#include "platform/window/Messages.h"
#include "platform/window/Wnd.h"

#include <utility>

namespace {

constexpr UINT kStringFrameTooLarge = 29674;
constexpr UINT kStringKeepWaiting = 29910;
constexpr long kNoEvents = 0;
constexpr DWORD kLoginFrame = 0x200;
constexpr DWORD kFirstLoginFrame = 0x100;
// With SO_LINGER on, closesocket waits up to this many seconds for unsent bytes to leave.
constexpr int kLingerSeconds = 5;

// While a wait for either of these types runs, m_bLoginPending makes SendMessage refuse every
// other send.
bool IsLoginFrame(DWORD type) {
    return type == kFirstLoginFrame || type == kLoginFrame;
}

} // namespace

CKNSocket::CKNSocket() = default;

CKNSocket::~CKNSocket() {
    CKNSocket::Close();
    if (m_hZip != nullptr)
        FreeLibrary(m_hZip);
}

void CKNSocket::Close() {
    // A close while a connect waits (the program leaves meanwhile) ends the
    // connect as a cancel does, so no connection is made behind the close.
    if (m_bConnecting)
        m_bStopConnect = 1;
    // While set, OnClose only records the code and returns, so the close under way does not report
    // itself again.
    m_bClosing = 1;
    m_pWebPopup.reset();
    CSocket::Close();
    // Runs after CSocket::Close so that m_hSocket ends as INVALID_SOCKET; waits in SendMessage
    // test exactly that.
    ResetState();
    m_bClosing = 0;
}

// Resets only per-connection state; the callbacks, cancel pointer, wait period and connect flags
// stay as they are.
void CKNSocket::ResetState() {
    m_hSocket = INVALID_SOCKET;
    m_nCloseCode = kCloseCodeReset;
    m_bWaitStopped = 0;
    for (int slot = 0; slot < kReplySlots; ++slot)
        m_slots[slot] = tagREPLYWAIT{};
    m_bReceiveEnabled = 1;
    m_bDataPending = 0;
    m_nSuspend = 0;
    m_incoming.Reset();
    m_bStreamBroken = 0;
    m_bProxy = 0;
    m_nWaitDepth = 0;
    m_bLoginPending = 0;
}

// Uses CAsyncSocket's Receive rather than CSocket's blocking one, so a read notification never
// blocks.
int CKNSocket::Receive(void* buffer, int length, int flags) {
    return CAsyncSocket::Receive(buffer, length, flags);
}

int CKNSocket::Send(const void* buffer, int length, int flags) {
    return CSocket::Send(buffer, length, flags);
}

int CKNSocket::Connect(LPCSTR host, UINT port, int ask) {
    // A second Connect reached through the message pump while one is already running is refused.
    if (m_bConnecting)
        return 0;
    Close();
    m_bConnecting = 1;
    ReadProxySettings();
    // The port-80 service's port is looked up for this very port: one kept
    // from an earlier connect would belong to another game.
    m_nConnectRelayPort = m_nRelayPort;
    if (m_nConnectRelayPort == 0) {
        const UINT p80 = GetShareP80Port(port);
        // For example, a looked-up port of 8080 is used; 0 or anything above 65535 becomes -1,
        // meaning no substitute port for this connect.
        m_nConnectRelayPort = p80 > 0 && p80 <= 0xFFFF ? int(p80) : -1;
    }
    const bool viaProxy = m_bProxy != 0;
    // Through a proxy, TCP goes to the SOCKS server and the handshake names the real host and
    // port; the substitute port replaces the port only on a direct connection.
    LPCSTR target = viaProxy ? m_szSocksServer : host;
    UINT targetPort = port;
    if (viaProxy)
        targetPort = m_nSocksPort;
    else if (m_nConnectRelayPort > 0)
        targetPort = UINT(m_nConnectRelayPort);
    // WaitStep reads this flag, so the caller's choice applies only during this connect; the
    // earlier value is put back afterwards.
    const int savedAsk = m_bAskOnTimeout;
    m_bAskOnTimeout = ask;
    int ok = OpenConnection(target, targetPort, viaProxy);
    if (ok && viaProxy) {
        ok = m_nSocksVersion == 4 ? Socks4Connect(host, port) : Socks5Connect(host, port);
        if (!ok) {
            // A stopped wait keeps its own code (time-out, cancel).
            if (m_nCloseCode != WSAETIMEDOUT && m_nCloseCode != kCloseWaitCancelled)
                m_nCloseCode = kCloseSocksHandshake;
            // The refused stream is of no further use; dropping it here means
            // no late notification of it reaches OnClose a second time.
            CSocket::Close();
        }
    }
    // The header frame carries the port the caller asked for, not the substitute.
    if (ok && m_nConnectRelayPort > 0)
        SendRelayHeader(port, m_dwRelayValue);
    m_bAskOnTimeout = savedAsk;
    m_bConnecting = 0;
    // Reported after m_bConnecting is cleared, so the Close inside OnClose does not set the stop
    // flag for a connect that has already ended.
    if (!ok)
        ReportConnectFailure();
    return ok;
}

// The TCP connect itself: a non-blocking connect polled by the wait, instead
// of a thread to kill. 1 with the connection attached.
int CKNSocket::OpenConnection(LPCSTR target, UINT targetPort, bool viaProxy) {
    // Cleared so that a stop left over from an earlier connect does not end this one.
    m_bStopConnect = 0;
    platform::PendingConnect attempt;
    platform::PendingConnect::State state = attempt.Start(target, targetPort);
    DWORD start = GetTickCount();
    while (state == platform::PendingConnect::kRunning) {
        if (!ConnectWaitStep(&start)) {
            attempt.Abandon();
            return 0;
        }
        state = attempt.Poll();
    }
    // A close may have come in the last step, just as the connect was made.
    if (TakeConnectStop()) {
        attempt.Abandon();
        return 0;
    }
    if (state == platform::PendingConnect::kFailed) {
        // Through a proxy, any connect failure is the proxy's; otherwise the connect's own Winsock
        // error becomes the close code.
        m_nCloseCode = viaProxy ? kCloseProxyConnect : attempt.Error();
        return 0;
    }
    const SOCKET handle = attempt.TakeHandle();
    // A failed Attach leaves the handle owned by no object, so it is closed here.
    if (!Attach(handle)) {
        closesocket(handle);
        return 0;
    }
    const linger flushLast{1, kLingerSeconds};
    SetSockOpt(SO_LINGER, &flushLast, sizeof flushLast);
    return 1;
}

void CKNSocket::ReportConnectFailure() {
    if (m_bHoldConnectReports)
        m_nHeldConnectCode = m_nCloseCode;
    else
        OnClose(m_nCloseCode);
}

// Takes the first free slot of ten, or returns -1 when all are busy (nested waits). Resetting the
// slot drops its old reply, so a pointer handed out earlier becomes invalid.
int CKNSocket::TakeSlot(DWORD expectType, bool keep) {
    for (int slot = 0; slot < kReplySlots; ++slot) {
        tagREPLYWAIT& wait = m_slots[slot];
        if (wait.busy)
            continue;
        wait = tagREPLYWAIT{};
        wait.expectType = expectType;
        wait.keep = keep ? 1 : 0;
        wait.busy = 1;
        return slot;
    }
    return -1;
}

void CKNSocket::FreeSlot(int slot) {
    m_slots[slot].busy = 0;
}

int CKNSocket::SendMessage(const tagMSGHEADER* frame, tagMSGHEADER** reply, DWORD expectType) {
    if (m_hSocket == INVALID_SOCKET || m_bLoginPending)
        return 0;
    if (frame != nullptr && FrameTotalSize(*frame) > kMaxFrameSize) {
        ShowError(kStringFrameTooLarge, MB_ICONINFORMATION);
        return 0;
    }
    // The slot is taken before anything is written: with none free, no reply
    // can be matched, so the request must not go out.
    int slot = -1;
    if (reply != nullptr) {
        if (expectType == 0 && frame != nullptr)
            expectType = frame->type | kFrameReply;
        // Only a real reply pointer lets the slot keep the frame; KN_WAIT_ONLY just marks the slot
        // as received, and the frame goes on to OnMessage.
        slot = TakeSlot(expectType, reply != KN_WAIT_ONLY);
        if (slot < 0) {
            OnClose(m_nCloseCode);
            return 0;
        }
    }
    if (frame != nullptr) {
        const std::vector<BYTE> wire = EncodeFrame(frame);
        const int sent = Send(wire.data(), int(wire.size()));
        if (sent == 0 || sent == SOCKET_ERROR) {
            // If the failed send already closed the socket, Close has reset every slot, and there
            // is nothing to free.
            if (slot >= 0 && m_hSocket != INVALID_SOCKET)
                FreeSlot(slot);
            return 0;
        }
    }
    if (reply == nullptr)
        return 1;

    const bool login = frame != nullptr && IsLoginFrame(frame->type);
    if (login)
        m_bLoginPending = 1;
    DWORD start = GetTickCount();
    // Counts nested waits, since a pumped message can start another SendMessage; GetWaitDepth
    // exposes the count.
    ++m_nWaitDepth;
    while (!m_slots[slot].received) {
        if (m_hSocket == INVALID_SOCKET)
            return 0; // Close reset the slots and the depth
        if (!WaitStep(&start, 1)) {
            FreeSlot(slot);
            // The login wait is over either way; a late reply must not leave
            // the socket refusing every send.
            if (login)
                m_bLoginPending = 0;
            if (reply != KN_WAIT_ONLY)
                OnClose(m_nCloseCode);
            // Set after OnClose so that the caller's WSAGetLastError sees this code rather than
            // one left by the close.
            WSASetLastError(kErrorReplyWaitFailed);
            if (m_nWaitDepth > 0)
                --m_nWaitDepth;
            return 0;
        }
    }
    if (m_hSocket == INVALID_SOCKET)
        return 0;
    // Freeing the slot keeps its reply buffer, so *reply stays valid until TakeSlot reuses this
    // slot.
    FreeSlot(slot);
    if (reply != KN_WAIT_ONLY)
        *reply = reinterpret_cast<tagMSGHEADER*>(m_slots[slot].reply.data());
    --m_nWaitDepth;
    if (login)
        m_bLoginPending = 0;
    return 1;
}

int CKNSocket::WaitStep(DWORD* start, int pump) {
    // Unsigned subtraction keeps the result right across a wrap of the tick count. For example,
    // with a period of 30, the step at 30000 ms takes the time-out path.
    const DWORD elapsedSeconds = (GetTickCount() - *start) / 1000;
    if (elapsedSeconds >= DWORD(m_nWaitPeriod)) {
        int answer = 0;
        if (m_bAskOnTimeout) {
            answer = m_pIdTip != nullptr
                         ? m_pIdTip(kStringKeepWaiting, MB_YESNO | MB_ICONQUESTION, UINT(-1))
                         : GameMessageBoxId(kStringKeepWaiting, MB_YESNO | MB_ICONQUESTION, 0);
        }
        if (answer == IDYES) {
            *start = GetTickCount();
        } else {
            if (m_bAskOnTimeout && m_pCancel != nullptr)
                *m_pCancel = 1;
            // The wait counts as stopped only when the user was asked; OnClose then shows no
            // second notice for it.
            m_bWaitStopped = m_bAskOnTimeout;
            m_nCloseCode = WSAETIMEDOUT;
            return 0;
        }
    }
    // The cancel flag belongs to the caller (SetCancelFlag); setting it from the user interface
    // ends the wait on the next step.
    if (m_pCancel != nullptr && *m_pCancel) {
        m_bWaitStopped = 1;
        m_nCloseCode = kCloseWaitCancelled;
        return 0;
    }
    if (!pump) {
        Sleep(10);
        return 1;
    }
    MSG msg;
    // One message per step, passed through AfxPreTranslateMessage first so that accelerators and
    // dialog keys keep working during the wait.
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    } else {
        Sleep(1);
    }
    return 1;
}

void CKNSocket::OnReceive(int errorCode) {
    // A clean notification sets the close code to 0, the code that CloseNoticeFor maps to a reset.
    m_nCloseCode = errorCode;
    if (errorCode != 0) {
        OnClose(errorCode);
        return;
    }
    if (m_bStreamBroken)
        return;
    // The notification is remembered, and Reselect replays it once reading is allowed again.
    if (!m_bReceiveEnabled || m_nSuspend > 0) {
        m_bDataPending = 1;
        return;
    }
    if (GetBytesAvailable() == 0) {
        // Nothing to read: selecting no events and then all events again re-arms the
        // notifications.
        AsyncSelect(kNoEvents);
        AsyncSelect(FD_ALL_EVENTS);
        return;
    }
    // Reads only what the assembler asks for, so no byte of the next frame is consumed.
    const size_t wanted = m_incoming.Wanted();
    BYTE* space = m_incoming.Space(wanted);
    const int got = Receive(space, int(wanted));
    // A read of zero bytes means the peer closed the connection.
    if (got == 0) {
        OnClose(WSAGetLastError());
        return;
    }
    if (got == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK && error != WSAEINPROGRESS)
            OnClose(error);
        return;
    }
    switch (m_incoming.Commit(size_t(got))) {
    case FrameAssembler::kNeedMore:
        return;
    case FrameAssembler::kTooLarge:
        ReceiveFailed(WSAEMSGSIZE);
        return;
    case FrameAssembler::kComplete:
        break;
    }
    std::vector<BYTE> frame = m_incoming.Take();
    const DWORD type = reinterpret_cast<tagMSGHEADER*>(frame.data())->type;
    // Link event frames are never inflated, whatever their flag bit says.
    if (type != kLinkEventFrame && (type & kFrameCompressed) && !Inflate(frame)) {
        // The server still holds the connection: what ends it is a frame
        // the program cannot read, and the close code says so.
        ReceiveFailed(kCloseFrameNotInflated);
        return;
    }
    DeliverFrame(std::move(frame));
}

// The stream can no longer be framed: stop reading it and report.
void CKNSocket::ReceiveFailed(int code) {
    // OnReceive returns early from now on; only Close clears the flag.
    m_bStreamBroken = 1;
    AsyncSelect(kNoEvents);
    m_nCloseCode = code;
    OnClose(code);
}

bool CKNSocket::Inflate(std::vector<BYTE>& frame) {
    // The library is loaded on the first compressed frame and kept until the destructor; when
    // either export is missing it is unloaded, and the next frame tries again.
    if (m_hZip == nullptr) {
        m_hZip = LoadLibrary("KNZip.dll");
        if (m_hZip == nullptr)
            return false;
        m_pUncompress = reinterpret_cast<UncompressFunction>(GetProcAddress(m_hZip, "uncompress"));
        if (m_pUncompress == nullptr || GetProcAddress(m_hZip, "compress") == nullptr) {
            FreeLibrary(m_hZip);
            m_hZip = nullptr;
            m_pUncompress = nullptr;
            return false;
        }
    }
    std::vector<BYTE> inflated;
    if (!InflateFrame(reinterpret_cast<const tagMSGHEADER*>(frame.data()), frame.size(),
                      m_pUncompress, inflated))
        return false;
    frame = std::move(inflated);
    return true;
}

// A waiter for this type takes the frame, or learns that it came; every
// frame nobody takes goes to OnMessage.
void CKNSocket::DeliverFrame(std::vector<BYTE> frame) {
    // Every non-keeping waiter for the type is marked; the first keeping one takes the frame.
    // OnMessage gets the frame only when no keeper took it, even if a non-keeper was marked.
    tagMSGHEADER* header = reinterpret_cast<tagMSGHEADER*>(frame.data());
    bool taken = false;
    for (tagREPLYWAIT& wait : m_slots) {
        if (!wait.busy || wait.received || wait.expectType != header->type)
            continue;
        if (!wait.keep) {
            wait.received = 1;
        } else if (!taken) {
            // Only one keeper gets the frame; a second one waits on.
            wait.received = 1;
            wait.reply = std::move(frame);
            taken = true;
        }
    }
    if (!taken)
        OnMessage(header);
}

void CKNSocket::Reselect() {
    // Reading resumes only when it is enabled and no hold remains; a held notification is then
    // replayed.
    if (!m_bReceiveEnabled || m_nSuspend > 0 || m_hSocket == INVALID_SOCKET)
        return;
    AsyncSelect(FD_ALL_EVENTS);
    if (m_bDataPending) {
        m_bDataPending = 0;
        OnReceive(0);
    }
}

void CKNSocket::EnableReceive() {
    if (m_bReceiveEnabled)
        return;
    m_bReceiveEnabled = 1;
    Reselect();
}

// A flag, not a count: one EnableReceive undoes any number of these.
void CKNSocket::DisableReceive() {
    m_bReceiveEnabled = 0;
    if (m_hSocket != INVALID_SOCKET)
        AsyncSelect(kNoEvents);
}

void CKNSocket::SuspendReceive() {
    // Holds nest: each ResumeReceive undoes one, and reading comes back at zero. A resume with no
    // hold left is ignored.
    ++m_nSuspend;
    if (m_hSocket != INVALID_SOCKET)
        AsyncSelect(kNoEvents);
}

void CKNSocket::ResumeReceive() {
    if (m_nSuspend == 0)
        return;
    --m_nSuspend;
    Reselect();
}

void CKNSocket::SetTipCallbacks(TipTextCallback textTip, TipIdCallback idTip) {
    m_pTextTip = textTip;
    m_pIdTip = idTip;
}

int CKNSocket::ShowTipText(LPCSTR text, UINT style, UINT extra) {
    CancelMainWindowModes();
    return m_pTextTip != nullptr ? m_pTextTip(text, style, extra)
                                 : GameMessageBox(text, style, extra);
}

int CKNSocket::ShowTipId(UINT id, UINT style, UINT extra) {
    CancelMainWindowModes();
    return m_pIdTip != nullptr ? m_pIdTip(id, style, extra) : GameMessageBoxId(id, style, extra);
}

int CKNSocket::ShowError(UINT id, UINT style) {
    return m_pIdTip != nullptr ? m_pIdTip(id, style, UINT(-1)) : GameMessageBoxId(id, style, 0);
}

int CKNSocket::SendFixedFrame(DWORD type) {
    if (m_hSocket == INVALID_SOCKET)
        return 0;
    // A frame with a header only, sent without waiting for a reply.
    const tagMSGHEADER frame{type, 0, 0};
    return SendMessage(&frame, nullptr, 0);
}

int CKNSocket::SendIdle() {
    return SendFixedFrame(0x201);
}

int CKNSocket::SendEnterDone() {
    return SendFixedFrame(0x208);
}

int CKNSocket::SendLeaveGame() {
    // The connection is closed whether or not the frame went out.
    const int sent = SendFixedFrame(0x202);
    FlushAndClose();
    return sent;
}

int CKNSocket::SendEscapeGame() {
    const int sent = SendFixedFrame(0x203);
    FlushAndClose();
    return sent;
}

// The linger option set at connect makes the close wait for the last frame
// to leave.
void CKNSocket::FlushAndClose() {
    if (m_hSocket == INVALID_SOCKET)
        return;
    AsyncSelect(kNoEvents);
    // Detaching hands the handle over, so closesocket (with the linger set at connect) drains it;
    // Close then only resets the state.
    const SOCKET handle = Detach();
    closesocket(handle);
    Close();
}

void CKNSocket::SetCancelFlag(int* cancel) {
    m_pCancel = cancel;
    // Cleared so that a value left from earlier does not stop the next wait at once; the int must
    // outlive every wait that reads it.
    if (cancel != nullptr)
        *cancel = 0;
}

int CKNSocket::SetWaitPeriod(int seconds) {
    // Returns the old period so that the caller can restore it.
    const int old = m_nWaitPeriod;
    m_nWaitPeriod = seconds;
    return old;
}

DWORD CKNSocket::GetBytesAvailable() {
    DWORD available = 0;
    // FIONREAD gives the bytes that can be read now; a closed socket or a failed query gives 0.
    if (m_hSocket == INVALID_SOCKET || !IOCtl(FIONREAD, &available))
        return 0;
    return available;
}

namespace {
// Shared by the whole process; ShowWebPopup makes its pop-up through it, and none is made while it
// is null.
WebPopupMaker g_webPopupMaker = nullptr;
} // namespace

void SetWebPopupMaker(WebPopupMaker maker) {
    g_webPopupMaker = maker;
}

WebPopupMaker GetWebPopupMaker() {
    return g_webPopupMaker;
}
