// Check 13 (a reconnect says how the seat is taken back).
// Holds: the snapshot alone shows the table after a reconnect, with the
// notice of how I take my seat back.
// Reads: the truth after the snapshot; the notices and my question's line.
// Reports: checks[check::kReconnectSays] (the buttons and marks under 4 and 11).

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

// 13. Back at my seat after a reconnect, the snapshot alone shows the
// table: at once my buttons and every seat's marks as the referee has
// them (its point marks and my seat's trusteeship among them, counted
// under checks 4 and 11), and while the table plays my seat the notice
// that says how I take it back, or that I cannot.
void PersonWitness::CheckReturn() {
    if (!truth)
        return;
    const Truth& t = *truth;
    const int me = Seen();
    CheckButtons(t, me, wnd->DrawnHand());
    CheckPanesAndMarks(t, me);
    if (!t.trusted[me])
        return;
    char words[256] = {};
    AfxLoadString(t.myTrustCount > 3 ? IDS_TRUST_LIMIT : IDS_TRUST_RESUMED, words, sizeof words);
    if (words[0] == '\0' || !PromptUp(words))
        Fault(checks[check::kReconnectSays], At(me) + "no notice that my seat is in trusteeship (" +
                                                 platform::GbkToUtf8(words) + ")");
    bool pointMarks = false;
    for (int seat = 0; seat < kSeatCount; ++seat)
        pointMarks = pointMarks || t.prePoint[seat] || t.nowPoint[seat] || t.openedPoint[seat];
    if (pointMarks && (t.rules & kRuleCardsLeftNotice))
        ++phase["a reconnect with point marks where cards lie open"];
    takingBack = true;
}

} // namespace table_test::witness
