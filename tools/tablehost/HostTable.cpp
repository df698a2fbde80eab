/*
 * Runs one table of six seats in front of a CTableDriver referee. Clients enter as players, or as
 * watchers with seat 6 and above. Until humanSeats live players are present the seats are only
 * recorded; then SeatEveryone hands players and bots to the driver. Each client event ends in
 * Settle, which lets bots act, paced by BotQuestion and a random pause, up to a per-turn cap.
 * Records from the referee pass through Route to the clients via CTableOutput; a closed referee or
 * a table with no live players left leads to Dissolve, which dismisses everyone and builds a fresh
 * referee.
 */
#include "tools/tablehost/HostTable.h"

#include "platform/system/Clock.h"
#include "tools/tablehost/HostFrames.h"

#include <cstdio>
#include <strings.h>

using namespace tablehost;

namespace {

// User names match regardless of case, so "Bob" may take back the broken seat of "bob".
bool SameUser(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Two bytes: the seat number, written by PutHalf at offset 0.
std::vector<BYTE> SeatPayload(int seat) {
    std::vector<BYTE> payload(2, 0);
    PutHalf(payload, 0, uint16_t(seat));
    return payload;
}

} // namespace

CHostTable::CHostTable(const Options& options, CTableOutput& output)
    : m_Options(options), m_Output(output), m_PauseRandom(options.seed) {
    NewReferee();
}

CHostTable::~CHostTable() = default;

void CHostTable::NewReferee() {
    CTableDriver::Options driverOptions;
    driverOptions.rulesText = m_Options.rulesText;
    // Each new referee gets the next seed: with seed 1 the first table deals from 1, and the table
    // after a dissolve deals from 2.
    driverOptions.seed = m_Options.seed + uint32_t(m_nTables++);
    driverOptions.startBeans = m_Options.startBeans;
    driverOptions.style = m_Options.style;
    driverOptions.extraRuleFlags = m_Options.extraRuleFlags;
    // The referee's time-outs run on the process clock, which tests step.
    driverOptions.tickSource = [] { return uint32_t(GetTickCount()); };
    m_pDriver = std::make_unique<CTableDriver>(driverOptions);
    // Every record the referee sends passes through Route; host trace calls are only logged.
    m_pDriver->onDeliver = [this](const CTableDriver::Sent& sent) { Route(sent); };
    m_pDriver->onHostCall = [this](const tagHOSTCALL& call) {
        if (call.nCode == kHostTrace && call.pData != nullptr)
            m_Output.Log(std::string("referee: ") + static_cast<const char*>(call.pData));
    };
    // A new referee starts with no seats, questions, watchers or seating; the reservations in
    // m_Reserved are kept.
    for (SeatState& seat : m_Seats)
        seat = SeatState{};
    for (uint32_t& question : m_nBotQuestion)
        question = 0;
    m_Watchers.clear();
    m_WatcherNames.clear();
    m_bSeated = false;
    // With no humans to wait for, bots fill the table at once.
    if (m_Options.humanSeats <= 0)
        SeatEveryone();
}

CHostTable::SeatClaim CHostTable::ClaimSeat(int seat, const std::string& userName) const {
    // Out-of-range and reserved seats count as taken.
    if (seat < 0 || seat >= kSeatCount)
        return SeatClaim::kTaken;
    if (m_Reserved.count(seat))
        return SeatClaim::kTaken;
    const SeatState& state = m_Seats[seat];
    switch (state.kind) {
    case SeatState::kEmpty:
        return SeatClaim::kFree;
    case SeatState::kBot:
        // A bot gives up its seat only between games.
        return GameRunning() ? SeatClaim::kTaken : SeatClaim::kFree;
    case SeatState::kHuman:
        // A human seat can be claimed only by its own user, and only while its link is broken, to
        // return to it.
        return state.broken && SameUser(state.userName, userName) ? SeatClaim::kReturn
                                                                  : SeatClaim::kTaken;
    }
    return SeatClaim::kTaken;
}

void CHostTable::ReserveSeat(int clientId, int seat) {
    if (seat >= 0 && seat < kSeatCount)
        m_Reserved[seat] = clientId;
}

std::vector<std::string> CHostTable::SeatNames() const {
    std::vector<std::string> names;
    for (int seat = 0; seat < kSeatCount; ++seat) {
        const SeatState& state = m_Seats[seat];
        names.push_back(state.kind == SeatState::kBot ? CTableDriver::BotName(seat)
                                                      : state.userName);
    }
    return names;
}

std::string CHostTable::NicknameOf(const std::string& userName) const {
    for (const auto& [user, nickname] : m_Options.nicknames)
        if (SameUser(user, userName))
            return nickname;
    return "";
}

tagUSERINFO CHostTable::MakeUser(int seat, const SeatState& state) const {
    tagUSERINFO user{};
    snprintf(user.szUserName, sizeof(user.szUserName), "%s", state.userName.c_str());
    snprintf(user.szNickName, sizeof(user.szNickName), "%s", NicknameOf(state.userName).c_str());
    user.nSeat = seat;
    user.nBeans = state.beans;
    user.nWealth = state.wealth;
    // Alternate seats speak in a man's and a woman's voice.
    user.nVoice = uint8_t(seat % 2);
    return user;
}

void CHostTable::Enter(int clientId, const std::string& userName, int seat, int beans, int wealth) {
    // The client's reservations end on entering, whatever the outcome.
    for (auto it = m_Reserved.begin(); it != m_Reserved.end();) {
        it = it->second == clientId ? m_Reserved.erase(it) : std::next(it);
    }
    if (seat < 0) {
        m_Output.Log("enter: no seat");
        return;
    }
    // Seats from kSeatCount up mean watching: seat 8 watches seat 2.
    if (seat >= kSeatCount)
        WatcherEnters(clientId, userName, seat % kSeatCount);
    else
        PlayerEnters(clientId, userName, seat, beans, wealth);
    Settle();
}

void CHostTable::PlayerEnters(int clientId, const std::string& userName, int seat, int beans,
                              int wealth) {
    SeatState& state = m_Seats[seat];
    // Reconnecting needs the same user on a broken human seat. It keeps the game running and does
    // not seat the player again.
    if (state.kind == SeatState::kHuman && state.broken && SameUser(state.userName, userName)) {
        // Back after a drop: the snapshot goes to it alone, the others hear.
        state.clientId = clientId;
        state.broken = false;
        // The seat is its player's again, as a game server gives it back:
        // its link no longer shows broken, and the table plays it on in
        // trusteeship until the player takes it back with the exit.
        CGameLogic& referee = m_pDriver->Referee();
        if (referee.GetTrustWord(seat) == kTrustBroken)
            referee.SetTrustWord(seat, kTrustOwn);
        // m_nCurrentClient points Route's snapshot records at the returning client for the length
        // of the dispatch.
        m_nCurrentClient = clientId;
        m_pDriver->Dispatch(7, seat, 0);
        m_nCurrentClient = -1;
        SendToOthers(clientId, kFramePlayerBack, TextPayload(userName));
        return;
    }
    // Between games a bot's seat may be taken; during a game it may not.
    const bool botLeaves = state.kind == SeatState::kBot && !GameRunning();
    if (state.kind != SeatState::kEmpty && !botLeaves) {
        m_Output.Log("enter: seat " + std::to_string(seat) + " is taken");
        m_Output.SendFrame(clientId, kFrameTableDissolved, TextPayload("seat taken"));
        m_Output.Dismiss(clientId);
        return;
    }
    if (botLeaves)
        m_pDriver->Dispatch(2, 0, reinterpret_cast<intptr_t>(CTableDriver::BotName(seat).c_str()));
    state = SeatState{};
    state.kind = SeatState::kHuman;
    state.clientId = clientId;
    state.userName = userName;
    state.beans = beans;
    state.wealth = wealth;
    // Before the table is seated the player is only recorded. The driver hears of it once enough
    // live players are present to seat everyone.
    if (!m_bSeated) {
        if (HumansSeated() >= m_Options.humanSeats)
            SeatEveryone();
        return;
    }
    // Once the table is seated, a late player is handed to the driver directly.
    m_pDriver->SetHumanSeat(seat, true);
    m_pDriver->SeatUser(MakeUser(seat, state));
}

void CHostTable::WatcherEnters(int clientId, const std::string& userName, int seat) {
    m_Watchers[clientId] = seat;
    m_WatcherNames[clientId] = userName;
    tagWATCHERINFO watcher{};
    watcher.nSeat = seat;
    snprintf(watcher.user.szUserName, sizeof(watcher.user.szUserName), "%s", userName.c_str());
    watcher.user.nSeat = seat;
    watcher.user.nBeans = m_Options.startBeans;
    // As with a returning player, the watcher's snapshot goes to it alone.
    m_nCurrentClient = clientId;
    m_pDriver->Dispatch(3, 0, reinterpret_cast<intptr_t>(&watcher));
    m_nCurrentClient = -1;
}

void CHostTable::SeatEveryone() {
    m_bSeated = true;
    // Players first, so that the sixth seat, which makes the referee send
    // the table record, is a bot's whenever bots play.
    for (int seat = 0; seat < kSeatCount; ++seat) {
        if (m_Seats[seat].kind != SeatState::kHuman)
            continue;
        m_pDriver->SetHumanSeat(seat, true);
        m_pDriver->SeatUser(MakeUser(seat, m_Seats[seat]));
    }
    for (int seat = 0; seat < kSeatCount; ++seat) {
        // Every seat still empty becomes a bot's before the driver seats the bots.
        if (m_Seats[seat].kind == SeatState::kEmpty)
            m_Seats[seat].kind = SeatState::kBot;
    }
    m_pDriver->SeatBots();
}

int CHostTable::HumansSeated() const {
    int count = 0;
    for (const SeatState& seat : m_Seats)
        count += seat.kind == SeatState::kHuman && !seat.broken && !seat.exited;
    return count;
}

bool CHostTable::GameRunning() const {
    return m_bSeated && m_pDriver->Referee().GetGameState() != kStateWaitStart;
}

int CHostTable::SeatOf(int clientId) const {
    // Client ids below 0 never match, so a dropped seat's -1 is never found.
    for (int seat = 0; seat < kSeatCount && clientId >= 0; ++seat) {
        if (m_Seats[seat].kind == SeatState::kHuman && m_Seats[seat].clientId == clientId)
            return seat;
    }
    return -1;
}

int CHostTable::WatchedBy(int clientId) const {
    auto found = m_Watchers.find(clientId);
    return found == m_Watchers.end() ? -1 : found->second;
}

bool CHostTable::IsAtTable(int clientId) const {
    return SeatOf(clientId) >= 0 || WatchedBy(clientId) >= 0;
}

void CHostTable::GameRecord(int clientId, const BYTE* record, int length) {
    const int seat = SeatOf(clientId);
    // Records are accepted only from a player, and only once the table is seated.
    if (seat < 0 || !m_bSeated || record == nullptr || length <= 0) {
        m_Output.Log("game record from a client without a seat at a full table: ignored");
        return;
    }
    // Settle afterwards lets the bots answer whatever this record changed.
    m_pDriver->SendFromSeat(seat, std::vector<uint8_t>(record, record + length));
    Settle();
}

void CHostTable::Leave(int clientId) {
    const int seat = SeatOf(clientId);
    if (seat >= 0 && GameRunning()) {
        // The game goes on without it: the referee plays for the seat.
        Dropped(clientId);
        return;
    }
    // Between games the seat empties, and SeatGoes gives it to a bot.
    if (seat >= 0) {
        SeatGoes(seat);
        Settle();
        return;
    }
    // Not a player: a watcher, or a client with nothing at the table.
    Dropped(clientId);
}

void CHostTable::SeatGoes(int seat) {
    // A copy, because the name and client id are still needed after the seat is cleared.
    SeatState state = m_Seats[seat];
    m_Seats[seat] = SeatState{};
    if (!m_bSeated)
        return;
    m_pDriver->Dispatch(2, 0, reinterpret_cast<intptr_t>(state.userName.c_str()));
    SendToOthers(state.clientId, kFrameSeatLeft, SeatPayload(seat));
    // When players are expected, the last live player leaving dissolves the table; with humanSeats
    // 0 a bot takes the seat instead.
    if (m_Options.humanSeats > 0 && HumansSeated() == 0) {
        Dissolve();
        return;
    }
    m_Seats[seat].kind = SeatState::kBot;
    m_pDriver->SeatBot(seat);
}

void CHostTable::Dropped(int clientId) {
    for (auto it = m_Reserved.begin(); it != m_Reserved.end();) {
        it = it->second == clientId ? m_Reserved.erase(it) : std::next(it);
    }
    if (WatchedBy(clientId) >= 0) {
        tagWATCHERINFO watcher{};
        watcher.nSeat = m_Watchers[clientId];
        snprintf(watcher.user.szUserName, sizeof(watcher.user.szUserName), "%s",
                 m_WatcherNames[clientId].c_str());
        m_Watchers.erase(clientId);
        m_WatcherNames.erase(clientId);
        m_pDriver->Dispatch(4, 0, reinterpret_cast<intptr_t>(&watcher));
        return;
    }
    const int seat = SeatOf(clientId);
    if (seat < 0)
        return;
    SeatState& state = m_Seats[seat];
    state.clientId = -1;
    // Before seating, a dropped player simply frees the seat.
    if (!m_bSeated) {
        state = SeatState{};
        return;
    }
    // A seat already broken or exited is not announced a second time.
    if (state.exited || state.broken)
        return;
    state.broken = true;
    SendToOthers(-1, kFramePlayerBreak, TextPayload(state.userName));
    m_pDriver->Dispatch(6, seat, 0);
    Settle();
}

void CHostTable::TrustExit(int clientId) {
    const int seat = SeatOf(clientId);
    // Outside a seated table the exit is handled as an ordinary leave.
    if (seat < 0 || !m_bSeated) {
        Leave(clientId);
        return;
    }
    m_Seats[seat].exited = true;
    m_pDriver->Dispatch(9, seat, 0);
    Settle();
}

bool CHostTable::Kick(int kickerId, const std::string& userName) {
    // Only a player may kick, and only between games.
    if (SeatOf(kickerId) < 0 || GameRunning()) {
        m_Output.Log("kick of " + userName + " refused: not a player, or a game runs");
        return false;
    }
    for (int seat = 0; seat < kSeatCount; ++seat) {
        const SeatState& state = m_Seats[seat];
        // Matches the name regardless of case and skips the kicker's own seat. A broken seat has
        // no connection to tell, but it still empties.
        if (state.kind != SeatState::kHuman || state.clientId == kickerId ||
            !SameUser(state.userName, userName))
            continue;
        if (state.clientId >= 0) {
            m_Output.SendFrame(state.clientId, kFrameLinkEvent, TextPayload(userName),
                               kLinkKickedOut);
            m_Output.Dismiss(state.clientId);
        }
        SeatGoes(seat);
        Settle();
        return true;
    }
    m_Output.Log("kick of " + userName + " refused: no such player");
    return false;
}

CHostTable::SeatChange CHostTable::ChangeSeat(int clientId, int seat, bool watch,
                                              const std::function<void(const SeatChange&)>& reply) {
    SeatChange change;
    const int watched = WatchedBy(clientId);
    const int own = SeatOf(clientId);
    // The default reply gives the client's current seat and role, unchanged when none of the cases
    // below applies.
    change.seat = own >= 0 ? own : std::max(watched, 0);
    change.watcher = watched >= 0;
    if (watched >= 0 && watch && seat >= 0) {
        // Another seat to watch: its snapshot follows the reply.
        change = SeatChange{true, seat % kSeatCount, true};
        // The reply goes out before the move, so the snapshot of the new seat follows it.
        reply(change);
        const std::string name = m_WatcherNames[clientId];
        Dropped(clientId);
        WatcherEnters(clientId, name, change.seat);
        Settle();
        return change;
    }
    // A watcher sits down on a seat left empty while no game runs.
    if (watched >= 0 && !watch && seat >= 0 && seat < kSeatCount && m_bSeated && !GameRunning() &&
        m_Seats[seat].kind == SeatState::kEmpty && !m_Reserved.count(seat)) {
        change = SeatChange{true, seat, false};
        reply(change);
        const std::string name = m_WatcherNames[clientId];
        // Dropped ends the watching first; the seat is then filled with the start beans.
        Dropped(clientId);
        SeatState& state = m_Seats[seat];
        state = SeatState{};
        state.kind = SeatState::kHuman;
        state.clientId = clientId;
        state.userName = name;
        state.beans = m_Options.startBeans;
        m_pDriver->SetHumanSeat(seat, true);
        m_pDriver->SeatUser(MakeUser(seat, state));
        Settle();
        return change;
    }
    // A player may move only while the table waits for its players.
    if (own >= 0 && !watch && !m_bSeated && seat >= 0 && seat < kSeatCount &&
        m_Seats[seat].kind == SeatState::kEmpty && !m_Reserved.count(seat)) {
        // Before seating only the recorded state moves; the driver has not been told of either
        // seat.
        m_Seats[seat] = m_Seats[own];
        m_Seats[own] = SeatState{};
        change = SeatChange{true, seat, false};
    }
    reply(change);
    return change;
}

bool CHostTable::BotLeaves(int seat) {
    if (seat < 0 || seat >= kSeatCount || !m_bSeated || m_Seats[seat].kind != SeatState::kBot ||
        GameRunning())
        return false;
    // Settle retries this for m_nBotLeavingBetweenGames on each action until it succeeds, which
    // can happen only between games.
    m_Seats[seat] = SeatState{};
    // Nobody plays the seat until someone sits down.
    m_pDriver->SetHumanSeat(seat, true);
    m_pDriver->Dispatch(2, 0, reinterpret_cast<intptr_t>(CTableDriver::BotName(seat).c_str()));
    SendToOthers(-1, kFrameSeatLeft, SeatPayload(seat));
    return true;
}

bool CHostTable::GetUser(int clientId, tagUSERINFO& user) const {
    const int seat = SeatOf(clientId);
    // Only seated players have user info in the referee.
    if (seat < 0 || !m_bSeated)
        return false;
    user = m_pDriver->Referee().GetUserInfo(seat);
    return true;
}

void CHostTable::UpdateUser(int clientId, int beans, int wealth) {
    const int seat = SeatOf(clientId);
    // Beans and wealth are kept even before seating, for when the table is seated; once it is, the
    // referee's copy is updated too.
    if (seat < 0)
        return;
    m_Seats[seat].beans = beans;
    m_Seats[seat].wealth = wealth;
    if (!m_bSeated)
        return;
    tagUSERINFO user = m_pDriver->Referee().GetUserInfo(seat);
    user.nBeans = beans;
    user.nWealth = wealth;
    m_pDriver->Dispatch(10, 0x1 | 0x4, reinterpret_cast<intptr_t>(&user));
    Settle();
}

void CHostTable::Tick() {
    if (!m_bSeated || m_pDriver->IsClosed())
        return;
    // Time-outs only count once the table is full; earlier a tick would
    // start a game with empty seats.
    for (int seat = 0; seat < kSeatCount; ++seat) {
        // Any seat the referee has not yet taken stops the tick.
        if (!m_pDriver->Referee().IsSeatTaken(seat))
            return;
    }
    tagTIMETICKMSG tick;
    InitTimeTickMsg(tick);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&tick);
    // The tick record goes in as if seat 0 had sent it.
    m_pDriver->SendFromSeat(0, std::vector<uint8_t>(bytes, bytes + sizeof tick));
    Settle();
}

void CHostTable::Route(const CTableDriver::Sent& sent) {
    const void* record = sent.record.data();
    const int length = int(sent.record.size());
    auto toSeat = [&](int seat) {
        // Bots and dropped players receive nothing.
        if (seat >= 0 && seat < kSeatCount && m_Seats[seat].kind == SeatState::kHuman &&
            m_Seats[seat].clientId >= 0)
            m_Output.SendRecord(m_Seats[seat].clientId, record, length);
    };
    switch (sent.code) {
    case kHostSendToAll:
        for (int seat = 0; seat < kSeatCount; ++seat)
            toSeat(seat);
        // Records for all also reach every watcher, whichever seat it watches.
        for (const auto& [client, seat] : m_Watchers)
            m_Output.SendRecord(client, record, length);
        break;
    case kHostSendForwarded:
    case kHostSendToSeat:
        toSeat(sent.param);
        break;
    case kHostSendToWatchers:
        for (const auto& [client, seat] : m_Watchers) {
            if (seat == sent.param)
                m_Output.SendRecord(client, record, length);
        }
        break;
    case kHostSendSnapshot:
        // Snapshots go only to the client set around a dispatch; at any other time
        // m_nCurrentClient is -1 and the snapshot is not sent.
        if (m_nCurrentClient >= 0)
            m_Output.SendRecord(m_nCurrentClient, record, length);
        break;
    default:
        break;
    }
}

// With exceptClient -1, every connected player and watcher gets the frame.
void CHostTable::SendToOthers(int exceptClient, DWORD type, const std::vector<BYTE>& payload) {
    for (const SeatState& seat : m_Seats) {
        if (seat.kind == SeatState::kHuman && seat.clientId >= 0 && seat.clientId != exceptClient)
            m_Output.SendFrame(seat.clientId, type, payload);
    }
    for (const auto& [client, seat] : m_Watchers) {
        if (client != exceptClient)
            m_Output.SendFrame(client, type, payload);
    }
}

void CHostTable::Settle() {
    // m_nDepth makes nested calls return at once; the outer loop carries on with the bots.
    if (m_nDepth > 0)
        return;
    ++m_nDepth;
    // Action by action, so that a bot due to leave gets up in the moment
    // between two games, before the next one's starts.
    for (int actions = 0;
         m_bSeated && !m_pDriver->IsClosed() && actions < m_Options.maxBotActionsPerTurn;
         ++actions) {
        if (m_nBotLeavingBetweenGames >= 0 && BotLeaves(m_nBotLeavingBetweenGames))
            m_nBotLeavingBetweenGames = -1;
        // With a pause, at most one ready bot acts per pass; without one, RunBots(1) runs a single
        // action. The loop ends when nothing acted or after maxBotActionsPerTurn actions.
        if (!(m_Options.botPauseMs > 0 ? ActOnePacedBot() : m_pDriver->RunBots(1) > 0))
            break;
    }
    --m_nDepth;
    // Checked after the loop, so a dissolve happens only in the outermost call.
    if (m_pDriver->IsClosed())
        Dissolve();
}

void CHostTable::PaceBots() {
    Settle();
}

uint32_t CHostTable::BotPause() {
    const uint32_t pause = uint32_t(m_Options.botPauseMs);
    const uint32_t spread = pause / 3;
    // The pause varies by a third either way: 1000 ms gives a spread of 333 and a pause from 667
    // to 1333. Below 3 ms the spread is 0 and the pause is exact.
    return pause - spread + (spread > 0 ? m_PauseRandom() % (2 * spread + 1) : 0);
}

// A bot starts to think when the table asks it something new and answers
// once its pause is over; bots asked at the same time think side by side.
bool CHostTable::ActOnePacedBot() {
    const uint32_t now = GetTickCount();
    for (int seat = 0; seat < kSeatCount; ++seat) {
        const uint32_t question = m_pDriver->BotQuestion(seat);
        // A changed question restarts the seat's clock; an unchanged one keeps its due time.
        if (question != m_nBotQuestion[seat])
            m_nBotAnswerAt[seat] = now + BotPause();
        m_nBotQuestion[seat] = question;
    }
    for (int k = 0; k < kSeatCount; ++k) {
        // The scan starts after the last seat that acted, so no seat can keep the turn for itself.
        const int seat = (m_nNextPacedBot + k) % kSeatCount;
        // The signed difference keeps the due-time test correct when the tick counter wraps.
        if (m_nBotQuestion[seat] == 0 || int32_t(now - m_nBotAnswerAt[seat]) < 0)
            continue;
        // Asked again after it answered, the seat thinks again.
        m_nBotQuestion[seat] = 0;
        m_nNextPacedBot = (seat + 1) % kSeatCount;
        // A bot with nothing to do lets the scan go on to the next seat.
        if (m_pDriver->ActBot(seat))
            return true;
    }
    return false;
}

void CHostTable::Dissolve() {
    m_Output.Log("table dissolved");
    // The clients are gathered first, and only then told and dismissed.
    std::vector<int> clients;
    for (const SeatState& seat : m_Seats) {
        if (seat.kind == SeatState::kHuman && seat.clientId >= 0)
            clients.push_back(seat.clientId);
    }
    for (const auto& [client, seat] : m_Watchers)
        clients.push_back(client);
    for (int client : clients) {
        m_Output.SendFrame(client, kFrameTableDissolved, TextPayload("table dissolved"));
        m_Output.Dismiss(client);
    }
    ++m_nDissolved;
    // The new referee clears the seats and watchers; with humanSeats 0 it seats bots at once.
    NewReferee();
}
