// Check 21 (a dissolved table counts down to no start).
// Holds: behind a dissolved table's box nothing counts down and no start is
// sent, however long the box stands.
// Reads: the countdown's sprites; what my client sends.
// Reports: checks[check::kDissolvedTable].

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

// 21. A dissolved table (my seat trusted at game over) says so, and
// behind its box nothing counts down to a start that would go nowhere:
// the countdown goes and no start is sent, however long the box stands.
void PersonWitness::CheckDissolvedTable() {
    if (!CatchUp() || leftAt == SIZE_MAX)
        return;
    ++phase["a table dissolved behind its result"];
    const int seconds = board.GetTableHead().nTimeLimit[kLimitResultCountdown];
    for (int waited = 0; waited <= seconds + 12; ++waited) {
        Idle(1000);
        const bool counting = frames->Playing(kCountdownPaneSprite) != nullptr ||
                              frames->Playing(kCountdownWordsSprite) != nullptr;
        if (counting || client.sent.size() != leftAt) {
            Fault(checks[check::kDissolvedTable],
                  At(kMe) + (counting ? "the countdown shown" : "a record sent") + " " +
                      std::to_string(waited + 1) + " s after the table was dissolved");
            break;
        }
    }
    leftAt = SIZE_MAX;
}

} // namespace table_test::witness
