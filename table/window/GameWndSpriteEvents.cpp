// What follows the table's animations, started as their end callbacks: a
// flight's record ends once its cards have settled (after the re-sort the
// card order asks for), and the deal is laid out after the shuffle.

#include "table/window/GameWnd.h"

#include <memory>

namespace {

constexpr UINT kSettleDelayMs = 500;

} // namespace

CCompletion CGameWnd::AfterResort(CCompletion done) {
    const LPCSTR what = done.What();
    auto wait = std::make_shared<CCompletion>(std::move(done));
    return CCompletion(
        [this, wait] {
            if (m_fields.viewpoint.nCardOrder != 0 && m_fields.bResortPending) {
                // The timer sorts the hand, then ends every flight that waits.
                m_fields.bResortPending = FALSE;
                m_resortWaiters.push_back(std::move(*wait));
                SetTimer(kCardsSettledTimer, kSettleDelayMs, nullptr);
                return;
            }
            (*wait)();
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
