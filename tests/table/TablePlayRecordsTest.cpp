// Plays, the game over, the question phases and the records that move
// cards between seats, through the client into the record handling on the
// recording view: what the handlers leave in board, tell the view and
// send.

#include "RecordsForWindowAndView.h"
#include "RecordsKit.h"

namespace table_test {
namespace {

class TablePlays : public RecordsOnViewTest {
protected:
    void SetUp() override {
        RecordsOnViewTest::SetUp();
        SeatSix(kRuleCardsInClear | kRuleTribute);
        board.SetGameState(kStatePlay);
    }
};

TEST_F(TablePlays, TakeOutsAreLaidCountedAndSoundedByTheirSize) {
    Deliver(*PlayToNext(0, kActionTakeOut, {0, 54}));
    EXPECT_TRUE(Sounded("takeout2.wav"));
    Deliver(*PlayToNext(5, kActionTakeOut, {1, 55, 109}));
    EXPECT_TRUE(Sounded("takeout5.wav"));
    Deliver(*PlayToNext(4, kActionTakeOut, {2, 56, 110, 164, 15, 69}));
    EXPECT_TRUE(Sounded("takeout6.wav"));
    ASSERT_EQ(board.GetPlayList().size(), 3u);
    EXPECT_EQ(board.GetPlayList()[2].nSeat, 4);
    EXPECT_EQ(CGameLogic::GetCardTypeCount(board.GetPlayList()[2].type), 6);
    EXPECT_TRUE(view.Called("LayPlay 4 6 0")) << "seat 4's six cards are laid, the last play";
    EXPECT_FALSE(view.Called("StartRoundEnd")) << "the round runs on";
    EXPECT_EQ(board.GetGameState(), kStatePlay);
}

TEST_F(TablePlays, TheSeatsTheTurnGoesPastLoseTheirCardsUnlessTheyMayStillMatter) {
    // The turn goes back seat by seat: seat 5's play passes it over seat 4
    // to seat 3, so seat 4's play leaves the table.
    const auto playOverSeatFour = [&](int type, int nextMask, int32_t nextStatus) {
        auto earlier = Play(4, kActionTakeOut, {8});
        earlier->nActionMask[3] = kActionTakeOut | kActionPass;
        earlier->nSeatStatus[3] = nextStatus;
        Deliver(*earlier);
        auto play = Play(5, type, {13});
        if (type != kActionTakeOut)
            play->nCount = 0;
        play->nActionMask[3] = nextMask;
        view.calls.clear();
        Deliver(*play);
        // Seat 4's one card lies there unless seat 5's play takes it up.
        return view.Called("TakeUpSeatCards 4") ? 0u : 1u;
    };
    EXPECT_EQ(playOverSeatFour(kActionTakeOut, kActionTakeOut | kActionPass, 0), 0u);
    EXPECT_TRUE(view.Called("LayPlay 5 1 0") && !view.Called("TakeUpSeatCards 5"))
        << "the actor's play stays";
    EXPECT_EQ(playOverSeatFour(kActionPass, kActionTakeOut | kActionPass, 0), 0u);
    // Kept: after a give up, while the next actor may burn what lies there,
    // and when the next actor had let the turn go before.
    EXPECT_EQ(playOverSeatFour(kActionGiveUp, kActionTakeOut | kActionPass, 0), 1u);
    EXPECT_EQ(playOverSeatFour(kActionTakeOut, kActionShao | kActionPass, 0), 1u);
    EXPECT_EQ(playOverSeatFour(kActionTakeOut, kActionTakeOut | kActionPass, kStatusMark2), 1u);
    // Where the partners' cards lie open nothing is passed over.
    board.SetRuleFlags(board.GetRuleFlags() | kRuleCardsLeftNotice);
    EXPECT_EQ(playOverSeatFour(kActionTakeOut, kActionTakeOut | kActionPass, 0), 1u);
}

TEST_F(TablePlays, MyPlayedCardsLeaveMyHandAndOthersCountsFollowTheRecord) {
    GiveMeHand({3, 4, 5, 6});
    auto play = PlayToNext(kMe, kActionTakeOut, {4, 5});
    Deliver(*play);
    EXPECT_EQ(board.GetHandCardCount(kMe), 2);
    auto other = PlayToNext(1, kActionTakeOut, {7});
    other->nHandCount = 8;
    Deliver(*other);
    EXPECT_EQ(board.GetSeatHandCount(1), 8);
    other->nHandCount = 36; // not known to others: kept
    Deliver(*other);
    EXPECT_EQ(board.GetSeatHandCount(1), 8);
}

TEST_F(TablePlays, NoNextActorEndsTheRoundToo) {
    auto out = Play(3, kActionTakeOut, {8});
    Deliver(*out); // no mask set anywhere
    EXPECT_TRUE(board.GetPlayList().empty());
    view.TakeRoundEnd()(); // the test leaves before the round-end step
}

TEST_F(TablePlays, APassThatHandsOnTheLeadEndsTheRoundsMarksThoughNoPlayOfItLies) {
    // A watcher's snapshot comes mid-round: it carries none of the round's
    // plays. The round then closes with seat 5's pass, seat 2 to lead.
    client.m_bWatcher = TRUE;
    Deliver(*WatchersSnapshot());
    ASSERT_TRUE(board.GetPlayList().empty());
    auto closing = Play(5, kActionPass, {});
    closing->nCount = 0;
    closing->nActionMask[2] = kActionTakeOut;
    Deliver(*closing);
    // The new round: seat 2 leads, seat 1 gives up.
    Deliver(*PlayToNext(2, kActionTakeOut, {8}));
    auto giveUp = Play(1, kActionGiveUp, {});
    giveUp->nCount = 0;
    giveUp->nActionMask[0] = kActionTakeOut | kActionPass;
    Deliver(*giveUp);
    // Each seat's mark is the last one the table showed it.
    std::map<int, int> shown;
    for (const std::string& mark : Told("ShowActionMark")) {
        int seat = -1, flags = 0;
        ASSERT_EQ(sscanf(mark.c_str(), "%d %d", &seat, &flags), 2) << mark;
        shown[seat] = flags;
    }
    EXPECT_EQ(shown[5], 0) << "seat 5's pass belonged to the round that ended";
    EXPECT_EQ(shown[1], kActionGiveUp) << "seat 1 gave up in this one";
}

TEST_F(TablePlays, APlayThatCannotBeDecipheredOrNamesACardBeyondTheDecksIsRefused) {
    client.holds.clear();
    // Codes in clear where the table expects them enciphered: deciphered,
    // they name no card.
    board.SetRuleFlags(kRuleTribute);
    auto play = PlayToNext(0, kActionTakeOut, {1, 2, 3});
    play->head.nBodyLen = 84;
    Deliver(*play, 92);
    EXPECT_TRUE(Logged("Refused game record 905 of 92 bytes: a card of the played cards"));

    board.SetRuleFlags(kRuleCardsInClear);
    Deliver(*PlayToNext(0, kActionTakeOut, {216}));
    EXPECT_TRUE(Logged("Refused game record 905 of 352 bytes: a card of the played cards"));
    EXPECT_TRUE(client.holds.empty()) << "a refused play holds nothing";
    EXPECT_TRUE(board.GetPlayList().empty());
}

// The cards of a tribute fly between the seats, as on the window: the
// flight's end ends the record.
class TableTributes : public RecordsOnViewTest {
protected:
    void SetUp() override {
        RecordsOnViewTest::SetUp();
        SeatSix(kRuleCardsInClear | kRuleTribute);
        view.flightsFly = TRUE;
    }
    std::unique_ptr<tagTRIBUTEMSG> Tribute(int giver, int receiver, std::vector<int> codes) {
        auto tribute = NewRecord<tagTRIBUTEMSG>();
        tribute->nGiver = giver;
        tribute->nReceiver = receiver;
        tribute->nKind = 0;
        tribute->nCount = int(codes.size());
        for (size_t i = 0; i < codes.size(); ++i)
            tribute->cards[i] = CardOf(codes[i]);
        return tribute;
    }
};

TEST_F(TableTributes, FourCardsMakeOneNoticeAndFiveMakeTwoWithOneReelLine) {
    Deliver(*Tribute(0, 1, {11, 24, 37, 50}));
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0], "[p0]向[p1]进了(点贡):[方块A][梅花A][红桃A][黑桃A]");
    view.EndAnimations(); // its flight ended
    Deliver(*Tribute(0, 1, {11, 24, 37, 50, 53}));
    ASSERT_EQ(Notices().size(), 3u);
    EXPECT_EQ(Notices()[1], "[p0]向[p1]进了(点贡):");
    EXPECT_EQ(Notices()[2], "[方块A][梅花A][红桃A][黑桃A][大王]");
    ASSERT_EQ(Reel().size(), 2u);
    EXPECT_EQ(Reel()[1], "[p0]向[p1]进了(点贡):[方块A][梅花A][红桃A][黑桃A][大王]");
    EXPECT_EQ(board.GetGameState(), kStatePayingTribute);
    view.EndAnimations(); // its flight ended
}

TEST_F(TableTributes, MyTributeLeavesMyHandAndTheReceiversArrives) {
    GiveMeHand({5, 6, 7});
    Deliver(*Tribute(kMe, 0, {6}));
    EXPECT_EQ(board.GetHandCardCount(kMe), 2);
    EXPECT_TRUE(view.Called("PlayVoice gj%d-tribute.mp3 0")) << "the receiver's voice";
    view.EndAnimations(); // each flight ends before the next record
    Deliver(*Tribute(1, kMe, {100, 101}));
    EXPECT_EQ(board.GetHandCardCount(kMe), 4);
    view.EndAnimations(); // each flight ends before the next record
    // Between two other seats nothing moves.
    Deliver(*Tribute(0, 1, {30}));
    EXPECT_EQ(board.GetHandCardCount(kMe), 4);
    view.EndAnimations();
}

TEST_F(TableTributes, ADueReturnIsQueuedForTheReturnerAndPromptsOnce) {
    view.flightsFly = FALSE; // my hand is not drawn: the returned card has no flight
    auto due = ReturnDue(1, 0, kMe, 1);
    due->cards[0] = CardOf(3);
    Deliver(*due);
    ASSERT_EQ(records.PendingTributes().size(), 1u);
    EXPECT_EQ(records.PendingTributes()[0].nTargetSeat, 0);
    EXPECT_EQ(records.PendingTributes()[0].nCount, 1);
    auto second = std::make_unique<tagRETURNTRIBUTEMSG>(*due);
    second->nReceiver = 3;
    second->nCount = 2;
    Deliver(*second);
    EXPECT_EQ(records.PendingTributes().size(), 2u);
    EXPECT_TRUE(Notices().empty()) << "no fading notice beside it";
    EXPECT_EQ(LastTold("ShowQuestionLine"), "请您还给[p0]1张贡牌(憋贡)。")
        << "the first open return";

    EXPECT_EQ(board.GetGameState(), kStateTribute);
    EXPECT_EQ(board.GetSeatActionMask(kMe), kActionReturnTribute);

    // One return moved; when the referee lists what is still due, the list
    // replaces the pending one rather than adding to it.
    tagRETURNTRIBUTEMSG moved = *due;
    moved.bRequested = moved.bMoved = 1;
    Deliver(moved);
    EXPECT_EQ(records.PendingTributes().size(), 1u);
    EXPECT_EQ(board.GetSeatActionMask(kMe), kActionReturnTribute) << "one more is due";
    EXPECT_EQ(LastTold("ShowQuestionLine"), "请您还给[p3]2张贡牌(憋贡)。") << "the next one open";
    Deliver(*due);
    EXPECT_EQ(records.PendingTributes().size(), 1u);
    Deliver(moved);
    EXPECT_TRUE(records.PendingTributes().empty());
    EXPECT_EQ(board.GetSeatActionMask(kMe), 0);

    // Another seat's return: a waiting notice while nothing of mine is due.
    due->nReturner = 4;
    Deliver(*due);
    EXPECT_EQ(LastNotice(), "等待玩家还(憋贡)...");
    EXPECT_TRUE(records.PendingTributes().empty());
    EXPECT_EQ(LastTold("ShowQuestionLine"), "");
}

// A bought three moves between the hands and is worded on the table and in
// the reel: with the card paid to an opponent, or asked of a teammate.
TEST_F(TableTributes, ATradeOfAThreeMovesItsCardsAndIsShownAndWritten) {
    GiveMeHand({12, 5, 6});
    auto buy = NewRecord<tagBUY3MSG>();
    buy->nBuyer = kMe;
    buy->nSeller = 3;
    buy->paidCard = CardOf(12);
    buy->boughtThree = CardOf(26);
    buy->bExchanged = 1;
    Deliver(*buy);
    EXPECT_EQ(board.GetHandCardCount(kMe), 3);
    EXPECT_EQ(CGameLogic::CountRankCards(board.GetHand(kMe), 3, kRankThree), 1);
    EXPECT_EQ(CGameLogic::CountRankCards(board.GetHand(kMe), 3, kRankTwo), 0);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0], "[p2]用一张[方块2]向[p3]买了一张[红桃3]");
    EXPECT_EQ(Reel(), Notices());
    view.EndAnimations(); // its flight ended

    buy->nBuyer = 1;
    buy->nSeller = 5;
    buy->paidCard = tagCARD{};
    buy->boughtThree = CardOf(39);
    Deliver(*buy);
    EXPECT_EQ(board.GetHandCardCount(kMe), 3) << "a trade between others leaves my hand";
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Notices()[1], "[p1]向[p5]要了一张[黑桃3]");
    EXPECT_EQ(Reel(), Notices());
    view.EndAnimations();
}

TEST_F(TableTributes, ACleanSweepIsCheeredAndItsGameGoesAtOnce) {
    Deliver(CleanSweepPlaces());
    GiveMeHand({1, 2});
    Deliver(GameOver(kMe));
    EXPECT_TRUE(Sounded("win.wav"));
    // The game's data goes at once, so that seats starting the next game
    // while the mark plays keep their start.
    EXPECT_EQ(board.GetHandCardCount(kMe), 0);
}

TEST_F(TableTributes, OnlyAReturnWhoseCardsMovedMovesThem) {
    view.flightsFly = FALSE; // my hand is not drawn: the returned card has no flight
    GiveMeHand({3, 4});
    auto due = ReturnDue(0, 0, kMe, 1); // the count due; the cards are not chosen yet
    Deliver(*due);
    due->bRequested = 1; // the return is running
    Deliver(*due);
    EXPECT_EQ(board.GetHandCardCount(kMe), 2);
    EXPECT_TRUE(Reel().empty());
    due->bMoved = 1;
    due->cards[0] = CardOf(4);
    Deliver(*due);
    EXPECT_EQ(board.GetHandCardCount(kMe), 1);
    ASSERT_EQ(Reel().size(), 1u);
    EXPECT_EQ(Reel()[0], "[p2]还给[p0]的(点贡):[7]");
}

// The copies the referee sends a table for its history (seat 6): a
// tribute, a return and a bought three each add their reel line, no notice,
// and let receiving go on.
TEST_F(TableTributes, HistoryCopiesAddOnlyTheirReelLineAndAlwaysResumeReceiving) {
    auto copy = Tribute(3, 4, {51});
    copy->nSeat = 6;
    Deliver(*copy);
    ASSERT_EQ(Reel().size(), 1u);
    EXPECT_EQ(Reel()[0], "[p3]向[p4]进了(点贡):[黑桃2]");
    EXPECT_TRUE(Notices().empty());
    copy->nKind = 4; // no word for it: no line, receiving still resumes
    Deliver(*copy);
    EXPECT_EQ(Reel().size(), 1u);
    EXPECT_EQ(board.GetGameState(), kStateWaitStart);

    // A return, its cards worded by rank.
    auto back = ReturnDue(3, 1, 0, 2);
    back->nSeat = 6;
    back->cards[0] = CardOf(0);
    back->cards[1] = CardOf(52);
    Deliver(*back);
    ASSERT_EQ(Reel().size(), 2u);
    EXPECT_EQ(Reel()[1], "[p0]还给[p1]的(落贡):[3][小王]");

    // A bought three, worded with its payment.
    auto buy = NewRecord<tagBUY3MSG>();
    buy->nSeat = 6;
    buy->nBuyer = 1;
    buy->nSeller = 2;
    buy->paidCard = CardOf(10);
    buy->boughtThree = CardOf(26);
    buy->bExchanged = 1;
    Deliver(*buy);
    ASSERT_EQ(Reel().size(), 3u);
    EXPECT_EQ(Reel()[2], "[p1]用一张[方块K]向[p2]买了一张[红桃3]");
    EXPECT_TRUE(Notices().empty());
}

TEST_F(TableTributes, TheGameOverSettlesAndWordsTheNextGamesTributes) {
    tagPLACESMSG places;
    InitPlacesMsg(places);
    const int order[kSeatCount] = {0, 1, 2, 3, 4, 5};
    std::copy(order, order + kSeatCount, places.nPlaces);
    places.nSeat = 9;
    Deliver(places);
    Deliver(GameOver(1)); // my side (seat 2, with 0 and 4) lost
    EXPECT_TRUE(Sounded("loss.wav"));
    EXPECT_EQ(board.GetUserInfo(3).nBeans, 2000);
    EXPECT_EQ(board.GetGamesPlayed(), 1);
    ASSERT_EQ(board.GetHistory().size(), 1u);
    EXPECT_EQ(board.GetHistory()[0].nScoreChange[1], 3);
    ASSERT_EQ(Reel().size(), 2u);
    EXPECT_EQ(Reel()[0], "[p0]向[p1]进贡2张牌(点贡)");
    EXPECT_EQ(Reel()[1], "[p3]被烧，下局需要进贡");
    EXPECT_FALSE(view.Called("ShowCleanSweep"));
}

class TablePhases : public RecordsOnViewTest {
protected:
    void SetUp() override {
        RecordsOnViewTest::SetUp();
        SeatSix(kRuleCardsInClear);
    }
};

TEST_F(TablePhases, APointRoundAsksMeUnlessIAnsweredAndAnswersAreStored) {
    tagPOINTMSG point;
    InitPointMsg(point);
    point.nKind = kStatePointRound1;
    Deliver(point);
    EXPECT_EQ(board.GetGameState(), kStatePointRound1);
    EXPECT_EQ(board.GetSeatActionMask(kMe), kActionPointRound1);
    point.bAnswer = 1;
    point.bYes = 1;
    point.nSeat = kMe;
    point.nKind = 1;
    point.nFee = 40;
    Deliver(point);
    EXPECT_EQ(board.GetPointAnswer(1, kMe), 1);
    EXPECT_EQ(board.GetUserInfo(kMe).nBeans, 960);
    EXPECT_TRUE(Sounded("openpoint.wav"));
    point.bAnswer = 0;
    point.nKind = kStatePointRound1;
    Deliver(point);
    EXPECT_EQ(board.GetSeatActionMask(kMe), 0);
    EXPECT_EQ(LastNotice(), "等待玩家宣点...");
    point.bAnswer = 1;
    point.nKind = 3;
    point.nSeat = 5;
    Deliver(point);
    EXPECT_EQ(board.GetOpenedPoint(5), 1);
    EXPECT_EQ(LastNotice(), "[p5]开点了...");
}

// The revolution asks only the asked seats; the gousiji stores its final
// answer once.
TEST_F(TablePhases, TheRevolutionAndGousijiQuestionsAskTheirSeatsAndKeepTheAnswers) {
    tagREVOLUTIONMSG revolution;
    InitRevolutionMsg(revolution);
    revolution.bAsked[kMe] = 1;
    Deliver(revolution);
    EXPECT_EQ(board.GetGameState(), kStateRevolution);
    EXPECT_EQ(board.GetSeatActionMask(kMe), kActionRevolution);
    revolution.bAnswer = 1;
    revolution.bYes = 1;
    revolution.nSeat = 3;
    revolution.nCount = 2;
    Deliver(revolution);
    ASSERT_GE(Notices().size(), 2u);
    EXPECT_EQ(Notices()[0], "[p3]革命了...");
    EXPECT_EQ(Notices()[1], "由于两家革命，游戏重新开始！");

    tagGOUSIJIMSG gousiji;
    InitGousijiMsg(gousiji);
    gousiji.nSeat = kMe;
    Deliver(gousiji);
    EXPECT_EQ(board.GetGameState(), kStateGousiji);
    EXPECT_EQ(board.GetSeatActionMask(kMe), kActionAnswer);
    gousiji.bFinal = 1;
    gousiji.nSeat = 1;
    gousiji.nAnswer = 2;
    Deliver(gousiji);
    EXPECT_EQ(board.GetGousijiAnswer(1), 2);
    EXPECT_EQ(board.GetSeatActionMask(kMe), 0);
}

} // namespace
} // namespace table_test
