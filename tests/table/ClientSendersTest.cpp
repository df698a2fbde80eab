// Each sender's record byte for byte, its refusals and the watcher's silence.

#include "ClientFixture.h"
#include "game/TripleDes.h"
#include "table/client/PlayerActions.h"
#include "table/common/TableViewpoint.h"

#include <type_traits>

namespace table_test {
namespace {

// My seat's table actions leave the program only by the table's door
// (CPlayerActions): on the client itself none of their senders, nor the
// raw record or the trusted exit, can be called, so code that would send
// around the door does not build. The senders themselves show the check
// sees a sender where there is one.
template <class Client>
concept SendsTableActionsItself = requires(Client& c) {
    c.SendStart(1);
}
|| requires(Client& c) {
    c.SendTrust(1, 0);
}
|| requires(Client& c) {
    c.SendReturnTribute(0, 0, nullptr, 0, 0);
}
|| requires(Client& c) {
    c.SendRevolution(1);
}
|| requires(Client& c) {
    c.SendGousiji(1);
}
|| requires(Client& c) {
    c.SendPoint(1);
}
|| requires(Client& c) {
    c.SendWatcherCanSeeMyCard(1);
}
|| requires(Client& c) {
    c.SendAction(0, nullptr, 0);
}
|| requires(Client& c) {
    c.SendCue(0, nullptr, 0);
}
|| requires(Client& c) {
    c.SendBuy3();
}
|| requires(Client& c) {
    c.SendPayTribute();
}
|| requires(Client& c) {
    c.SendTakeChance(0, 0, 0);
}
|| requires(Client& c) {
    c.SendTimeTick();
}
|| requires(Client& c) {
    c.SendPluginData(nullptr);
}
|| requires(Client& c) {
    c.TrustExitGame();
}
|| requires(Client& c) {
    c.SendMsg(0, nullptr);
}
|| requires(Client& c) {
    c.SendRecord(0, nullptr);
}
|| requires(Client& c) {
    c.SendTrustExit();
};
static_assert(!SendsTableActionsItself<CGameNetClient>, "a table action can go around the door");
static_assert(SendsTableActionsItself<CActionSender>);
// Nor is there a way round: the client is no library client to the program
// (whose SendMsg and TrustExitGame are public), nor its own line of records,
// and only the door can make the key that opens the senders.
static_assert(!std::is_convertible_v<CGameNetClient&, CTablehub&>,
              "the library's class is a way round the door");
static_assert(!std::is_convertible_v<CGameNetClient*, CTablehub*>);
static_assert(!std::is_convertible_v<CGameNetClient&, CActionLine&>);
static_assert(!std::is_default_constructible_v<CDoorKey>, "anyone can open the senders");

class ClientSenders : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        board.SetUserInfo(2, User("alice", 2, 1000));
        board.GetTableHead().nMinBeans = 100;
    }
    const std::vector<BYTE>& Last() const { return client.sent.back(); }
};

TEST_F(ClientSenders, StartClampsTheMultipleAndCarriesMySeat) {
    struct Case {
        int asked, sent;
    } cases[] = {{-3, 1}, {40, 16}, {0, 0}, {7, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(client.Senders().SendStart(c.asked), 1);
        ASSERT_EQ(Last().size(), 20u);
        EXPECT_EQ(WordAt(Last(), 0), 0x903);
        EXPECT_EQ(WordAt(Last(), 4), 12);
        EXPECT_EQ(WordAt(Last(), 8), 2);
        EXPECT_EQ(WordAt(Last(), 12), c.sent) << c.asked;
        EXPECT_EQ(WordAt(Last(), 16), 0);
    }
}

TEST_F(ClientSenders, StartWithTooFewBeansLeavesInsteadOfSending) {
    // A negative count must not pass for a huge one.
    board.SetUserInfo(2, User("alice", 2, -5));
    EXPECT_EQ(client.Senders().SendStart(1), 0);
    EXPECT_TRUE(client.sent.empty());
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "对不起，您的游戏豆达不到房间的最低要求，您已经退出游戏!");
    platform_test::PumpPending();
    EXPECT_EQ(shell.Count(WM_LEAVE_TABLE), 1);
}

TEST_F(ClientSenders, AWatcherSendsNothingThroughTheDoorAndGetsItsResults) {
    // The watcher's silence is the door's rule, read from the table's
    // viewpoint: the client's own flag does not stand in for it.
    TableViewpoint viewpoint;
    viewpoint.nMySeat = 2;
    viewpoint.bWatcher = TRUE;
    CPlayerActions door{board, viewpoint};
    door.SetClient(&client);
    const int codes[1] = {0};
    const tagCARD cards[1] = {CGameLogic::CardFromIndex(0)};
    const BYTE sound[128] = {};
    EXPECT_FALSE(door.Start(1));
    EXPECT_EQ(door.Play(16, codes, 1), kActionNotNow);
    EXPECT_EQ(door.Cue(3, codes, 1), kActionNotNow);
    EXPECT_FALSE(door.MayBet());
    EXPECT_EQ(door.TakeChance(0, 10), kTakeChanceWatcher);
    EXPECT_FALSE(door.ReturnTribute(1, cards, 1, 0));
    EXPECT_FALSE(door.Trust(true));
    EXPECT_FALSE(door.Revolution(true));
    EXPECT_FALSE(door.Gousiji(true));
    EXPECT_FALSE(door.Point(true));
    EXPECT_FALSE(door.LetWatchersSee(true));
    EXPECT_FALSE(door.BuyThree());
    EXPECT_FALSE(door.PayTribute());
    // Nor what the table would answer for me on its own.
    door.HandOverTurn();
    door.PlayForMe(kActionPass, nullptr, 0);
    door.StartForMe(1);
    door.TellTimeOver();
    door.ShareSoundData(sound);
    EXPECT_TRUE(client.sent.empty());

    // Seated again, the same door sends each of them.
    viewpoint.bWatcher = FALSE;
    EXPECT_TRUE(door.MayBet());
    door.TellTimeOver();
    door.ShareSoundData(sound);
    door.StartForMe(1);
    EXPECT_TRUE(door.Point(true));
    EXPECT_EQ(client.sent.size(), 4u);

    // Without a client the door sends nothing and counts me a watcher.
    door.SetClient(nullptr);
    EXPECT_TRUE(door.IsWatcher());
    EXPECT_FALSE(door.Point(true));
    EXPECT_EQ(client.sent.size(), 4u);
}

TEST_F(ClientSenders, FixedRecordsHaveTheirSizesAndFields) {
    client.Senders().SendTrust(1, 1);
    EXPECT_EQ(Last().size(), 52u);
    EXPECT_EQ(WordAt(Last(), 0), 0x90E);
    EXPECT_EQ(WordAt(Last(), 8), 2);
    EXPECT_EQ(Last()[12], 1);
    EXPECT_EQ(WordAt(Last(), 16), 1);

    client.Senders().SendRevolution(1);
    EXPECT_EQ(Last().size(), 48u);
    EXPECT_EQ(WordAt(Last(), 0), 0x909);
    EXPECT_EQ(WordAt(Last(), 12), 1);
    EXPECT_EQ(WordAt(Last(), 16), 2);

    client.Senders().SendGousiji(0);
    EXPECT_EQ(Last().size(), 24u);
    EXPECT_EQ(WordAt(Last(), 0), 0x90A);
    EXPECT_EQ(WordAt(Last(), 8), 0);
    EXPECT_EQ(WordAt(Last(), 12), 2);

    client.Senders().SendWatcherCanSeeMyCard(1);
    EXPECT_EQ(Last().size(), 296u);
    EXPECT_EQ(WordAt(Last(), 0), 0x912);
    EXPECT_EQ(WordAt(Last(), 8), 1);
    EXPECT_EQ(WordAt(Last(), 12), 2);

    client.Senders().SendBuy3();
    EXPECT_EQ(Last().size(), 60u);
    EXPECT_EQ(WordAt(Last(), 0), 0x90B);
    EXPECT_EQ(WordAt(Last(), 8), 2);

    client.Senders().SendPayTribute();
    EXPECT_EQ(Last().size(), 88u);
    EXPECT_EQ(WordAt(Last(), 0), 0x90D);
    EXPECT_EQ(WordAt(Last(), 8), 2);

    client.Senders().SendTimeTick();
    EXPECT_EQ(Last(), std::vector<BYTE>({0x1B, 0x09, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}));

    // Every record's body length is its size less the head.
    for (const std::vector<BYTE>& record : client.sent)
        EXPECT_EQ(WordAt(record, 4), int(record.size()) - 8);
}

TEST_F(ClientSenders, ReturnTributeCarriesBothSeatsAndRefusesCountsOutsideItsRoom) {
    tagCARD cards[13];
    for (int i = 0; i < 13; ++i)
        cards[i] = CGameLogic::CardFromIndex(i);
    EXPECT_EQ(client.Senders().SendReturnTribute(4, 2, cards, 2, 3), 1);
    ASSERT_EQ(Last().size(), 96u);
    EXPECT_EQ(WordAt(Last(), 0), 0x907);
    EXPECT_EQ(WordAt(Last(), 8), 2);  // my seat
    EXPECT_EQ(WordAt(Last(), 12), 4); // the seat that gets the cards
    EXPECT_EQ(WordAt(Last(), 16), 2); // the seat that returns them
    EXPECT_EQ(WordAt(Last(), 20), 2);
    EXPECT_EQ(memcmp(Last().data() + 24, cards, 10), 0);
    EXPECT_EQ(Last()[34], 0); // nothing past the count
    EXPECT_EQ(WordAt(Last(), 92), 3);

    const size_t before = client.sent.size();
    EXPECT_EQ(client.Senders().SendReturnTribute(4, 2, cards, 0, 0), 0);
    EXPECT_EQ(client.Senders().SendReturnTribute(4, 2, cards, 13, 0), 0);
    EXPECT_EQ(client.Senders().SendReturnTribute(4, 2, nullptr, 2, 0), 0);
    EXPECT_EQ(client.sent.size(), before);
    EXPECT_TRUE(Logged("Refused a return tribute of 13 cards"));
}

// Three cards of one rank from three decks: a combination the rules accept.
struct Triple {
    int codes[3];
};
Triple FindTriple() {
    for (int a = 0; a < 54; ++a) {
        Triple t{{a, a + 54, a + 108}};
        if (CGameLogic::GetCardType(t.codes, 3) != 0)
            return t;
    }
    return {{0, 0, 0}};
}

class ClientPlays : public ClientSenders {
protected:
    void SetUp() override {
        ClientSenders::SetUp();
        triple = FindTriple();
        ASSERT_NE(CGameLogic::GetCardType(triple.codes, 3), 0u);
        tagCARD hand[3];
        for (int i = 0; i < 3; ++i)
            hand[i] = CGameLogic::CardFromIndex(triple.codes[i]);
        board.SetHand(2, hand, 3);
        const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        board.m_Cipher.SetKey(key, 16);
        board.SetPlayCounter(77);
    }
    Triple triple;
};

TEST_F(ClientPlays, ATakeOutIsEncipheredUnlessCardsTravelInClear) {
    EXPECT_EQ(client.Senders().SendAction(16, triple.codes, 3), kActionSent);
    ASSERT_EQ(Last().size(), 92u);
    EXPECT_EQ(WordAt(Last(), 0), 0x905);
    EXPECT_EQ(WordAt(Last(), 4), 84);
    EXPECT_EQ(WordAt(Last(), 8), 2);
    EXPECT_EQ(WordAt(Last(), 12), 16);
    EXPECT_EQ(WordAt(Last(), 16), 77);
    EXPECT_EQ(WordAt(Last(), 72), 3);
    EXPECT_NE(memcmp(Last().data() + 76, triple.codes, 12), 0);
    // The receiver deciphers the 16 bytes back to the plain codes.
    tagPLAYMSG copy;
    ASSERT_TRUE(ReadGameRecord(Last().data(), int(Last().size()), copy));
    ASSERT_TRUE(DecipherPlayCodes(copy, board.m_Cipher, false));
    EXPECT_EQ(memcmp(copy.nCodes, triple.codes, 12), 0);

    board.SetRuleFlags(kRuleCardsInClear);
    EXPECT_EQ(client.Senders().SendAction(16, triple.codes, 3), kActionSent);
    EXPECT_EQ(memcmp(Last().data() + 76, triple.codes, 12), 0);
}

TEST_F(ClientPlays, PassLetAndGiveUpGoWithoutChecks) {
    for (int type : {1, 2, 8}) {
        EXPECT_EQ(client.Senders().SendAction(type, nullptr, 0), kActionSent);
        ASSERT_EQ(Last().size(), 80u);
        EXPECT_EQ(WordAt(Last(), 12), type);
        EXPECT_EQ(WordAt(Last(), 72), 0);
    }
}

TEST_F(ClientPlays, RefusedPlaysSendNothingAndReturnTheReason) {
    const int notACombination[2] = {triple.codes[0], (triple.codes[0] + 1) % 54};
    if (CGameLogic::GetCardType(notACombination, 2) == 0) {
        EXPECT_EQ(client.Senders().SendAction(16, notACombination, 2), kActionNotACombination);
        EXPECT_EQ(client.Senders().SendAction(4, notACombination, 2), kActionNotACombination);
    }
    // A valid combination not in my hand: CheckTakeOut's own answer.
    board.SetHand(2, nullptr, 0);
    EXPECT_EQ(client.Senders().SendAction(16, triple.codes, 3),
              board.CheckTakeOut(2, triple.codes, 3));
    EXPECT_NE(client.Senders().SendAction(16, triple.codes, 3), kActionSent);
    EXPECT_EQ(client.Senders().SendAction(16, triple.codes, 69), kActionNotACombination);
    EXPECT_TRUE(client.sent.empty());
}

TEST_F(ClientPlays, CueCarriesPlainCodesAndRefusesBadCounts) {
    EXPECT_EQ(client.Senders().SendCue(4, triple.codes, 3), 1);
    ASSERT_EQ(Last().size(), 60u);
    EXPECT_EQ(WordAt(Last(), 0), 0x918);
    EXPECT_EQ(WordAt(Last(), 8), 4);
    EXPECT_EQ(memcmp(Last().data() + 12, triple.codes, 12), 0);
    EXPECT_EQ(WordAt(Last(), 52), 3);
    EXPECT_EQ(WordAt(Last(), 56), 2);

    int eleven[11] = {};
    const size_t before = client.sent.size();
    EXPECT_EQ(client.Senders().SendCue(4, eleven, 11), 0);
    EXPECT_EQ(client.Senders().SendCue(4, triple.codes, 0), 0);
    EXPECT_EQ(client.sent.size(), before);
}

TEST_F(ClientSenders, TakeChanceChecksInOrder) {
    tagTABLEHEAD& head = board.GetTableHead();
    head.nMinStake = 10;
    head.nMaxStake = 500;
    head.nKeepBeans = 200;
    head.nMaxGuesses = 2;
    EXPECT_EQ(client.Senders().SendTakeChance(2, 5, 1), kTakeChanceBadOption);
    EXPECT_EQ(client.Senders().SendTakeChance(2, -1, 50), kTakeChanceBadOption);
    EXPECT_EQ(client.Senders().SendTakeChance(2, 0, 9), kTakeChanceBelowMinimum);
    EXPECT_EQ(client.Senders().SendTakeChance(2, 0, 801), kTakeChanceReserve);
    head.nKeepBeans = 0;
    EXPECT_EQ(client.Senders().SendTakeChance(2, 0, 501), kTakeChanceAboveMaximum);
    head.nGuessesPlaced[2] = 2;
    EXPECT_EQ(client.Senders().SendTakeChance(2, 0, 50), kTakeChanceNoneLeft);
    // A bet of nothing is refused even where the table sets no minimum, as
    // the betting dialog refuses it.
    head.nMinStake = 0;
    EXPECT_EQ(client.Senders().SendTakeChance(2, 0, 0), kTakeChanceBelowMinimum);
    EXPECT_TRUE(client.sent.empty());
    head.nGuessesPlaced[2] = 1;
    EXPECT_EQ(client.Senders().SendTakeChance(2, 4, 50), kTakeChanceSent);
    ASSERT_EQ(Last().size(), 20u);
    EXPECT_EQ(WordAt(Last(), 0), 0x91A);
    EXPECT_EQ(WordAt(Last(), 8), 2);
    EXPECT_EQ(WordAt(Last(), 12), 4);
    EXPECT_EQ(WordAt(Last(), 16), 50);
}

} // namespace
} // namespace table_test
