/*
 * Reproduces Winsock's asynchronous notifications on a Linux descriptor for one CAsyncSocket. The
 * loop's descriptor watch calls OnReady, which only works out what happened, posts the event with
 * its error through m_notify and narrows the watch. Deliver runs later from the message loop and
 * calls the owner's handler. m_posted marks events posted or held but not yet delivered, and the
 * enabled flags follow Winsock's re-enabling calls, so UpdateWatch, run after each change, watches
 * only for what may still be reported. While a blocking CSocket call runs, Deliver hands it the
 * events it waits for and holds the others until EndBlocking.
 */
#include "platform/net/SocketLink.h"

#include "platform/net/SocketCalls.h"
#include "platform/window/Window.h"

#include <cerrno>
#include <cstdio>
#include <unordered_set>

namespace platform {

namespace {

// The live links, for the end of the listeners' rest.
std::unordered_set<SocketLink*>& Links() {
    // Created on first use and never destroyed, so links destroyed late in the program's exit can
    // still erase themselves.
    static auto* links = new std::unordered_set<SocketLink*>;
    return *links;
}

// One timer ends the rest of all resting listeners; 0 when none is set.
UINT_PTR g_acceptRestTimer = 0;

// The timer fires once: it is killed here and set again by the next shortage.
void CALLBACK AcceptRestEnded(HWND, UINT, UINT_PTR, DWORD) {
    KillTimer(nullptr, g_acceptRestTimer);
    g_acceptRestTimer = 0;
    SocketLink::ResumeResting();
}

} // namespace

SocketLink::SocketLink(CAsyncSocket* owner, int fd, long events, Phase phase)
    : m_owner(owner), m_fd(fd), m_phase(phase),
      m_notify(TraceChannel::kNetwork, "a socket notification",
               [this](LPARAM carried) { Deliver(LOWORD(carried), HIWORD(carried)); }) {
    Links().insert(this);
    // The watch starts with no events; Select sets the ones wanted.
    m_watch = WatchFd(fd, 0, [this](int, uint32_t ready) { OnReady(ready); });
    Select(events);
}

SocketLink::~SocketLink() {
    UnwatchFd(m_watch);
    Links().erase(this);
    if (m_blocking)
        m_blocking->socketGone = true;
}

void SocketLink::Select(long events) {
    m_events = events;
    // Each kind not already pending is re-enabled, so whatever waits is reported at once; a
    // pending one is not enabled twice.
    if (!(m_posted & FD_READ))
        m_readEnabled = true;
    // Write is enabled only on a connected socket, so selecting on a listener posts no FD_WRITE.
    if (m_phase == Phase::kConnected && !(m_posted & FD_WRITE))
        m_writeEnabled = true;
    if (!(m_posted & FD_ACCEPT))
        m_acceptEnabled = true;
    // An end of stream seen while FD_CLOSE was deselected is posted now.
    PostCloseIfDue();
    UpdateWatch();
}

void SocketLink::ConnectStarted() {
    m_phase = Phase::kConnecting;
    UpdateWatch();
}

void SocketLink::ConnectFinished(int error) {
    // A failed connect returns the link to kIdle, where nothing is watched.
    m_phase = error ? Phase::kIdle : Phase::kConnected;
    if (!error) {
        m_readEnabled = true;
        m_writeEnabled = true;
    }
    // Wants also counts a blocking Connect waiting on FD_CONNECT, even when the event is not
    // selected.
    if (Wants(FD_CONNECT))
        Post(FD_CONNECT, error);
    UpdateWatch();
}

void SocketLink::ListenStarted() {
    m_phase = Phase::kListening;
    AcceptTried();
}

void SocketLink::ReceiveTried(int error, bool endOfStream) {
    if (!(m_posted & FD_READ))
        m_readEnabled = true;
    // A recv that returned 0 or failed hard ends the stream once; WSAEWOULDBLOCK and WSAEINTR only
    // mean nothing has come yet.
    if (m_phase == Phase::kConnected && !m_endOfStream) {
        if (endOfStream)
            NoteEndOfStream(0);
        else if (error && error != WSAEWOULDBLOCK && error != WSAEINTR)
            NoteEndOfStream(error);
    }
    UpdateWatch();
}

void SocketLink::SendWouldBlock() {
    if (!(m_posted & FD_WRITE))
        m_writeEnabled = true;
    UpdateWatch();
}

void SocketLink::AcceptTried(int error) {
    if (!(m_posted & FD_ACCEPT))
        m_acceptEnabled = true;
    // Only running out of descriptors or buffers rests the listener; any other error leaves it
    // watched.
    if (error == WSAEMFILE || error == WSAENOBUFS) {
        // The connection stays queued: watching now would report it again and
        // again while nothing can be accepted. Rest, then try again.
        if (!m_shortageLogged)
            fprintf(stderr, "socket: cannot accept (error %d): listener rests %u ms at a time\n",
                    error, kAcceptRestMs);
        m_shortageLogged = true;
        m_acceptResting = true;
        // Each shortage restarts the one shared timer.
        g_acceptRestTimer = SetTimer(nullptr, g_acceptRestTimer, kAcceptRestMs, AcceptRestEnded);
    } else if (error == 0) {
        // After a successful accept, the next shortage is logged again.
        m_shortageLogged = false;
    }
    UpdateWatch();
}

void SocketLink::ResumeResting() {
    // Every resting listener is watched again; one still short of descriptors rests again when its
    // next accept fails.
    for (SocketLink* link : Links()) {
        if (link->m_acceptResting) {
            link->m_acceptResting = false;
            link->UpdateWatch();
        }
    }
}

void SocketLink::BeginBlocking(BlockingCall* call) {
    m_blocking = call;
    call->link = this;
    UpdateWatch();
}

void SocketLink::EndBlocking() {
    if (!m_blocking)
        return;
    // The held events are moved out before m_blocking is cleared, so the repost below is delivered
    // normally instead of held again.
    std::vector<std::pair<long, int>> held = std::move(m_blocking->held);
    m_blocking = nullptr;
    // Still marked as posted: they go to the back of the queue as they are.
    for (const auto& [event, error] : held)
        m_notify.Post(MAKELPARAM(event, error));
    UpdateWatch();
}

void SocketLink::PostWake() {
    PostedCall::PostWake();
}

void SocketLink::OnReady(uint32_t ready) {
    // Only the kinds still watched are acted on, so a disabled notification is not posted twice.
    const uint32_t watched = WantedFdEvents();
    const bool trouble = (ready & (kFdHangup | kFdError)) != 0;
    switch (m_phase) {
    case Phase::kConnecting:
        // Writable, or an error, ends a connect; SO_ERROR gives the outcome, 0 on success.
        ConnectFinished(PendingSocketError(m_fd));
        return;
    case Phase::kListening:
        if ((watched & kFdReadable) && (ready & kFdReadable)) {
            m_acceptEnabled = false;
            Post(FD_ACCEPT, 0);
        }
        break;
    case Phase::kConnected:
        // A hangup or error probes too, so a reset is read as an end of stream carrying its error.
        if ((watched & kFdReadable) && ((ready & kFdReadable) || trouble))
            ProbeRead();
        if ((watched & kFdWritable) && ((ready & kFdWritable) || trouble)) {
            // After a reset the next send reports the error.
            m_writeEnabled = false;
            Post(FD_WRITE, 0);
        }
        break;
    case Phase::kIdle:
        break;
    }
    UpdateWatch();
}

// Readable means bytes, or the end of the stream once the bytes are read.
void SocketLink::ProbeRead() {
    // FIONREAD counts queued bytes; when it is 0, a one-byte peek tells end of stream (0) from
    // nothing yet (EAGAIN).
    int waiting = 0;
    if (ioctl(m_fd, FIONREAD, &waiting) == 0 && waiting > 0) {
        DataWaiting();
        return;
    }
    char byte;
    // MSG_PEEK leaves the byte queued for the handler's Receive.
    const ssize_t peeked = recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (peeked > 0)
        DataWaiting();
    else if (peeked == 0)
        NoteEndOfStream(0);
    else if (errno != EAGAIN && errno != EINTR)
        NoteEndOfStream(WinsockErrorFromErrno(errno));
}

void SocketLink::DataWaiting() {
    // Paused until a Receive or AsyncSelect, even when FD_READ is not selected,
    // so waiting bytes do not keep the loop busy.
    m_readEnabled = false;
    if (Wants(FD_READ))
        Post(FD_READ, 0);
}

void SocketLink::NoteEndOfStream(int error) {
    // m_endOfStream stops read watching for good; the error is kept for the FD_CLOSE posted now or
    // after a later select.
    m_endOfStream = true;
    m_closeError = error;
    PostCloseIfDue();
}

void SocketLink::PostCloseIfDue() {
    // FD_CLOSE goes out at most once: not after it was reported, not while it is pending, and not
    // while nothing wants it.
    if (m_endOfStream && !m_closeReported && !(m_posted & FD_CLOSE) && Wants(FD_CLOSE))
        Post(FD_CLOSE, m_closeError);
}

void SocketLink::Post(long event, int error) {
    // MAKELPARAM puts the event in the low word and the error in the high word, which Deliver
    // reads back with LOWORD and HIWORD, so both must fit in 16 bits.
    m_posted |= event;
    m_notify.Post(MAKELPARAM(event, error));
}

void SocketLink::Deliver(long event, int error) {
    if (m_blocking) {
        // Take a blocking Receive whose wakeOn has FD_READ and FD_CLOSE: FD_READ wakes it and is
        // consumed, FD_CLOSE wakes it but is held for OnClose, and FD_WRITE is only held.
        const bool wakes = (event & m_blocking->wakeOn) != 0;
        if (wakes) {
            m_blocking->arrived |= event;
            m_blocking->error = error;
        }
        // The call consumes what it waited for; FD_CLOSE is still the handler's.
        if (wakes && event != FD_CLOSE) {
            m_posted &= ~event;
            UpdateWatch();
        } else {
            m_blocking->held.emplace_back(event, error);
        }
        return;
    }
    // The flag is cleared before the handler runs, so a Receive inside the handler can enable
    // FD_READ again.
    m_posted &= ~event;
    if (!(m_events & event)) {
        // Deselected meanwhile. An end of stream stays due and is reported when
        // FD_CLOSE is selected again; the others come back with AsyncSelect.
        UpdateWatch();
        return;
    }
    // The handler may close or delete the socket: nothing here is touched after.
    CAsyncSocket* owner = m_owner;
    switch (event) {
    case FD_READ:
        owner->OnReceive(error);
        break;
    case FD_WRITE:
        owner->OnSend(error);
        break;
    case FD_OOB:
        owner->OnOutOfBandData(error);
        break;
    case FD_ACCEPT:
        owner->OnAccept(error);
        break;
    case FD_CONNECT:
        owner->OnConnect(error);
        break;
    case FD_CLOSE:
        // The flag is set before OnClose, so a select made from inside the handler does not post
        // FD_CLOSE again.
        m_closeReported = true;
        owner->OnClose(error);
        break;
    default:
        break;
    }
}

bool SocketLink::Wants(long event) const {
    // A blocking call waiting for an event counts as wanting it even when the event is not
    // selected.
    return (m_events & event) || (m_blocking && (m_blocking->wakeOn & event));
}

uint32_t SocketLink::WantedFdEvents() const {
    switch (m_phase) {
    case Phase::kConnecting:
        return kFdWritable;
    case Phase::kListening:
        return m_acceptEnabled && !m_acceptResting && Wants(FD_ACCEPT) ? uint32_t(kFdReadable) : 0u;
    case Phase::kConnected: {
        uint32_t wanted = 0;
        // Read is watched when either FD_READ or FD_CLOSE is wanted, since the end of stream is
        // found by reading. With only FD_CLOSE selected, waiting bytes pause read watching until a
        // Receive.
        if (!m_endOfStream && m_readEnabled && (Wants(FD_READ) || Wants(FD_CLOSE)))
            wanted |= kFdReadable;
        if (m_writeEnabled && Wants(FD_WRITE))
            wanted |= kFdWritable;
        return wanted;
    }
    case Phase::kIdle:
        break;
    }
    return 0;
}

void SocketLink::UpdateWatch() {
    // Every state change ends here, so the watch always matches WantedFdEvents, and kIdle watches
    // nothing.
    SetFdEvents(m_watch, WantedFdEvents());
}

} // namespace platform
