/*
 * Drives the referee through trick play from set hands, then checks its seat masks, statuses,
 * awaited answers, tributes and sent records, as well as the records and trusteeship switches it
 * refuses. Each test sets rules, builds hands with Hands and starts play with StartTrickPlay. It
 * then feeds seats' actions through Play or Send and reads the board and the host calls captured
 * by Sent. The WonBurn fixture plays a burn to a won round and lets a separate CGameLogic rebuild
 * the table from the play prompts alone, so the client's view can be set against the referee's.
 */
#include "tests/game/RefereeFixture.h"

// Trick play: who answers a play, rounds won and passed, burns that stand
// or fail, and the records that are refused.

namespace {

// The three rule strings share their first thirteen fields. kOpenRules and kThreesRules differ
// only in the fourteenth, and kShaoRules runs to 24 fields with only the last of its added ones
// set.
const char* kShaoRules = "10 10 10 10 10 10 30 30 5 30 5 0 1 0 0 0 0 0 0 0 0 0 0 1"; // field 24
const char* kOpenRules = "10 10 10 10 10 10 30 30 5 30 5 0 1 0";
const char* kThreesRules = "10 10 10 10 10 10 30 30 5 30 5 0 1 1";

// Seats 1 to 4 always get the same three cards, suited by seat % 4, so seats 4 and 0 share suit 0.
// Seat 0 holds whatever the test gives.
std::vector<std::vector<int>> Hands(std::vector<int> seat0, std::vector<int> seat5 = {}) {
    std::vector<std::vector<int>> hands(kSeatCount);
    for (int seat = 1; seat < 5; ++seat)
        hands[seat] = {Card(kRankSix, seat % 4, 1), Card(kRankEight, seat % 4, 1),
                       Card(kRankNine, seat % 4, 2)};
    hands[0] = seat0;
    // An empty seat5 means "use the default two cards", so no test can hand seat 5 an empty hand
    // through this helper.
    hands[5] =
        seat5.empty() ? std::vector<int>{Card(kRankSix, 0, 3), Card(kRankSeven, 1, 3)} : seat5;
    return hands;
}

} // namespace

TEST_F(RefereeTest, ALevelPlayAsksThePartnersToBurnAndTheOppositeSeatToAnswer) {
    SetRules(kShaoRules);
    const std::vector<int> kings = {Card(kRankKing, 0), Card(kRankKing, 1)};
    StartTrickPlay(Hands(Join({kings, {Card(kRankFive)}})), 0);
    Play(0, kActionTakeOut, kings);
    // Seat 3 is opposite seat 0 (0 + 3 in six seats): only it may answer the play by beating or
    // passing.
    EXPECT_EQ(board.GetSeatActionMask(3), kActionTakeOut | kActionPass);
    EXPECT_EQ(board.GetSeatStatus(3), kStatusToTakeOut);
    // The four other seats may only burn or give up.
    for (int seat : {1, 2, 4, 5}) {
        EXPECT_EQ(board.GetSeatActionMask(seat), kActionShao | kActionGiveUp) << seat;
        EXPECT_EQ(board.GetSeatStatus(seat), kStatusToTakeOut) << seat;
    }
    // One answer is awaited from each of the five seats other than the player.
    EXPECT_EQ(board.m_nAwaitedAnswers, 5);
    // The prompt shows one mask only, that of the first seat to answer.
    const auto prompts = Sent(kMsgPlay, kHostSendToAll);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].data.size(), 352u);
    tagPLAYMSG prompt = As<tagPLAYMSG>(prompts[0]);
    int shown = 0;
    for (int seat = 0; seat < kSeatCount; ++seat)
        shown += prompt.nActionMask[seat] != 0;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(prompt.nActionMask[5], kActionShao | kActionGiveUp);
    EXPECT_EQ(prompt.nPlayCounter, 1);
    // The codes travel ciphered; deciphering with the board's own cipher must give back both kings
    // in the order played.
    ASSERT_TRUE(DecipherPlayCodes(prompt, board.m_Cipher, false));
    EXPECT_EQ(prompt.nCodes[0], kings[0]);
    EXPECT_EQ(prompt.nCodes[1], kings[1]);
}

TEST_F(RefereeTest, OldSerialsAndRepeatedAnswersAreIgnored) {
    SetRules(kShaoRules);
    const std::vector<int> kings = {Card(kRankKing, 0), Card(kRankKing, 1)};
    StartTrickPlay(Hands(Join({kings, {Card(kRankFive)}})), 0);
    // Built before seat 0 plays, so it carries the serial in effect then; the play moves the
    // serial on and makes this record stale.
    tagPLAYMSG stale = PlayRecord(5, kActionGiveUp, {});
    Play(0, kActionTakeOut, kings);
    // Clearing the captured calls leaves only what the stale and repeated answers produce.
    Calls().clear();
    Send(5, stale, PlayMsgLength(0)); // carries the serial before the play
    EXPECT_TRUE(Sent(kMsgPlay).empty());
    Play(5, kActionGiveUp);
    // The repeat finds seat 5 already answered: the count of sent plays stays at the one from the
    // first give-up.
    Play(5, kActionGiveUp);
    EXPECT_EQ(Sent(kMsgPlay).size(), 1u);
    EXPECT_EQ(board.GetSeatStatus(5), kStatusMark8);
}

TEST_F(RefereeTest, WithoutBurningAPassBackToTheLastPlayerEndsTheRound) {
    SetRules(kOpenRules);
    StartTrickPlay(Hands({Card(kRankFive), Card(kRankTen)}), 0);
    Play(0, kActionTakeOut, {Card(kRankFive)});
    EXPECT_EQ(board.GetSeatActionMask(5), kActionTakeOut | kActionPass);
    // Seat 5 answers first, as the seat right after the player, and the others pass in turn back
    // toward seat 0.
    for (int seat : {5, 4, 3, 2, 1})
        Play(seat, kActionPass);
    // With every other seat passing, the round closes: the play list is emptied and seat 0, the
    // last to play, may only lead.
    EXPECT_TRUE(board.GetPlayList().empty());
    EXPECT_EQ(board.GetSeatActionMask(0), kActionTakeOut);
}

TEST_F(RefereeTest, ABurnerThatLeadsWithoutAJokerFailsAndTheBurnedSeatLeads) {
    SetRules(kShaoRules);
    const std::vector<int> kings = {Card(kRankKing, 0), Card(kRankKing, 1)};
    const std::vector<int> aces = {Card(kRankAce, 0), Card(kRankAce, 1)};
    StartTrickPlay(Hands(Join({kings, {Card(kRankFive)}}),
                         Join({aces, {Card(kRankSeven)}, {Card(kRankEight)}})),
                   0);
    Play(0, kActionTakeOut, kings);
    Play(5, kActionShao, aces);
    EXPECT_EQ(board.GetSeatStatus(5), kStatusLastPlay);
    EXPECT_EQ(board.m_nBurnedSeat, 0);
    // Every seat but seat 2 gives up on seat 5's burn. Seat 2 is opposite seat 5 ((5 + 3) % 6),
    // and its pass ends the round with seat 5 on top.
    for (int seat : {4, 3, 1, 0})
        Play(seat, kActionGiveUp);
    Play(2, kActionPass);
    ASSERT_EQ(board.GetSeatActionMask(5), kActionTakeOut); // its round
    Calls().clear();
    // Seat 5 leads a plain seven with no joker, so its burn fails and it is marked out in third
    // place.
    Play(5, kActionTakeOut, {Card(kRankSeven)});
    EXPECT_EQ(board.GetSeatStatus(5), kStatusOut3);
    ASSERT_EQ(board.m_FailShaoList.size(), 1u);
    // After the failed burn the lead goes to the burned seat 0.
    EXPECT_EQ(board.GetSeatActionMask(0), kActionTakeOut);
    const auto places = Sent(kMsgPlaces);
    ASSERT_FALSE(places.empty());
    EXPECT_EQ(As<tagPLACESMSG>(places[0]).nSeat, 5);
    EXPECT_EQ(As<tagPLACESMSG>(places[0]).nPlaces[5], 5); // the last place
}

// Seat 5 burns seat 0's kings with its aces, keeping a small joker, a 7 and
// an 8, and wins the round: it leads the next one with its burn standing.
class WonBurn : public RefereeTest {
protected:
    const std::vector<int> kings = {Card(kRankKing, 0), Card(kRankKing, 1)};
    const std::vector<int> aces = {Card(kRankAce, 0), Card(kRankAce, 1)};
    const std::vector<int> rest = {SmallJoker(), Card(kRankSeven), Card(kRankEight)};

    // With trusted set, seat 5's trust word is in place before seat 2's closing pass, so the
    // referee itself makes seat 5's opening lead.
    void WinTheBurn(bool trusted) {
        SetRules(kShaoRules);
        StartTrickPlay(Hands(Join({kings, {Card(kRankFive)}}), Join({aces, rest})), 0);
        Play(0, kActionTakeOut, kings);
        Play(5, kActionShao, aces);
        for (int seat : {4, 3, 1, 0})
            Play(seat, kActionGiveUp);
        if (trusted)
            board.m_nTrustWord[5] = kTrustOwn;
        Play(2, kActionPass);
    }
    // The burner's client, which learns the table from the play prompts only.
    void FollowPrompts(CGameLogic& mirror) {
        for (const HostCallRecord& call : Sent(kMsgPlay, kHostSendToAll)) {
            const tagPLAYMSG prompt = As<tagPLAYMSG>(call);
            for (int seat = 0; seat < kSeatCount; ++seat)
                mirror.SetSeatActionMask(seat, prompt.nActionMask[seat]);
            mirror.TakePromptStatus(prompt.nSeatStatus, prompt.nActionMask);
        }
    }
    // A lead carries a joker either as added jokers in the type or as plain cards whose rank is a
    // joker. A type with no plain cards has no rank to read, hence -1.
    static bool CarriesJoker(CardType lead) {
        const int rank = CardTypePlainCount(lead) > 0 ? int(CardTypeRank(lead)) : -1;
        return CardTypeSmallJokers(lead) + CardTypeBigJokers(lead) > 0 || rank == kRankSmallJoker ||
               rank == kRankBigJoker;
    }
};

TEST_F(WonBurn, TheBurnersClientKnowsItStandsAndItsHintAndRefusalKeepIt) {
    WinTheBurn(false);
    ASSERT_EQ(board.GetSeatActionMask(5), kActionTakeOut);
    ASSERT_EQ(board.GetSeatStatus(5), kStatusLastPlay);
    // The prompt of the new round names no play to beat and shows no burn.
    const tagPLAYMSG opening = As<tagPLAYMSG>(Sent(kMsgPlay, kHostSendToAll).back());
    // The referee clears the burn bit in the prompt, so the mirror must reach kStatusLastPlay from
    // masks and statuses alone.
    ASSERT_EQ(opening.nSeatStatus[5] & kStatusLastPlay, 0);

    CGameLogic mirror;
    mirror.SetRuleFlags(board.GetRuleFlags());
    // The mirror knows only seat 5's three remaining cards, joker, seven and eight, as the
    // burner's client would.
    DealHand(mirror, 5, rest);
    FollowPrompts(mirror);
    EXPECT_EQ(mirror.GetSeatStatus(5), kStatusLastPlay);
    // The hint offers leads with the joker only; a lead without it is refused.
    std::vector<CardType> leads;
    ASSERT_GT(mirror.Search(0, 5, leads), 0);
    for (CardType lead : leads)
        EXPECT_TRUE(CarriesJoker(lead)) << std::hex << lead;
    const int seven = Card(kRankSeven);
    // Taking the seven alone from the three-card hand gives 1: the selection the client refuses
    // while the burn stands.
    EXPECT_EQ(mirror.SelectionLeavesJoker(5, &seven, 1, mirror.GetHand(5), 3), 1);

    int codes[kHandSize];
    // The hint's first lead is played at the referee. Since it carries the joker, the burn stays
    // standing and no failure is listed.
    const int n = mirror.PickCardsForType(5, leads[0], codes, kHandSize);
    ASSERT_GT(n, 0);
    Play(5, kActionTakeOut, std::vector<int>(codes, codes + n));
    EXPECT_EQ(board.GetSeatStatus(5), kStatusLastPlay);
    EXPECT_TRUE(board.m_FailShaoList.empty());
}

TEST_F(WonBurn, TheClientDropsTheBurnWhereTheRefereeDoes) {
    CGameLogic mirror;
    int32_t status[kSeatCount] = {};
    int32_t masks[kSeatCount] = {};
    masks[5] = kActionTakeOut;
    // Five seats still play: the leader's burn stands, another seat's not.
    status[0] = kStatusOut2;
    mirror.SetSeatStatus(5, kStatusLastPlay, 0);
    mirror.SetSeatStatus(4, kStatusLastPlay, 0);
    mirror.TakePromptStatus(status, masks);
    EXPECT_EQ(mirror.GetSeatStatus(5), kStatusLastPlay);
    // Seat 4 burned but does not lead, so its burn is dropped.
    EXPECT_EQ(mirror.GetSeatStatus(4), 0);
    // Four play: the referee drops every burn at a new round.
    status[1] = kStatusOut3;
    mirror.TakePromptStatus(status, masks);
    EXPECT_EQ(mirror.GetSeatStatus(5), 0);
    // A burner that went out keeps only its out word.
    status[1] = 0;
    status[5] = kStatusOut2;
    mirror.SetSeatStatus(5, kStatusLastPlay, 0);
    mirror.TakePromptStatus(status, masks);
    EXPECT_EQ(mirror.GetSeatStatus(5), kStatusOut2);
}

TEST_F(WonBurn, TheRefereeLeadsATrustedBurnersRoundWithAJoker) {
    WinTheBurn(true);
    const tagPLAYMSG lead = As<tagPLAYMSG>(Sent(kMsgPlay, kHostSendToAll).back());
    EXPECT_EQ(lead.nSeat, 5);
    EXPECT_EQ(lead.nType, kActionTakeOut);
    EXPECT_EQ(board.GetSeatStatus(5), kStatusLastPlay);
    EXPECT_TRUE(board.m_FailShaoList.empty());
    // Seat 5 held five cards, two aces and the three in rest. The aces left three, and one
    // remains, so the referee led two cards, one of them a joker.
    EXPECT_EQ(board.GetHandCardCount(5), 1);
}

TEST_F(RefereeTest, ABurnerThatGoesOutEarnsTheShaoTribute) {
    SetRules(kShaoRules);
    const std::vector<int> kings = {Card(kRankKing, 0), Card(kRankKing, 1)};
    const std::vector<int> aces = {Card(kRankAce, 0), Card(kRankAce, 1)};
    StartTrickPlay(Hands(Join({kings, {Card(kRankFive)}}), Join({aces, {BigJoker()}})), 0);
    Play(0, kActionTakeOut, kings);
    Play(5, kActionShao, aces);
    for (int seat : {4, 3, 1, 0})
        Play(seat, kActionGiveUp);
    Play(2, kActionPass);
    Calls().clear();
    Play(5, kActionTakeOut, {BigJoker()});
    // Seat 5 goes out with the big joker while its burn stands. One shao tribute is owed, from the
    // burned seat 0 to seat 5, with one notice sent.
    ASSERT_EQ(board.GetTributeList(kTributeShao).size(), 1u);
    const tagTRIBUTEENTRY shao = board.GetTributeList(kTributeShao)[0];
    EXPECT_EQ(shao.nReceiver, 5);
    EXPECT_EQ(shao.nGiver, 0);
    const auto notices = Sent(kMsgShaoBie);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(As<tagSHAOBIEMSG>(notices[0]).nKind, kTributeShao);
    EXPECT_EQ(board.GetSeatStatus(5), kStatusOut2);
    // Going out first, seat 5 heads the places list.
    EXPECT_EQ(board.GetPlaces().front(), 5);
}

TEST_F(RefereeTest, BeatingASeatLeftWithOnlyThreesEarnsABie) {
    SetRules(kThreesRules);
    StartTrickPlay(Hands({Card(kRankFive), Card(kRankThree), Card(kRankThree, 1)},
                         {Card(kRankNine, 3), Card(kRankJack)}),
                   0);
    // After its five, seat 0 holds only its two threes. When seat 5's nine beats it, seat 0 owes
    // seat 5 a bie.
    Play(0, kActionTakeOut, {Card(kRankFive)});
    Play(5, kActionTakeOut, {Card(kRankNine, 3)});
    ASSERT_EQ(board.GetTributeList(kTributeBie).size(), 1u);
    EXPECT_EQ(board.GetTributeList(kTributeBie)[0].nReceiver, 5);
    EXPECT_EQ(board.GetTributeList(kTributeBie)[0].nGiver, 0);
}

TEST_F(RefereeTest, GoingOutWithAPlainPlayTakesTheOppositeSeatOutOfTheAnswers) {
    SetRules(kShaoRules);
    StartTrickPlay(Hands({Card(kRankFive)}), 0);
    // Seat 0 plays its only card: it goes out, and both it and its opposite seat 3 leave the seats
    // still in play.
    Play(0, kActionTakeOut, {Card(kRankFive)});
    EXPECT_EQ(board.GetSeatStatus(0), kStatusOut2);
    EXPECT_EQ(board.m_bStillInPlay[0], 0);
    EXPECT_EQ(board.m_bStillInPlay[3], 0);
    EXPECT_EQ(board.GetPlaces(), std::vector<int>{0});
}

TEST_F(RefereeTest, PlayRecordsWithBadCountsCodesOrSeatsAreDropped) {
    SetRules(kOpenRules);
    board.SetRuleFlags(board.GetRuleFlags() | kRuleCardsInClear);
    StartTrickPlay(Hands({Card(kRankFive), Card(kRankTen)}), 0);
    tagPLAYMSG msg = PlayRecord(0, kActionTakeOut, {Card(kRankFive)});
    // Each damaged send below must yield no play, and the repaired record at the end must yield
    // exactly one.
    msg.nCodes[0] = 300; // no card
    Send(0, msg, PlayMsgLength(1));
    msg.nCodes[0] = Card(kRankFive);
    msg.nCount = -1;
    Send(0, msg, PlayMsgLength(1));
    msg.nCount = 1;
    Send(0, msg, PlayMsgLength(1) - 8); // shorter than its codes
    msg.nSeat = 1;
    Send(0, msg, PlayMsgLength(1)); // another seat's play
    EXPECT_TRUE(Sent(kMsgPlay).empty());
    msg.nSeat = 0;
    Send(0, msg, PlayMsgLength(1));
    EXPECT_EQ(Sent(kMsgPlay).size(), 1u);
}

TEST_F(RefereeTest, TrusteeshipSwitchesAndTimeOuts) {
    SetRules(kOpenRules);
    SeatSix();
    StartTrickPlay(Hands({Card(kRankFive), Card(kRankTen)}), 0);
    tagTRUSTMSG trust;
    InitTrustMsg(trust);
    trust.nSeat = 2;
    // Five on and off pairs make ten switches in all.
    for (int i = 0; i < 5; ++i) {
        trust.bOn = 1;
        Send(2, trust);
        trust.bOn = 0;
        Send(2, trust);
    }
    EXPECT_EQ(board.m_nTrustCount[2], 4); // the fifth switch on is refused
    EXPECT_EQ(board.GetTrustWord(2), 0);  // switching off still works
    // Nine of the ten switches are echoed: the refused fifth switch-on sends nothing.
    EXPECT_EQ(Sent(kMsgTrust).size(), 9u);
    // The leader lets its wait run out: the referee takes it over and leads.
    board.SetActionMsg(tagACTIONRECORD{});
    Calls().clear();
    tagTIMETICKMSG tick;
    InitTimeTickMsg(tick);
    // Seat 3's tick runs the referee's clock check, though seat 0 is the one waiting to lead.
    Send(3, tick);
    EXPECT_TRUE(Sent(kMsgPlay).empty()); // not yet
    now += 36 * 1000;                    // limit 30 and grace 5
    Send(3, tick);
    // Taking seat 0 over sets its trust word and counts one switch, and the referee then leads for
    // it.
    EXPECT_EQ(board.GetTrustWord(0), kTrustOwn);
    EXPECT_EQ(board.m_nTrustCount[0], 1);
    ASSERT_EQ(Sent(kMsgPlay).size(), 1u);
    EXPECT_EQ(As<tagPLAYMSG>(Sent(kMsgPlay)[0]).nSeat, 0);
    EXPECT_EQ(As<tagPLAYMSG>(Sent(kMsgPlay)[0]).nType, kActionTakeOut);
}

TEST_F(RefereeTest, NoSeatIsStartedForBeforeTheTableIsFull) {
    for (int seat = 0; seat < 5; ++seat) {
        tagUSERINFO user{};
        user.nSeat = seat;
        // Seats 0 to 4 are handed users; seat 5 stays empty.
        board.Dispatch(1, 0, reinterpret_cast<intptr_t>(&user));
    }
    // Even an hour on, a tick starts no seat while one chair is empty.
    now += 3600 * 1000;
    tagTIMETICKMSG tick;
    InitTimeTickMsg(tick);
    Send(0, tick);
    EXPECT_TRUE(Sent(kMsgStart).empty());
    for (int seat = 0; seat < kSeatCount; ++seat)
        EXPECT_EQ(board.GetStartFlag(seat), 0);
}
