/*
 * Runs a local table host: it accepts TCP connections on a game port and, if asked, a P80 port,
 * reads each client's frames according to its session state, and hands table actions to one
 * CHostTable, which answers through the CTableOutput methods implemented here. Timers drive the
 * table's tick, the bots' pacing and delayed logins, each finding its host through a static map
 * keyed by timer id. Every entry point raises m_nDepth while it works and calls Settle on the way
 * out. Settle only acts back at depth zero, where it takes gone clients out of m_Clients, tells
 * the table they dropped, and frees each once it is no longer busy.
 */
#include "tools/tablehost/TableHost.h"

#include "platform/system/Clock.h"
#include "platform/window/Messages.h"

#include <cstdio>
#include <netinet/tcp.h>
#include <strings.h>

using namespace tablehost;

namespace {

// The tick timer's procedure finds its host by the timer id.
std::map<UINT_PTR, CTableHost*>& TimerHosts() {
    // One map for all hosts in the process. StartTimer adds to it and StopTimer removes from it,
    // so a tick for a timer no longer listed finds no host and does nothing.
    static std::map<UINT_PTR, CTableHost*> hosts;
    return hosts;
}

// How often paused bots are looked at: well below a pause.
constexpr UINT kBotPaceMs = 50;

// A 32-bit value needs at most 8 hex digits, so "0x", the digits and the terminator fit in 16
// characters.
std::string Hex(DWORD value) {
    char text[16];
    snprintf(text, sizeof text, "0x%X", value);
    return text;
}

} // namespace

// The table is given this host as its output, so every record, frame, dismissal and log line the
// table produces comes back through SendRecord, SendFrame, Dismiss and Log below.
CTableHost::CTableHost(const Options& options)
    : m_Options(options),
      m_pTable(std::make_unique<CHostTable>(options.table, static_cast<CTableOutput&>(*this))) {}

CTableHost::~CTableHost() {
    // The timers are stopped first, so none of their procedures can reach this host once teardown
    // has begun; StopTimer does nothing for a timer that never started.
    for (UINT_PTR* timer : {&m_nTimer, &m_nPaceTimer, &m_nHeldLoginTimer})
        StopTimer(*timer);
    m_pTable.reset();
    m_Clients.clear();
    m_Gone.clear();
}

// If the P80 listener fails to open, the main listener is left open but false is returned and no
// timer is started. Timers only start once every requested listener is open.
bool CTableHost::Start() {
    m_pListener = std::make_unique<CHostListener>(
        [this](CHostListener& listener) { Accept(listener, false); });
    if (!m_pListener->Open(m_Options.port)) {
        Log("cannot listen on port " + std::to_string(m_Options.port));
        return false;
    }
    if (m_Options.listenP80) {
        m_pP80Listener = std::make_unique<CHostListener>(
            [this](CHostListener& listener) { Accept(listener, true); });
        if (!m_pP80Listener->Open(m_Options.p80Port)) {
            Log("cannot listen on P80 port " + std::to_string(m_Options.p80Port));
            return false;
        }
    }
    m_nTimer = StartTimer(m_Options.tickMs, &CTableHost::TickProc);
    // With no bot pause, bots answer inside the table's own turns, so the 50 ms pacing timer is
    // needed only when pauses are on.
    if (m_Options.table.botPauseMs > 0)
        m_nPaceTimer = StartTimer(kBotPaceMs, &CTableHost::PaceProc);
    Log("listening on 127.0.0.1:" + std::to_string(Port()) +
        (m_pP80Listener ? ", P80 port " + std::to_string(P80Port()) : std::string()));
    return true;
}

UINT_PTR CTableHost::StartTimer(UINT elapseMs, TIMERPROC proc) {
    // With no window and id 0, SetTimer picks a fresh id, which is also what the procedure
    // receives. A result of 0 means failure and is never entered in the map.
    const UINT_PTR timer = SetTimer(nullptr, 0, elapseMs, proc);
    if (timer != 0)
        TimerHosts()[timer] = this;
    return timer;
}

// Takes the member by reference so that it is zeroed as well. A zero timer is how the other code
// tells that no timer runs, for example in HoldLogin.
void CTableHost::StopTimer(UINT_PTR& timer) {
    if (timer == 0)
        return;
    KillTimer(nullptr, timer);
    TimerHosts().erase(timer);
    timer = 0;
}

// Static procedures cannot carry this, so each one looks its host up by the timer id it was called
// with.
void CALLBACK CTableHost::TickProc(HWND, UINT, UINT_PTR id, DWORD) {
    auto found = TimerHosts().find(id);
    if (found != TimerHosts().end())
        found->second->Tick();
}

void CALLBACK CTableHost::PaceProc(HWND, UINT, UINT_PTR id, DWORD) {
    auto found = TimerHosts().find(id);
    if (found != TimerHosts().end())
        found->second->PaceBots();
}

void CALLBACK CTableHost::HeldLoginProc(HWND, UINT, UINT_PTR id, DWORD) {
    auto found = TimerHosts().find(id);
    if (found != TimerHosts().end())
        found->second->AnswerHeldLogins();
}

void CTableHost::HoldLogin(CHostClient& client, const LoginRequest& request) {
    // While the login is held, HandleFrame ignores every frame from this client, so a second login
    // cannot overtake the held one.
    client.session.state = CHostClient::Session::kLoginHeld;
    m_HeldLogins.push_back(
        HeldLogin{client.Id(), GetTickCount() + m_Options.loginDelayMs, request});
    Log("client " + std::to_string(client.Id()) + ": login held for " +
        std::to_string(m_Options.loginDelayMs) + " ms");
    // Only the first held login starts the poll timer. AnswerHeldLogins stops it again once the
    // list is empty.
    if (m_nHeldLoginTimer == 0)
        m_nHeldLoginTimer = StartTimer(kBotPaceMs, &CTableHost::HeldLoginProc);
}

void CTableHost::AnswerHeldLogins() {
    ++m_nDepth;
    const uint32_t now = GetTickCount();
    std::vector<HeldLogin> due;
    // Due logins are moved out of the list before any is answered, so answering cannot disturb the
    // list while it is being walked.
    std::erase_if(m_HeldLogins, [&](HeldLogin& held) {
        // The signed difference survives the tick count wrapping. For example, with dueAt
        // 0xFFFFFFFA and now 0x00000005, now - dueAt is 11, so the login is due even though now is
        // numerically smaller.
        if (int32_t(now - held.dueAt) < 0)
            return false;
        due.push_back(std::move(held));
        return true;
    });
    for (const HeldLogin& held : due) {
        CHostClient* client = Find(held.clientId);
        // The client may have dropped while its login was held. Its state is checked again so that
        // only a client still waiting is answered.
        if (client != nullptr && !client->IsGone() &&
            client->session.state == CHostClient::Session::kLoginHeld) {
            // AnswerLogin expects the client to be back in kNew, the state it had before the hold.
            client->session.state = CHostClient::Session::kNew;
            AnswerLogin(*client, held.request);
        }
    }
    if (m_HeldLogins.empty())
        StopTimer(m_nHeldLoginTimer);
    --m_nDepth;
    Settle();
}

void CTableHost::PaceBots() {
    // Raising the depth keeps any drop inside the bots' turn from being settled halfway through
    // it. Settle then cleans up once, at the end.
    ++m_nDepth;
    m_pTable->PaceBots();
    --m_nDepth;
    Settle();
}

void CTableHost::Tick() {
    ++m_nDepth;
    // Idle logins are dropped before the table's tick. Their removal waits for the Settle that
    // follows.
    DropIdleLogins();
    m_pTable->Tick();
    --m_nDepth;
    Settle();
}

// Unsigned subtraction keeps the age right across a tick-count wrap. Only kNew clients are timed
// out, so a login held on purpose is never dropped here.
void CTableHost::DropIdleLogins() {
    const uint32_t now = GetTickCount();
    for (auto& [id, client] : m_Clients) {
        if (!client->IsGone() && client->session.state == CHostClient::Session::kNew &&
            now - client->session.connectedAt >= m_Options.loginTimeoutMs) {
            Log("client " + std::to_string(id) + ": no login in " +
                std::to_string(m_Options.loginTimeoutMs / 1000) + " s: dropped");
            // Drop only marks the client as gone. This loop can keep walking the map because it
            // runs under Tick's raised depth, where Settle does not erase entries.
            client->Drop(false);
        }
    }
}

bool CTableHost::DropOldestNewcomer() {
    // Ids grow with each accept: the first connection still waiting for its
    // login is the one that has waited longest.
    for (auto& [id, client] : m_Clients) {
        // Gone entries still sit in the map until Settle removes them, so they are skipped, along
        // with every client that has already sent a login.
        if (client->IsGone() || client->session.state != CHostClient::Session::kNew)
            continue;
        // Every drop is counted but only the first, then one in
        // kEvictionsPerLogLine, is logged: connections that come again and
        // again do not flood the log.
        if (m_nEvictions++ % kEvictionsPerLogLine == 0)
            Log("client " + std::to_string(id) + ": no login yet, dropped to admit a new " +
                "connection (" + std::to_string(m_Options.maxClients) + " clients already, " +
                std::to_string(m_nEvictions) + " dropped so)");
        // The log line above uses the count before the increment to decide and shows it after.
        // With kEvictionsPerLogLine at 100, the 1st, 101st and 201st drops are logged, showing 1,
        // 101 and 201.
        client->Drop(false);
        return true;
    }
    return false;
}

void CTableHost::Accept(CHostListener& listener, bool p80) {
    // The cap counts only live clients, so a newcomer just dropped by DropOldestNewcomer no longer
    // counts. The new connection is then admitted on the same call.
    if (ClientIds().size() >= m_Options.maxClients && !DropOldestNewcomer()) {
        // Every connection has logged in. Taken off the queue and closed, so
        // the queue does not fill up.
        CAsyncSocket refused;
        if (listener.Accept(refused))
            refused.Close();
        // The cap is logged once for each unbroken run of refusals. The flag is cleared as soon as
        // a connection is admitted.
        if (!m_bClientCapLogged)
            Log("connections refused: " + std::to_string(m_Options.maxClients) +
                " clients logged in already");
        m_bClientCapLogged = true;
        return;
    }
    m_bClientCapLogged = false;
    // The id is used up before the accept, so a failed accept leaves a gap in the ids. Ids still
    // grow in accept order, which is what DropOldestNewcomer relies on.
    const int id = m_nNextClientId++;
    auto client = std::make_unique<CHostClient>(id, static_cast<CHostClient::Owner&>(*this),
                                                m_Options.maxQueuedBytes);
    if (!listener.Accept(*client)) {
        Log("accept failed, error " + std::to_string(WSAGetLastError()));
        return;
    }
    client->AsyncSelect(FD_READ | FD_WRITE | FD_CLOSE);
    // Records are small and answered at once: no waiting to fill a segment.
    const int on = 1;
    client->SetSockOpt(TCP_NODELAY, &on, sizeof on, IPPROTO_TCP);
    client->session.viaP80 = p80;
    client->session.beans = m_Options.table.startBeans;
    client->session.wealth = m_Options.startWealth;
    // DropIdleLogins measures the login timeout from this tick count.
    client->session.connectedAt = GetTickCount();
    m_Clients[id] = std::move(client);
    Log("client " + std::to_string(id) + " connected" + (p80 ? " on the P80 port" : ""));
}

CHostClient* CTableHost::Find(int clientId) const {
    auto found = m_Clients.find(clientId);
    // A client that is gone but not yet settled counts as absent to every caller of Find.
    return found == m_Clients.end() || found->second->IsGone() ? nullptr : found->second.get();
}

std::vector<int> CTableHost::ClientIds() const {
    std::vector<int> ids;
    for (const auto& [id, client] : m_Clients) {
        if (!client->IsGone())
            ids.push_back(id);
    }
    return ids;
}

// Matching ignores case, and only clients that have logged in or sit at the table count.
// AnswerLogin uses this to refuse a second login of a name already present.
int CTableHost::FindClient(const std::string& userName) const {
    for (const auto& [id, client] : m_Clients) {
        const CHostClient::Session& session = client->session;
        const bool admitted = session.state == CHostClient::Session::kLoggedIn ||
                              session.state == CHostClient::Session::kAtTable;
        if (!client->IsGone() && admitted &&
            strcasecmp(session.login.userName.c_str(), userName.c_str()) == 0)
            return id;
    }
    return -1;
}

bool CTableHost::IsConnected(int clientId) const {
    return Find(clientId) != nullptr;
}

size_t CTableHost::QueuedBytes(int clientId) const {
    const CHostClient* client = Find(clientId);
    return client ? client->QueuedBytes() : 0;
}

// ---- Sending ------------------------------------------------------------------

bool CTableHost::QueueFrame(CHostClient& client, DWORD type, const void* payload, size_t length,
                            DWORD result, bool compress) {
    // An empty encoding means the frame could not be encoded: too large, or, when compressing, not
    // compressible.
    std::vector<BYTE> wire = compress ? EncodeCompressedFrame(type, payload, length, result)
                                      : EncodeHostFrame(type, payload, length, result);
    if (wire.empty()) {
        Log("frame " + Hex(type) + " of " + std::to_string(length) +
            " bytes cannot be sent: too large" + (compress ? " or not compressible" : ""));
        return false;
    }
    // RoomForOutput may drop this client or another one. Once a frame is refused, it is not
    // retried.
    if (!RoomForOutput(client, wire.size()) || !client.Queue(std::move(wire)))
        return false;
    // The observer hook sees the payload as given, before compression, and only for frames that
    // were actually queued.
    if (onFrameQueued)
        onFrameQueued(client.Id(), type, result, static_cast<const BYTE*>(payload), length);
    return true;
}

// Adds the new frame to the queues of every live client, this one included, and checks the sum
// against the host-wide cap. If the sum is over, the client with the largest queue is dropped. For
// example, with a cap of 1000, this client holding 100, another holding 800 and a frame of 200,
// the total is 1100, so the other client is dropped and true is returned. The frame is then queued
// without the total being counted again. If this client holds the largest queue, it is dropped and
// false is returned.
bool CTableHost::RoomForOutput(CHostClient& client, size_t bytes) {
    size_t total = bytes;
    CHostClient* largest = &client;
    for (const auto& [id, other] : m_Clients) {
        if (other->IsGone())
            continue;
        total += other->QueuedBytes();
        if (other->QueuedBytes() > largest->QueuedBytes())
            largest = other.get();
    }
    if (total <= m_Options.maxTotalQueuedBytes)
        return true;
    Log("client " + std::to_string(largest->Id()) + ": not reading, " +
        std::to_string(largest->QueuedBytes()) +
        " bytes queued while the host's output is full: " + "dropped");
    largest->Drop(false);
    return largest != &client;
}

size_t CTableHost::Watchers() const {
    size_t count = 0;
    for (const auto& [id, client] : m_Clients) {
        const CHostClient::Session& session = client->session;
        const bool admitted = session.state == CHostClient::Session::kLoggedIn ||
                              session.state == CHostClient::Session::kAtTable;
        // A login seat of kSeatCount or more marks a watcher, and the same mapping is used for
        // seat changes in HandleSeatChange.
        count += !client->IsGone() && admitted && session.login.seat >= kSeatCount;
    }
    return count;
}

// With a limit of 3, the first three ignored frames are logged, and after the third comes the note
// that no more will be. OnClientGone reports the full count when it went past the limit.
void CTableHost::LogIgnored(CHostClient& client, const std::string& line) {
    const int count = ++client.session.ignoredFrames;
    if (count <= m_Options.ignoredFramesLogged)
        Log(line);
    if (count == m_Options.ignoredFramesLogged)
        Log("client " + std::to_string(client.Id()) + ": further ignored frames not logged");
}

bool CTableHost::SendFrameTo(int clientId, DWORD type, const std::vector<BYTE>& payload,
                             DWORD result, bool compress) {
    CHostClient* client = Find(clientId);
    // Entry point for code outside the host. The raised depth makes a drop caused by the output
    // cap wait until the send has finished, and the drop is settled just before returning.
    ++m_nDepth;
    const bool sent = client != nullptr &&
                      QueueFrame(*client, type, payload.data(), payload.size(), result, compress);
    --m_nDepth;
    Settle();
    return sent;
}

bool CTableHost::SendGameRecordTo(int clientId, const void* record, int length, bool compress) {
    // A null record or negative length sends nothing and returns false.
    if (record == nullptr || length < 0)
        return false;
    const auto* bytes = static_cast<const BYTE*>(record);
    return SendFrameTo(clientId, kFrameGameRecord, std::vector<BYTE>(bytes, bytes + length), 0,
                       compress);
}

bool CTableHost::SendLinkEvent(int clientId, DWORD subCode, const std::string& text) {
    return SendFrameTo(clientId, kFrameLinkEvent, TextPayload(text), subCode);
}

bool CTableHost::Drop(int clientId, bool reset) {
    CHostClient* client = Find(clientId);
    if (client == nullptr)
        return false;
    ++m_nDepth;
    client->Drop(reset);
    --m_nDepth;
    Settle();
    return true;
}

void CTableHost::SendRecord(int clientId, const void* record, int length) {
    CHostClient* client = Find(clientId);
    if (client == nullptr)
        return;
    int id = 0;
    // The record's id decides compression: a record is compressed only when it is a snapshot and
    // snapshot compression is switched on.
    PeekGameRecordId(record, length, &id);
    QueueFrame(*client, kFrameGameRecord, record, size_t(length), 0,
               m_Options.compressSnapshots && id == kMsgSnapshot);
}

void CTableHost::SendFrame(int clientId, DWORD type, const std::vector<BYTE>& payload,
                           DWORD result) {
    if (CHostClient* client = Find(clientId))
        QueueFrame(*client, type, payload.data(), payload.size(), result, false);
}

void CTableHost::Dismiss(int clientId) {
    if (CHostClient* client = Find(clientId)) {
        // Marking the session dismissed makes HandleFrame ignore anything more the client sends.
        // CloseAfterFlush closes the connection only after its queued frames have gone out.
        client->session.state = CHostClient::Session::kDismissed;
        client->CloseAfterFlush();
    }
}

void CTableHost::Log(const std::string& line) {
    if (m_Options.log)
        m_Options.log(line);
}

// ---- Receiving ----------------------------------------------------------------

void CTableHost::OnClientLog(CHostClient& client, const std::string& line) {
    Log("client " + std::to_string(client.Id()) + ": " + line);
}

void CTableHost::OnClientGone(CHostClient& client) {
    const int ignored = client.session.ignoredFrames;
    Log("client " + std::to_string(client.Id()) + " gone" +
        (ignored > m_Options.ignoredFramesLogged
             ? ", " + std::to_string(ignored) + " frames ignored in all"
             : std::string()));
    // A client that goes outside any entry point, with the depth at zero, is removed here.
    Settle();
}

void CTableHost::OnClientFrame(CHostClient& client, const tagMSGHEADER& header,
                               const BYTE* payload) {
    ++m_nDepth;
    // The observer hook sees every frame before it is handled, including frames that will be
    // ignored. The hook may drop the client, so IsGone is checked afterwards.
    if (onFrame)
        onFrame(client.Id(), header, payload);
    if (!client.IsGone())
        HandleFrame(client, header, payload);
    --m_nDepth;
    Settle();
}

void CTableHost::HandleFrame(CHostClient& client, const tagMSGHEADER& header, const BYTE* payload) {
    using Session = CHostClient::Session;
    Session& session = client.session;
    const DWORD type = header.type;
    const size_t length = header.length;
    const std::string who = "client " + std::to_string(client.Id()) + ": ";
    // Reply and compressed bits mark frames that travel from the host to the client, so a client
    // sending one is ignored.
    if (type & (kFrameReply | kFrameCompressed)) {
        LogIgnored(client, who + "frame " + Hex(type) + " is not a client's: ignored");
        return;
    }
    switch (session.state) {
    case Session::kNew:
        // Only one port request is accepted. Any later one falls through to the ignored branch,
        // because portAsked stays set.
        if (type == kFramePortRequest && !session.portAsked) {
            HandlePortRequest(client, payload, length);
        } else if (type == kFrameLogin) {
            // A P80 connection must name the game port with 0x663 before it may log in.
            if (session.viaP80 && !session.portAsked) {
                Log(who + "login on the P80 port without 0x663 first: dropped");
                client.Drop(false);
                return;
            }
            HandleLogin(client, payload, length);
        } else {
            LogIgnored(client, who + "frame " + Hex(type) + " before the login: ignored");
        }
        return;
    case Session::kRefused:
    case Session::kDismissed:
    case Session::kLoginHeld:
        return;
    case Session::kLoggedIn:
        // Here the client has its login reply but has not sent 0x208 yet.
        if (type == kFrameEntered) {
            HandleEntered(client);
        } else if (type == kFrameLeave || type == kFrameEscape) {
            // The client never entered, so the table is told it dropped rather than that it left.
            m_pTable->Dropped(client.Id());
            session.state = Session::kDismissed;
            client.CloseAfterFlush();
        } else if (type != kFrameKeepAlive) {
            // Keep-alives are expected at this point and are neither logged nor counted.
            LogIgnored(client, who + "frame " + Hex(type) + " before 0x208: ignored");
        }
        return;
    case Session::kAtTable:
        break;
    }
    switch (type) {
    case kFrameKeepAlive:
        return; // never answered
    case kFrameLeave:
    case kFrameEscape:
        m_pTable->Leave(client.Id());
        session.state = Session::kDismissed;
        client.CloseAfterFlush();
        return;
    case kFrameGameRecord:
        m_pTable->GameRecord(client.Id(), payload, int(length));
        return;
    case kFrameTrustExit:
        // A trusteeship exit that is too short is still passed to the table; only the missing name
        // is logged.
        if (length < 20)
            Log(who + "short trusteeship exit (name missing)");
        m_pTable->TrustExit(client.Id());
        return;
    case kFrameKick:
        if (length < 20) {
            LogIgnored(client, who + "short stand-up frame: ignored");
            return;
        }
        // The name is read from the first 20 bytes of the payload.
        m_pTable->Kick(client.Id(), GetTextField(payload, 20));
        return;
    case kFrameSeatChange:
        HandleSeatChange(client, payload, length);
        return;
    case kFrameCharge:
        HandleCharge(client);
        return;
    case kFrameExchange:
        HandleExchange(client, payload, length);
        return;
    // A repeated 0x208 from a client already at the table is ignored without any log.
    case kFrameEntered:
        return;
    default:
        LogIgnored(client, who + "frame " + Hex(type) + " not served: ignored");
        return;
    }
}

void CTableHost::HandlePortRequest(CHostClient& client, const BYTE* payload, size_t length) {
    // The flag is set before the checks, so even a short or wrong request uses up the client's one
    // port request.
    client.session.portAsked = true;
    if (length < 8) {
        Log("client " + std::to_string(client.Id()) + ": short 0x663: dropped");
        client.Drop(false);
        return;
    }
    const DWORD port = ReadWireWord(payload);
    // The port must match the main listener, even for a request that arrived on the P80 port.
    if (port != Port()) {
        Log("client " + std::to_string(client.Id()) + ": asks for game port " +
            std::to_string(port) + ", served here is " + std::to_string(Port()) + ": dropped");
        client.Drop(false);
    }
}

void CTableHost::Refuse(CHostClient& client, DWORD result) {
    // The client closes the connection itself once it has read the refusal.
    client.session.state = CHostClient::Session::kRefused;
    // The refusal carries no payload, only its result code. The refused state silences the
    // client's further frames until it closes.
    QueueFrame(client, kFrameLoginReply, nullptr, 0, result, false);
}

void CTableHost::HandleLogin(CHostClient& client, const BYTE* payload, size_t length) {
    const std::string who = "client " + std::to_string(client.Id()) + ": ";
    LoginRequest request;
    const LoginFault fault = ParseLoginRequest(payload, length, request);
    if (fault != LoginFault::kNone) {
        Log(who + "bad login: " + LoginFaultText(fault));
        // Only a bad user name gets the illegal-name code. Every other parse fault is answered as
        // not now.
        Refuse(client, fault == LoginFault::kUserName ? kLoginIllegalName : kLoginNotNow);
        return;
    }
    if (m_Options.loginDelayMs > 0)
        HoldLogin(client, request);
    else
        AnswerLogin(client, request);
}

void CTableHost::AnswerLogin(CHostClient& client, const LoginRequest& request) {
    const std::string who = "client " + std::to_string(client.Id()) + ": ";
    Log(who + "login " + request.userName + ", seat " + std::to_string(request.seat));
    // m_LoginAnswer can force an outcome. With kNever the client is left in the refused state and
    // gets no reply at all.
    switch (m_LoginAnswer) {
    case LoginAnswer::kNever:
        client.session.state = CHostClient::Session::kRefused;
        Log(who + "login left unanswered");
        return;
    case LoginAnswer::kRefuseIllegalName:
        Refuse(client, kLoginIllegalName);
        return;
    case LoginAnswer::kRefuseNotNow:
        Refuse(client, kLoginNotNow);
        return;
    case LoginAnswer::kAccept:
        break;
    }
    // The asking client is still in kNew, so FindClient never finds it, only another client using
    // the same name.
    if (FindClient(request.userName) >= 0) {
        Log(who + request.userName + " is already at the table: refused");
        Refuse(client, kLoginNotNow);
        return;
    }
    const int seat = request.seat;
    if (seat >= kSeatCount) {
        // Only watchers count toward this cap. The cap is logged once for each run of refusals,
        // like the client cap in Accept.
        if (Watchers() >= m_Options.maxWatchers) {
            if (!m_bWatcherCapLogged)
                Log(who + "watchers refused: " + std::to_string(m_Options.maxWatchers) +
                    " watch already");
            m_bWatcherCapLogged = true;
            Refuse(client, kLoginNotNow);
            return;
        }
        m_bWatcherCapLogged = false;
    }
    if (seat < kSeatCount) {
        // Both kFree and kReturn let the login through. The seat is then held until the client
        // enters or goes.
        if (m_pTable->ClaimSeat(seat, request.userName) == CHostTable::SeatClaim::kTaken) {
            Log(who + "seat " + std::to_string(seat) + " is taken: refused");
            Refuse(client, kLoginNotNow);
            return;
        }
        m_pTable->ReserveSeat(client.Id(), seat);
    }
    client.session.login = request;
    client.session.state = CHostClient::Session::kLoggedIn;
    std::vector<PlayerRecord> players;
    const std::vector<std::string> names = m_pTable->SeatNames();
    // The player's own seat shows the name it logged in with. A watcher's seat of 6 or more
    // matches no index, so all six names come from the table.
    for (int s = 0; s < kSeatCount; ++s)
        players.push_back(PlayerRecord{s == seat ? request.userName : names[s]});
    const std::vector<BYTE> reply = BuildLoginReply(m_Options.tableNumber, players);
    QueueFrame(client, kFrameLoginReply, reply.data(), reply.size(), kLoginAccepted, false);
    // A negative serverValue sends no value frame. Otherwise the frame carries the value in its
    // first word, followed by the text if there is any.
    if (m_Options.serverValue >= 0) {
        std::vector<BYTE> value(4, 0);
        PutWord(value, 0, DWORD(m_Options.serverValue));
        if (!m_Options.serverText.empty()) {
            const std::vector<BYTE> text = TextPayload(m_Options.serverText);
            value.insert(value.end(), text.begin(), text.end());
        }
        QueueFrame(client, kFrameServerValue, value.data(), value.size(), 0, false);
    }
}

void CTableHost::HandleEntered(CHostClient& client) {
    CHostClient::Session& session = client.session;
    session.state = CHostClient::Session::kAtTable;
    Log("client " + std::to_string(client.Id()) + " entered");
    // The table receives the session's beans and wealth, which start from the host's options and
    // may have been changed by charges and exchanges before entry.
    m_pTable->Enter(client.Id(), session.login.userName, session.login.seat, session.beans,
                    session.wealth);
}

void CTableHost::HandleSeatChange(CHostClient& client, const BYTE* payload, size_t length) {
    if (length < 12) {
        Log("client " + std::to_string(client.Id()) + ": short seat change: ignored");
        return;
    }
    // The wanted seat is the byte at offset 4, and the watch flag is the word at offset 8.
    const int seat = payload[4];
    const bool watch = ReadWireWord(payload + 8) != 0;
    // ChangeSeat calls this reply before it sends the records of the new seat, so the seat change
    // reply reaches the client first.
    m_pTable->ChangeSeat(client.Id(), seat, watch, [&](const CHostTable::SeatChange& change) {
        // Stored the same way as on login: watching seat 2 is stored as 8, which Watchers() then
        // counts.
        if (change.ok)
            client.session.login.seat =
                uint16_t(change.watcher ? change.seat + kSeatCount : change.seat);
        // Reply layout: seat at offset 0, watcher flag at 4, room name in the 40 bytes from 8. The
        // frame's result is 1 on success and 0 on failure.
        std::vector<BYTE> reply(8 + 40, 0);
        reply[0] = BYTE(change.seat);
        PutWord(reply, 4, change.watcher ? 1 : 0);
        PutTextField(&reply[8], 40, client.session.login.room);
        QueueFrame(client, kFrameSeatChangeReply, reply.data(), reply.size(), change.ok ? 1 : 0,
                   false);
    });
}

void CTableHost::Beans(CHostClient& client, int* beans, int* wealth) const {
    tagUSERINFO user;
    // For a seated client the referee's user record is used; watchers and clients not seated fall
    // back to the session's values.
    if (m_pTable->GetUser(client.Id(), user)) {
        *beans = user.nBeans;
        *wealth = user.nWealth;
    } else {
        *beans = client.session.beans;
        *wealth = client.session.wealth;
    }
}

void CTableHost::SetBeans(CHostClient& client, int beans, int wealth) {
    client.session.beans = beans;
    client.session.wealth = wealth;
    // Both copies are updated, so the session and the referee agree on the new beans and wealth.
    m_pTable->UpdateUser(client.Id(), beans, wealth);
}

void CTableHost::HandleCharge(CHostClient& client) {
    int beans = 0, wealth = 0;
    Beans(client, &beans, &wealth);
    std::vector<BYTE> reply(44, 0);
    PutTextField(&reply[0], 20, client.session.login.userName);
    CHostClient::Session& session = client.session;
    // Each session allows at most kMaxCharges charges. Once used up, the reply has result 2 and
    // carries the beans, the charges used and the limit.
    if (session.charges >= kMaxCharges) {
        // Failure values sit at 24, 30 and 40 when the selector at 42 is 0.
        PutWord(reply, 24, DWORD(beans));
        PutHalf(reply, 30, uint16_t(session.charges));
        PutHalf(reply, 40, kMaxCharges);
        QueueFrame(client, kFrameChargeReply, reply.data(), reply.size(), 2, false);
        return;
    }
    // On success the count goes up first, so offset 40 carries the number of charges including
    // this one: 1 after the first.
    ++session.charges;
    beans += kChargeAmount;
    PutWord(reply, 32, DWORD(beans));
    PutWord(reply, 36, DWORD(kChargeAmount));
    PutHalf(reply, 40, uint16_t(session.charges));
    // The reply goes out before the referee's record of the new beans.
    QueueFrame(client, kFrameChargeReply, reply.data(), reply.size(), 0, false);
    SetBeans(client, beans, wealth);
}

void CTableHost::HandleExchange(CHostClient& client, const BYTE* payload, size_t length) {
    if (length < 4) {
        Log("client " + std::to_string(client.Id()) + ": short exchange: ignored");
        return;
    }
    // The top bit is cleared, so the amount read is never negative when compared or added.
    const DWORD amount = ReadWireWord(payload) & 0x7FFFFFFF;
    int beans = 0, wealth = 0;
    Beans(client, &beans, &wealth);
    // Whole points of wealth: part of a unit costs a whole point.
    const long long perPoint = std::max(m_Options.serverValue / 100, 1);
    // Cost rounds up to whole points of wealth. With serverValue 1000, perPoint is 10, and an
    // amount of 25 costs (25 + 9) / 10 = 3. A serverValue below 100, negative ones included, gives
    // a perPoint of 1.
    const long long cost = (amount + perPoint - 1) / perPoint;
    // The wealth is named only when it is what stands in the way; nothing to
    // buy, or a bean total past what a bean figure holds, is not allowed.
    DWORD result = kExchangeDone;
    // Checked in this order: a zero amount, then too little wealth, where negative wealth counts
    // as 0, then a bean total past 0x7FFFFFFF.
    if (amount == 0)
        result = kExchangeRefused;
    else if (cost > std::max(wealth, 0))
        result = kExchangeWealthShort;
    else if (beans + (long long)amount > 0x7FFFFFFF)
        result = kExchangeRefused;
    const bool ok = result == kExchangeDone;
    if (ok) {
        wealth -= int(cost);
        beans += int(amount);
    }
    // The reply always carries the beans and wealth, changed only on success. The new values are
    // stored only after the reply is queued.
    std::vector<BYTE> reply(28, 0);
    PutTextField(&reply[0], 20, client.session.login.userName);
    PutWord(reply, 20, DWORD(beans));
    PutWord(reply, 24, DWORD(wealth));
    QueueFrame(client, kFrameExchangeReply, reply.data(), reply.size(), result, false);
    if (ok)
        SetBeans(client, beans, wealth);
}

void CTableHost::Settle() {
    // A nested call returns at once. Settle itself raises the depth, so a drop caused while the
    // table handles a leave cannot re-enter it.
    if (m_nDepth > 0)
        return;
    ++m_nDepth;
    bool again = true;
    while (again) {
        again = false;
        // Only one gone client is erased per pass, and the scan starts over, because erasing
        // breaks the iterator and the table's Dropped may make more clients go.
        for (auto it = m_Clients.begin(); it != m_Clients.end(); ++it) {
            if (!it->second->IsGone())
                continue;
            std::unique_ptr<CHostClient> gone = std::move(it->second);
            m_Clients.erase(it);
            // Leaving the table may send frames that fail other clients.
            m_pTable->Dropped(gone->Id());
            // Kept rather than freed, because the client may still be inside a notification of its
            // own. The sweep below frees only clients no longer busy.
            m_Gone.push_back(std::move(gone));
            again = true;
            break;
        }
    }
    // A client inside its own notification is freed on a later turn.
    std::erase_if(m_Gone,
                  [](const std::unique_ptr<CHostClient>& client) { return !client->IsBusy(); });
    --m_nDepth;
}
