// Single cards between my hand and other seats: tribute, return tribute and
// buying a three move the right codes and tell the window when they arrive.

#include "tests/table/TableWindowKit.h"

namespace table_test {
namespace {

class TransferTest : public CardTableTest {
protected:
    // Seat 2 is made mine before the deal, so every test starts with the five cards of start in my
    // hand; the other seats used below (0, 1, 3, 4, 5) are someone else's.
    void SetUp() override {
        CardTableTest::SetUp();
        fields.viewpoint.nMySeat = 2;
        Deal(start);
        Settle();
    }
    // The point a card in flight or at rest has reached.
    POINT At(POSITION pos) { return POINT{Info(pos)->x, Info(pos)->y}; }
    // Where a card's flight ends.
    POINT Target(POSITION pos) { return ResolvePos(Info(pos)->pLine->EndPos()); }
    POINT Client(const CSpritePos& pos) { return ResolvePos(pos); }
    // The one sprite that is not my hand's or the table's.
    POSITION Flight() {
        // It returns the first channel's sprite that no hand entry owns, so with two cards in
        // flight only the lower channel's is found; nullptr means nothing is flying.
        for (int c = 0; c < CSpriteWnd::kChannels; ++c) {
            POSITION pos = wnd.GetChannel(c).posSprite;
            if (!pos)
                continue;
            bool listed = false;
            for (const HANDENTRY& e : hands.GetHand())
                listed = listed || e.pos == pos;
            if (!listed)
                return pos;
        }
        return nullptr;
    }
    // The landings of a transfer, counting how often they ended.
    CLandings Landings() { return CLandings(CountingEnds(transfersEnded)); }
    // Within a rank the higher suit sorts first, which is why Card(2, 9) precedes Card(1, 9).
    const std::vector<int> start = {BigJoker(), Card(0, 12), Card(2, 9), Card(1, 9), Card(0, 0)};
    int transfersEnded = 0;
};

TEST_F(TransferTest, AGivenCardLeavesMyHandForTheReceiversPlace) {
    // Set beforehand so the test can show that giving a card away clears the pending resort.
    fields.bResortPending = TRUE;
    ASSERT_TRUE(table.GiveCard(&hands, 2, 5, BigJoker(), 3010));
    EXPECT_EQ(Codes(hands.GetHand()), (std::vector<int>(start.begin() + 1, start.end())));
    EXPECT_FALSE(fields.bResortPending);
    const POSITION flight = Flight();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(Info(flight)->nUser[0], BigJoker());
    EXPECT_EQ(Info(flight)->z, CTableCards::kFlightDepth);
    // After 1000 ms nothing has been told and after 1600 ms the notice has come, so the flight
    // ends between those two times.
    Run(1000);
    EXPECT_EQ(Notified(3010), 0) << "a tribute flies for a second and a half";
    Run(600);
    EXPECT_EQ(Notified(3010), 1);
    EXPECT_EQ(PlayingSprites(), 4) << "the flight is gone";
    // The four cards left span three intervals plus one card width, and the hand is centred on the
    // table.
    const int width = 3 * Interval() + CardW();
    EXPECT_EQ(Info(hands.GetHand().front().pos)->x, kTableWidth / 2 - width / 2);
}

TEST_F(TransferTest, AReceivedCardFliesFromTheGiverIntoItsPlaceInMyHand) {
    ASSERT_TRUE(table.GiveCard(&hands, 4, 2, Card(3, 9), 3011));
    EXPECT_TRUE(fields.bResortPending);
    auto entry = std::next(hands.GetHand().begin(), 2);
    ASSERT_EQ(entry->nCard, Card(3, 9)) << "the highest suit of the 9s comes first";
    // The card starts at the avatar point of seat 4 as my viewpoint sees it.
    const POINT from = Client(fields.AvatarPoint(fields.viewpoint.ViewOf(4)));
    EXPECT_EQ(At(entry->pos).x, from.x);
    EXPECT_EQ(At(entry->pos).y, from.y);
    Settle();
    EXPECT_EQ(Notified(3011), 1);
    // Six cards are now in hand, so the received card, at index 2, sits two intervals right of the
    // hand's left edge.
    const int width = 5 * Interval() + CardW();
    EXPECT_EQ(At(entry->pos).x, kTableWidth / 2 - width / 2 + 2 * Interval());
    EXPECT_EQ(At(entry->pos).y, BaseTop());
}

TEST_F(TransferTest, TransfersBetweenTwoOtherSeatsDoNothing) {
    // Neither seat is 2, so each call refuses. Only GiveCards takes landings, and it ends them
    // once at once.
    EXPECT_FALSE(table.GiveCard(&hands, 1, 4, Card(0, 3), 1));
    EXPECT_FALSE(table.ExchangeCard(&hands, 1, Card(0, 3), 4, Card(0, 4), 1));
    EXPECT_FALSE(table.FlyOneCard(&hands, 1, 4, Card(0, 3), 1));
    EXPECT_FALSE(table.FlyTwoCards(&hands, 1, Card(0, 3), 4, Card(0, 4), 1));
    const int cards[] = {Card(0, 3)};
    EXPECT_FALSE(table.GiveCards(&hands, 1, 4, cards, 1, Landings()));
    EXPECT_EQ(transfersEnded, 1) << "nothing flies: it ends at once";
    // Seat 8 is out of range: the call refuses and the log names seat 8.
    EXPECT_FALSE(table.GiveCard(&hands, 2, 8, Card(0, 3), 1));
    EXPECT_EQ(Codes(hands.GetHand()), start);
    EXPECT_EQ(PlayingSprites(), 5);
    EXPECT_NE(Log().find("错误的座位号:8"), std::string::npos);
}

TEST_F(TransferTest, AnExchangeSwapsTheCodesOfBothSeats) {
    // Card(3, 11) comes in and sorts between the rank-12 card and the 9s, taking index 2.
    ASSERT_TRUE(table.ExchangeCard(&hands, 2, Card(1, 9), 0, Card(3, 11), 3012));
    EXPECT_EQ(Codes(hands.GetHand()),
              (std::vector<int>{BigJoker(), Card(0, 12), Card(3, 11), Card(2, 9), Card(0, 0)}));
    EXPECT_TRUE(fields.bResortPending);
    Settle();
    EXPECT_EQ(Notified(3012), 1) << "only the card coming in tells";
    // The outgoing sprite is gone after settling, leaving only the five hand cards.
    EXPECT_EQ(PlayingSprites(), 5);
}

TEST_F(TransferTest, GivenCardsMatchByTheCardOrderSetting) {
    // In hand order one by one: the 0 of spades is listed before the 9s, so
    // only the first given card that matches in turn leaves.
    const int out[] = {Card(2, 9), Card(1, 9)};
    // Given in hand order, Card(2, 9) and Card(1, 9) both leave.
    ASSERT_TRUE(table.GiveCards(&hands, 2, 3, out, 2, Landings()));
    EXPECT_EQ(Codes(hands.GetHand()), (std::vector<int>{BigJoker(), Card(0, 12), Card(0, 0)}));
    EXPECT_EQ(transfersEnded, 0);
    Settle();
    EXPECT_EQ(Notified(kTransferLandedEnd), 2);
    EXPECT_EQ(transfersEnded, 1) << "once, when both have landed";

    hands.ClearHand();
    Deal(start);
    const int reversed[] = {Card(1, 9), Card(2, 9)};
    // Refused, yet one card still leaves, so the hand drops from five to four.
    EXPECT_FALSE(table.GiveCards(&hands, 2, 3, reversed, 2, Landings())) << "not in hand order";
    EXPECT_EQ(hands.GetHand().size(), 4u);
    Settle();
    // The first transfer counted one and this one adds the second.
    EXPECT_EQ(transfersEnded, 2) << "the card that flies ends it";

    hands.ClearHand();
    Deal(start);
    // With card order 1 the same reversed list matches and both cards leave.
    fields.viewpoint.nCardOrder = 1;
    ASSERT_TRUE(table.GiveCards(&hands, 2, 3, reversed, 2, Landings()));
    Settle();
    EXPECT_EQ(Codes(hands.GetHand()), (std::vector<int>{BigJoker(), Card(0, 12), Card(0, 0)}));
}

TEST_F(TransferTest, AHiddenHandGivesBacksFromItsRightPartAndTellsOnce) {
    fields.viewpoint.bWatcher = TRUE;
    const int out[] = {Card(1, 9), Card(0, 0)};
    ASSERT_TRUE(table.GiveCards(&hands, 2, 3, out, 2, Landings()));
    EXPECT_EQ(hands.GetHand().size(), start.size()) << "the hand is not touched";
    // Two card backs fly on top of the five untouched hand sprites.
    EXPECT_EQ(PlayingSprites(), 7);
    Settle();
    EXPECT_EQ(Notified(kTransferLandedEnd), 1);
    EXPECT_EQ(transfersEnded, 1);
    EXPECT_EQ(PlayingSprites(), 5);
}

TEST_F(TransferTest, ReceivedCardsAllArriveAndTellEvenWhenLaterOnesPushThemAside) {
    const int in[] = {Card(3, 0), Card(3, 12), Card(3, 5)};
    // Three cards go from seat 4 to my seat 2, making eight.
    ASSERT_TRUE(hands.ReceiveCards(in, 3, 4, 2, Landings()));
    EXPECT_TRUE(fields.bResortPending);
    EXPECT_EQ(hands.GetHand().size(), 8u);
    Settle();
    EXPECT_EQ(Notified(kTransferLandedEnd), 3);
    EXPECT_EQ(transfersEnded, 1);
    // Eight cards span seven intervals, and each card sits i intervals right of the left edge, in
    // hand order.
    const int width = 7 * Interval() + CardW();
    int i = 0;
    for (const HANDENTRY& e : hands.GetHand())
        EXPECT_EQ(At(e.pos).x, kTableWidth / 2 - width / 2 + Interval() * i++);

    // These refusals cover a bad giver, a negative giver, a receiver that is not mine and code
    // 400; each one ends its transfer, taking the count from 1 to 5, and the hand stays at eight.
    EXPECT_FALSE(hands.ReceiveCards(in, 3, 4, 7, Landings()));
    EXPECT_FALSE(hands.ReceiveCards(in, 3, -1, 2, Landings()));
    EXPECT_FALSE(hands.ReceiveCards(in, 3, 4, 3, Landings())) << "not my seat";
    const int bad[] = {Card(0, 1), 400};
    EXPECT_FALSE(hands.ReceiveCards(bad, 2, 4, 2, Landings()));
    EXPECT_EQ(hands.GetHand().size(), 8u);
    EXPECT_EQ(transfersEnded, 5) << "each refusal ends its transfer at once";
    EXPECT_NE(Log().find("错误的座位号:7"), std::string::npos);
    EXPECT_NE(Log().find("错误的座位号:-1"), std::string::npos);
}

TEST_F(TransferTest, CardsFlyingToAHiddenHandLandOnItAsBacksAndAddNothing) {
    fields.viewpoint.bWatcher = TRUE;
    const int in[] = {Card(3, 0), Card(3, 1)};
    ASSERT_TRUE(hands.FlyToHand(in, 2, 4, 2, Landings()));
    EXPECT_EQ(hands.GetHand().size(), start.size());
    EXPECT_FALSE(fields.bResortPending);
    POSITION last = nullptr;
    // The landing is checked on the sprite carrying Card(3, 1); if more than one carries it, the
    // highest channel wins.
    for (int c = 0; c < CSpriteWnd::kChannels; ++c)
        if (POSITION pos = wnd.GetChannel(c).posSprite; pos && Info(pos)->nUser[0] == Card(3, 1))
            last = pos;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Info(last)->posImage, hands.GetCardBackImage()) << "a watcher sees no face";
    // On the right part of my hand, which is centred on the table.
    const int handWidth = 4 * Interval() + CardW();
    // The incoming pair spans Interval + CardW and is centred on the hand's right edge, and
    // Card(3, 1), the second card, lands one interval right of the first.
    const int expectX = kTableWidth / 2 + handWidth / 2 - (Interval() + CardW()) / 2 + Interval();
    EXPECT_EQ(Target(last).x, expectX);
    EXPECT_EQ(Target(last).y, BaseTop());
    Settle();
    EXPECT_EQ(Notified(kTransferLandedEnd), 1);
    EXPECT_EQ(transfersEnded, 1);
    EXPECT_EQ(PlayingSprites(), 5);
}

TEST_F(TransferTest, OneCardFliesBetweenMyHandAndAnotherPlace) {
    ASSERT_TRUE(table.FlyOneCard(&hands, 5, 2, Card(1, 1), 3013));
    const POSITION flight = Flight();
    ASSERT_NE(flight, nullptr);
    // Apart from rounding this is the centre plus 3 * Interval / 2; with Interval 20 that is
    // centre + 30.
    const int x = kTableWidth / 2 + (5 * Interval() + CardW()) / 2 - (2 * Interval() + CardW()) / 2;
    EXPECT_EQ(Target(flight).x, x) << "it lands on my hand, not at the table's edge";
    EXPECT_EQ(Target(flight).y, BaseTop());
    Settle();
    EXPECT_EQ(Notified(3013), 1);
    ASSERT_TRUE(table.FlyTwoCards(&hands, 2, Card(1, 1), 5, Card(2, 2), 3014));
    // The two swapped cards fly over the five hand sprites.
    EXPECT_EQ(PlayingSprites(), 7);
    Settle();
    EXPECT_EQ(Notified(3014), 1);
    // FlyOneCard and FlyTwoCards only animate and leave the hand's codes as dealt.
    EXPECT_EQ(Codes(hands.GetHand()), start) << "only an animation";
}

} // namespace
} // namespace table_test
