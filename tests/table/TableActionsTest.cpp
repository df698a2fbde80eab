// The player's actions on a live table window: what each button sends, and
// what it refuses with which notice, with nothing sent.

#include "RecordsForWindowAndView.h"
#include "TableDealKit.h"
#include "TableWindowKit.h"
#include "assets/resource.h"
#include "table/common/GameWndActionRules.h"

namespace table_test {
namespace {

// The three fours share Card's second argument and differ only in the first, which is what lets
// one click on kFourA raise kFourA and kFourB together as a pair in the first test.
const int kFourA = Card(0, 1), kFourB = Card(1, 1), kFourC = Card(2, 1);
const int kNineA = Card(0, 6), kKingA = Card(3, 10), kThreeA = Card(0, 0);

// The play word of a pair of aces, as the last play on the table.
CardType PairOfAces() {
    // Two codes sharing the second argument 11 with different first arguments; GetCardType turns
    // them into the play word that board.AddPlay later lays down as the play to beat.
    const int aces[2] = {Card(0, 11), Card(1, 11)};
    return CGameLogic::GetCardType(aces, 2);
}

// WithDeal adds StartDealRecord to the input fixture, so a test can put the table in the middle of
// my deal and press buttons while it runs.
class TableActionsTest : public WithDeal<TableInputTest> {};

TEST_F(TableActionsTest, TakeOutSendsExactlyTheRaisedCardsOnce) {
    GiveHand({kFourA, kFourB, kNineA, kKingA});
    for (int32_t& limit : board.GetTableHead().nTimeLimit)
        limit = 30; // my clock does not run out meanwhile
    // Seat 3 leads a pair of threes; I may take out or pass.
    auto lead = Play(3, kActionTakeOut, {kThreeA, Card(1, 0)});
    // The mask on my seat decides which buttons act; the pass presses at the end of this test go
    // through only because kActionPass is set here.
    lead->nActionMask[kMe] = kActionTakeOut | kActionPass;
    Deliver(*lead);
    Run(400);
    // Nothing is raised before this click, so the raised pair checked next comes from the click
    // alone.
    Click(CentreOf(kFourA)); // a click raises the pair
    Run(400);
    ASSERT_EQ(Raised(), (std::vector<int>{kFourA, kFourB}));
    ASSERT_TRUE(ClickButton(kCmdTakeOut));
    // Plays() decodes the records the client sent, so a size of one means the button sent exactly
    // one record.
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].type, kActionTakeOut);
    EXPECT_EQ(Plays()[0].codes, (std::vector<int>{kFourA, kFourB}));
    // The same play pressed again before the table answers sends nothing more.
    Run(400);
    // The take-out is tried twice more, by command and by a right click, while the first play
    // still waits for the table's answer; neither may add a record.
    Command(kCmdTakeOut);
    wnd->OnRButtonDownEx(0, 10, 10);
    EXPECT_EQ(Plays().size(), 1u);
    // The table left it unanswered: another play, a pass, still goes, once.
    Run(400);
    // A pass is a different play from the pending take-out, so it is not held back as a repeat.
    ASSERT_TRUE(ClickButton(kCmdPass));
    Run(400);
    // This second pass comes after the first was sent; the count of two below shows it was
    // dropped.
    ClickButton(kCmdPass);
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_EQ(Plays()[1].type, kActionPass);
    // Presses refused as repeats raise no notice.
    EXPECT_TRUE(wnd->notices.empty());
}

TEST_F(TableActionsTest, ARefusedPlayKeepsTheCardsAndNamesTheReason) {
    GiveHand({kFourA, kFourB, kNineA, kKingA});
    // A pair of fours is in hand, but the four and nine raised next do not form a play, so the
    // window refuses them before anything is sent.
    MyTurn(kActionTakeOut | kActionPass);
    Raise(kFourA);
    Raise(kNineA);
    Command(kCmdTakeOut);
    EXPECT_TRUE(Noticed(Text(IDS_PLAY_REFUSED)))
        << (wnd->notices.empty() ? "none" : wnd->notices[0]);
    // A refused play leaves the same cards raised, so the player can adjust them.
    EXPECT_EQ(Raised(), (std::vector<int>{kFourA, kNineA}));

    // A pair of fours cannot beat a pair of aces.
    board.AddPlay(1, PairOfAces());
    // The four and nine are put down first, so only the pair is raised for the second try.
    wnd->Hands().ClearSelection();
    Raise(kFourA);
    Raise(kFourB);
    Command(kCmdTakeOut);
    const int pair[2] = {kFourA, kFourB};
    // The expected notice comes from the board's own check of the same two codes, not a fixed
    // string id; PlayRefusalString maps that result to the text the window must show.
    const int refusal = board.CheckTakeOut(kMe, pair, 2);
    // The test relies on the check returning something other than 1 for this pair, so the notice
    // compared below is a refusal.
    ASSERT_NE(refusal, 1);
    EXPECT_TRUE(Noticed(Text(PlayRefusalString(refusal))));
    EXPECT_EQ(Raised(), (std::vector<int>{kFourA, kFourB}));
    EXPECT_TRUE(Plays().empty());
}

TEST_F(TableActionsTest, CardsAlreadyPlayedAreRefused) {
    GiveHand({kFourA, kFourB, kNineA});
    MyTurn(kActionTakeOut);
    // kFourB's entry in my seat's hand gets kCardPlayed set in its flags while staying in the hand
    // array.
    tagCARD* hand = board.GetHand(kMe);
    for (int i = 0; i < 3; ++i)
        if (hand[i].code == kFourB)
            hand[i].flags |= kCardPlayed;
    // Both fours can still be raised; the refusal must come when the play is checked.
    Raise(kFourA);
    Raise(kFourB);
    Command(kCmdTakeOut);
    EXPECT_TRUE(Plays().empty());
    // Exactly one notice: the refusal is reported once, not once per card.
    EXPECT_EQ(wnd->notices.size(), 1u);
}

TEST_F(TableActionsTest, NothingRaisedOrNoTurnOrAnimationDoesNothing) {
    GiveHand({kFourA, kNineA});
    // Take-out is allowed but nothing is raised, so neither take-out nor ShaoPai has cards to
    // send.
    MyTurn(kActionTakeOut);
    Command(kCmdTakeOut);
    Command(kCmdShaoPai);
    // Now a card is raised but the mask allows only a pass, so take-out must do nothing.
    MyTurn(kActionPass);
    Raise(kFourA);
    Command(kCmdTakeOut);
    // My deal lays out my cards: no button acts meanwhile.
    ASSERT_TRUE(StartDealRecord());
    MyTurn(kActionTakeOut | kActionPass);
    // Up to 100 ticks, until kNineA has a sprite, so the raise below acts on a card that is drawn.
    for (int t = 0; t < 100 && SpriteOf(kNineA) == nullptr; ++t)
        Tick();
    Raise(kNineA);
    Command(kCmdTakeOut);
    Command(kCmdPass);
    // Every press in this test, in all three states, is dropped silently: nothing sent and no
    // notice.
    EXPECT_TRUE(client.sent.empty());
    EXPECT_TRUE(wnd->notices.empty());
    // The deal must still run to its end after the ignored presses.
    EXPECT_TRUE(RunUntilReceiving());
}

TEST_F(TableActionsTest, APlayThatLeavesTheJokerBehindIsRefused) {
    GiveHand({kFourA, kFourB, SmallJoker()});
    MyTurn(kActionTakeOut);
    // kStatusLastPlay is set on my seat; with a joker still in hand, a play of just the fours is
    // refused with the joker notice.
    board.SetSeatStatus(kMe, kStatusLastPlay, 1);
    Raise(kFourA);
    Raise(kFourB);
    Command(kCmdTakeOut);
    EXPECT_TRUE(Noticed(Text(IDS_SHAO_NEEDS_JOKER)));
    // The refusal happens in the window, so no record reaches the client.
    EXPECT_TRUE(client.sent.empty());
}

TEST_F(TableActionsTest, PassLetAndGiveUpGoOnlyWhereTheMaskAllows) {
    GiveHand({kFourA, kNineA});
    // The leader of a round may only take out: a right click with nothing
    // raised must not send a pass.
    MyTurn(kActionTakeOut);
    wnd->OnRButtonDownEx(0, 5, 5);
    Command(kCmdPass);
    Command(kCmdRangpai);
    Command(kCmdGaveUp);
    EXPECT_TRUE(client.sent.empty());

    // With kActionPass in the mask the pass goes even though a card is raised; the pass record
    // carries no codes.
    MyTurn(kActionTakeOut | kActionPass);
    Raise(kFourA);
    Command(kCmdPass);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].type, kActionPass);
    EXPECT_TRUE(Plays()[0].codes.empty());
    EXPECT_TRUE(Raised().empty()) << "a pass puts the cards down";

    // The counter is moved before each of the let and the give-up, so each press meets a new turn
    // of the table.
    board.SetPlayCounter(7); // the table moved on
    MyTurn(kActionLet | kActionGiveUp);
    Command(kCmdRangpai);
    board.SetPlayCounter(8);
    Command(kCmdGaveUp);
    // Three records: the pass from before, then the let, then the give-up, in press order.
    ASSERT_EQ(Plays().size(), 3u);
    EXPECT_EQ(Plays()[1].type, kActionLet);
    EXPECT_EQ(Plays()[2].type, kActionGiveUp);
}

TEST_F(TableActionsTest, TheHintCyclesThroughTheSearchAndWraps) {
    GiveHand({kFourA, kFourB, kNineA, kKingA, Card(1, 10)});
    MyTurn(kActionTakeOut);
    std::vector<CardType> expected;
    // The board's own search fills the expected candidates in the order the hint must raise them.
    board.Search(0, kMe, expected);
    // At least two candidates are needed so the wrap-around can be told apart from repeating one
    // play.
    ASSERT_GE(expected.size(), 2u);
    // Two presses beyond the list make it wrap: with three candidates, presses 0 to 4 expect
    // candidates 0, 1, 2, 0, 1.
    for (size_t press = 0; press < expected.size() + 2; ++press) {
        Command(kCmdSearch);
        int codes[kHandSize];
        // The hint only raises cards; the raised set is read back and classified to compare with
        // the candidate.
        const int n = wnd->Hands().GetSelectedCards(codes, kHandSize);
        EXPECT_EQ(CGameLogic::GetCardType(codes, n), expected[press % expected.size()]) << press;
    }
    // Cycling the hint never sends a play.
    EXPECT_TRUE(client.sent.empty());
}

TEST_F(TableActionsTest, AHintWithoutCandidatesPassesOrGivesUpOrWaits) {
    GiveHand({kFourA, kNineA});
    // Neither four nor nine can beat a pair of aces, so the search finds no candidate.
    board.AddPlay(1, PairOfAces());
    MyTurn(kActionTakeOut);
    // With only take-out allowed, a hint without candidates sends nothing.
    Command(kCmdSearch);
    EXPECT_TRUE(client.sent.empty()) << "neither pass nor give up allowed";
    // With both pass and give-up allowed, the hint sends a pass.
    MyTurn(kActionTakeOut | kActionPass | kActionGiveUp);
    Command(kCmdSearch);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].type, kActionPass);
    board.SetPlayCounter(3);
    // In the burn question the mask has shao and give-up but no pass, so the empty hint gives up.
    MyTurn(kActionShao | kActionGiveUp);
    Command(kCmdSearch);
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_EQ(Plays()[1].type, kActionGiveUp);
}

// Asked to burn, the hint raises only a burn after which my leads can go
// out, each with a joker; where none can, it gives up.
TEST_F(TableActionsTest, InTheBurnQuestionTheHintRaisesOnlyABurnThatGoesOut) {
    board.AddPlay(1, PairOfAces());
    GiveHand({BigJoker(), BigJoker(1), kFourA, kNineA, kKingA});
    // With two big jokers the hint finds no burn it will raise, so it gives up and leaves nothing
    // raised.
    MyTurn(kActionShao | kActionGiveUp);
    Command(kCmdSearch);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].type, kActionGiveUp);
    EXPECT_TRUE(Raised().empty());

    board.SetPlayCounter(3);
    // A fresh hand with three big jokers; the counter moved first, so this is a new question.
    GiveHand({BigJoker(), BigJoker(1), BigJoker(2), kFourA, kNineA});
    MyTurn(kActionShao | kActionGiveUp);
    Command(kCmdSearch);
    // Still one record: this time the hint only raises cards and sends nothing.
    EXPECT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Raised().size(), 2u);
    for (int code : Raised())
        EXPECT_EQ(code % kDeckSize, BigJoker() % kDeckSize);
}

TEST_F(TableActionsTest, ThePointRecordIsExact) {
    board.SetGameState(kStatePointRound1);
    // All three declare commands are pressed in kStatePointRound1; each must send one record.
    Command(kCmdDeclPoint);
    Command(kCmdDeclPointOpen);
    Command(kCmdDeclNoPoint);
    ASSERT_EQ(client.sent.size(), 3u);
    // Each record is seven 32-bit words, 28 bytes; the two declare commands send the same record,
    // and the no-point one differs only in its fourth word, 0 against 1.
    const int32_t yes[7] = {0x908, 20, 0, 1, kMe, 0, 0};
    const int32_t no[7] = {0x908, 20, 0, 0, kMe, 0, 0};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(client.sent[i].size(), 28u) << i;
        // Compared byte for byte, so any change of field order, size or padding fails.
        EXPECT_EQ(memcmp(client.sent[i].data(), i < 2 ? yes : no, 28), 0) << i;
    }
}

TEST_F(TableActionsTest, AReturnMustFitTheTributeAndTheRules) {
    GiveHand({kFourA, kFourB, kNineA, kThreeA});
    tagUSERINFO target = User("target", 4, 100);
    // The nickname is blanked, yet the notice checked below names "target", the name given to
    // User.
    strcpy(target.szNickName, " ");
    board.SetUserInfo(4, target);
    // The record sent at the end carries nKind 1, nReceiver 4, nReturner kMe and nCount 2, the
    // values passed here.
    Deliver(*ReturnDue(1, 4, kMe, 2));

    Command(kCmdReturnTribute);
    EXPECT_TRUE(Noticed(Text(IDS_RETURN_NONE_SELECTED)));
    Raise(kFourA);
    // One raised card against a count of 2 draws the count notice, formatted with the receiver's
    // name and the count.
    Command(kCmdReturnTribute);
    char wanted[256];
    snprintf(wanted, sizeof wanted, Text(IDS_RETURN_COUNT_WRONG).c_str(), "target", 2, "憋");
    EXPECT_TRUE(Noticed(wanted));
    // With kRuleThrees set, a three may not be returned, even though two cards are now raised and
    // the count fits.
    board.SetRuleFlags(kRuleCardsInClear | kRuleThrees);
    Raise(kThreeA);
    Command(kCmdReturnTribute);
    EXPECT_TRUE(Noticed(Text(IDS_RETURN_NO_THREE)));
    EXPECT_TRUE(client.sent.empty());

    // Clearing the selection drops the three; a right click then sends the return like the command
    // does.
    wnd->Hands().ClearSelection();
    Raise(kFourA);
    Raise(kNineA);
    wnd->OnRButtonDownEx(0, 5, 5);
    ASSERT_EQ(client.sent.size(), 1u);
    const std::vector<BYTE>& sent = client.sent[0];
    // WordAt reads at the byte offsets of the record's fields, so a moved field fails.
    EXPECT_EQ(WordAt(sent, 0), kMsgReturnTribute);
    EXPECT_EQ(WordAt(sent, offsetof(tagRETURNTRIBUTEMSG, nReceiver)), 4);
    EXPECT_EQ(WordAt(sent, offsetof(tagRETURNTRIBUTEMSG, nReturner)), kMe);
    EXPECT_EQ(WordAt(sent, offsetof(tagRETURNTRIBUTEMSG, nCount)), 2);
    EXPECT_EQ(WordAt(sent, offsetof(tagRETURNTRIBUTEMSG, nKind)), 1);
}

TEST_F(TableActionsTest, AReturnWithoutACountStillFitsTheRecord) {
    std::vector<int> hand;
    // Twelve codes from Card(0, 1) to Card(0, 12) plus Card(1, 5): 13 cards.
    for (int rank = 1; rank <= 12; ++rank)
        hand.push_back(Card(0, rank));
    hand.push_back(Card(1, 5));
    GiveHand(hand);
    // A count of 0 leaves the number of cards to the raised set.
    Deliver(*ReturnDue(3, 1, kMe, 0));
    for (int code : hand)
        Raise(code);
    Command(kCmdReturnTribute);
    EXPECT_TRUE(client.sent.empty()) << "13 cards do not fit the return record";
    // The oversized return draws one notice and no record.
    EXPECT_EQ(wnd->notices.size(), 1u);
    // Putting the last card down leaves 12 raised, and the record's nCount then reads 12.
    wnd->Hands().SelectHandCard(SpriteOf(hand.back()), FALSE);
    Command(kCmdReturnTribute);
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(WordAt(client.sent[0], offsetof(tagRETURNTRIBUTEMSG, nCount)), 12);
}

TEST_F(TableActionsTest, AWatcherSendsNothingFromAnyButton) {
    // The table's own rule refuses every press of a watcher: the client
    // here would still send.
    client.m_bWatcher = TRUE;
    // The viewpoint is updated while the client reports a watcher, then the flag is reset, so only
    // the window's own watcher rule can hold the presses back.
    wnd->UpdateViewpoint();
    client.m_bWatcher = FALSE;
    GiveHand({kFourA, kFourB});
    // Every mask bit set, so no refusal comes from the turn's mask.
    MyTurn(0xFFFF);
    Raise(kFourA);
    // Every command id from kCmdTrust to kCmdDeclPointOpen, then the start buttons and three chip
    // ids.
    for (int id = kCmdTrust; id <= kCmdDeclPointOpen; ++id)
        Command(id);
    for (int id : {int(kCmdStart), int(kCmdRStart), 401, 402, 416})
        Command(id);
    EXPECT_TRUE(client.sent.empty());
}

TEST_F(TableActionsTest, ChipsChooseTheMultipleUpToTheTablesLargest) {
    // The table's largest multiple is 4 and my balance is set so the chips can be chosen.
    board.GetTableHead().nMaxMultiple = 4;
    board.SetUserInfo(kMe, User("me", kMe, 1000));
    wnd->ShowStartPane(TRUE, 1);
    Command(408);
    Command(403); // no chip of 3
    EXPECT_TRUE(client.sent.empty());
    // Pressing 402 sends a start record whose nMultiple is 2, and the window keeps 2 as its
    // multiple.
    Command(402);
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(WordAt(client.sent[0], 0), kMsgStart);
    EXPECT_EQ(WordAt(client.sent[0], offsetof(tagSTARTMSG, nMultiple)), 2);
    EXPECT_EQ(wnd->GetMultiple(), 2);
    auto* one = dynamic_cast<CSpriteButtonEx*>(wnd->FindItem(401));
    ASSERT_NE(one, nullptr);
    EXPECT_FALSE(one->IsDown()) << "the old chip is released";
    // The plain start button reuses the multiple chosen by the chip.
    Command(kCmdStart);
    ASSERT_EQ(client.sent.size(), 2u);
    EXPECT_EQ(WordAt(client.sent[1], offsetof(tagSTARTMSG, nMultiple)), 2);
}

TEST_F(TableActionsTest, TrusteeshipCannotBeLeftAfterMoreThanThreeSwitches) {
    // No game runs, so the trusteeship button sends nothing.
    Command(kCmdTrust);
    EXPECT_TRUE(client.sent.empty()) << "no game runs";
    MyTurn(kActionTakeOut);
    // The referee counts the switches in its trusteeship record: past
    // three, the exit button says why it does not take the seat back.
    tagTRUSTMSG trust = TrustRecord(kMe, 1, 4);
    Deliver(trust);
    // Notices from the delivery are cleared so only the exit's own notice is checked.
    wnd->notices.clear();
    ASSERT_TRUE(ClickButton(kCmdTrustExit));
    EXPECT_TRUE(Noticed(Text(IDS_TRUST_LIMIT)));
    EXPECT_TRUE(client.sent.empty());
    EXPECT_TRUE(ClickButton(kCmdTrustExit)) << "still there to press";
    trust.nSwitchCount = 3;
    Deliver(trust);
    ASSERT_TRUE(ClickButton(kCmdTrustExit));
    ASSERT_EQ(SentOf(kMsgTrust), 1);
    // bOn 0 asks the referee to take the seat back.
    EXPECT_EQ(WordAt(client.sent[0], offsetof(tagTRUSTMSG, bOn)), 0);
    EXPECT_FALSE(ClickButton(kCmdTrustExit)) << "disabled until the referee answers";

    // Back from a broken connection in trusteeship: the snapshot's count.
    client.m_bOption = TRUE;
    auto snap = NewRecord<tagSNAPSHOTMSG>();
    snap->nGameState = kStatePlay;
    snap->tableHead.nRuleFlags = kRuleCardsInClear;
    // After the snapshot, the count of 5 it carries refuses the exit again.
    snap->nTrustCount = 5;
    Deliver(*snap);
    wnd->notices.clear();
    ASSERT_TRUE(ClickButton(kCmdTrustExit));
    EXPECT_TRUE(Noticed(Text(IDS_TRUST_LIMIT)));
    // Still the single trust record sent earlier.
    EXPECT_EQ(SentOf(kMsgTrust), 1);
}

TEST_F(TableActionsTest, CuesGoToThePartnerWhoseShownCardsAreRaised) {
    board.SetRuleFlags(kRuleCardsInClear | kRuleCardsLeftNotice);
    MyTurn(kActionTakeOut);
    // The partner whose shown cards are laid out is the next teammate of my seat.
    const int left = CGameLogic::GetNextTeammate(kMe);
    const int shown[3] = {kFourA, kFourB, kKingA};
    wnd->Hands().ShowAllyHand(shown, 3, left);
    Run(400);
    Command(kCmdLeftCue);
    EXPECT_TRUE(client.sent.empty()) << "nothing raised in the left hand";
    // The right cue with nothing raised is refused with the error notice and sends nothing.
    Command(kCmdRightCue);
    EXPECT_TRUE(client.sent.empty());
    EXPECT_TRUE(Noticed("您提示错误！"));

    // Two of the partner's shown cards, the fours, are raised in the left shown hand.
    for (const HANDENTRY& e : wnd->Hands().GetLeftShown())
        if (e.nCard == kFourA || e.nCard == kFourB)
            wnd->Hands().SelectShownCard(e.pos, TRUE);
    // The button is enabled by hand before the command.
    wnd->Button(kBtnLeftCue).Enable(TRUE);
    Command(kCmdLeftCue);
    ASSERT_EQ(SentOf(kMsgCardList), 1);
    // The word at byte 8 of the card list record is the partner's seat.
    EXPECT_EQ(WordAt(client.sent[0], 8), left);
    EXPECT_TRUE(Noticed("提示成功！"));
    // A sent cue puts the partner's raised cards down and disables its button until enabled again.
    EXPECT_EQ(wnd->Hands().CountSelectedLeft(), 0);
    EXPECT_FALSE(wnd->Button(kBtnLeftCue).IsEnabled());
}

TEST_F(TableActionsTest, TheTablesDialogsAndPanesToggle) {
    Command(kCmdHistory);
    EXPECT_TRUE(app.historyMade && app.historyShown);
    Command(kCmdHistory);
    EXPECT_FALSE(app.historyShown);
    Command(kCmdHistory);
    EXPECT_TRUE(app.historyShown);
    // The history is refreshed once, on being shown again, not on the first show or on hiding.
    EXPECT_EQ(app.historyRefreshed, 1) << "shown again at the newest page";
    Command(kCmdTakeChance);
    EXPECT_TRUE(app.bettingShown);
    Command(kCmdTakeChance);
    EXPECT_FALSE(app.bettingShown);
    Command(kCmdExchange);
    EXPECT_EQ(app.exchanges, 1);

    Command(kCmdReel);
    EXPECT_FALSE(wnd->Button(kBtnReel).IsVisible());
    EXPECT_TRUE(wnd->Button(kBtnReelOpen).IsVisible() && wnd->Button(kBtnReelOpen).IsEnabled());
    POSITION reel = wnd->FindSpritePos(502);
    ASSERT_NE(reel, nullptr);
    // A sprite is playing while its nChannel is 0 or above; the reel sprite 502 starts on kCmdReel
    // and stops on kCmdReelOpen.
    EXPECT_GE(wnd->GetSpriteAt(reel)->nChannel, 0);
    Command(kCmdReelOpen);
    EXPECT_LT(wnd->GetSpriteAt(reel)->nChannel, 0);
    EXPECT_TRUE(wnd->Button(kBtnReel).IsVisible());

    Command(kCmdMagnif);
    EXPECT_TRUE(app.magnifierShown);
    EXPECT_TRUE(wnd->Button(kBtnMagnifOpen).IsVisible());
    Command(kCmdMagnifOpen);
    EXPECT_FALSE(app.magnifierShown);

    // Clicked, each button of a pair hands its place under the mouse to the
    // other; once the mouse moves on, the one left there keeps no outline.
    POINT away{kWidth / 2, kHeight / 2};
    // The centre of the window in client coordinates is turned into screen coordinates, as
    // InjectMouse takes them.
    wnd->ClientToScreen(&away);
    for (int button : {kBtnReel, kBtnReelOpen, kBtnMagnif, kBtnMagnifOpen}) {
        // Each button's partner in its pair: the reel button with its open button, the magnifier
        // button with its open button.
        const int other = button == kBtnReel       ? kBtnReelOpen
                          : button == kBtnReelOpen ? kBtnReel
                          : button == kBtnMagnif   ? kBtnMagnifOpen
                                                   : kBtnMagnif;
        ASSERT_TRUE(ClickButton(CGameWnd::ButtonIdOf(button))) << button;
        EXPECT_EQ(wnd->Button(other).GetState(), kButtonHover) << other << " under the mouse";
        platform::InjectMouse(platform::MouseAction::Move, away);
        // The injected move must be pumped through before the partner's state is read.
        platform_test::PumpPending();
        EXPECT_EQ(wnd->Button(other).GetState(), kButtonNormal) << other << " after the mouse left";
    }
    // The loop clicked the magnifier and then its open button, so the magnifier ends hidden.
    EXPECT_FALSE(app.magnifierShown);

    Command(kCmdPrevturn);
    // Sprite 516 plays after the first kCmdPrevturn and stops after the second.
    POSITION last = wnd->FindSpritePos(516);
    ASSERT_NE(last, nullptr);
    EXPECT_GE(wnd->GetSpriteAt(last)->nChannel, 0);
    Command(kCmdPrevturn);
    EXPECT_LT(wnd->GetSpriteAt(last)->nChannel, 0);
    // None of these dialogs and panes sends anything to the client.
    EXPECT_TRUE(client.sent.empty());
}

} // namespace
} // namespace table_test
