// The played cards on the table: their places for every view, their arrival,
// gathering into the centre and the last cards they leave.

#include "game/Seats.h"
#include "table/cards/SeatMarkPlaces.h"
#include "tests/table/TableWindowKit.h"

namespace table_test {
namespace {

class TableCardsTest : public CardTableTest {
protected:
    // Resolves a sprite place, with its anchor, to a point in the window's client area.
    POINT Client(const CSpritePos& pos) { return ResolvePos(pos); }
    // Compares a sprite's drawn x and y with where the place resolves, naming the case in the
    // failure message.
    void ExpectAt(POSITION sprite, const CSpritePos& pos, const std::string& what) {
        const POINT want = Client(pos);
        EXPECT_EQ(Info(sprite)->x, want.x) << what;
        EXPECT_EQ(Info(sprite)->y, want.y) << what;
    }
    // Counts the groupEnd events the test window recorded for the given group id.
    int Groups(int id) const {
        return int(std::count_if(wnd.events.begin(), wnd.events.end(), [id](const auto& e) {
            return e.what == "groupEnd" && e.a == id;
        }));
    }
};

TEST_F(TableCardsTest, MyOwnRowIsCentredWhateverThePlaceSays) {
    const CSpritePos* out = gameLayout.m_posOutCard;
    // The layout's x for view 0 is changed, yet my own row must ignore it.
    gameLayout.m_posOutCard[0].x = 333;
    const CSpritePos one = table.CalcTableCardPos(0, 0, 1);
    // A single card of mine is centred on the anchor: its x is minus half a card width, whatever x
    // the layout gives.
    EXPECT_EQ(one.x, -CardW() / 2);
    // The row sits one card height less than the layout's y for view 0, with the layout's anchor.
    EXPECT_EQ(one.y, out[0].y - CardH());
    EXPECT_EQ(one.anchor, out[0].anchor);
}

TEST_F(TableCardsTest, MyPlayLeavesMyHandWhichClosesUp) {
    Deal({Card(0, 1), Card(1, 3), Card(2, 3), Card(3, 3), Card(0, 7), Card(1, 9), Card(2, 11)});
    // The fourth hand entry is raised first, so the closing-up can be checked to put it down flat.
    hands.SelectHandCard(std::next(hands.GetHand().begin(), 3)->pos, TRUE);
    Settle();
    const int played[] = {Card(1, 3), Card(3, 3), Card(2, 3)};
    // Group id 77 ties the play's sprites to one group, whose end is counted below.
    ASSERT_TRUE(table.PutCard(&hands, 0, played, 3, 77));
    Settle();
    EXPECT_EQ(Codes(hands.GetHand()),
              (std::vector<int>{Card(2, 11), Card(1, 9), Card(0, 7), Card(0, 1)}));
    // Four cards span three intervals plus one card: with an interval of 20 and a card 70 wide,
    // 130 pixels, starting 65 left of the table's centre.
    const int width = 3 * Interval() + CardW();
    int i = 0;
    for (const HANDENTRY& e : hands.GetHand()) {
        EXPECT_EQ(Info(e.pos)->x, kTableWidth / 2 - width / 2 + i * Interval()) << i;
        EXPECT_EQ(Info(e.pos)->y, BaseTop()) << "a raised card left, the rest lie flat";
        ++i;
    }
    const CHandList& onTable = table.GetSeatCards(0);
    // The table keeps the three cards in its own order, not the order they were passed in.
    EXPECT_EQ(Codes(onTable), (std::vector<int>{Card(3, 3), Card(2, 3), Card(1, 3)}));
    i = 0;
    for (const HANDENTRY& e : onTable) {
        ExpectAt(e.pos, table.CalcTableCardPos(0, i, 3), "table card");
        // My seat's cards stack from z 55 upwards, one per card.
        EXPECT_EQ(Info(e.pos)->z, 55 + i);
        EXPECT_STREQ(Info(e.pos)->szName, "");
        // nUser[2] is 0, so the card raised in the hand arrives on the table unraised.
        EXPECT_EQ(Info(e.pos)->nUser[2], 0);
        ++i;
    }
    EXPECT_EQ(Groups(77), 1);
    // Seven sprites play: the four left in the hand and the three on the table.
    EXPECT_EQ(PlayingSprites(), 7);
}

TEST_F(TableCardsTest, APlayWithACardMissingFromMyHandLaysTheOthersAndLogs) {
    Deal({Card(0, 5), Card(1, 5), Card(2, 8)});
    const int played[] = {Card(0, 5), Card(3, 5), Card(1, 5)};
    // Card(3, 5) is not in the hand, so the call fails, yet the two fives found are laid on the
    // table.
    EXPECT_FALSE(table.PutCard(&hands, 0, played, 3, 5));
    Settle();
    EXPECT_EQ(table.GetSeatCards(0).size(), 2u);
    EXPECT_EQ(Codes(hands.GetHand()), (std::vector<int>{Card(2, 8)}));
    // The log line is matched exactly, spacing included.
    EXPECT_NE(Log().find("iCard=2 --- nCards=3,card[0]=" + std::to_string(Card(0, 5)) +
                         " ,PutCard Erro!"),
              std::string::npos);
    EXPECT_EQ(Groups(5), 1) << "the group of what was found still ends";
}

TEST_F(TableCardsTest, EverySeatsPlayLandsInItsPlaceForEveryView) {
    for (int clockOrder : {0, 1}) {
        for (int me = 0; me < kSeatCount; ++me) {
            // Every seat of mine in both clock orders, so every seat lands at every view.
            fields.viewpoint.nMySeat = me;
            fields.viewpoint.nClockOrder = clockOrder;
            for (int seat = 0; seat < kSeatCount; ++seat) {
                if (seat == me)
                    continue;
                const int view = SeatToView(seat, me, clockOrder != 0);
                // The second card differs from the first only by Card's third argument.
                const int cards[] = {Card(seat % 4, 9), Card(seat % 4, 9, 1)};
                ASSERT_TRUE(table.PutCard(&hands, seat, cards, 2, 1));
                // Each leaves from beside the seat's plate, clear of the
                // player's face and names but touching them.
                for (const HANDENTRY& e : table.GetSeatCards(seat)) {
                    const CRect plate = fields.PlateArea(view);
                    CRect start(Info(e.pos)->x, Info(e.pos)->y, Info(e.pos)->x + CardW(),
                                Info(e.pos)->y + CardH());
                    CRect overlap;
                    EXPECT_FALSE(overlap.IntersectRect(&start, &plate)) << "view " << view;
                    // Grown by 4 pixels on each side, the card reaches the plate: each card starts
                    // within 4 pixels of it.
                    start.InflateRect(4, 4);
                    EXPECT_TRUE(overlap.IntersectRect(&start, &plate)) << "view " << view;
                }
                // Run(40) lets the cards fly from the plate to their places.
                Run(40);
                int k = 0;
                for (const HANDENTRY& e : table.GetSeatCards(seat)) {
                    const std::string what = "me " + std::to_string(me) + " seat " +
                                             std::to_string(seat) + " card " + std::to_string(k);
                    ExpectAt(e.pos, table.CalcTableCardPos(view, k, 2), what);
                    // Each seat's stack starts 20 z above the previous seat's: seat 3's second
                    // card lies at 3 * 20 + 55 + 1 = 116.
                    EXPECT_EQ(Info(e.pos)->z, seat * 20 + 55 + k) << what;
                    EXPECT_EQ(Info(e.pos)->posImage, hands.GetCardImage(cards[k])) << what;
                    ++k;
                }
            }
            // The table is gathered before the next seat of mine, so stacks from one view never
            // meet the next.
            table.CollectToCentre(0, FALSE);
            Settle();
            EXPECT_EQ(PlayingSprites(), 0);
        }
    }
}

TEST_F(TableCardsTest, ALongPlayBesideTheTableClosesUpToReadAsItsSeats) {
    // The centre of a laid card, and the place where one card of a view lies.
    const auto centre = [&](int view, int i, int n) {
        // The client point of the card's corner, moved by half a card each way to its centre.
        const POINT at = Client(table.CalcTableCardPos(view, i, n));
        const SIZE card = fields.CardSize();
        return POINT{at.x + card.cx / 2, at.y + card.cy / 2};
    };
    const auto distance2 = [](POINT a, POINT b) {
        // Squared distance in 64 bits, so large coordinates do not overflow the product.
        return int64_t(a.x - b.x) * (a.x - b.x) + int64_t(a.y - b.y) * (a.y - b.y);
    };
    // The faces the theme cuts for a window narrower than 1000 pixels, and
    // the larger ones the table takes above it.
    for (const auto& [card, interval] :
         {std::pair{SIZE{0, 0}, 0},
          std::pair{gameLayout.m_sizeCardBig, gameLayout.m_nIntervalBig}}) {
        // A zero size and interval stand for the theme's smaller faces, per the comment above.
        fields.sizeCardNow = card;
        fields.nIntervalNow = interval;
        for (int view : {1, 2, 4, 5}) {
            const std::string what = "view " + std::to_string(view) + ", cards " +
                                     std::to_string(fields.CardSize().cx) + " wide";
            // A short play keeps the theme's spacing.
            EXPECT_EQ(centre(view, 1, 3).x - centre(view, 0, 3).x, fields.CardInterval()) << what;
            for (int n = 2; n <= 16; ++n) {
                // Every card of the play, its innermost too, lies nearer its
                // seat's own place than any other seat's, and they stay in order.
                const POINT first = centre(view, 0, n), last = centre(view, n - 1, n);
                for (const POINT at : {first, last}) {
                    for (int other = 0; other < kSeatCount; ++other) {
                        if (other != view) {
                            // The first and last cards, for up to 16, lie nearer this view's
                            // single-card place than any other view's.
                            EXPECT_LT(distance2(at, centre(view, 0, 1)),
                                      distance2(at, centre(other, 0, 1)))
                                << what << ", " << n << " cards, nearer view " << other;
                        }
                    }
                }
                // The second card lies right of the first for every count, so the row never
                // reverses.
                EXPECT_GT(centre(view, 1, n).x - first.x, 0) << what << ", " << n << " cards";
            }
        }
    }
    // With the larger faces ten cards beside the table's top right reach
    // towards the seat across its corner: they close up.
    EXPECT_LT(centre(4, 1, 10).x - centre(4, 0, 10).x, gameLayout.m_nIntervalBig);
}

TEST_F(TableCardsTest, GatheringFliesEveryCardToTheCentreAndRecordsTheLastCards) {
    // Gathering an empty table returns false and no landing notice follows.
    EXPECT_FALSE(table.CollectToCentre(0, TRUE));
    Run(100);
    EXPECT_EQ(Notified(kCardsLandedEnd), 0);

    fields.viewpoint.nMySeat = 2;
    const int a[] = {Card(0, 4), Card(1, 4)};
    const int b[] = {BigJoker(3)};
    table.PutCard(&hands, 3, a, 2, 1);
    table.PutCard(&hands, 5, b, 1, 1);
    Settle();
    // A stale last card and a pending resort are planted to show gathering resets both.
    fields.lastCards[4][0] = CGameLogic::CheckedCardFromIndex(7);
    fields.nLastCards[4] = 1;
    fields.bResortPending = TRUE;
    // Gathering with recording on turns each seat's cards into the last cards of its view.
    ASSERT_TRUE(table.CollectToCentre(3, TRUE));
    EXPECT_FALSE(fields.bResortPending);
    EXPECT_EQ(fields.nLastCards[fields.viewpoint.ViewOf(3)], 2);
    EXPECT_EQ(fields.lastCards[fields.viewpoint.ViewOf(3)][1].code, Card(1, 4));
    EXPECT_EQ(fields.nLastCards[fields.viewpoint.ViewOf(5)], 1);
    EXPECT_EQ(fields.lastCards[fields.viewpoint.ViewOf(5)][0].rank, kRankBigJoker);
    // The planted entry in view 4 is gone: all the last-card blocks are emptied before recording.
    EXPECT_EQ(fields.nLastCards[4], 0) << "every block was cleared first";
    EXPECT_TRUE(table.GetSeatCards(3).empty());
    // Three flights play, one per card gathered.
    EXPECT_EQ(PlayingSprites(), 3) << "the flights";
    Settle();
    // Only one kCardsLandedEnd notice comes, however many cards fly.
    EXPECT_EQ(Notified(kCardsLandedEnd), 1) << "only the first flight tells";
    EXPECT_EQ(PlayingSprites(), 0);

    table.PutCard(&hands, 3, a, 2, 1);
    ASSERT_TRUE(table.CollectToCentre(0, FALSE));
    // Gathering with FALSE leaves the last cards recorded before untouched.
    EXPECT_EQ(fields.nLastCards[fields.viewpoint.ViewOf(3)], 2) << "not recorded without asking";
}

TEST_F(TableCardsTest, ClearingASeatAfterARelayStopsExactlyItsSpritesOnScreen) {
    const int a[] = {Card(0, 4), Card(1, 4), Card(2, 4)};
    const int b[] = {Card(3, 8)};
    table.PutCard(&hands, 1, a, 3, 1);
    table.PutCard(&hands, 4, b, 1, 1);
    Settle();
    // Relaying draws the table anew: the four cards lying there get new sprites.
    ASSERT_TRUE(table.RelayTable(&hands));
    EXPECT_EQ(PlayingSprites(), 4) << "the old sprites are gone";
    Settle();
    // Seat 1's third card lies at index 2 of 3 for that seat's view after relaying.
    ExpectAt(table.GetSeatCards(1).back().pos,
             table.CalcTableCardPos(fields.viewpoint.ViewOf(1), 2, 3), "relaid");
    // Clearing seat 1 stops its three sprites, leaves seat 4's card playing and records the three
    // as that view's last cards.
    table.ClearSeat(1);
    EXPECT_EQ(PlayingSprites(), 1);
    EXPECT_EQ(fields.nLastCards[fields.viewpoint.ViewOf(1)], 3);
    EXPECT_EQ(fields.lastCards[fields.viewpoint.ViewOf(1)][2].code, Card(2, 4));
    // Seat numbers out of range are ignored and stop nothing.
    table.ClearSeat(9);
    table.ClearSeat(-1);
    EXPECT_EQ(PlayingSprites(), 1);
}

TEST_F(TableCardsTest, ABrokenPlayRecordIsRefusedAndDrawsNothing) {
    // 216 is out of the card range; the log names it and its index 1.
    const int bad[] = {Card(0, 4), 216};
    EXPECT_FALSE(table.PutCard(&hands, 2, bad, 2, 1));
    // One more card than a hand can hold; the log reports 56 cards, so kHandSize is 55 here.
    int many[kHandSize + 1];
    for (int i = 0; i <= kHandSize; ++i)
        many[i] = i;
    EXPECT_FALSE(table.PutCard(&hands, 2, many, kHandSize + 1, 1));
    // Seat 6 is refused even with one card.
    EXPECT_FALSE(table.PutCard(&hands, 6, many, 1, 1));
    // A null card list with a count of 3 is refused.
    EXPECT_FALSE(table.PutCard(&hands, 2, nullptr, 3, 1));
    // The blind variant refuses the same broken input.
    EXPECT_FALSE(table.PutCardBlind(&hands, 2, bad, 2, FALSE, 0));
    EXPECT_FALSE(table.PutCardBlind(&hands, 2, many, 1, TRUE, 99));
    // Refused plays draw nothing and leave the seat empty.
    EXPECT_EQ(PlayingSprites(), 0);
    EXPECT_TRUE(table.GetSeatCards(2).empty());
    const std::string log = Log();
    EXPECT_NE(log.find("PutCard refused: card 216 at 1"), std::string::npos);
    EXPECT_NE(log.find("PutCard refused: 56 cards"), std::string::npos);
    EXPECT_NE(log.find("PutCard refused: seat 6"), std::string::npos);
}

TEST_F(TableCardsTest, TheLastCardsOfAViewHoldAHandAtMost) {
    for (int i = 0; i < kHandSize; ++i)
        ASSERT_TRUE(fields.AddLastCard(2, i));
    EXPECT_FALSE(fields.AddLastCard(2, 60));
    // Code 216 is refused even for an empty view.
    EXPECT_FALSE(fields.AddLastCard(3, 216));
    EXPECT_EQ(fields.nLastCards[2], kHandSize);
    EXPECT_EQ(fields.nLastCards[3], 0);
}

TEST_F(TableCardsTest, ANewPlayOverCardsStillLyingThereReplacesThem) {
    const int a[] = {Card(0, 4), Card(1, 4)};
    const int b[] = {Card(0, 9)};
    table.PutCard(&hands, 4, a, 2, 1);
    // Seat 4 plays again while its pair still lies there; the new card replaces both.
    table.PutCard(&hands, 4, b, 1, 1);
    Settle();
    EXPECT_EQ(Codes(table.GetSeatCards(4)), (std::vector<int>{Card(0, 9)}));
    EXPECT_EQ(PlayingSprites(), 1);
}

TEST_F(TableCardsTest, AHiddenSeatsPlayRisesFromItsPlaceAndRedrawsTheBacks) {
    Deal({Card(0, 1), Card(0, 2), Card(0, 3)});
    const int cards[] = {Card(2, 6)};
    // After the call my hand holds five kNoCard entries, matching the 5 passed last, not the three
    // dealt.
    ASSERT_TRUE(table.PutCardBlind(&hands, 0, cards, 1, TRUE, 5));
    EXPECT_EQ(Codes(hands.GetHand()), std::vector<int>(5, kNoCard));
    const POSITION card = table.GetSeatCards(0).front().pos;
    const CSpritePos to = table.CalcTableCardPos(0, 0, 1);
    // The card starts at the x of its table place but the height of my avatar point.
    CSpritePos from(to.x, fields.AvatarPoint(0).y);
    from.anchor = to.anchor;
    ExpectAt(card, from, "at the height of my place");
    Settle();
    ExpectAt(card, to, "on the table");
    // Blind plays end under their own group id.
    EXPECT_EQ(Groups(CTableCards::kBlindGroupId), 1);
}

} // namespace
} // namespace table_test
