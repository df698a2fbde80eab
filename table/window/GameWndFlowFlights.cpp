// Cards flying between seats: a single card, two cards swapped when a three
// is bought, and the cards of a tribute. A flight that starts or ends in my
// hand is the played cards' business and changes my drawn hand when its
// faces may show; between two other seats the window flies the faces itself.

#include "services/ProgramLog.h"
#include "table/window/GameWnd.h"

#include <utility>

namespace {

constexpr int kFlightTicks = 150;
constexpr int kFlightRest = 4;
constexpr int kFlightLayer = 55;

} // namespace

POSITION CGameWnd::FlyFace(int card, const CSpritePos& from, const CSpritePos& to, int rest,
                           int endEvent, CCompletion onLanded) {
    const POSITION image = m_hands.GetCardImage(card);
    if (image == nullptr)
        return nullptr;
    auto* line = new CStraightLine;
    line->Init(from.x, from.y, from.anchor, to.x, to.y, to.anchor, kFlightTicks, rest, 255, 255);
    POSITION pos = AddSprite(image, line, 0, kFlightLayer, 1, card, kMyCardName, TRUE);
    const BOOL notify = endEvent >= 0;
    if (pos != nullptr && !PlaySprite(pos, notify, notify ? endEvent : 0, kFlightLayer, 1, TRUE,
                                      std::move(onLanded))) {
        RemoveSprite(pos);
        pos = nullptr;
    }
    if (pos == nullptr)
        WriteLog("The table could not fly card %d", card);
    return pos;
}

void CGameWnd::FlyCards(int fromSeat, int toSeat, int card, CCompletion done) {
    const CLandings landings(AfterResort(std::move(done)));
    if (!IsSeat(fromSeat) || !IsSeat(toSeat) || fromSeat == toSeat || !IsCardCode(card))
        return landings.Expect(0);
    const int me = m_fields.viewpoint.nMySeat;
    BOOL flown = FALSE;
    if (fromSeat == me || toSeat == me) {
        // A hand whose faces show really changes; a hidden one only sees
        // the card pass.
        flown = m_fields.MayShowMyHand()
                    ? m_tableCards.GiveCard(&m_hands, fromSeat, toSeat, card, kCardsLandedEnd,
                                            landings.Landing())
                    : m_tableCards.FlyOneCard(&m_hands, fromSeat, toSeat, card, kCardsLandedEnd,
                                              landings.Landing());
    } else {
        flown = FlyFace(card, m_fields.SeatPlace(fromSeat), m_fields.SeatPlace(toSeat), kFlightRest,
                        kCardsLandedEnd, landings.Landing()) != nullptr;
        m_fields.bResortPending = FALSE;
    }
    landings.Expect(flown ? 1 : 0);
}

void CGameWnd::SwapFlyCards(int seatA, int cardA, int seatB, int cardB, CCompletion done) {
    const CLandings landings(AfterResort(std::move(done)));
    if (!IsSeat(seatA) || !IsSeat(seatB) || seatA == seatB || !IsCardCode(cardA) ||
        !IsCardCode(cardB))
        return landings.Expect(0);
    const int me = m_fields.viewpoint.nMySeat;
    BOOL flown = FALSE;
    if (seatA == me || seatB == me) {
        // Mine leaves, the other seat's comes in.
        const bool mineIsA = seatA == me;
        const int other = mineIsA ? seatB : seatA;
        const int out = mineIsA ? cardA : cardB;
        const int in = mineIsA ? cardB : cardA;
        flown = m_fields.MayShowMyHand()
                    ? m_tableCards.ExchangeCard(&m_hands, me, out, other, in, kCardsLandedEnd,
                                                landings.Landing())
                    : m_tableCards.FlyTwoCards(&m_hands, me, out, other, in, kCardsLandedEnd,
                                               landings.Landing());
    } else {
        flown = FlyFace(cardA, m_fields.SeatPlace(seatA), m_fields.SeatPlace(seatB), kFlightRest,
                        -1) != nullptr &&
                FlyFace(cardB, m_fields.SeatPlace(seatB), m_fields.SeatPlace(seatA), kFlightRest,
                        kCardsLandedEnd, landings.Landing()) != nullptr;
        m_fields.bResortPending = FALSE;
    }
    landings.Expect(flown ? 1 : 0);
}

void CGameWnd::IntributeFlyCard(int fromSeat, const int* cards, int count, int toSeat,
                                CCompletion done) {
    const CLandings landings(AfterResort(std::move(done)));
    if (!IsSeat(fromSeat) || !IsSeat(toSeat) || fromSeat == toSeat) {
        WriteLog("IntributeFlyCard, line:%d", __LINE__);
        return landings.Expect(0);
    }
    if (cards == nullptr || count <= 0 || count > kHandSize ||
        !CheckCardRecord(cards, count, false, "IntributeFlyCard")) {
        WriteLog("IntributeFlyCard, line:%d", __LINE__);
        return landings.Expect(0);
    }
    // A flight at my place ends once the cards that fly have landed.
    const int me = m_fields.viewpoint.nMySeat;
    if (fromSeat == me) {
        m_tableCards.GiveCards(&m_hands, fromSeat, toSeat, cards, count, landings);
        return;
    }
    if (toSeat == me) {
        if (m_fields.MayShowMyHand())
            m_hands.ReceiveCards(cards, count, fromSeat, toSeat, landings); // they join my hand
        else
            m_hands.FlyToHand(cards, count, fromSeat, toSeat, landings);
        return;
    }
    // Between two other seats the cards fly side by side; the last one says
    // the flight is over.
    const CSpritePos from = m_fields.SeatPlace(fromSeat);
    const CSpritePos to = m_fields.SeatPlace(toSeat);
    const int spacing = m_fields.CardInterval();
    m_fields.bResortPending = FALSE;
    for (int k = 0; k < count; ++k) {
        CSpritePos a = from, b = to;
        a.x += k * spacing;
        b.x += k * spacing;
        const bool last = k == count - 1;
        if (FlyFace(cards[k], a, b, 0, last ? kTransferLandedEnd : -1,
                    last ? landings.Landing() : CCompletion{}) == nullptr) {
            WriteLog("IntributeFlyCard, line:%d", __LINE__);
            return landings.Expect(0);
        }
    }
    landings.Expect(1);
}
