// Check 11 (the panes, marks and clocks shown).
// Holds: each seat's panes and marks say what the referee has, drawn as the
// theme's pictures; the result and its banner; the reel with its button;
// the return prompt; the clock of a question put to me.
// Reads: the truth's hands, multiples, trust words, points, revolutions,
// places and result; the frame's sprites; my question's line and notices.
// Reports: checks[check::kPanesAndMarks].

#include "tests/table/witness/PersonWitness.h"

#include <bit>

namespace table_test::witness {

// 11. What each seat's panes and marks say, as the referee has it, drawn
// as the theme's pictures show it; the clocks of the questions put to me.
void PersonWitness::CheckPanesAndMarks(const Truth& t, int me) {
    if (!frames->Take())
        return;
    CheckLog& check = checks[check::kPanesAndMarks];
    const bool inGame = t.state != kStateWaitStart;
    auto expect = [&](int seat, int id, const Ink* picture, const std::string& what) {
        SPRITEINFO* s = frames->Playing(id);
        if (picture == nullptr) {
            if (s != nullptr)
                Fault(check,
                      At(seat) + platform::GbkToUtf8(what + " shown (" +
                                                     frames->Name(PaintedEntry{nullptr, s}) + ")"));
            return;
        }
        const std::string fault = s == nullptr
                                      ? what + " missing (sprite " + std::to_string(id) + ")"
                                      : frames->ShowsAs(s, *picture, what);
        if (!fault.empty())
            Fault(check, At(seat) + platform::GbkToUtf8(fault));
    };
    for (int seat = 0; seat < kSeatCount && inGame; ++seat) {
        const int view = wnd->Viewpoint().ViewOf(seat);
        const bool right = view == 4 || view == 5;
        // The cards left, from ten down, once the seat has played there.
        const int left = int(t.hand[seat].size());
        if (t.state == kStatePlay && !(t.rules & kRuleThrees))
            expect(seat, kRemnantPaneSprite + view,
                   left >= 1 && left <= 10 ? &pictures->Remnant(left) : nullptr,
                   "the remnant pane of " + std::to_string(left) + " cards");
        // x1, x2, x4, x8, x16 are the pane's five cells.
        const int m = t.multiple[seat];
        const int level =
            m > 0 && m <= 16 && (m & (m - 1)) == 0 ? std::countr_zero(unsigned(m)) + 1 : 0;
        if (!(t.rules & kRuleRoomMode) && level > 0)
            expect(seat, kMultiplePaneSprite + view, &pictures->Multiple(level),
                   "the multiple pane of x" + std::to_string(t.multiple[seat]));
        // A mark is its [FLAG] picture where the referee's words say so.
        auto mark = [&](int sprite, bool shown, int flag, const std::string& what) {
            expect(seat, sprite + view, shown ? &pictures->Flag(flag) : nullptr, what);
        };
        mark(kTrustMark, t.trustWord[seat] == kTrustOwn, CGameLayout::FLAG_TRUST, "the trust mark");
        mark(kTrustExitMark, t.trustWord[seat] == kTrustExit, CGameLayout::FLAG_TRUSTEXIT,
             "the trust-exit mark");
        mark(kBreakMark, t.trustWord[seat] == kTrustBroken, CGameLayout::FLAG_BREAK,
             "the broken-link mark");
        mark(kPrePointMark, t.prePoint[seat], CGameLayout::FLAG_PREPOINT, "the pre-point mark");
        mark(kNowPointMark, t.nowPoint[seat], CGameLayout::FLAG_NOWPOINT, "the point mark");
        mark(kOpenPointMark, t.openedPoint[seat], CGameLayout::FLAG_OPENPOINT,
             "the opened-point mark");
        mark(kRevolutionMark, t.revolted[seat], CGameLayout::FLAG_REVOLUTION,
             "the revolution mark");
        if (t.state == kStatePlay) {
            const auto place = std::find(std::begin(t.places), std::end(t.places), seat);
            const int index = int(place - std::begin(t.places));
            mark(kPlaceMark, place != std::end(t.places),
                 (right ? CGameLayout::FLAG_ONEO : CGameLayout::FLAG_ONE) + index,
                 "the place mark " + std::to_string(index + 1));
        }
    }
    // The result of the last game stands until I start again.
    const bool resultUp = !client.m_bWatcher && t.state == kStateWaitStart && t.resultDue &&
                          t.startFlag[me] == 0 && !CleanSweepMarkPlays();
    if (resultUp != (frames->Playing(kResultPaneSprite) != nullptr) &&
        (resultUp || t.state >= kStatePointRound1))
        Fault(check, At(me) + (resultUp ? "the result pane missing" : "the result pane shown") +
                         " in state " + std::to_string(t.state));
    // Above the result stands the banner of how my seat came out, and
    // only that one: none for a draw.
    if (resultUp && frames->Playing(kResultPaneSprite) != nullptr) {
        const bool won = t.myResult == 2, lost = t.myResult == 1;
        const bool winShown = frames->Playing(kWinSprite) != nullptr;
        const bool lossShown = frames->Playing(kLoseSprite) != nullptr;
        if (won != winShown || lost != lossShown)
            Fault(check, At(me) + "after a " +
                             (won    ? "win"
                              : lost ? "loss"
                                     : "draw") +
                             " the banner of a " +
                             (winShown    ? "win"
                              : lossShown ? "loss"
                                          : "(none)") +
                             " shows");
        ++phase[won    ? "the result of a win"
                : lost ? "the result of a loss"
                       : "the result of a draw"];
    }
    // The reel shows while its button says so.
    const bool reelOpen = wnd->ShownButtons().count(kCmdReelOpen) != 0;
    if (reelOpen != (frames->Playing(kReelPaneSprite) != nullptr))
        Fault(check, At(me) + "the reel pane " + (reelOpen ? "missing" : "shown") +
                         " with its button " + (reelOpen ? "open" : "closed"));
    // While my return is owed the prompt that says so stays up.
    if (!client.m_bWatcher && t.state == kStateTribute && t.returnCount > 0 && t.returnKind < 4 &&
        !t.trusted[me] && !PromptUp("请您还给"))
        Fault(check, At(me) + "the prompt to return tribute gone while the return is owed");
    // A question put to me runs its clock at my plate.
    const bool asked = !client.m_bWatcher && t.mask[me] != 0 && !t.trusted[me] && !t.out[me];
    const bool questionClock =
        asked && (t.state == kStatePointRound1 || t.state == kStatePointRound2 ||
                  t.state == kStateRevolution || t.state == kStateGousiji ||
                  (t.state == kStateTribute && t.returnCount > 0 && t.returnKind < 4));
    if (questionClock && wnd->DrawnClockSeat() != me)
        Fault(check, At(me) + "no clock at my plate for the question of state " +
                         std::to_string(t.state) + " (clock at seat " +
                         std::to_string(wnd->DrawnClockSeat()) + ")");
}
// Whether a notice or my question's line that begins with the words is up.
bool PersonWitness::PromptUp(const std::string& words) {
    if (frames->Playing(kQuestionLineSprite) != nullptr &&
        wnd->questionText.compare(0, words.size(), words) == 0)
        return true;
    for (const auto& [id, text] : DrawnNotices(*wnd))
        if (text.compare(0, words.size(), words) == 0)
            return true;
    return false;
}

} // namespace table_test::witness
