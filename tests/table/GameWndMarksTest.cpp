// Seat marks, text animations and card flights on the table window, shown
// by the records and the client's calls: the seats turned for a game, marks
// standing clear of the cards and panes the table shows, and the flights
// between seats. The marks' own behaviour is in TableMarksTest.cpp.

#include "TableWindowKit.h"

namespace table_test {
namespace {

class GameWndMarksTest : public TableWindowTest {
protected:
    CSpritePos Place(int view) { return layout.m_posAvatar[view]; }
    POINT PlacePlus(int view, int dx, int dy) {
        const CSpritePos p = Place(view);
        return Resolved(p.x + dx, p.y + dy, p.anchor);
    }
    SIZE SizeOf(int id) {
        SPRITEINFO* s = Sprite(id);
        return s != nullptr ? wnd->GetImageList().GetAt(s->posImage)->GetSize(s) : SIZE{0, 0};
    }
    // The top left of a sprite centred on the point.
    POINT Centred(POINT p, int id) {
        const SIZE size = SizeOf(id);
        return POINT{p.x - size.cx / 2, p.y - size.cy / 2};
    }
    // Where the drawn cards of the codes lie (laid cards have no sprite id).
    std::vector<CRect> DrawnCards(const int32_t (&codes)[6]) {
        std::vector<CRect> rects;
        for (int c = 0; c < CSpriteWnd::kChannels; ++c) {
            const POSITION pos = wnd->GetChannel(c).posSprite;
            const SPRITEINFO* s = pos != nullptr ? wnd->GetSpriteAt(pos) : nullptr;
            if (s != nullptr && s->nId == 0 && std::count(codes, codes + 6, s->nUser[0]) > 0)
                rects.push_back(wnd->GetSpriteRect(pos));
        }
        return rects;
    }
};

constexpr int kMultiplePane = 517; // + view

// Points compared and printed as pairs.
std::pair<int, int> P(POINT p) {
    return {p.x, p.y};
}

TEST_F(GameWndMarksTest, TheChosenDirectionTurnsEveryPartAtTheGamesStartAndSurvivesASeatChange) {
    app.clockOrderNext = 1;
    ASSERT_TRUE(CreateTable());
    Deliver(TrustRecord(1, 1, 1));
    EXPECT_TRUE(Shown(kTrustMark + 1)) << "the running game keeps its direction";
    Deliver(TrustRecord(1, 0, 2));

    wnd->TurnSeatsForGame();
    Deliver(TrustRecord(1, 1, 3));
    EXPECT_TRUE(Shown(kTrustMark + 5)) << "seat 1 now sits on my other side";
    EXPECT_FALSE(Shown(kTrustMark + 1));
    Deliver(TrustRecord(1, 0, 4));

    // I move to seat 2: the seats still run the chosen way round.
    client.m_nMySeat = 2;
    wnd->OnChangeSeatScene();
    EXPECT_EQ(wnd->Viewpoint().nMySeat, 2);
    Deliver(TrustRecord(1, 1, 5));
    EXPECT_TRUE(Shown(kTrustMark + 1));
    Deliver(TrustRecord(3, 1, 1));
    EXPECT_TRUE(Shown(kTrustMark + 5));
}

TEST_F(GameWndMarksTest, TheClientsSeatCallShowsAndHidesTheWaitingMark) {
    ASSERT_TRUE(CreateTable());
    wnd->ShowSeatMark(2, TRUE);
    EXPECT_TRUE(Shown(kWaitSprite));
    wnd->ShowSeatMark(2, FALSE);
    EXPECT_FALSE(Shown(kWaitSprite));
}

TEST_F(GameWndMarksTest, TheExchangeMarkIsCentredOnAFreePlateAndBesideAPlayersFace) {
    ASSERT_TRUE(CreateTable());
    const SIZE plate = layout.m_sizeAvatar;
    wnd->ShowExchangeMark(3);
    EXPECT_EQ(P(At(kExchangeSprite)),
              P(Centred(PlacePlus(3, plate.cx / 2, plate.cy / 2), kExchangeSprite)));
    // Wider than the plate at the table's edge: moved in, as high as before.
    wnd->ShowExchangeMark(1);
    const POINT centred = Centred(PlacePlus(1, plate.cx / 2, plate.cy / 2), kExchangeSprite);
    ASSERT_LT(centred.x, 0);
    EXPECT_EQ(P(At(kExchangeSprite)), P(POINT{0, centred.y}));
    // A player sits there: the banner keeps off the face and the name
    // lines below it, beside them, on my own seat as on another.
    for (int seat = 0; seat < kSeatCount; ++seat)
        board.SetUserInfo(seat, Named("player", "nick"));
    for (int seat : {wnd->Viewpoint().nMySeat, 3}) {
        wnd->ShowExchangeMark(seat);
        const int view = wnd->Viewpoint().ViewOf(seat);
        const POINT corner = PlacePlus(view, 0, 0);
        const CRect face(corner.x, corner.y, corner.x + plate.cx, corner.y + plate.cy);
        const CRect names(face.left + 10, face.bottom + 3, face.right - 10, face.bottom + 33);
        const CRect mark = wnd->GetSpriteRect(wnd->FindSpritePos(kExchangeSprite));
        CRect overlap;
        EXPECT_FALSE(overlap.IntersectRect(&mark, &face)) << "seat " << seat;
        EXPECT_FALSE(overlap.IntersectRect(&mark, &names)) << "seat " << seat;
        const CPoint gap = mark.CenterPoint() - face.CenterPoint();
        EXPECT_LT(std::abs(gap.x) + std::abs(gap.y), 200) << "seat " << seat;
    }
}

TEST_F(GameWndMarksTest, MarksPanesAndTextsStandClearOfWhatTheyWouldHide) {
    ASSERT_TRUE(CreateTable());
    const auto rect = [&](int id) { return wnd->GetSpriteRect(wnd->FindSpritePos(id)); };
    const auto meets = [](const CRect& a, const CRect& b) {
        CRect overlap;
        return overlap.IntersectRect(&a, &b) != FALSE;
    };
    // On a bare table a mark stands at its own place.
    Deliver(*PlayToNext(2, kActionPass, {}));
    EXPECT_EQ(P(At(kPassMark + 2)), P(PlacePlus(2, 201, 73)));
    // Once the seat has laid a wide play there, its pass mark stands beside
    // it, near its place, and a text shown over the play moves off it too.
    const int32_t play[] = {0, 13, 26, 39, 1, 14};
    wnd->LayPlay(2, play, 6, FALSE, 20);
    Tick(20);
    const std::vector<CRect> cards = DrawnCards(play);
    ASSERT_EQ(cards.size(), 6u);
    Deliver(*PlayToNext(2, kActionPass, {}));
    wnd->ShowSeatMark(2, TRUE);
    for (const CRect& card : cards) {
        EXPECT_FALSE(meets(rect(kPassMark + 2), card));
        EXPECT_FALSE(meets(rect(kWaitSprite), card));
    }
    EXPECT_FALSE(meets(rect(kPassMark + 2), rect(kWaitSprite)));
    const POINT own = PlacePlus(2, 201, 73), now = At(kPassMark + 2);
    EXPECT_LT(std::abs(now.x - own.x) + std::abs(now.y - own.y), 200) << "it keeps to its seat";
    // A ready mark shown over a seat's multiple pane stands clear of it; the
    // pane that comes with a game keeps its place under the ready marks
    // that go as it starts.
    board.GetTableHead().nMultiple[4] = 2;
    wnd->OnChangeSeatScene(); // the seats' panes, as a seat change shows them
    ASSERT_TRUE(Shown(kMultiplePane + 4));
    const POINT pane = At(kMultiplePane + 4);
    tagSTARTMSG start;
    InitStartMsg(start);
    start.nSeat = 4;
    start.nMultiple = 2;
    Deliver(start);
    EXPECT_FALSE(meets(rect(kReadyMark + 4), rect(kMultiplePane + 4)));
    for (int seat : {0, 1, 2, 3, 5}) {
        start.nSeat = seat;
        Deliver(start); // the last one starts the game
    }
    ASSERT_TRUE(Shown(kMultiplePane + 4));
    EXPECT_EQ(P(At(kMultiplePane + 4)), P(pane));
}

TEST_F(GameWndMarksTest, APartnersGousijiPaneStandsClearOfHisOpenCardsAsTheyRiseForACue) {
    client.m_nMySeat = 2;
    board.SetRuleFlags(kRuleCardsLeftNotice);
    // Six seated players: the panes keep off their plates.
    for (int seat = 0; seat < kSeatCount; ++seat)
        board.SetUserInfo(seat, Player(seat));
    ASSERT_TRUE(CreateTable());
    const auto meets = [](const CRect& a, const CRect& b) {
        CRect overlap;
        return overlap.IntersectRect(&a, &b) != FALSE;
    };
    // The partner's ten cards left, as the cards-left notice lists them.
    const auto cardsLeft = [&](int seat) {
        auto list = NewRecord<tagCARDLIST>();
        list->nSeat = seat;
        list->nFromSeat = kSeatCount; // the referee's own list
        const int codes[] = {0, 13, 5, 18, 31, 6, 19, 32, 8, 12};
        std::copy(std::begin(codes), std::end(codes), list->nCodes);
        list->nCount = 10;
        Deliver(*list);
    };
    const auto gousiji = [&](int seat, int answer) {
        auto record = NewRecord<tagGOUSIJIMSG>();
        record->nSeat = seat;
        record->nAnswer = answer;
        record->bFinal = 1;
        Deliver(*record);
    };
    // The pane up before the cards and after them, at both partners.
    for (const bool paneFirst : {true, false}) {
        for (const bool left : {true, false}) {
            const int seat = left ? CGameLogic::GetNextTeammate(2) : CGameLogic::GetPrevTeammate(2);
            const int pane = kGousjPaneSprite + wnd->Viewpoint().ViewOf(seat);
            const std::string what = std::string(left ? "left" : "right") +
                                     (paneFirst ? ", pane first" : ", cards first");
            gousiji(seat, 3); // no pane
            ASSERT_FALSE(Shown(pane)) << what;
            // His trust and pre-point marks stand beside his plate.
            Deliver(TrustRecord(seat, 1, 1));
            tagPOINTMSG prePoint;
            InitPointMsg(prePoint);
            prePoint.bAnswer = prePoint.bYes = 1;
            prePoint.nSeat = seat;
            prePoint.nKind = 1;
            Deliver(prePoint);
            if (paneFirst)
                gousiji(seat, 1);
            // His last play lies on the table, then his cards left are shown
            // above it.
            const int32_t play[] = {6, 19, 32, 45};
            wnd->LayPlay(seat, play, 4, FALSE, 20);
            Tick(20);
            Deliver(TrustRecord(seat, 1, 2)); // the table settles
            cardsLeft(seat);
            if (!paneFirst)
                gousiji(seat, 2);
            Tick(30);
            const CHandList& shown =
                left ? wnd->Hands().GetLeftShown() : wnd->Hands().GetRightShown();
            ASSERT_EQ(shown.size(), 10u) << what;
            ASSERT_TRUE(Shown(pane)) << what;
            // I pick each of his cards for a cue: each rises, none under the pane.
            for (const HANDENTRY& e : shown)
                wnd->Hands().SelectShownCard(e.pos, TRUE);
            Tick(30);
            const CRect paneRect = wnd->GetSpriteRect(wnd->FindSpritePos(pane));
            for (const HANDENTRY& e : shown) {
                EXPECT_FALSE(meets(wnd->GetSpriteRect(e.pos), paneRect))
                    << what << ": card " << e.nCard << " under the pane";
            }
            wnd->Hands().ClearSelection();
        }
    }
}

TEST_F(GameWndMarksTest, ChuanSanHuEndsWithItsEventOrShowsTheResultAtOnce) {
    // My side takes the first three places.
    tagPLACESMSG places;
    InitPlacesMsg(places);
    const int order[kSeatCount] = {0, 2, 4, 1, 3, 5};
    std::copy(order, order + kSeatCount, places.nPlaces);
    places.nSeat = 9;
    ASSERT_TRUE(CreateTable());
    Deliver(places);
    Deliver(GameOver(0));
    // At my seat, as the other seat texts stand there.
    Tick(1000);
    EXPECT_EQ(Count(kChuanSanHuEnd), 1);

    // A theme without the animation: the result pane follows at once.
    TempFolder theme;
    // The section of 串三户 (GBK) under another name.
    app.themeFile =
        ThemeVariant(theme, "[SPRITE_\xB4\xAE\xC8\xFD\xBB\xA7]", "[SPRITE_unused]").c_str();
    wnd->DestroyWindow();
    ASSERT_TRUE(CreateTable());
    Deliver(places);
    Deliver(GameOver(0));
    EXPECT_NE(wnd->FindSpritePos(501), nullptr) << "the result pane";
    EXPECT_EQ(Sprite(kChuanSanHuSprite), nullptr);
}

TEST_F(GameWndMarksTest, ATableWhoseThemeLacksATextSpriteStillOpens) {
    TempFolder theme;
    // The shuffle's section (洗牌, GBK) under another name.
    app.themeFile = ThemeVariant(theme, "[SPRITE_\xCF\xB4\xC5\xC6]", "[SPRITE_unused]").c_str();
    ASSERT_TRUE(CreateTable());
    EXPECT_EQ(Sprite(kShuffleSprite), nullptr);
}

TEST_F(GameWndMarksTest, FlightsEndTheirPresentationWhenTheyLandOrAtOnceWhenNoneFlies) {
    ASSERT_TRUE(CreateTable());
    wnd->ends = nullptr; // the window's own end of each flight runs
    int flown = 0, swapped = 0, tribute = 0, intoMyHand = 0, refused = 0;
    wnd->FlyCards(2, 4, 17, CountingEnds(flown));
    // Two cards swapped between others: the last one ends it.
    wnd->SwapFlyCards(1, 5, 3, 30, CountingEnds(swapped));
    const int cards[] = {12, 51, 52};
    wnd->IntributeFlyCard(1, cards, 3, 4, CountingEnds(tribute));
    wnd->FlyCards(3, 0, 40, CountingEnds(intoMyHand));
    EXPECT_EQ(flown + swapped + tribute + intoMyHand, 0) << "nothing ends before it lands";
    Tick(200);
    EXPECT_EQ(flown, 1);
    EXPECT_EQ(swapped, 1);
    EXPECT_EQ(tribute, 1);
    EXPECT_EQ(intoMyHand, 1);
    ASSERT_EQ(wnd->Hands().GetHand().size(), 1u) << "the card flown into my hand stays there";
    EXPECT_EQ(wnd->Hands().GetHand().front().nCard, 40);

    // Not a card, the same seat twice, no seat, broken tribute requests
    // (refused and logged): nothing flies, and each ends at once.
    wnd->FlyCards(2, 4, 999, CountingEnds(refused));
    wnd->FlyCards(2, 2, 5, CountingEnds(refused));
    wnd->SwapFlyCards(1, 5, 8, 30, CountingEnds(refused));
    wnd->IntributeFlyCard(1, nullptr, 3, 4, CountingEnds(refused));
    wnd->IntributeFlyCard(1, cards, 0, 4, CountingEnds(refused));
    wnd->IntributeFlyCard(1, cards, 3, 9, CountingEnds(refused));
    const int bad[] = {12, 400};
    wnd->IntributeFlyCard(1, bad, 2, 4, CountingEnds(refused));
    EXPECT_EQ(refused, 7);
    EXPECT_TRUE(Logged("IntributeFlyCard, line:"));

    // A table closed mid-flight abandons the flight's end: it neither runs
    // nor counts as lost.
    int cut = 0;
    wnd->FlyCards(2, 4, 18, CountingEnds(cut));
    Tick(2);
    wnd->DestroyWindow();
    wnd = nullptr;
    EXPECT_EQ(cut, 0);
}

} // namespace
} // namespace table_test
