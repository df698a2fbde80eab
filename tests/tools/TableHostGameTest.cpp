// Games over loopback against the table host: a client of plain descriptors
// plays one seat with the rule book's Search, bots play the others. Whole
// games end in game over with every record in the order the referee sent
// it; the host's ticks take over a silent seat; a dropped player is played
// for and comes back to a snapshot; leaving, kicking and trusteeship exit.

#include "HostTestKit.h"
#include "SearchPlayer.h"

#include <functional>
#include <map>
#include <set>

namespace tools_test {
namespace {

using platform_test::PumpUntil;
using platform_test::Settle;

// One client at the table and the player that answers for it.
struct Seat {
    // A seat built with answers false only collects frames until a test sets answering; the player
    // is then never consulted.
    Seat(WireClient* c, CSearchPlayer* p, bool answers = true)
        : client(c), player(p), answering(answers) {}

    // Not owned by the seat; the test keeps the client alive for the seat's whole use.
    WireClient* client;
    CSearchPlayer* player;
    // Tests flip this mid-game to make a seat fall silent, or to let it answer only the opening
    // records.
    bool answering;
    // Every polled frame in arrival order, answered or not, so a silent seat still collects the
    // story; tests search it and may clear it.
    std::vector<WireFrame> frames;

    // Reads what has come; the player answers when it may.
    void Read() {
        WireFrame frame;
        // Drains everything already buffered: Poll is called until it yields no frame, so one Read
        // can store many frames.
        while (client->Poll(frame)) {
            frames.push_back(frame);
            // Only frames of type 0x243 carry game records for the player; other frame types are
            // kept but never answered.
            if (frame.type != 0x243 || !answering)
                continue;
            const std::vector<uint8_t> record = frame.Record();
            // The player may return zero or more answers, each sent at once and in the order
            // given, before the next frame is polled.
            for (const auto& answer : player->OnRecord(record.data(), int(record.size())))
                client->SendRecord(answer);
        }
    }
    // A linear scan over all stored frames, so it stays true once a record has been seen until
    // frames is cleared.
    bool Got(int recordId) const {
        for (const WireFrame& frame : frames) {
            if (frame.RecordId() == recordId)
                return true;
        }
        return false;
    }
    // The returned pointer points into frames; a later Read that grows the vector can invalidate
    // it, so tests use it before reading again.
    const WireFrame* Find(DWORD type) const {
        for (const WireFrame& frame : frames) {
            if (frame.type == type)
                return &frame;
        }
        return nullptr;
    }
};

// Each pump round, every seat drains its client before done is checked, so done sees that round's
// frames from all seats.
bool PlayUntil(std::vector<Seat*> seats, const std::function<bool()>& done) {
    return PumpUntil([&] {
        for (Seat* seat : seats)
            seat->Read();
        return done();
    });
}

// Parses the frame's payload into T and returns false when ReadGameRecord refuses it.
template <class T> bool ReadRecord(const WireFrame& frame, T& out) {
    return ReadGameRecord(frame.payload.data(), int(frame.payload.size()), out);
}

class HostGame : public HostTest {};

TEST_F(HostGame, WholeGamesOverTheWireEndInGameOverWithEveryRecordInOrder) {
    // Each seed starts a fresh host, and host.reset at the end lets the next StartHost begin
    // clean.
    for (uint32_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        CTableHost::Options options = DefaultOptions(1);
        options.table.seed = seed;
        StartHost(options);
        std::map<int, std::vector<std::pair<DWORD, std::string>>> queued;
        // Records every frame the host queues, per client id, with type and raw payload, so the
        // bytes on the wire can be compared with what was queued.
        host->onFrameQueued = [&](int id, DWORD type, DWORD, const BYTE* payload, size_t length) {
            queued[id].emplace_back(type, std::string(payload, payload + length));
        };
        WireClient client;
        CSearchPlayer player(2);
        Seat alice{&client, &player};
        Enter(client, "alice", 2);
        ASSERT_TRUE(PlayUntil({&alice}, [&] { return player.SawGameOver(); }));

        // The streamed message is evaluated only when the expectation fails, so front() runs only
        // on a non-empty list.
        EXPECT_TRUE(player.Problems().empty()) << player.Problems().front();
        EXPECT_GT(player.PlaysSent(), 0);
        // Byte for byte what the host queued for this client, in its order
        // (the login reply, read by Enter, first).
        const auto& expected = queued[IdOf("alice")];
        // The queue may hold frames alice has not read yet, hence at least one more than she got
        // (the login reply) rather than exactly one.
        ASSERT_GE(expected.size(), alice.frames.size() + 1);
        EXPECT_EQ(expected[0].first, 0x80000200u);
        // Frame i that alice read matches queued frame i + 1, because Enter consumed queued frame
        // 0.
        for (size_t i = 0; i < alice.frames.size(); ++i) {
            ASSERT_EQ(alice.frames[i].type, expected[i + 1].first) << i;
            ASSERT_EQ(alice.frames[i].payload, expected[i + 1].second) << i;
        }
        // The game's story: the table, the deal, the plays, the places, the end.
        std::vector<int> ids;
        // Keeps only game-record frames; other frame types have no part in the order checks.
        for (const WireFrame& frame : alice.frames) {
            if (frame.type == 0x243)
                ids.push_back(frame.RecordId());
        }
        ASSERT_FALSE(ids.empty());
        EXPECT_EQ(ids.front(), 0x901);
        const auto deal = std::find(ids.begin(), ids.end(), 0x904);
        const auto play = std::find(ids.begin(), ids.end(), 0x905);
        const auto over = std::find(ids.begin(), ids.end(), 0x906);
        EXPECT_LT(deal, play);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x904), 1);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x906), 1);
        ASSERT_NE(over, ids.end());
        // No play record may follow game over.
        EXPECT_EQ(std::find(over, ids.end(), 0x905), ids.end());
        // std::find yields end when 0x913 is absent, and end is never before over, so this also
        // requires 0x913 to appear.
        EXPECT_LT(std::find(ids.begin(), ids.end(), 0x913), over);
        // After it only the bots' presses for the next game.
        EXPECT_EQ(size_t(std::count(over + 1, ids.end(), 0x903)), size_t(ids.end() - over - 1));
        const std::vector<int>& places = player.Places();
        ASSERT_EQ(places.size(), 6u);
        // Six places forming the set 0 to 5 means each place was given exactly once.
        EXPECT_EQ(std::set<int>(places.begin(), places.end()), (std::set<int>{0, 1, 2, 3, 4, 5}));
        for (const WireFrame& frame : alice.frames) {
            tagGAMEOVERMSG record;
            if (frame.RecordId() != 0x906)
                continue;
            ASSERT_TRUE(ReadRecord(frame, record));
            EXPECT_EQ(record.nGamesPlayed, 1);
            // The host must report alice's name in seat 2, the seat she entered.
            EXPECT_STREQ(record.users[2].szUserName, "alice");
        }
        EXPECT_EQ(host->Table().Driver().GetRefusals(), 0);
        EXPECT_FALSE(Logged("Exception"));
        EXPECT_EQ(host->Table().TablesDissolved(), 0);
        // Destroys the host before the next seed; the hook above captures queued by reference and
        // goes with it.
        host.reset();
    }
}

TEST_F(HostGame, TicksTakeOverASilentSeatAndTheTableDissolvesAfterTheGame) {
    StartHost(DefaultOptions(1));
    WireClient client;
    CSearchPlayer player(2);
    Seat alice{&client, &player};
    Enter(client, "alice", 2);
    auto myTurn = [&] {
        for (const WireFrame& frame : alice.frames) {
            tagPLAYMSG prompt;
            // A prompt counts as alice's turn only when seat 2's action mask is set.
            if (frame.RecordId() == 0x905 && ReadRecord(frame, prompt) && prompt.nActionMask[2])
                return true;
        }
        return false;
    };
    ASSERT_TRUE(PlayUntil({&alice}, myTurn));
    // From here alice's seat stays silent, so only the host's ticks can move the game on.
    alice.answering = false;
    auto trusted = [&] {
        for (const WireFrame& frame : alice.frames) {
            tagTRUSTMSG trust;
            if (frame.RecordId() == 0x90E && ReadRecord(frame, trust) && trust.nSeat == 2 &&
                trust.bOn)
                return true;
        }
        return false;
    };
    // A play may take 30 seconds and a grace of 5; a tick comes each second.
    int seconds = 0;
    // One second per step with a Settle so the host's tick runs; the cap of 100 bounds the loop if
    // trusteeship never comes.
    while (!trusted() && seconds < 100) {
        clock.Advance(1000);
        ++seconds;
        Settle();
        alice.Read();
    }
    ASSERT_TRUE(trusted());
    // 30 for the play and 5 of grace give 35; 36 allows one tick of slack, since the prompt may
    // arrive partway into a second.
    EXPECT_GE(seconds, 35);
    EXPECT_LE(seconds, 36);
    // The referee plays the seat to the end; a trusted seat at game over
    // ends the table, which the host dissolves.
    ASSERT_TRUE(PlayUntil({&alice}, [&] { return client.Ended(); }));
    EXPECT_TRUE(alice.Got(0x906));
    EXPECT_TRUE(alice.Got(0x910));
    const WireFrame* dissolved = alice.Find(0x80000202);
    ASSERT_NE(dissolved, nullptr);
    // The dissolve frame must be the last thing alice receives.
    EXPECT_EQ(alice.frames.back().type, 0x80000202u);
    EXPECT_EQ(host->Table().TablesDissolved(), 1);
    EXPECT_FALSE(host->Table().IsSeated());
}

TEST_F(HostGame, DroppedPlayerIsPlayedForAndComesBackToASnapshot) {
    StartHost(DefaultOptions(2));
    WireClient aliceClient, bobClient, wendyClient;
    CSearchPlayer alicePlayer(2), bobPlayer(3), wendyPlayer(2);
    Seat alice{&aliceClient, &alicePlayer}, bob{&bobClient, &bobPlayer};
    // Wendy's player is never asked, since her seat does not answer.
    Seat wendy{&wendyClient, &wendyPlayer, false};
    Enter(aliceClient, "alice", 2);
    Enter(bobClient, "bob", 3);
    Enter(wendyClient, "wendy", 8);
    ASSERT_TRUE(PlayUntil({&alice, &bob, &wendy}, [&] { return alice.Got(0x905); }));
    // Bob stops answering, so the game waits for him while alice is away.
    bob.answering = false;
    aliceClient.Close();
    ASSERT_TRUE(PlayUntil({&bob, &wendy}, [&] { return wendy.Find(0x229) != nullptr; }));
    // The payload is the name with its trailing NUL, six bytes; the length argument keeps the NUL
    // that a plain literal would drop.
    EXPECT_EQ(wendy.Find(0x229)->payload, std::string("alice\0", 6));
    EXPECT_NE(bob.Find(0x229), nullptr);

    WireClient back;
    WireFrame frame;
    // Alice rejoins on a new connection under the same name and seat.
    ASSERT_TRUE(back.Login(host->Port(), "alice", 2, &frame));
    back.Send(0x208);
    // After the 0x208 request the first record frame must be the compressed snapshot, before any
    // further play record.
    ASSERT_TRUE(back.NextOfType(0x243, frame));
    ASSERT_EQ(frame.RecordId(), 0x902);
    EXPECT_TRUE(frame.compressed);
    tagSNAPSHOTMSG snapshot;
    ASSERT_TRUE(ReadRecord(frame, snapshot));
    EXPECT_EQ(snapshot.nGameState, kStatePlay);
    // The seat is hers again, still in trusteeship: no longer broken.
    EXPECT_EQ(snapshot.nTrustWords[2], kTrustOwn);
    EXPECT_STREQ(snapshot.users[2].szUserName, "alice");
    ASSERT_TRUE(PlayUntil({&bob, &wendy}, [&] { return wendy.Find(0x22A) != nullptr; }));
    // Wendy learns of the return with the same six-byte name payload as the drop.
    EXPECT_EQ(wendy.Find(0x22A)->payload, std::string("alice\0", 6));
    EXPECT_EQ(host->Table().SeatOf(IdOf("alice")), 2);
    EXPECT_EQ(host->Table().TablesDissolved(), 0);
}

TEST_F(HostGame, LeavingBeforeAGameGivesTheSeatToABot) {
    // The host keeps alice's nickname with her account, under any case of
    // her name; bob has none.
    CTableHost::Options options = DefaultOptions(2);
    // The key is "Alice" while she logs in as "alice", so the lookup must ignore case.
    options.table.nicknames["Alice"] = "Ally";
    StartHost(options);
    WireClient aliceClient, bobClient;
    CSearchPlayer alicePlayer(2), bobPlayer(3);
    // Neither seat answers, so no game starts and the seats stay open to leave.
    Seat alice{&aliceClient, &alicePlayer, false}, bob{&bobClient, &bobPlayer, false};
    Enter(aliceClient, "alice", 2);
    Enter(bobClient, "bob", 3);
    ASSERT_TRUE(PlayUntil({&alice, &bob}, [&] { return alice.Got(0x901); }));
    tagTABLEINFO both{};
    // Reads every table record; the last one read wins.
    for (const WireFrame& frame : alice.frames)
        if (frame.RecordId() == 0x901)
            ASSERT_TRUE(ReadRecord(frame, both));
    EXPECT_STREQ(both.users[2].szUserName, "alice");
    EXPECT_STREQ(both.users[2].szNickName, "Ally");
    EXPECT_STREQ(both.users[3].szUserName, "bob");
    EXPECT_STREQ(both.users[3].szNickName, "");
    EXPECT_STREQ(both.users[4].szNickName, "Bot 4");
    bobClient.Send(0x202);
    EXPECT_TRUE(bobClient.WaitForEnd());
    // Cleared so the wait below needs a fresh table record sent after bob left.
    alice.frames.clear();
    ASSERT_TRUE(PlayUntil({&alice}, [&] { return alice.Got(0x901); }));
    const WireFrame* left = alice.Find(0x250);
    ASSERT_NE(left, nullptr);
    // The seat-left frame names bob's seat, 3.
    EXPECT_EQ(left->payload, Half(3));
    tagTABLEINFO table{};
    for (const WireFrame& frame : alice.frames) {
        if (frame.RecordId() == 0x901) {
            ASSERT_TRUE(ReadRecord(frame, table));
        }
    }
    // Bob's seat now holds a bot named after the seat.
    EXPECT_STREQ(table.users[3].szUserName, "bot3");
    EXPECT_STREQ(table.users[2].szUserName, "alice");
    EXPECT_TRUE(host->Table().IsSeated());
    EXPECT_EQ(host->Table().TablesDissolved(), 0);
}

TEST_F(HostGame, LastPlayerLeavingDissolvesTheTableForItsWatchers) {
    StartHost(DefaultOptions(1));
    WireClient aliceClient, wendyClient;
    Enter(aliceClient, "alice", 2);
    Enter(wendyClient, "wendy", 8);
    WireFrame frame;
    // Waiting for a record makes sure the table is up before alice leaves.
    ASSERT_TRUE(wendyClient.NextOfType(0x243, frame));
    aliceClient.Send(0x202);
    std::vector<WireFrame> before;
    // before gathers the frames wendy got ahead of the dissolve frame; the seat-left frame for
    // seat 2 must be among them.
    ASSERT_TRUE(wendyClient.NextOfType(0x80000202, frame, &before));
    EXPECT_TRUE(wendyClient.WaitForEnd());
    EXPECT_EQ(host->Table().TablesDissolved(), 1);
    bool seatLeft = false;
    for (const WireFrame& f : before)
        seatLeft |= f.type == 0x250 && f.payload == Half(2);
    EXPECT_TRUE(seatLeft);
}

TEST_F(HostGame, KickSendsAPlayerAwayOnlyOutsideAGame) {
    StartHost(DefaultOptions(2));
    WireClient aliceClient, bobClient;
    CSearchPlayer alicePlayer(0), bobPlayer(1);
    // No seat answers, so no game starts and the kick comes outside a game.
    Seat alice{&aliceClient, &alicePlayer, false}, bob{&bobClient, &bobPlayer, false};
    Enter(aliceClient, "alice", 0);
    Enter(bobClient, "bob", 1);
    ASSERT_TRUE(PlayUntil({&alice, &bob}, [&] { return alice.Got(0x901); }));
    std::string kick = "nobody";
    // Kick names are padded with NULs to 20 bytes, followed by Word(8).
    kick.resize(20, '\0');
    aliceClient.Send(0x111, kick + Word(8));
    kick = "BOB";
    kick.resize(20, '\0');
    // "BOB" still reaches bob, so the kick matches names whatever their case; the first kick,
    // naming nobody, only logs.
    aliceClient.Send(0x111, kick + Word(8));
    ASSERT_TRUE(PlayUntil({&alice, &bob}, [&] { return bobClient.Ended(); }));
    const WireFrame* link = bob.Find(0xFFFFFFFF);
    ASSERT_NE(link, nullptr);
    // Bob's link frame of type 0xFFFFFFFF carries result 2 before his connection ends.
    EXPECT_EQ(link->result, 2u);
    EXPECT_TRUE(Logged("no such player"));
    ASSERT_TRUE(PlayUntil({&alice}, [&] { return alice.Find(0x250) != nullptr; }));
    EXPECT_EQ(alice.Find(0x250)->payload, Half(1));
    // The referee now holds a bot in seat 1.
    EXPECT_EQ(host->Table().Driver().Referee().GetUserInfo(1).szUserName, std::string("bot1"));
}

TEST_F(HostGame, TrustExitHandsTheSeatToTheReferee) {
    StartHost(DefaultOptions(2));
    WireClient aliceClient, bobClient;
    CSearchPlayer alicePlayer(2), bobPlayer(3);
    Seat alice{&aliceClient, &alicePlayer}, bob{&bobClient, &bobPlayer, false};
    Enter(aliceClient, "alice", 2);
    Enter(bobClient, "bob", 3);
    // Bob answers the start and the deal only, so the game waits for him.
    bob.answering = true;
    ASSERT_TRUE(PlayUntil({&alice, &bob}, [&] { return bob.Got(0x904); }));
    bob.answering = false;
    std::string name = "alice";
    name.resize(20, '\0');
    // The request carries alice's name padded to 20 bytes.
    aliceClient.Send(0x21A, name);
    auto exited = [&] {
        for (const WireFrame& frame : bob.frames) {
            tagTRUSTWORDSMSG words;
            // The lambda decides on the first seat-2 trust-words record it finds, not the latest.
            if (frame.RecordId() == 0x911 && ReadRecord(frame, words) && words.nSeat == 2)
                return words.nTrustWords[2] == kTrustExit;
        }
        return false;
    };
    ASSERT_TRUE(PlayUntil({&alice, &bob}, exited));
    EXPECT_EQ(host->Table().Driver().Referee().GetTrustWord(2), kTrustExit);
}

TEST_F(HostGame, BotsTakeAHumanPauseBeforeTheyAct) {
    CTableHost::Options options = DefaultOptions(1);
    // 600 to 1200 ms: no bot may have started by 550 ms, and all must have by 1300 ms.
    options.table.botPauseMs = 900; // 600 to 1200 ms
    StartHost(options);
    WireClient client;
    CSearchPlayer player(2);
    Seat alice{&client, &player, false};
    Enter(client, "alice", 2);
    ASSERT_TRUE(PlayUntil({&alice}, [&] { return alice.Got(0x901); }));
    auto starts = [&] {
        int n = 0;
        for (const WireFrame& frame : alice.frames)
            n += frame.RecordId() == 0x903;
        return n;
    };
    // The table is full: the five bots think before they press start, side
    // by side.
    for (int ms = 0; ms < 550; ms += 50) {
        clock.Advance(50);
        Settle();
        alice.Read();
    }
    EXPECT_EQ(starts(), 0) << "a bot pressed start at once";
    // Fifteen more steps bring the clock to 1300 ms.
    for (int ms = 550; ms < 1300; ms += 50) {
        clock.Advance(50);
        Settle();
        alice.Read();
    }
    // Alice does not answer, so only the five bot seats press start.
    EXPECT_EQ(starts(), 5) << "every bot has pressed start within its pause";
}

TEST_F(HostGame, ASeatThatSwitchesTrusteeshipOnHasItsCardsPlayed) {
    // Answers as well as leads: a trusted seat that only passed would keep
    // most of its hand to the end of many games.
    int cardsPlayed = 0;
    for (uint32_t seed : {11u, 12u, 13u, 14u}) {
        SCOPED_TRACE(seed);
        CTableHost::Options options = DefaultOptions(1);
        options.table.seed = seed;
        StartHost(options);
        WireClient client;
        CSearchPlayer player(2);
        Seat alice{&client, &player};
        Enter(client, "alice", 2);
        ASSERT_TRUE(PlayUntil({&alice}, [&] { return alice.Got(0x905); }));
        alice.answering = false;
        // Alice falls silent first, then asks for trusteeship herself by sending the raw bytes of
        // a trust record for seat 2.
        tagTRUSTMSG trust;
        InitTrustMsg(trust);
        trust.nSeat = 2;
        trust.bOn = 1;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&trust);
        client.SendRecord(std::vector<uint8_t>(bytes, bytes + sizeof trust));
        ASSERT_TRUE(PlayUntil({&alice}, [&] { return client.Ended(); }));
        bool trusted = false;
        int played = 0;
        for (const WireFrame& frame : alice.frames) {
            tagTRUSTMSG echo;
            if (frame.RecordId() == 0x90E && ReadRecord(frame, echo) && echo.nSeat == 2)
                trusted = echo.bOn != 0;
            tagPLAYMSG play;
            if (trusted && frame.RecordId() == 0x905 && ReadRecord(frame, play) &&
                play.nSeat == 2 && play.nType == kActionTakeOut)
                played += play.nCount;
        }
        EXPECT_TRUE(alice.Got(0x906)) << "the game was played to its end";
        EXPECT_GT(played, 0) << "the trusted seat played no card";
        cardsPlayed += played;
        host.reset();
    }
    // Four games of 36 cards a seat: the seat played a fair part of them.
    EXPECT_GE(cardsPlayed, 60);
}

TEST_F(HostGame, APlayersStartAfterGameOverDealsTheNextGameAtTheSameTable) {
    StartHost(DefaultOptions(1));
    WireClient client;
    CSearchPlayer player(2);
    Seat alice{&client, &player};
    Enter(client, "alice", 2);
    auto count = [&](int id) {
        return std::count_if(alice.frames.begin(), alice.frames.end(),
                             [&](const WireFrame& frame) { return frame.RecordId() == id; });
    };
    // Waits for the first game over only; alice has not pressed start for a second game yet.
    ASSERT_TRUE(PlayUntil({&alice}, [&] { return count(0x906) == 1; }));
    // The bots press start again; the table waits for mine.
    Settle();
    alice.Read();
    EXPECT_EQ(count(0x904), 1);
    tagSTARTMSG start;
    InitStartMsg(start);
    start.nSeat = 2;
    // Seat 2 starts the next game with a multiple of 2.
    start.nMultiple = 2;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&start);
    client.SendRecord(std::vector<uint8_t>(bytes, bytes + sizeof start));
    // A second game over and a second deal at the same table show the game restarted without
    // dissolving.
    ASSERT_TRUE(PlayUntil({&alice}, [&] { return count(0x906) == 2; }));
    EXPECT_EQ(count(0x904), 2);
    EXPECT_EQ(host->Table().TablesDissolved(), 0);
    EXPECT_FALSE(client.Ended());
}

} // namespace
} // namespace tools_test
