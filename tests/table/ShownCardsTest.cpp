// My partners' shown hands and their cue cards.

#include "tests/table/TableWindowKit.h"

namespace table_test {
namespace {

// The fixture seats me at seat 1 and resolves both partners through CGameLogic, so every test
// measures the same two neighbours; the helpers read back the sprites the hand code placed.
class ShownCardsTest : public CardTableTest {
protected:
    void SetUp() override {
        CardTableTest::SetUp();
        fields.viewpoint.nMySeat = 1;
        // left is the next teammate and right the previous one; with the default seat order they
        // sit on the left and right halves, which the third test turns round.
        left = CGameLogic::GetNextTeammate(1);
        right = CGameLogic::GetPrevTeammate(1);
    }
    // Converts a layout position with its anchor into client pixels, so that expected values
    // compare directly with a sprite's x and y.
    POINT Client(const CSpritePos& pos) { return ResolvePos(pos); }
    int LittleInterval() const { return gameLayout.m_nLittleInterval; }
    // The cue cards drawn on one half of the table, left to right.
    std::vector<SPRITEINFO*> CueSprites(bool leftHalf) {
        std::vector<SPRITEINFO*> out;
        // Every channel is scanned; a channel without a posSprite is skipped, and only sprites
        // named ALLIANCECUECARD count.
        for (int c = 0; c < CSpriteWnd::kChannels; ++c) {
            SPRITEINFO* s =
                wnd.GetChannel(c).posSprite ? Info(wnd.GetChannel(c).posSprite) : nullptr;
            // A cue card belongs to the left half when its x lies left of the table's middle.
            if (s != nullptr && strcmp(s->szName, "ALLIANCECUECARD") == 0 &&
                (s->x < kTableWidth / 2) == leftHalf)
                out.push_back(s);
        }
        // Channel order says nothing about position, so the result is sorted by x to let the tests
        // take the first and last card.
        std::sort(out.begin(), out.end(),
                  [](const SPRITEINFO* a, const SPRITEINFO* b) { return a->x < b->x; });
        return out;
    }
    int left = 0, right = 0;
};

TEST_F(ShownCardsTest, TheLeftPartnersCardsFanRightFromHisPlace) {
    // -1 means no card: it ends up last as kNoCard and is drawn with the little back, while the
    // joker sorts to the front.
    const int cards[] = {Card(0, 3), BigJoker(), Card(2, 9), -1};
    hands.ShowAllyHand(cards, 4, left);
    Settle();
    ASSERT_EQ(Codes(hands.GetLeftShown()),
              (std::vector<int>{BigJoker(), Card(2, 9), Card(0, 3), kNoCard}));
    const CSpritePos avatar = fields.AvatarPoint(fields.viewpoint.ViewOf(left));
    // The row 42 above the plate reaches down over the partner's face: the
    // fan stands beside the plate instead of over it.
    const int plateRight = avatar.x + gameLayout.m_sizeAvatar.cx + CTableWndFields::kClearOfPlate;
    int i = 0;
    for (const HANDENTRY& e : hands.GetLeftShown()) {
        // Each card steps one little interval right of whichever lies further right, 60 past the
        // avatar or clear of the plate; with avatar.x 100 and a plate ending at 150, the cards
        // stand at 150, then 150 plus one interval, and so on.
        CSpritePos want(std::max(avatar.x + 60, plateRight) + i * LittleInterval(), avatar.y - 42);
        want.anchor = avatar.anchor;
        EXPECT_EQ(Info(e.pos)->x, Client(want).x) << i;
        EXPECT_EQ(Info(e.pos)->y, Client(want).y) << i;
        EXPECT_STREQ(Info(e.pos)->szName, "MYCARDLEFT");
        // z rises from 55, so each later card is drawn over the one before it.
        EXPECT_EQ(Info(e.pos)->z, 55 + i);
        ++i;
    }
    EXPECT_EQ(Info(hands.GetLeftShown().back().pos)->posImage,
              wnd.GetImageList().Find(kLittleBackImageId));
    EXPECT_EQ(Info(hands.GetLeftShown().front().pos)->posImage,
              hands.GetLittleCardImage(BigJoker()));
}

TEST_F(ShownCardsTest, TheRightPartnersCardsEndNearHisPlace) {
    const int cards[] = {Card(0, 3), Card(1, 8)};
    hands.ShowAllyHand(cards, 2, right);
    Settle();
    const CSpritePos avatar = fields.AvatarPoint(fields.viewpoint.ViewOf(right));
    // One step of the fan; with two cards the first begins this far left of the plate's clearance,
    // so the second, one interval on, ends exactly kClearOfPlate short of avatar.x.
    const int width = LittleInterval() + gameLayout.m_sizeLittleCard.cx;
    // Beside the plate, not over the partner's face.
    CSpritePos first(avatar.x - CTableWndFields::kClearOfPlate - width, avatar.y - 42);
    first.anchor = avatar.anchor;
    EXPECT_EQ(Info(hands.GetRightShown().front().pos)->x, Client(first).x);
    EXPECT_STREQ(Info(hands.GetRightShown().front().pos)->szName, "MYCARDRIGHT");
    // (1 + 1) % 6 is seat 2, and the next call names my own seat; neither adds a sprite, so only
    // the two right cards remain.
    hands.ShowAllyHand(cards, 2, (fields.viewpoint.nMySeat + 1) % 6);
    hands.ShowAllyCard(Card(0, 1), fields.viewpoint.nMySeat);
    EXPECT_EQ(PlayingSprites(), 2) << "a seat that is no partner is ignored";
}

TEST_F(ShownCardsTest, SeatsTurnedTheOtherWayKeepEachOpenHandBesideItsPlateOnTheTable) {
    // The next partner now sits on the right, the previous one on the left.
    fields.viewpoint.nClockOrder = 1;
    // With the order turned, the next teammate is drawn at view 4 and the previous one at view 2,
    // the two plates measured below.
    ASSERT_EQ(fields.viewpoint.ViewOf(left), 4);
    int cards[10];
    for (int i = 0; i < 10; ++i)
        cards[i] = Card(i % 4, i);
    // Ten cards make both fans long enough that the bounds below test each of their ends.
    hands.ShowAllyHand(cards, 10, left);
    hands.ShowAllyHand(cards, 10, right);
    Settle();
    const POINT nextPlate = Client(fields.AvatarPoint(4));
    const POINT prevPlate = Client(fields.AvatarPoint(2));
    for (const HANDENTRY& e : hands.GetLeftShown()) {
        EXPECT_LT(Info(e.pos)->x, nextPlate.x + 41) << "towards his plate on the right";
        EXPECT_GE(Info(e.pos)->x, 0);
    }
    for (const HANDENTRY& e : hands.GetRightShown()) {
        EXPECT_GE(Info(e.pos)->x, prevPlate.x + 60) << "out from his plate on the left";
        EXPECT_LE(Info(e.pos)->x + gameLayout.m_sizeLittleCard.cx, kTableWidth);
    }
}

TEST_F(ShownCardsTest, CueCardsLieBelowThePartnersPlaces) {
    const int cards[] = {Card(3, 5), Card(3, 6)};
    hands.ShowCueCards(cards, 2, left);
    hands.ShowCueCards(cards, 2, right);
    hands.ShowCueCards(cards, 1, right); // replaces the earlier cue
    Settle();
    ASSERT_EQ(CueSprites(true).size(), 2u);
    ASSERT_EQ(CueSprites(false).size(), 1u);
    const CSpritePos avatar = fields.AvatarPoint(fields.viewpoint.ViewOf(left));
    // The second left cue lies 120 right of the avatar plus one little interval, and 70 below it.
    CSpritePos second(avatar.x + 120 + LittleInterval(), avatar.y + 70);
    second.anchor = avatar.anchor;
    SPRITEINFO* s = CueSprites(true).back();
    EXPECT_EQ(s->x, Client(second).x);
    EXPECT_EQ(s->y, Client(second).y);
    EXPECT_STREQ(s->szName, "ALLIANCECUECARD");
    const CSpritePos rightAvatar = fields.AvatarPoint(fields.viewpoint.ViewOf(right));
    // The right cue is resolved against anchor 8 rather than the avatar's anchor, so its x is a
    // negative offset: one card step plus 80 more.
    CSpritePos cue(-(LittleInterval() + gameLayout.m_sizeLittleCard.cx) - 80, rightAvatar.y + 70);
    cue.anchor = 8;
    EXPECT_EQ(CueSprites(false).front()->x, Client(cue).x);
    EXPECT_EQ(PlayingSprites(), 3);

    // A card this client is not shown (255) lies face down among the others.
    const int withHidden[] = {Card(3, 5), 255};
    hands.ShowCueCards(withHidden, 2, right);
    Settle();
    ASSERT_EQ(CueSprites(false).size(), 2u);
    int backs = 0;
    for (const SPRITEINFO* sprite : CueSprites(false))
        backs += sprite->posImage == wnd.GetImageList().Find(kLittleBackImageId);
    EXPECT_EQ(backs, 1);
}

TEST_F(ShownCardsTest, ABrokenRecordShowsNothing) {
    const int good[] = {Card(0, 3)};
    hands.ShowAllyHand(good, 1, left);
    const int bad[] = {Card(0, 4), 999};
    // 999 is outside the card range, and the one bad card rejects the whole call rather than just
    // that card.
    hands.ShowAllyHand(bad, 2, left);
    hands.ShowCueCards(bad, 2, left);
    // The count 56 is refused by itself and logged apart from the card refusal.
    hands.ShowCueCards(good, 56, left);
    EXPECT_EQ(Codes(hands.GetLeftShown()), (std::vector<int>{Card(0, 3)})) << "kept as it was";
    EXPECT_TRUE(CueSprites(true).empty());
    EXPECT_NE(Log().find("ShowCueCards refused: card 999"), std::string::npos);
    EXPECT_NE(Log().find("ShowCueCards refused: 56 cards"), std::string::npos);
}

TEST_F(ShownCardsTest, ShownCardsRiseTenPixelsAndADragSweepsEveryLittleCard) {
    int cards[8];
    for (int i = 0; i < 8; ++i)
        cards[i] = Card(i % 4, i);
    hands.ShowAllyHand(cards, 8, left);
    Settle();
    auto at = [&](int i) { return Info(std::next(hands.GetLeftShown().begin(), i)->pos); };
    // The sweep runs 20 pixels below the cards' top, from just inside the first card to just
    // inside the last.
    const int y = at(0)->y + 20;
    hands.MarkDragLeft(at(0)->x + 2, y, at(7)->x + 2, y);
    int marked = 0;
    for (const HANDENTRY& e : hands.GetLeftShown())
        marked += (Info(e.pos)->nUser[2] & kCardDragMark) != 0;
    EXPECT_EQ(marked, 8) << "the sweep steps by the little cards' spacing";
    EXPECT_EQ(hands.ApplyDragMarksLeft(), 8);
    Settle();
    EXPECT_EQ(hands.CountSelectedLeft(), 8);
    // Selected cards rise by 10: the sweep y was the top plus 20, so y - 20 - 10 is the old top
    // less 10.
    EXPECT_EQ(at(3)->y, y - 20 - 10);
    board.SetRuleFlags(kRuleCardsLeftNotice);
    hands.ClearSelection();
    EXPECT_EQ(hands.CountSelectedLeft(), 0);
    hands.SelectShownCard(std::next(hands.GetLeftShown().begin(), 2)->pos, TRUE);
    int picked[4];
    // There is room for 4, but only the card at index 2 is selected, so 1 comes back.
    EXPECT_EQ(hands.GetSelectedLeft(picked, 4), 1);
    hands.DeselectLeft();
    EXPECT_EQ(hands.CountSelectedLeft(), 0);
}

} // namespace
} // namespace table_test
