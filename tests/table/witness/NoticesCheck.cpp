// Check 17 (notices end with their phase).
// Holds: a waiting notice goes with its state, none outlives a start again,
// and the start again is worded before the next deal.
// Reads: the notices drawn; the board's state; the starts again counted.
// Reports: checks[check::kNoticesOfPhase].

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

// 17. A notice belongs to the phase it was shown in: one that says what
// the table waits for is gone once the table's state moved on, and none
// from before a start again (two revolutions) stays after it, where the
// notice that says so is up before the next deal.
void PersonWitness::CheckNoticesOfPhase() {
    if (!truth)
        return;
    const std::map<int, std::string> up = DrawnNotices(*wnd);
    std::erase_if(noticesSeen, [&](const auto& seen) {
        auto now = up.find(seen.first);
        return now == up.end() || now->second != seen.second.text;
    });
    // The state as the table has been told it (the referee's runs ahead
    // of the records still on their way).
    const int state = board.GetGameState();
    for (const auto& [id, text] : up) {
        const NoticeSeen& seen =
            noticesSeen.emplace(id, NoticeSeen{text, state, restarts}).first->second;
        // The table as it tells of the start again, kept for a person
        // to look at.
        if (text == kRestartWords && restartWordsDue)
            platform::SaveWindowPng(wnd->m_hWnd, std::string(TABLE_TEST_OUTPUT_DIR) +
                                                     "/witness-start-again.png");
        if (text == kRestartWords)
            restartWordsDue = false;
        if (text.starts_with("等待") && seen.state != state)
            Fault(checks[check::kNoticesOfPhase],
                  At(Seen()) + "\"" + platform::GbkToUtf8(text) + "\", shown in state " +
                      std::to_string(seen.state) + ", still up in state " + std::to_string(state));
        else if (seen.restarts != restarts)
            Fault(checks[check::kNoticesOfPhase], At(Seen()) + "\"" + platform::GbkToUtf8(text) +
                                                      "\" still up after the game started again");
    }
}
// A start again after two revolutions is worded before the next deal.
void PersonWitness::CheckRestartWorded(int id) {
    if (id == kMsgDeal && restartWordsDue)
        Fault(checks[check::kNoticesOfPhase],
              At(Seen()) + "the game started again after two revolutions and no notice said so");
    if (id == kMsgDeal)
        restartWordsDue = false;
}

} // namespace table_test::witness
