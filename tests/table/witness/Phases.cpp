// The phases: what happened in the run, counted from the records as they
// are presented (and by the person and the checks where they act). The test
// prints each and expects every one met in 200 games.

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

// Each phase the test prints and expects met.
const std::vector<const char*> kPhases = {"tribute to or from my seat",
                                          "tribute returned by hand",
                                          "buy-3 with my seat as seller",
                                          "buy-3 with my seat as buyer",
                                          "a dealt hand of mine without a 3",
                                          "shao",
                                          "revolution",
                                          "opened points",
                                          "trusteeship on by the clock",
                                          "trusteeship on by its button",
                                          "trusteeship off by the exit button",
                                          "a window resize across 1000 px mid-game",
                                          "several games in a row at one table",
                                          "a watcher's seat change",
                                          "a click on my hand while cards fly",
                                          "a click on my hand during the deal",
                                          "a drag over my hand",
                                          "a window resize while cards fly",
                                          "the hint (Search)",
                                          "a lead after my won burn, by the hint",
                                          "a burn by the hint",
                                          "a burn question the hint gave up",
                                          "a cue to a partner",
                                          "a chip pressed to start",
                                          "the chip of the largest multiple pressed",
                                          "the result of a win",
                                          "the result of a loss",
                                          "the result of a draw",
                                          "the score history opened",
                                          "the reel pane opened",
                                          "an open reel while the cue buttons stand",
                                          "the last cards pane opened",
                                          "the betting opened at a new table",
                                          "the exchange opened at a new table",
                                          "the betting opened after a reconnect",
                                          "the exchange opened after a reconnect",
                                          "a table in room mode",
                                          "a seat lets its watchers see",
                                          "a seat leaves the table",
                                          "a watcher sits down",
                                          "a reconnect from the snapshot",
                                          "a reconnect with point marks where cards lie open",
                                          "a seat taken back by the exit after a reconnect",
                                          "a start again after two revolutions",
                                          "the magnifier opened and closed",
                                          "the balloon of a saved picture",
                                          "a hint tip looked at",
                                          "a result's table looked at",
                                          "an open reel looked at while the table plays",
                                          "a table dissolved behind its result",
                                          "an exchange's mark at my seat",
                                          "a burn's banners leave the burner's plate"};
// Every phase comes in 200 games but the rarest, which need more: a burn
// the hint raises must go out, which only a few hands late in a game
// allow, and two seats revolting in one game is rarer than one in 200.
const std::map<std::string, int> kGamesNeeded = {{"a burn by the hint", 2000},
                                                 {"a start again after two revolutions", 1000}};

// Counts the phases met by one presented record. The record's first int is its id, and the id
// picks one branch, which reads the record into its struct and raises the phase names the test
// expects. Flags such as returnsOwed, letClockRun, trustPressed, exitPressed, reconnecting and
// takingBack are set elsewhere and read here, and most are cleared once their record arrives.
void PersonWitness::CountPhases(const std::vector<BYTE>& bytes) {
    const int id = LoadRecordInt(bytes.data(), 0);
    // Each record's seats are compared against this seat, the one Seen() gives.
    const int me = Seen();
    if (id == kMsgDeal)
        CheckTradesWorded();
    // This runs for every id before the revolution branch below can raise restartWordsDue, so the
    // check sees that flag only from a later record on.
    CheckRestartWorded(id);
    // A hand without a 3 counts only for a seated player under the threes rule: the dealt hand's
    // kHandSize cards are counted at rank three, and zero of them raises the phase.
    if (id == kMsgDeal && !client.m_bWatcher && (board.GetRuleFlags() & kRuleThrees)) {
        tagDEALMSG m{};
        ReadRecord(bytes, m);
        if (CGameLogic::CountRankCards(m.hand, kHandSize, kRankThree) == 0)
            ++phase["a dealt hand of mine without a 3"];
    } else if (id == kMsgBuy3 && !client.m_bWatcher) {
        tagBUY3MSG m{};
        ReadRecord(bytes, m);
        // Seller and buyer are tested separately, so a record naming my seat as both raises both
        // phases.
        if (m.nSeller == me)
            ++phase["buy-3 with my seat as seller"];
        if (m.nBuyer == me)
            ++phase["buy-3 with my seat as buyer"];
    } else if (id == kMsgTribute && !client.m_bWatcher) {
        tagTRIBUTEMSG m{};
        ReadRecord(bytes, m);
        if (m.nReceiver == me || m.nGiver == me)
            ++phase["tribute to or from my seat"];
    } else if (id == kMsgReturnTribute && !client.m_bWatcher) {
        tagRETURNTRIBUTEMSG m{};
        ReadRecord(bytes, m);
        if (m.nReturner == me && returnsOwed > 0)
            ++phase["tribute returned by hand"];
        returnsOwed = 0;
    } else if (id == kMsgPlay) {
        tagPLAYMSG m{};
        ReadRecord(bytes, m);
        if (m.nType == kActionShao)
            ++phase["shao"];
    } else if (id == kMsgRevolution) {
        tagREVOLUTIONMSG m{};
        ReadRecord(bytes, m);
        // Only an answered yes counts. With nCount above 1 it is also the start again, so restarts
        // grows and restartWordsDue asks CheckRestartWorded to look on later records.
        if (m.bAnswer && m.bYes)
            ++phase["revolution"];
        if (m.bAnswer && m.bYes && m.nCount > 1) {
            ++phase["a start again after two revolutions"];
            ++restarts;
            restartWordsDue = true;
        }
    } else if (id == kMsgPoint) {
        tagPOINTMSG m{};
        ReadRecord(bytes, m);
        // The phase needs an answered yes of kind 2 only.
        if (m.bAnswer && m.bYes && m.nKind == 2)
            ++phase["opened points"];
    } else if (id == kMsgTrust && !client.m_bWatcher) {
        tagTRUSTMSG m{};
        ReadRecord(bytes, m);
        // Each flag counts only for my seat and only in its direction: clock and button for
        // turning on, exit for turning off, and the exit with takingBack for a seat reclaimed
        // after a reconnect.
        if (m.nSeat == me && m.bOn && letClockRun)
            ++phase["trusteeship on by the clock"];
        if (m.nSeat == me && m.bOn && trustPressed)
            ++phase["trusteeship on by its button"];
        if (m.nSeat == me && !m.bOn && exitPressed)
            ++phase["trusteeship off by the exit button"];
        if (m.nSeat == me && !m.bOn && exitPressed && takingBack)
            ++phase["a seat taken back by the exit after a reconnect"];
        // takingBack, raised by CheckReturn, ends with my seat's first trust record whichever way
        // it turns.
        if (m.nSeat == me)
            takingBack = false;
        // All three press flags are cleared after any trust record, even another seat's, so a
        // press can only explain the next trust record.
        letClockRun = trustPressed = exitPressed = false;
    } else if (id == kMsgSnapshot && reconnecting) {
        ++phase["a reconnect from the snapshot"];
        reconnecting = false;
        coinLookDue = coinLookAfterReconnect = true;
    } else if (id == kMsgWatcherView && client.m_bWatcher) {
        tagWATCHERVIEWMSG m{};
        ReadRecord(bytes, m);
        if (m.bAllow && m.nSeat == me)
            ++phase["a seat lets its watchers see"];
    } else if (id == kMsgGameOver) {
        // A game's end also ends any taking back in progress.
        takingBack = false;
        // gamesDone is the count the test's table loop stops on and later expects to reach kGames.
        ++gamesDone;
        ++gamesAtTable;
        // Testing for equality counts this phase once, when a table's game count reaches two, and
        // not again at three or more.
        if (gamesAtTable == 2)
            ++phase["several games in a row at one table"];
    }
}

} // namespace table_test::witness
