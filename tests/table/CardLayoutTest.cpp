// My hand: where cards lie, in which order, and how re-sorting rebuilds it.

#include "game/RefereeRandom.h"
#include "tests/table/TableWindowKit.h"

#include <numeric>

namespace table_test {
namespace {

using CardLayoutTest = CardTableTest;

// Shuffles every card code by swapping each position i, from the last down to 1, with the one
// Below(i + 1) picks, then keeps the first n. A given seed always gives the same hand, so a
// failure repeats.
std::vector<int> ShuffledCodes(uint32_t seed, int n) {
    std::vector<int> codes(kCardCodeCount);
    std::iota(codes.begin(), codes.end(), 0);
    CSeededRandom random(seed);
    for (int i = kCardCodeCount - 1; i > 0; --i)
        std::swap(codes[size_t(i)], codes[size_t(random.Below(i + 1))]);
    codes.resize(size_t(n));
    return codes;
}

TEST_F(CardLayoutTest, OneCardLiesCentredOnTheBaseLine) {
    ASSERT_TRUE(hands.DisplayCard(Card(2, 7)));
    Settle();
    // A single card sits centred on the base line at depth 55, and it carries its code in nUser[0]
    // at full alpha.
    SPRITEINFO* s = Info(hands.GetHand().front().pos);
    EXPECT_EQ(s->x, kTableWidth / 2 - CardW() / 2);
    EXPECT_EQ(s->y, BaseTop());
    EXPECT_EQ(s->z, 55);
    EXPECT_STREQ(s->szName, "MYCARD");
    EXPECT_EQ(s->nUser[0], Card(2, 7));
    EXPECT_EQ(s->alpha, 255);
}

TEST_F(CardLayoutTest, DealtHandsOfEveryRecordSizeFitTheTableInCardOrder) {
    for (int n : {36, 55}) {
        hands.ClearHand();
        // The seed is the hand size itself.
        const std::vector<int> dealt = ShuffledCodes(uint32_t(n), n);
        Deal(dealt);
        Settle();
        std::vector<int> codes = Codes(hands.GetHand());
        // The hand must come out sorted by CompareCard; sorting both lists afterwards checks that
        // each dealt card appears exactly once.
        EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end(),
                                   [](int a, int b) { return CompareCard(a, b) < 0; }));
        std::vector<int> want = dealt;
        std::sort(want.begin(), want.end());
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(codes, want) << "every card exactly once";
        // A hand that fits beside my plate keeps the layout's spacing; a
        // longer one closes up evenly until it clears the plate.
        const int step = hands.MyHandFan(n).step;
        if (n == 36)
            EXPECT_EQ(step, Interval());
        else
            EXPECT_LT(step, Interval());
        const int plateRight = ResolvePos(gameLayout.m_posAvatar[0]).x + gameLayout.m_sizeAvatar.cx;
        const int width = (n - 1) * step + CardW();
        EXPECT_GT(kTableWidth / 2 - width / 2, plateRight) << n << " cards clear my plate";
        int i = 0;
        for (const HANDENTRY& e : hands.GetHand()) {
            SPRITEINFO* s = Info(e.pos);
            // Each card sits one step right of the last, one depth above it, and within the table.
            EXPECT_EQ(s->x, kTableWidth / 2 - width / 2 + i * step) << n << " " << i;
            EXPECT_EQ(s->y, BaseTop());
            EXPECT_EQ(s->z, 55 + i);
            EXPECT_EQ(s->nUser[0], e.nCard);
            EXPECT_GE(s->x, 0);
            EXPECT_LE(s->x + CardW(), kTableWidth);
            ++i;
        }
        // The count of sprites in play equals the hand size, so no sprite was left over.
        EXPECT_EQ(PlayingSprites(), n);
    }
    // My plate near the centre leaves too little room beside it: the hand
    // keeps its spacing, centred, instead of closing up past reading.
    gameLayout.m_posAvatar[0].Set(kTableWidth / 2 - 140, gameLayout.m_posAvatar[0].y,
                                  gameLayout.m_posAvatar[0].anchor);
    for (int n : {36, 55}) {
        hands.ClearHand();
        Deal(ShuffledCodes(7, n));
        Settle();
        ASSERT_EQ(hands.MyHandFan(n).step, Interval()) << n;
        const int width = (n - 1) * Interval() + CardW();
        EXPECT_EQ(Info(hands.GetHand().front().pos)->x, kTableWidth / 2 - width / 2) << n;
        EXPECT_EQ(Info(hands.GetHand().back().pos)->x,
                  kTableWidth / 2 - width / 2 + (n - 1) * Interval())
            << n;
    }
}

class WeightSortTest : public CardTableTest {
protected:
    // Three 7s, two Ks, two 3s, an A, a 2 and both jokers.
    const std::vector<int> mixed = {Card(0, 4),  Card(1, 4), Card(3, 4, 1), Card(2, 10),
                                    Card(0, 10), Card(1, 0), Card(3, 0),    Card(0, 11),
                                    Card(2, 12), BigJoker(), SmallJoker(2)};
    // Reads each card's rank from its code, in hand order.
    std::vector<int> Ranks() {
        std::vector<int> ranks;
        for (const HANDENTRY& e : hands.GetHand())
            ranks.push_back(CGameLogic::CheckedCardFromIndex(e.nCard).rank);
        return ranks;
    }
};

TEST_F(WeightSortTest, CountsGroupRanksBehindTheTwosAndJokers) {
    Deal(mixed);
    hands.SortCardbyWeight(TRUE);
    Settle();
    // Weights 19, 18, 17, then three 7s (3), then Ks and 3s (2 each, K first), the A (1).
    EXPECT_EQ(Ranks(), (std::vector<int>{14, 13, 12, 4, 4, 4, 10, 10, 0, 0, 11}));
    // Sorting rebuilds the sprites: only one per card is left, and each is laid out again at
    // Interval spacing.
    EXPECT_EQ(PlayingSprites(), int(mixed.size())) << "the old sprites are gone";
    int i = 0;
    const int width = (int(mixed.size()) - 1) * Interval() + CardW();
    for (const HANDENTRY& e : hands.GetHand())
        EXPECT_EQ(Info(e.pos)->x, kTableWidth / 2 - width / 2 + Interval() * i++);

    // With the threes rule, the 3s (rank 0) drop behind the A (rank 11).
    board.SetRuleFlags(kRuleThrees);
    hands.SortCardbyWeight(TRUE);
    EXPECT_EQ(Ranks(), (std::vector<int>{14, 13, 12, 4, 4, 4, 10, 10, 11, 0, 0}))
        << "with the threes rule the 3s weigh nothing";

    // FALSE ignores how many of a rank there are and sorts by rank alone, from high to low.
    hands.SortCardbyWeight(FALSE);
    EXPECT_EQ(Ranks(), (std::vector<int>{14, 13, 12, 11, 10, 10, 4, 4, 4, 0, 0}));
}

TEST_F(WeightSortTest, AHandWithABackOrAHiddenSeatIsLeftAsItIs) {
    Deal(mixed);
    // A back in the hand makes the sort refuse: the codes and even the first sprite stay, and the
    // failed check is logged.
    ASSERT_TRUE(hands.DealBack(-1, nullptr, 77));
    Settle();
    const std::vector<int> before = Codes(hands.GetHand());
    const POSITION first = hands.GetHand().front().pos;
    hands.SortCardbyWeight(TRUE);
    EXPECT_EQ(Codes(hands.GetHand()), before);
    EXPECT_EQ(hands.GetHand().front().pos, first);
    EXPECT_NE(Log().find("card.nValue == 0xff"), std::string::npos);

    hands.ClearHand();
    Deal(mixed);
    const std::vector<int> plain = Codes(hands.GetHand());
    // A watcher's view is not sorted unless the board lets watchers see my seat.
    fields.viewpoint.bWatcher = TRUE;
    hands.SortCardbyWeight(TRUE);
    EXPECT_EQ(Codes(hands.GetHand()), plain);
    EXPECT_NE(Log().find("theClient.m_bWatcher&& !theBoard.m_bWatcher[theClient.m_nMySeat]"),
              std::string::npos);
    board.SetWatcherSees(fields.viewpoint.nMySeat, true);
    hands.SortCardbyWeight(TRUE);
    EXPECT_NE(Codes(hands.GetHand()), plain) << "a seat that lets watchers see is sorted";
}

TEST_F(CardLayoutTest, ACodeThatIsNoCardIsRefusedAndDrawsNothing) {
    Deal({Card(0, 3)});
    // Each out-of-range code is refused by all three calls. The hand keeps its one card and
    // sprite, and the log names the first refused value.
    for (int bad : {216, 300, -5}) {
        EXPECT_FALSE(hands.DisplayCard(bad));
        EXPECT_FALSE(hands.DealCard(bad, nullptr, 5));
        EXPECT_FALSE(hands.ReceiveCard(bad, 2, 5));
    }
    EXPECT_EQ(hands.GetHand().size(), 1u);
    EXPECT_EQ(PlayingSprites(), 1);
    EXPECT_NE(Log().find("Display card fail! nOldWhat = 216"), std::string::npos);
}

TEST_F(CardLayoutTest, ADealtCardComesFromTheFlyingCardAndSaysItArrived) {
    Deal({Card(0, 1), Card(0, 9)});
    CSpriteLine* line = CreateSpriteLine(kLineFixed);
    line->SetFrom(500, 300, 0, 255);
    // The card starts from the flying sprite's position, (500, 300), taken from its line.
    POSITION flying = wnd.AddSprite(hands.GetCardBackImage(), line, 0, 400, 1, 0, "deal", FALSE);
    wnd.PlaySprite(flying, FALSE, 0, 400, 1, TRUE);
    ASSERT_TRUE(hands.DealCard(Card(1, 5), flying, 4242));
    auto entry = std::next(hands.GetHand().begin());
    ASSERT_EQ(entry->nCard, Card(1, 5)) << "between the J and the 4";
    EXPECT_EQ(Info(entry->pos)->x, 500);
    EXPECT_EQ(Info(entry->pos)->y, 300);
    // Its notification is held back until the card has travelled; after 40 steps it sits in the
    // middle slot of three.
    EXPECT_EQ(Notified(4242), 0);
    Run(40);
    EXPECT_EQ(Notified(4242), 1);
    const int width = 2 * Interval() + CardW();
    EXPECT_EQ(Info(entry->pos)->x, kTableWidth / 2 - width / 2 + Interval());
    EXPECT_EQ(Info(entry->pos)->y, BaseTop());
}

TEST_F(CardLayoutTest, BacksJoinAtTheRightAndRaisedCardsComeDown) {
    Deal({Card(0, 1), Card(0, 9)});
    // The first card is raised first, so the test can show that adding backs brings it down again.
    hands.SelectHandCard(hands.GetHand().front().pos, TRUE);
    ASSERT_TRUE(hands.DisplayCard(kNoCard));
    ASSERT_TRUE(hands.DealBack(-1, nullptr, 9));
    Settle();
    ASSERT_EQ(hands.GetHand().size(), 4u);
    EXPECT_EQ(hands.CountSelected(), 0);
    int i = 0;
    for (const HANDENTRY& e : hands.GetHand())
        EXPECT_EQ(Info(e.pos)->y, BaseTop()) << i++;
    // The dealt back is last, with nUser[0] set to -1 and the lowercase name; the kNoCard card
    // sits just before it.
    EXPECT_EQ(Info(hands.GetHand().back().pos)->nUser[0], -1);
    EXPECT_STREQ(Info(hands.GetHand().back().pos)->szName, "mycard");
    EXPECT_EQ(Info(std::prev(hands.GetHand().end(), 2)->pos)->nUser[0], kNoCard);
    EXPECT_EQ(Notified(9), 1);
    // A real card still goes in front of the backs.
    ASSERT_TRUE(hands.DisplayCard(Card(3, 0)));
    // A real card is placed in sorted order ahead of both the kNoCard card and the back.
    EXPECT_EQ(Codes(hands.GetHand())[2], Card(3, 0));
}

} // namespace
} // namespace table_test
