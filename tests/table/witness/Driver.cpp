// The driver: the stepped clock (the host's second, the bots' pace), the
// records handed to my client one at a time while receiving is open, each
// presented to its end and then checked, and the tables: played by the
// person game after game, or watched from a bot's seat. Check 5 (no freeze)
// is counted here: receiving held longer than the longest presentation, or
// a table that stops presenting.

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

void PersonWitness::Idle(int ms) {
    for (int t = 0; t < ms; t += kTickMs)
        StepClock();
}
void PersonWitness::StepClock() {
    clock.Advance(kTickMs);
    sinceTick += kTickMs;
    // The host's second ticks; the bots wait while the window still has
    // records to show, as they would wait for a person.
    if (sinceTick >= 1000 && inbox.empty()) {
        sinceTick = 0;
        table->Tick();
    }
    platform_test::PumpPending();
    Forward();
    WatchBuyingAThree();
    LookForTradeLines();
}
// Hands the waiting records over one at a time while receiving is open,
// each presented to its end; true once the window has caught up.
bool PersonWitness::CatchUp() {
    int waited = 0;
    // The clean-sweep mark holds the result pane back while it plays.
    while (!inbox.empty() || Held() || wnd->CardsMoving() || CleanSweepMarkPlays()) {
        if (waited > kMaxHoldMs + 4000)
            return false;
        if (!Held() && !inbox.empty() && !wnd->CardsMoving()) {
            CheckFrame();
            Inbound next = std::move(inbox.front());
            inbox.pop_front();
            if (next.reply) {
                next.reply();
                platform_test::PumpPending();
                continue;
            }
            lastId = LoadRecordInt(next.record.data(), 0);
            truth = next.truth;
            leavingView = -1;
            if (lastId == kMsgPlay && next.record.size() >= sizeof(tagPLAYMSG)) {
                tagPLAYMSG play;
                memcpy(&play, next.record.data(), sizeof play);
                if (play.nType & (kActionTakeOut | kActionShao) && IsSeat(play.nSeat))
                    leavingView = wnd->Viewpoint().ViewOf(play.nSeat);
            }
            ++recordsSeen;
            CountPhases(next.record);
            client.OnGameMsg(int(next.record.size()), next.record.data());
            platform_test::PumpPending();
            Forward();
            heldMs = 0;
            waited = 0;
            if (client.m_bWatcher)
                CheckWatcherFaces(next.record);
            else if (lastId == kMsgSnapshot)
                CheckReturn();
            ExpectTradeWorded(next.record);
            if (onPresented)
                onPresented(lastId);
            continue;
        }
        StepClock();
        waited += kTickMs;
        CheckPlayLeavingItsSeat();
        if (wnd->CardsMoving())
            WhilePresenting();
        // Cards in flight are looked at once a record, on their way.
        if (wnd->CardsMoving() && flightCheckedAt != recordsSeen && (flightMs += kTickMs) >= 60) {
            flightCheckedAt = recordsSeen;
            flightMs = 0;
            CheckCardsInFlight();
        }
        if (Held() && (heldMs += kTickMs) == kMaxHoldMs)
            Fault(checks[check::kNoFreeze], "receiving held " + std::to_string(kMaxHoldMs) +
                                                " ms after record " + Hex(lastId));
    }
    return true;
}
// A person drags the window's edge across 1000 px and back.
void PersonWitness::Resize() {
    ResizeNow();
    ++phase["a window resize across 1000 px mid-game"];
    Idle(300);
}
void PersonWitness::ResizeNow() {
    const int width = narrow ? 1024 : 960;
    parent.MoveWindow(0, 0, width + kChatPaneWidth, width * 3 / 4, TRUE);
    wnd->MoveWindow(0, 0, width, width * 3 / 4, TRUE);
    narrow = !narrow;
}
// Plays games at one table until it has played `games` or closes.
void PersonWitness::PlayTable(int ruleSet, uint32_t seed, int games, int cardOrder, bool roomMode) {
    OpenTable(RulesText(kRuleSets[ruleSet]), seed, false, cardOrder, roomMode);
    if (roomMode)
        ++phase["a table in room mode"];
    gamesAtTable = 0;
    gamesWanted = games;
    endInTrust = seed % 10 == 9;
    leftToTheTable = false;
    lastDecision.clear();
    bool resized = false, reconnected = false;
    resizedInFlight = false;
    for (int idle = 0; gamesAtTable < games && !dissolved && idle < 400;) {
        if (!CatchUp()) {
            Fault(checks[check::kNoFreeze], At(kMe) + "the table stopped presenting");
            break;
        }
        CheckShown();
        const int before = recordsSeen;
        Act();
        if (!resized && gamesAtTable == 1 && Referee().GetGameState() == kStatePlay) {
            Resize();
            resized = true;
        }
        if (!reconnected && gamesAtTable == 2 && Referee().GetGameState() == kStatePlay &&
            !Referee().GetPlayList().empty()) {
            Reconnect();
            reconnected = true;
        }
        if (inbox.empty())
            table->PaceBots();
        if (inbox.empty())
            Idle(200); // nothing to show: the clocks run
        idle = recordsSeen == before && inbox.empty() ? idle + 1 : 0;
    }
    if (dissolved)
        CheckDissolvedTable();
    if (narrow)
        Resize();
}
// A watcher at an all-bot table, changing the watched seat once.
void PersonWitness::WatchTable(int ruleSet, uint32_t seed) {
    OpenTable(RulesText(kRuleSets[ruleSet]), seed, true, 0);
    gamesAtTable = 0;
    endInTrust = leftToTheTable = false;
    bool changed = false, allowed = false, left = false;
    int plays = 0;
    // Well into the first game shown, a click on another seat's name
    // line watches that seat; later that seat lets its watchers see.
    onPresented = [&](int id) {
        if (id != kMsgPlay)
            return;
        ++plays;
        if (!changed && plays >= 20) {
            ClickNameLine((Seen() + 3) % kSeatCount);
            changed = true;
        } else if (changed && !allowed && plays >= 40 && client.m_bWatcher) {
            LetWatchersSee(Seen());
            allowed = true;
        }
    };
    handsOver = false; // the person who sits down plays the game through
    for (int idle = 0; gamesAtTable < kWatchedGames && !dissolved && idle < 400;) {
        if (!CatchUp())
            break;
        CheckShown();
        const int before = recordsSeen;
        // Between the first two games my old seat's bot gets up (bots
        // alone play through the moment between games in one turn); the
        // watcher sits down there with a click on its name line and
        // plays on.
        if (client.m_bWatcher && changed && !left) {
            table->BotLeavesBetweenGames(kMe);
            left = true;
        }
        if (client.m_bWatcher && left && board.GetUserInfo(kMe).szUserName[0] == '\0' &&
            seatRequests.empty() && GetTickCount() - lastNameClick > 3500)
            ClickNameLine(kMe);
        if (!client.m_bWatcher) {
            Act();
            if (inbox.empty())
                table->PaceBots();
        }
        Idle(200);
        idle = recordsSeen == before && inbox.empty() ? idle + 1 : 0;
    }
    onPresented = nullptr;
    handsOver = true;
    EXPECT_TRUE(changed) << "the watcher never got to change seats";
}
// A click on a seat's name line, below its plate.
void PersonWitness::ClickNameLine(int seat) {
    lastNameClick = GetTickCount();
    const int view = wnd->Viewpoint().ViewOf(seat);
    const POINT at = ResolvePos(layout.m_posAvatar[view]);
    Click(POINT{at.x + layout.m_sizeAvatar.cx / 2, at.y + layout.m_sizeAvatar.cy + 15});
}
// The seat (a bot's) lets its watchers see its hand, as a player does
// with his setting on.
void PersonWitness::LetWatchersSee(int seat) {
    tagWATCHERVIEWMSG allow;
    InitWatcherViewMsg(allow);
    allow.bAllow = 1;
    allow.nSeat = seat;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&allow);
    table->Driver().SendFromSeat(seat, std::vector<uint8_t>(bytes, bytes + sizeof allow));
}

} // namespace table_test::witness
