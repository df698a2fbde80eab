// How the checks run and how a fault is counted. Once the window has caught
// up with the table and finished presenting, the frame is checked
// (FrameCheck.cpp), then my hand or the watched one (1, 6), the table's cards
// and marks (2), the clock (3), my buttons (4), the panes and marks (11). A
// fault keeps its check's first case for the output, saves the frame of a
// frame check's first for a person to look at, and goes to the file
// PELLOR_WITNESS_FAULTS names, when it does, with every other case.

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

void PersonWitness::CheckShown() {
    CheckFrame();
    if (!truth || checkedAt == recordsSeen)
        return;
    checkedAt = recordsSeen;
    const Truth& t = *truth;
    const int me = Seen();
    const std::vector<DrawnCard> drawn = wnd->DrawnHand();
    CheckMyHand(t, me, drawn);
    CheckTableCards(t);
    CheckClock(t, me);
    if (!client.m_bWatcher)
        CheckButtons(t, me, drawn);
    CheckPanesAndMarks(t, me);
}

// PELLOR_WITNESS_FAULTS names a file that gets every fault, not only
// each check's first.
void PersonWitness::Fault(CheckLog& check, const std::string& what) {
    if (check.faults++ == 0)
        check.first = what;
    static FILE* all =
        getenv("PELLOR_WITNESS_FAULTS") ? fopen(getenv("PELLOR_WITNESS_FAULTS"), "w") : nullptr;
    if (all != nullptr)
        fprintf(all, "%s: %s\n", check.name, what.c_str());
}
std::string PersonWitness::At(int seat) const {
    return "after record " + Hex(lastId) + " (game " + std::to_string(gamesDone + 1) + "), seat " +
           std::to_string(seat) + ": ";
}
void PersonWitness::CountFrameFaults(CheckLog& check, const std::vector<std::string>& faults) {
    for (const std::string& fault : faults) {
        if (check.faults == 0)
            SaveFirstFault(check);
        Fault(check, At(Seen()) + platform::GbkToUtf8(fault));
    }
}
// The frame of a check's first fault, kept for a person to look at.
void PersonWitness::SaveFirstFault(const CheckLog& check) {
    const std::string number(check.name, strcspn(check.name, " "));
    const std::string name = "witness-check-" + number + ".png";
    CreateDirectory(TABLE_TEST_OUTPUT_DIR, nullptr);
    platform::SaveWindowPng(wnd->m_hWnd, std::string(TABLE_TEST_OUTPUT_DIR) + "/" + name);
}

} // namespace table_test::witness
