// Checks 2 (the table's cards and pass marks) and 3 (the clock).
// Holds: the table's cards are the round's plays as the referee's records
// tell them, the pass marks stand where seats passed, let or gave up, and
// the clock stands at my seat on my turn only.
// Reads: the truth's round, marks and masks; the window's drawn table
// cards, pass marks and clock.
// Reports: checks[check::kTableCards], checks[check::kClock].

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

// 2. The table's cards and pass marks.
void PersonWitness::CheckTableCards(const Truth& t) {
    std::map<int, std::multiset<int>> onTable = wnd->DrawnTableCards();
    for (int seat = -1; seat < kSeatCount; ++seat) {
        const std::multiset<int> want =
            t.lastPlay.count(seat) ? t.lastPlay.at(seat) : std::multiset<int>{};
        const std::multiset<int> got = onTable.count(seat) ? onTable[seat] : std::multiset<int>{};
        if (got != want)
            Fault(checks[check::kTableCards],
                  At(seat) + "table drawn " + Faces(got) + ", referee's round " + Faces(want));
    }
    const std::set<int> marks = wnd->DrawnPassMarks();
    std::set<int> mayShow = t.passed;
    mayShow.insert(t.marksBefore.begin(), t.marksBefore.end());
    if (!std::includes(marks.begin(), marks.end(), t.passed.begin(), t.passed.end()) ||
        !std::includes(mayShow.begin(), mayShow.end(), marks.begin(), marks.end()))
        Fault(checks[check::kTableCards],
              At(-1) + "pass marks at seats " + Ids(marks) + ", passed " + Ids(t.passed));
}
// 3. The clock.
void PersonWitness::CheckClock(const Truth& t, int me) {
    // The clock stands only at my seat on my turn, and not when the
    // referee acts for me in trusteeship; another seat to act is shown by
    // the waiting mark instead.
    const int clockSeat = wnd->DrawnClockSeat();
    if (t.state == kStatePlay) {
        const bool myTurn = !client.m_bWatcher && (t.mask[me] & (kActionTakeOut | kActionShao)) &&
                            !t.trusted[me] && !t.out[me];
        const int want = myTurn ? me : -1;
        if (clockSeat != want)
            Fault(checks[check::kClock],
                  At(me) + "clock drawn at seat " + std::to_string(clockSeat) + ", expected at " +
                      std::to_string(want) + " (my mask " + std::to_string(t.mask[me]) + ")");
    } else {
        bool anyActs = false;
        for (int seat = 0; seat < kSeatCount; ++seat)
            anyActs = anyActs || (t.mask[seat] != 0 && !t.out[seat]);
        if (!anyActs && clockSeat != -1)
            Fault(checks[check::kClock], At(clockSeat) + "clock drawn while no seat acts");
    }
}

} // namespace table_test::witness
