// The table's mouse input and its animation chain on a live window: seat
// changes by name plate, card picks by click and drag through injected
// mouse input, right clicks, the end events and the face switch.

#include "TableDealKit.h"
#include "TableWindowKit.h"
#include "game/Seats.h"
#include "platform/window/Input.h"

namespace table_test {
namespace {

const int kFourA = Card(0, 1), kFourB = Card(1, 1), kFourC = Card(2, 1);
const int kNineA = Card(0, 6), kNineB = Card(1, 6), kKingA = Card(3, 10);
// A point of the table where no card, pane, button or seat lies.
const POINT kEmptyTable{512, 250};

class TableInputEventsTest : public WithDeal<TableInputTest> {
protected:
    // A press, moves and a release at client points, as the mouse gives them.
    void Mouse(platform::MouseAction action, POINT client) {
        wnd->ClientToScreen(&client);
        platform::InjectMouse(action, client);
        platform_test::PumpPending();
    }
    bool Playing(int id) {
        POSITION pos = wnd->FindSpritePos(id);
        return pos != nullptr && wnd->GetSpriteAt(pos)->nChannel >= 0;
    }
    // Lands the flight of a card coming into my hand at once.
    void Land(int card) {
        for (const HANDENTRY& entry : wnd->Hands().GetHand())
            if (entry.nCard == card)
                wnd->FinishAnimation(entry.pos);
    }
    // The face of a card that is not in my hand, playing (flying between
    // two other seats); null when none.
    POSITION FaceInFlight(int card) {
        for (int c = 0; c < CSpriteWnd::kChannels; ++c) {
            const POSITION pos = wnd->GetChannel(c).posSprite;
            if (pos != nullptr && wnd->GetSpriteAt(pos)->nUser[0] == card &&
                SpriteOf(card) == nullptr)
                return pos;
        }
        return nullptr;
    }
    // Lands the face flying between two other seats at once.
    void LandFace(int card) {
        if (const POSITION pos = FaceInFlight(card))
            wnd->FinishAnimation(pos);
    }
    // The turn clock of the event, run out.
    void RunOut(int event) {
        wnd->StartCountdown(0, 0, 4, 1, event);
        wnd->FinishAnimation(wnd->FindSpritePos(kClockSprite));
    }
    // The middle of a seat's name line.
    POINT NameLineOf(int seat) {
        const int view = SeatToView(seat, kMe, false);
        const POINT at = ResolvePos(layout.m_posAvatar[view]);
        return POINT{at.x + layout.m_sizeAvatar.cx / 2, at.y + layout.m_sizeAvatar.cy + 15};
    }
};

TEST_F(TableInputEventsTest, SeatChangesAreThrottledFromTheTablesOpening) {
    board.SetRuleFlags(kRuleCardsInClear | kRuleChatWatchTarget);
    board.SetUserInfo(kMe, User("me", kMe, 100));
    board.SetUserInfo(4, User("other", 4, 100));
    const std::string tooSoon = "对不起,您换座位太频繁!请稍后再试!";
    wnd->OnLButtonDownEx(0, NameLineOf(5).x, NameLineOf(5).y);
    EXPECT_TRUE(Noticed(tooSoon)) << "within 3 s of the table's opening";
    EXPECT_TRUE(wnd->seatRequests.empty());

    clock.Advance(3000);
    wnd->OnLButtonDownEx(0, NameLineOf(4).x, NameLineOf(4).y);
    EXPECT_TRUE(wnd->seatRequests.empty()) << "a taken seat before the game";
    wnd->OnLButtonDownEx(0, NameLineOf(5).x, NameLineOf(5).y);
    ASSERT_EQ(wnd->seatRequests.size(), 1u);
    EXPECT_EQ(wnd->seatRequests[0], std::make_pair(5, 0));
    wnd->notices.clear();
    clock.Advance(2999);
    wnd->OnLButtonDownEx(0, NameLineOf(0).x, NameLineOf(0).y);
    EXPECT_TRUE(Noticed(tooSoon));
    EXPECT_EQ(wnd->seatRequests.size(), 1u);

    // A watcher during a game asks to watch a taken seat.
    client.m_bWatcher = TRUE;
    wnd->UpdateViewpoint();
    board.SetGameState(kStatePlay);
    clock.Advance(1);
    wnd->OnLButtonDownEx(0, NameLineOf(4).x, NameLineOf(4).y);
    ASSERT_EQ(wnd->seatRequests.size(), 2u);
    EXPECT_EQ(wnd->seatRequests[1], std::make_pair(4, 1));
}

TEST_F(TableInputEventsTest, AClickWhileARecordIsShownPicksItsCardAndEndsThere) {
    GiveHand({kFourA, kNineA, kKingA});
    MyTurn(kActionTakeOut | kActionPass);
    const POINT four = CentreOf(kFourA);
    const POINT king = CentreOf(kKingA);
    Mouse(platform::MouseAction::Move, four);
    Mouse(platform::MouseAction::LeftDown, four);
    wnd->ReceiveGate().Hold(CReceiveGate::kRecord); // cards fly in while the button is down
    Mouse(platform::MouseAction::LeftUp, four);
    EXPECT_EQ(Raised(), std::vector<int>{kFourA});
    Mouse(platform::MouseAction::Move, king); // no button held: no drag
    Click(king);
    wnd->ReceiveGate().Release(CReceiveGate::kRecord);
    // In trick play a click on a lowered card picks it in place of the rest.
    EXPECT_EQ(Raised(), std::vector<int>{kKingA}) << "the nine between is not swept";
}

TEST_F(TableInputEventsTest, ADragSelectsWhatItSweptAndAClickTogglesOneCard) {
    GiveHand({kFourA, kFourB, kFourC, kNineA, kNineB, kKingA});
    MyTurn(kActionTakeOut | kActionPass);
    // Drag from the first four to the first nine: three cards swept.
    const POINT from = CentreOf(kFourA);
    const POINT to = CentreOf(kNineA);
    Mouse(platform::MouseAction::Move, from);
    Mouse(platform::MouseAction::LeftDown, from);
    Mouse(platform::MouseAction::Move, POINT{(from.x + to.x) / 2, from.y});
    Mouse(platform::MouseAction::Move, to);
    Mouse(platform::MouseAction::LeftUp, to);
    const std::vector<int> swept = Raised();
    EXPECT_FALSE(swept.empty());
    EXPECT_NE(std::find(swept.begin(), swept.end(), kNineA), swept.end())
        << "the card under the pointer stays selected";
    Run(100);

    // A click on a raised card lowers it.
    const POINT raised = CentreOf(kNineA);
    Click(raised);
    const std::vector<int> after = Raised();
    EXPECT_EQ(std::count(after.begin(), after.end(), kNineA), 0);

    // A click on the empty table clears the selection.
    Click(kEmptyTable);
    EXPECT_TRUE(Raised().empty());

    // In trick play a click on a lowered card takes as many of its rank as
    // the last play has plain cards.
    const int pair[2] = {Card(0, 0), Card(1, 0)};
    board.AddPlay(1, CGameLogic::GetCardType(pair, 2));
    Run(100);
    Click(CentreOf(kFourB));
    const std::vector<int> same = Raised();
    EXPECT_EQ(same.size(), 2u);
    for (int code : same)
        EXPECT_EQ(code % 13, 1) << code;
    EXPECT_TRUE(client.sent.empty());
}

TEST_F(TableInputEventsTest, ClicksDuringAnAnimationOrForAWatcherPickNothing) {
    // My deal lays out my cards: a few, the nine among them, have landed.
    ASSERT_TRUE(StartDealRecord());
    MyTurn(kActionTakeOut);
    for (int t = 0; t < 100 && wnd->Hands().GetHand().size() < 6; ++t)
        Tick();
    Click(CentreOf(kNineA));
    EXPECT_TRUE(Raised().empty());
    ASSERT_TRUE(RunUntilReceiving());
    client.m_bWatcher = TRUE;
    wnd->UpdateViewpoint();
    Click(CentreOf(kNineA));
    EXPECT_TRUE(Raised().empty());
    Mouse(platform::MouseAction::RightDown, CentreOf(kNineA));
    EXPECT_TRUE(client.sent.empty());
}

TEST_F(TableInputEventsTest, AQuickSecondClickCountsLikeTheFirst) {
    // A person's second click 100 ms after the first, at the same point, is
    // a click of its own, on a card as on a button.
    GiveHand({kFourA, kNineA, kKingA});
    MyTurn(kActionTakeOut);
    const POINT card = CentreOf(kNineA);
    Click(card);
    EXPECT_EQ(Raised(), std::vector<int>{kNineA});
    Run(100);
    Click(card);
    EXPECT_TRUE(Raised().empty()) << "the second click did not lower the card";
    Run(100);
    Click(card);
    EXPECT_EQ(Raised(), std::vector<int>{kNineA}) << "a third click raises it again";

    CSpriteButtonEx& history = wnd->Button(kBtnHistory);
    ASSERT_TRUE(history.IsVisible() && history.IsEnabled());
    const CRect rect = history.GetRect();
    const POINT button{rect.CenterPoint().x, rect.CenterPoint().y};
    Click(button);
    EXPECT_TRUE(app.historyShown);
    Run(100);
    Click(button);
    EXPECT_FALSE(app.historyShown) << "the second click did not close the record";
}

TEST_F(TableInputEventsTest, RightClicksPlayByState) {
    GiveHand({kFourA, kNineA});
    MyTurn(kActionTakeOut | kActionPass);
    Raise(kNineA);
    Mouse(platform::MouseAction::RightDown, kEmptyTable);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].type, kActionTakeOut);
    EXPECT_EQ(Plays()[0].codes, std::vector<int>{kNineA});

    board.SetPlayCounter(5);
    MyTurn(kActionShao | kActionGiveUp);
    wnd->Hands().ClearSelection();
    Mouse(platform::MouseAction::RightDown, kEmptyTable);
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_EQ(Plays()[1].type, kActionGiveUp);
}

TEST_F(TableInputEventsTest, EachTransferEndsItsOwnPresentationOnceItsCardsHaveLanded) {
    // A tribute's card still on its way when the next tribute comes.
    int late = 0, tribute = 0;
    const int lateCards[] = {kKingA};
    wnd->IntributeFlyCard(5, lateCards, 1, kMe, CountingEnds(late));
    const int cards[] = {kFourA, kFourB, kNineA};
    wnd->IntributeFlyCard(4, cards, 3, kMe, CountingEnds(tribute));
    Land(kFourA);
    Land(kFourB);
    EXPECT_EQ(tribute, 0);
    Land(kNineA);
    EXPECT_EQ(tribute, 1);
    EXPECT_EQ(late, 0) << "the late card has not landed";
    Land(kKingA);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(tribute, 1) << "once";

    // With the card order on and a re-sort pending, the re-sort comes first.
    app.cardOrder = 1;
    wnd->UpdateViewpoint();
    int four = 0, nine = 0;
    wnd->FlyCards(4, kMe, kFourC, CountingEnds(four));
    wnd->FlyCards(5, kMe, kNineB, CountingEnds(nine));
    Land(kFourC); // cards joined my hand: it waits for its re-sort
    Land(kNineB);
    EXPECT_EQ(four, 0) << "the re-sort comes first";
    EXPECT_EQ(nine, 1) << "the re-sort already waits";
    Run(600);
    EXPECT_EQ(four, 1);
}

TEST_F(TableInputEventsTest, FlightsBetweenTwoOtherSeatsEndWhenTheyLand) {
    // A card joined my hand: its re-sort is due until a flight between two
    // others drops it.
    app.cardOrder = 1;
    wnd->UpdateViewpoint();
    int ended = 0;
    wnd->FlyCards(4, kMe, kFourA, CCompletion());
    wnd->FlyCards(0, 1, kNineA, CountingEnds(ended));
    LandFace(kNineA);
    EXPECT_EQ(ended, 1) << "no re-sort waits";
    // A tribute between them: the last card's landing ends it.
    const int tribute[] = {kFourB, kFourC, kKingA};
    wnd->IntributeFlyCard(0, tribute, 3, 1, CountingEnds(ended));
    EXPECT_EQ(ended, 1);
    Run(3000);
    EXPECT_EQ(ended, 2);

    // A return between them, clicked in flight while mine is due: the face
    // is no card of my hand, so it neither rises nor stays once landed.
    board.SetGameState(kStateTribute);
    board.SetSeatActionMask(kMe, kActionReturnTribute);
    const int returned[] = {kNineB};
    wnd->IntributeFlyCard(5, returned, 1, 1, CountingEnds(ended));
    Tick(5);
    const POSITION flying = FaceInFlight(kNineB);
    ASSERT_NE(flying, nullptr);
    Click(wnd->GetSpriteRect(flying).CenterPoint());
    EXPECT_EQ(wnd->GetSpriteAt(flying)->nUser[2] & kCardSelectedFlag, 0) << "a face in flight rose";
    Run(3000);
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(FaceInFlight(kNineB), nullptr) << "the clicked face stays where it landed";
}

TEST_F(TableInputEventsTest, ClocksThatRunOutAnswerForThePlayer) {
    MyTurn(kActionTakeOut);
    RunOut(kClockEventMyTurn);
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(WordAt(client.sent[0], 0), kMsgTrust);
    EXPECT_EQ(WordAt(client.sent[0], offsetof(tagTRUSTMSG, bOn)), 1);
    EXPECT_EQ(client.sent[0][offsetof(tagTRUSTMSG, bAutomatic)], 1);
    // The turn is over: a late take out sends nothing.
    GiveHand({kFourA});
    Raise(kFourA);
    Command(kCmdTakeOut);
    EXPECT_EQ(client.sent.size(), 1u);

    board.SetPlayCounter(9);
    MyTurn(kActionPass);
    RunOut(kClockEventCannotBeat);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].type, kActionPass);
    RunOut(kClockEventPoint);
    EXPECT_EQ(SentOf(kMsgPoint), 1);
    RunOut(kClockEventRevolution);
    EXPECT_EQ(SentOf(kMsgRevolution), 1);
    RunOut(kClockEventGousiji);
    EXPECT_EQ(SentOf(kMsgGousiji), 1);
    RunOut(kClockEventReturnTribute);
    EXPECT_EQ(SentOf(kMsgTrust), 2);
    RunOut(kClockEventLast + 1);
    RunOut(kClockEventMyTurn - 1);
    EXPECT_EQ(client.sent.size(), 6u);
}

TEST_F(TableInputEventsTest, TheShuffleStartsTheDealWithTheWholeDeck) {
    GiveHand({kFourA, kNineA});
    Deliver(*DealOf36());
    EXPECT_EQ(wnd->Hands().GetHand().size(), 2u) << "the shuffle shows first";
    wnd->FinishAnimation(wnd->FindSpritePos(kShuffleSprite));
    EXPECT_TRUE(wnd->Hands().GetHand().empty());
    EXPECT_TRUE(wnd->ReceiveGate().IsHeld());
    for (int i = 0; i < kDeckSize; ++i) {
        ASSERT_NE(Sprite(kDeckSpriteBase + i), nullptr) << i;
        EXPECT_GE(Sprite(kDeckSpriteBase + i)->nChannel, 0) << "shown " << i;
    }
    EXPECT_TRUE(RunUntilReceiving());
}

TEST_F(TableInputEventsTest, ABurnRunsItsThreeStepsFromSeatToSeat) {
    const int target = 4;
    const int targetView = SeatToView(target, kMe, false);
    const CSpritePos mine = layout.m_posAvatar[0];
    const CSpritePos theirs = layout.m_posAvatar[targetView];
    // Where a step would leave the table it moves just inside it.
    const auto inside = [](int x, int y, int anchor) {
        CSpritePos pos;
        pos.Set(x, y, anchor);
        const POINT at = ResolvePos(pos);
        return std::make_pair(std::max(0, int(at.x)), std::max(0, int(at.y)));
    };
    const auto drawnFrom = [](const CSpriteLine* line) {
        const POINT at = ResolvePos(line->m_from);
        return std::make_pair(int(at.x), int(at.y));
    };
    // My shao burns the play the target seat laid.
    Deliver(*PlayToNext(target, kActionTakeOut, {kNineA}));
    Deliver(*PlayToNext(kMe, kActionShao, {kFourA, kFourB}));
    POSITION one = wnd->FindSpritePos(1035);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(drawnFrom(wnd->GetSpriteAt(one)->pLine),
              inside(mine.x - 20, mine.y - 10, mine.anchor));
    EXPECT_TRUE(Playing(1035));
    EXPECT_FALSE(Playing(1041));
    for (int ms = 0; ms < 20000 && !Playing(1041); ms += 10)
        Run(10);
    POSITION two = wnd->FindSpritePos(1041);
    ASSERT_TRUE(Playing(1041)) << "step one ends in step two";
    const CSpriteLine* line = wnd->GetSpriteAt(two)->pLine;
    EXPECT_TRUE(line->m_to.IsEqual(theirs.x + 25, theirs.y + 80, theirs.anchor));
    // It leaves from beside my plate on its way there: clear of my face and
    // names, but touching them.
    const POINT plateAt = ResolvePos(mine);
    const CRect plate(plateAt.x, plateAt.y, plateAt.x + layout.m_sizeAvatar.cx,
                      plateAt.y + layout.m_sizeAvatar.cy + 33);
    const SIZE banner =
        wnd->GetImageList().GetAt(wnd->GetSpriteAt(two)->posImage)->GetSize(nullptr);
    const POINT fromAt = ResolvePos(line->m_from);
    CRect start(fromAt.x, fromAt.y, fromAt.x + banner.cx, fromAt.y + banner.cy);
    CRect overlap;
    EXPECT_FALSE(overlap.IntersectRect(&start, &plate));
    start.InflateRect(4, 4);
    EXPECT_TRUE(overlap.IntersectRect(&start, &plate));
    EXPECT_EQ(line->m_nDuration, 20);
    for (int ms = 0; ms < 20000 && !Playing(1042); ms += 10)
        Run(10);
    POSITION three = wnd->FindSpritePos(1042);
    ASSERT_TRUE(Playing(1042)) << "step two ends in step three";
    EXPECT_EQ(drawnFrom(wnd->GetSpriteAt(three)->pLine),
              inside(mine.x - 20 + 35 - 140, mine.y - 10 + 55 - 130, mine.anchor));
}

TEST_F(TableInputEventsTest, TheFacesSwitchOnceWhenTheTableNarrows) {
    // My hand's cards as laid: a face's width and the step to the next.
    const auto laid = [&] {
        const CRect four = wnd->GetSpriteRect(SpriteOf(kFourA));
        const CRect nine = wnd->GetSpriteRect(SpriteOf(kNineA));
        return std::make_pair(four.Width(), int(std::abs(nine.left - four.left)));
    };
    wnd->OnResize(0, 1200, 700);
    GiveHand({kFourA, kNineA});
    EXPECT_EQ(laid(), std::make_pair(int(layout.m_sizeCardBig.cx), layout.m_nIntervalBig));
    wnd->OnResize(0, 900, 700);
    Run(400);
    EXPECT_EQ(laid(), std::make_pair(int(layout.m_sizeCard.cx), layout.m_nInterval));
    EXPECT_EQ(layout.m_nIntervalWork, layout.m_nInterval) << "the layout's own values stay";
    EXPECT_TRUE(!wnd->ReceiveGate().IsHeld());
    POSITION firstBack = wnd->FindSpritePos(kDeckSpriteBase);
    ASSERT_NE(firstBack, nullptr);
    for (int i = 0; i < kDeckSize; ++i) {
        const SPRITEINFO* back = Sprite(kDeckSpriteBase + i);
        ASSERT_NE(back, nullptr) << i;
        EXPECT_EQ(back->nUser[0], 0x80000 | i);
        EXPECT_EQ(back->pLine->m_from.x, -(layout.m_sizeCard.cx + 408) / 2 + 8 * i);
    }
    wnd->OnResize(0, 800, 700);
    EXPECT_EQ(wnd->FindSpritePos(kDeckSpriteBase), firstBack)
        << "a second narrow size changes nothing";
    EXPECT_EQ(wnd->Hands().GetHand().size(), 2u);
}

} // namespace
} // namespace table_test
