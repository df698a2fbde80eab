// Check 4 (my buttons).
// Holds: the buttons my mask allows stand shown and enabled, and none
// other; the start only while I may start; the return button while a return
// is owed; the betting and the exchange wherever the room has them.
// Reads: the truth's state, masks, trusteeship and return owed; the
// window's buttons and my raised cards.
// Reports: checks[check::kMyButtons].

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

// The buttons my mask allows, shown and enabled, and none other.
void PersonWitness::CheckButtons(const Truth& t, int me, const std::vector<DrawnCard>& drawn) {
    const int mask = t.mask[me];
    const bool raised = !Raised(drawn).empty();
    std::set<int> want;
    const bool acting = mask != 0 && !t.trusted[me] && !t.out[me];
    if (acting && t.state == kStatePlay) {
        want.insert(kCmdSearch);
        if (mask & kActionPass)
            want.insert(kCmdPass);
        if (mask & kActionLet)
            want.insert(kCmdRangpai);
        if (mask & kActionGiveUp)
            want.insert(kCmdGaveUp);
        if ((mask & kActionTakeOut) && raised)
            want.insert(kCmdTakeOut);
        if ((mask & kActionShao) && raised)
            want.insert(kCmdShaoPai);
    }
    if (acting && t.state == kStatePointRound1)
        want.insert({kCmdDeclPoint, kCmdDeclNoPoint});
    if (acting && t.state == kStatePointRound2)
        want.insert({kCmdDeclPointOpen, kCmdDeclNoPoint});
    // The return is sent once the owed number of cards stands raised.
    if (acting && t.state == kStateTribute && (mask & kActionReturnTribute) && t.returnCount > 0 &&
        int(Raised(drawn).size()) == t.returnCount)
        want.insert(kCmdReturnTribute);
    if (acting && t.state == kStateRevolution)
        want.insert({kCmdRevolution, kCmdNoRevolution});
    if (acting && t.state == kStateGousiji)
        want.insert({kCmdGousiji, kCmdNoGousiji});
    // Buying a three and paying tribute have no button: no record asks
    // the client; the window answers the buying for my seat itself.
    // Trusteeship is asked for during a game (the button does nothing before).
    const bool inGame = t.state != kStateWaitStart;
    // A finished seat may still leave trusteeship, but not enter it.
    if (inGame && t.trusted[me])
        want.insert(kCmdTrustExit);
    else if (inGame && !t.out[me])
        want.insert(kCmdTrust);
    std::set<int> got;
    bool startShown = false;
    for (const auto& [id, rect] : wnd->ShownEnabledButtons()) {
        if (id == kCmdStart || id == kCmdRStart || (id >= kCmdChipFirst && id <= kCmdChipLast))
            startShown = true;
        else if (id >= kCmdTrust && id <= kCmdDeclPointOpen && id != kCmdHistory &&
                 id != kCmdPrevturn && id != kCmdSound && id != kCmdExchange && id != kCmdReel &&
                 id != kCmdReelOpen && id != kCmdMagnif && id != kCmdMagnifOpen &&
                 id != kCmdTakeChance && id != kCmdLeftCue && id != kCmdRightCue &&
                 (inGame || (id != kCmdTrust && id != kCmdTrustExit)))
            got.insert(id);
    }
    if (got != want)
        Fault(checks[check::kMyButtons],
              At(me) + "state " + std::to_string(t.state) + " mask " + std::to_string(mask) +
                  (t.trusted[me] ? " trusted" : "") + ": shown and enabled " + Ids(got) +
                  ", mask allows " + Ids(want) + ", " + std::to_string(Raised(drawn).size()) +
                  " raised of " + std::to_string(t.returnCount) + " owed");
    // A table already dissolved offers no start.
    const bool mayStart = t.state == kStateWaitStart && t.startFlag[me] == 0 && leftAt == SIZE_MAX;
    if (startShown != mayStart)
        Fault(checks[check::kMyButtons],
              At(me) + "a start button " + (startShown ? "shown" : "missing") + " in state " +
                  std::to_string(t.state) + ", start flag " + std::to_string(t.startFlag[me]));
    if (acting && t.state == kStateTribute && (mask & kActionReturnTribute) &&
        !wnd->ShownButtons().count(kCmdReturnTribute))
        Fault(checks[check::kMyButtons],
              At(me) + "a return is owed but the return button is not shown");
    // The betting and the exchange stand ready from the table's first
    // record on, wherever the room has them, and nowhere else.
    const std::map<int, CRect> enabled = wnd->ShownEnabledButtons();
    const std::set<int> shown = wnd->ShownButtons();
    const bool coinRoom = !(t.rules & kRuleRoomMode);
    for (int id : {kCmdTakeChance, kCmdExchange})
        if (coinRoom ? !enabled.count(id) : shown.count(id) != 0)
            Fault(checks[check::kMyButtons],
                  At(me) + "button " + std::to_string(id) +
                      (coinRoom ? " not shown and enabled at a table that has it"
                                : " shown in a room without it"));
}

} // namespace table_test::witness
