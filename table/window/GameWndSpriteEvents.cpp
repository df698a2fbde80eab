// What follows the table's animations, started as their end callbacks: a
// flight's record ends once its cards have settled (after the re-sort the
// card order asks for), and the deal is laid out after the shuffle.

#include "table/window/GameWnd.h"

namespace {

constexpr UINT kSettleDelayMs = 500;

} // namespace

CCompletion CGameWnd::AfterResort(CCompletion done) {
    const LPCSTR what = done.What();
    return CCompletion(
        [this, what, done = std::move(done)]() mutable {
            if (m_fields.viewpoint.nCardOrder == 0 || !m_fields.bResortPending)
                return done();
            // A moment after the cards arrived the hand is sorted, and then
            // the flight ends (with any other flight that landed meanwhile).
            m_fields.bResortPending = FALSE;
            RunAfter(kCardsSettledPause, kSettleDelayMs,
                     CCompletion(
                         [this, done = std::move(done)]() mutable {
                             if (m_fields.viewpoint.nCardOrder != 0)
                                 m_hands.SortCardbyWeight(TRUE);
                             done();
                             m_host.SettleTablePictures();
                         },
                         what));
        },
        what);
}

void CGameWnd::ResetCardSprites() {
    m_actions.AllowInput(false);
    m_hands.ClearHand();
    m_nCardsToDeal = kDealCount;
    ShowDeckBacksLeft();
    // The deal goes round from my own seat.
    const int seat = m_fields.viewpoint.nMySeat;
    m_dealPace.SetDealStart(seat, seat);
    m_dealPace.StartDealTimers();
}
