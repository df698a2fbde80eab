// The witness: whole games at the local table host's table, my seat played
// only as a person plays it (clicks on drawn cards and on shown, enabled
// buttons at their drawn rectangles, through the window's own mouse path),
// the host's bots on the other seats, a second client watching a seat. Each
// time the window has caught up with the table and finished presenting, what
// it shows is held against the referee's truth; every fault is counted under
// its check, with the record, the seat and both values of its first case.
//
// Its parts, each in a file of its own beside this one:
//   TableHost.cpp       the host's side: what it sends my client and takes
//                       from it; a table opened, closed, come back to
//   RefereeTruth.cpp    the referee's truth as each record leaves the host
//   Driver.cpp          the stepped clock, the records presented one at a
//                       time, the tables played and the tables watched
//   Person.cpp          the person's hand: clicks, presses, drags
//   PersonChoices.cpp   what the person does with each question and between
//   Phases.cpp          the phases counted, which the run must meet
//   Checks.cpp          how the checks run, how a fault is counted and told
//   ...Check(s).cpp     the checks, named in `Check` below with their files
//   PersonWitnessTest.cpp  the test: how many games, what it prints

#pragma once

#include "assets/resource.h"
#include "platform/CodePage.h"
#include "platform/window/Input.h"
#include "table/common/GameWndInfoText.h"
#include "tests/table/DrawnWords.h"
#include "tests/table/HostTableKit.h"
#include "tests/table/TableFrameChecks.h"
#include "tools/tablehost/HostFrames.h"
#include "tools/tablehost/HostTable.h"

#include <deque>
#include <optional>
#include <random>
#include <sstream>

namespace table_test::witness {

constexpr int kGamesPerTable = 4;
constexpr int kWatchedGames = 2;
// The longest presentation that may hold receiving (the deal of a hand)
// plus the second the witness allows on top.
constexpr int kLongestAnimationMs = 6000;
constexpr int kMaxHoldMs = kLongestAnimationMs + 1000;
// The longest a hand without a 3 may wait in silence for its trade.
constexpr int kMaxSilentMs = 1000;
constexpr int kTickMs = 10;
// The main window holds the chat pane at the table's right.
constexpr int kChatPaneWidth = 200;
// The panes' sprites: the result, the reel, the last cards, each seat's multiple.
constexpr int kResultPaneSprite = 501;
constexpr int kReelPaneSprite = 502;
constexpr int kLastCardPaneSprite = 516;
constexpr int kMultiplePaneSprite = 517;
constexpr int kCountdownPaneSprite = 515;
// Records between two comparisons of the whole frame with its sprites.
constexpr int kWholeFrameEvery = 32;

// Plain, tribute and its return, threes and buying a three, shao with
// revolution and gousiji, point rounds, and all together.
inline const std::map<int, int> kRuleSets[] = {
    {},
    {{15, 1}, {16, 1}, {23, 2}, {24, 1}},
    {{14, 1}},
    {{19, 1}, {24, 1}},
    {{15, 2}, {24, 1}},
    {{14, 1}, {15, 2}, {16, 2}, {18, 1}, {19, 1}, {22, 1}, {23, 1}, {24, 1}},
};

inline int Rank(int face) {
    return CGameLogic::CheckedCardFromIndex(face).rank;
}
inline std::string Faces(const std::multiset<int>& faces) {
    std::ostringstream out;
    out << "{";
    for (int f : faces)
        out << " " << f;
    out << " }";
    return out.str();
}
inline std::string Ids(const std::set<int>& ids) {
    return Faces(std::multiset<int>(ids.begin(), ids.end()));
}
inline std::string Hex(int id) {
    char text[16];
    snprintf(text, sizeof text, "0x%X", unsigned(id));
    return text;
}
// A record's bytes into its struct; a short record leaves the rest as it was.
template <typename Record> void ReadRecord(const std::vector<BYTE>& bytes, Record& record) {
    memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
}

// The phases the run counts, each expected met in 200 games but those that
// need more (Phases.cpp).
extern const std::vector<const char*> kPhases;
extern const std::map<std::string, int> kGamesNeeded;

// The referee's truth after the event that sent a record.
struct Truth {
    int state = 0;
    int mask[kSeatCount] = {};
    bool trusted[kSeatCount] = {};
    bool out[kSeatCount] = {};
    bool watcherSees[kSeatCount] = {};
    int startFlag[kSeatCount] = {};
    std::multiset<int> hand[kSeatCount]; // faces
    bool roundOpen = false;
    std::map<int, std::multiset<int>> lastPlay; // seat -> faces of its latest play
    std::set<int> roundMarks;  // seats whose last action in the round was pass, let or give-up
    std::set<int> passed;      // the seats whose mark shows
    std::set<int> marksBefore; // seats whose mark a snapshot may show from before it
    int32_t statusSeen[kSeatCount] = {}; // the status words of the latest play record or snapshot
    int askedMask[kSeatCount] = {};      // the masks of the latest play record
    int returnCount = 0;                 // the cards my seat owes back, 0 for none
    int returnKind = -1;                 // its tribute kind
    uint32_t rules = 0;
    int trustWord[kSeatCount] = {};
    bool prePoint[kSeatCount] = {}, nowPoint[kSeatCount] = {}, openedPoint[kSeatCount] = {};
    bool revolted[kSeatCount] = {};
    int multiple[kSeatCount] = {};
    int places[kSeatCount] = {-1, -1, -1, -1, -1, -1}; // the seat at each place
    int gamesPlayed = 0;
    bool resultDue = false; // a game's result is to be shown
    int myResult = 0;       // my seat's in the last game over: 2 won, 1 lost, else a draw
    int myTrustCount = 0;   // my seat's trusteeship switches in this game
};

// The checks, by the number the output gives them, with the file that holds
// each (a check counted where the person acts or the driver waits says so).
// Their own namespace keeps them from hiding the table's ids (kHintTip).
namespace check {
enum Check {
    kMyHand,              // 1, HandChecks.cpp
    kTableCards,          // 2, TableAndClockChecks.cpp
    kClock,               // 3, TableAndClockChecks.cpp
    kMyButtons,           // 4, ButtonsCheck.cpp
    kNoFreeze,            // 5, Driver.cpp: CatchUp and PlayTable
    kWatcherView,         // 6, HandChecks.cpp
    kEveryClick,          // Person.cpp and PersonChoices.cpp: every press and pick
    kCardsVisible,        // 7, FrameCheck.cpp
    kInsideTable,         // 8, FrameCheck.cpp
    kTextsApart,          // 9, FrameCheck.cpp
    kButtonsUncovered,    // 10, FrameCheck.cpp
    kPanesAndMarks,       // 11, PanesAndMarksCheck.cpp (and a pane opened by its button)
    kFrameIsItsSprites,   // 12, FrameCheck.cpp
    kReconnectSays,       // 13, ReconnectCheck.cpp
    kBuyingThrees,        // 14, BuyingThreesCheck.cpp
    kWonBurnStands,       // 15, BurnChecks.cpp (and the hint's lead, PersonChoices.cpp)
    kReadable,            // 16, FrameCheck.cpp
    kNoticesOfPhase,      // 17, NoticesCheck.cpp
    kHintTip,             // 18, TipChecks.cpp
    kSavedPictureBalloon, // 19, TipChecks.cpp
    kBurnsGoOut,          // 20, BurnChecks.cpp
    kDissolvedTable,      // 21, DissolvedTableCheck.cpp
    kCheckCount
};
} // namespace check

// Each check's count of faults and its first one.
struct CheckLog {
    const char* name;
    int faults = 0;
    std::string first;
};

class PersonWitness : public platform_test::DisplayTest, public CTableOutput {
protected:
    static constexpr int kMe = 2;
    static constexpr int kClientId = 7;

    // ---- the table host's side (TableHost.cpp) ----
    void SetUp() override;
    void TearDown() override;
    void SendRecord(int clientId, const void* record, int length) override;
    void SendFrame(int clientId, DWORD type, const std::vector<BYTE>& payload, DWORD) override;
    void Dismiss(int) override {}
    void Log(const std::string&) override {}
    void OpenTable(const std::string& rules, uint32_t seed, bool watcher, int cardOrder,
                   bool roomMode = false);
    void MakeWindow();
    void DropWindow();
    void CloseTable();
    void Reconnect();
    void Forward();

    CGameLogic& Referee() { return table->Driver().Referee(); }
    int Seen() const { return client.m_nMySeat; }

    // ---- the referee's truth (RefereeTruth.cpp) ----
    static int AskedMask(const CGameLogic& referee, int seat);
    std::shared_ptr<Truth> TruthNow(const BYTE* record, int length);

    // ---- the clock, the presenting and the tables (Driver.cpp) ----
    void Idle(int ms);
    void StepClock();
    bool Held() { return client.ReceiveGate().IsHeld() != FALSE; }
    // The clean-sweep mark plays: it holds the game's result back.
    bool CleanSweepMarkPlays() { return frames->Playing(kChuanSanHuSprite) != nullptr; }
    bool CatchUp();
    void Resize();
    void ResizeNow();
    void PlayTable(int ruleSet, uint32_t seed, int games, int cardOrder, bool roomMode);
    void WatchTable(int ruleSet, uint32_t seed);
    void ClickNameLine(int seat);
    void LetWatchersSee(int seat);

    // ---- the phases (Phases.cpp) ----
    void CountPhases(const std::vector<BYTE>& bytes);

    // ---- the checks run and a fault counted (Checks.cpp) ----
    void CheckShown();
    void Fault(CheckLog& check, const std::string& what);
    std::string At(int seat) const;
    void CountFrameFaults(CheckLog& check, const std::vector<std::string>& faults);
    void SaveFirstFault(const CheckLog& check);

    // ---- the checks, by file ----
    // HandChecks.cpp: 1 and 6.
    void CheckMyHand(const Truth& t, int me, const std::vector<DrawnCard>& drawn);
    bool InOrder(const std::vector<DrawnCard>& drawn) const;
    void CheckWatcherFaces(const std::vector<BYTE>& record);
    // TableAndClockChecks.cpp: 2 and 3.
    void CheckTableCards(const Truth& t);
    void CheckClock(const Truth& t, int me);
    // ButtonsCheck.cpp: 4.
    void CheckButtons(const Truth& t, int me, const std::vector<DrawnCard>& drawn);
    // FrameCheck.cpp: 7 to 10, 12 and 16.
    void CheckFrame(bool again = false);
    std::vector<FrameChecks::Plate> Plates();
    void CheckPlayLeavingItsSeat();
    void CheckCardsInFlight();
    // PanesAndMarksCheck.cpp: 11.
    void CheckPanesAndMarks(const Truth& t, int me);
    bool PromptUp(const std::string& words);
    // ReconnectCheck.cpp: 13.
    void CheckReturn();
    // BuyingThreesCheck.cpp: 14.
    void WatchBuyingAThree();
    void ExpectTradeWorded(const std::vector<BYTE>& bytes);
    void LookForTradeLines();
    void CheckTradesWorded();
    // BurnChecks.cpp: 15 and 20.
    void HoldBurns(int id, const BYTE* record, int length, const Truth& t);
    // NoticesCheck.cpp: 17.
    void CheckNoticesOfPhase();
    void CheckRestartWorded(int id);
    // TipChecks.cpp: 18 and 19.
    void CheckHintTip();
    std::string WhatTipCovers(const CRect& body, int own);
    CRect TableOnScreen();
    void CheckStatusTip();
    // DissolvedTableCheck.cpp: 21.
    void CheckDissolvedTable();

    // ---- the person's hand (Person.cpp) ----
    std::vector<DrawnCard> Raised(const std::vector<DrawnCard>& drawn) const;
    std::set<long> RaisedAt();
    void Mouse(platform::MouseAction action, POINT at);
    void Click(POINT at, bool right = false);
    std::string SpritesOver(POINT at);
    std::optional<CRect> ShownEnabled(int id);
    bool Press(int id, const char* refusal = nullptr);
    bool PickCards(const std::vector<int>& codes);
    void HoverOver(int id);
    bool PressToOpen(int id);
    void DragOverHand();
    void WhilePresenting();

    // ---- the person's choices (PersonChoices.cpp) ----
    void Act();
    std::vector<int> ChoosePlay(int mask, bool careless);
    bool PressChip();
    void LookAround(int state, int mask);
    void LookAtCoinDialogs();
    void LookAtPane(int sprite, const char* name);
    bool CueButtonShown();
    std::vector<SPRITEINFO*> CueFor(int partner, const char* name);
    bool Cue();
    bool AskForHint(int mask);
    bool BurnByHint();
    bool LeadWonBurnByHint();

    // ---- the program, the table and my client ----
    struct Inbound {
        std::vector<BYTE> record;
        std::shared_ptr<Truth> truth;
        std::function<void()> reply; // a seat change's reply instead of a record
    };
    TempFolder config;
    LogCapture log;
    ProgramResources resources;
    TestTableApp app;
    CGameLayout layout;
    // The network client with the table host in place of its connection:
    // what it sends is forwarded to the table from the first record not yet
    // forwarded; a record it stopped reading for holds the next until the
    // window opens the receive gate (its held record ended).
    CGameLogic board;
    RecordingClient client{board};
    size_t forwarded = 0;
    std::vector<platform_test::Delivered> parentLog;
    platform_test::RecordingWnd parent;
    SeenTableWnd* wnd = nullptr;
    std::unique_ptr<CHostTable> table;
    std::deque<Inbound> inbox;
    std::deque<std::pair<int, int>> seatRequests;
    std::function<void(int id)> onPresented;
    bool dissolved = false;
    size_t leftAt = SIZE_MAX; // what my client had sent when it heard the table was gone
    int sinceTick = 0;
    int reconnects = 0;
    bool reconnecting = false;

    // ---- the truth and where the presenting stands ----
    std::shared_ptr<Truth> truth;
    Truth roundTruth;
    int publishedPlaces[kSeatCount] = {-1, -1, -1, -1, -1, -1};
    bool resultDue = false;
    int myResult = 0;
    int leavingView = -1; // the view of the seat whose play is presented, -1 for none
    int heldMs = 0;
    int lastId = 0;
    int recordsSeen = 0;
    int gamesDone = 0;
    int gamesAtTable = 0;

    // ---- what the checks keep between records ----
    // The trades presented whose line has not been drawn yet.
    struct TradeLine {
        std::string buyer, seller; // as the table names them, in brackets
        std::string at;            // where it was presented
    };
    std::vector<TradeLine> tradesUnworded;
    // The notices up by sprite id: their words, the state and the count of
    // starts again when first seen.
    struct NoticeSeen {
        std::string text;
        int state = 0;
        int restarts = 0;
    };
    std::map<int, NoticeSeen> noticesSeen;
    int restarts = 0;
    bool restartWordsDue = false;
    const std::string kRestartWords = "由于两家革命，游戏重新开始！";
    int checkedAt = -1;
    int frameCheckedAt = -1, flightCheckedAt = -1, flightMs = 0, framesChecked = 0;
    std::unique_ptr<FrameChecks> frames;
    std::unique_ptr<SeatPictures> pictures;
    int silentMs = 0;        // how long my hand without a 3 has stood at a silent table
    bool takingBack = false; // my seat came back in trusteeship, not yet taken back
    // Burns taken and failed by who chose them: the hint, my hand, a bot.
    std::string burnChooser[kSeatCount];
    std::map<std::string, int> burnsTaken, burnsFailed;
    bool hintBurnSent = false;
    CheckLog checks[check::kCheckCount] = {
        {"1 my drawn hand", 0, {}},
        {"2 the table's cards and pass marks", 0, {}},
        {"3 the clock", 0, {}},
        {"4 my buttons", 0, {}},
        {"5 no freeze", 0, {}},
        {"6 the watcher's view", 0, {}},
        {"every click counts", 0, {}},
        {"7 every card drawn visible", 0, {}},
        {"8 all drawn inside the table", 0, {}},
        {"9 texts apart and uncovered, each notice once", 0, {}},
        {"10 shown buttons uncovered", 0, {}},
        {"11 the panes, marks and clocks shown", 0, {}},
        {"12 the frame is its sprites", 0, {}},
        {"13 a reconnect says how the seat is taken back", 0, {}},
        {"14 the buying of threes shown", 0, {}},
        {"15 a won burn stands while a lead could keep it", 0, {}},
        {"16 faces, names, seats' marks and the reel readable", 0, {}},
        {"17 notices end with their phase", 0, {}},
        {"18 a hint tip with its button, in the table", 0, {}},
        {"19 the saved picture's balloon over no button", 0, {}},
        {"20 no burn the hint or a bot chose fails", 0, {}},
        {"21 a dissolved table counts down to no start", 0, {}}};

    // ---- the person ----
    int gamesWanted = 0;
    bool endInTrust = false, leftToTheTable = false;
    int returnsOwed = 0;
    bool letClockRun = false, trustPressed = false, exitPressed = false;
    int sameQuestionLoops = 0;
    int trustGame = -1;    // the game of the latest trusteeship the person chose
    bool handsOver = true; // the person may hand the seat to the table
    bool narrow = false;
    bool resizedInFlight = false;
    bool coinLookDue = false, coinLookAfterReconnect = false;
    int chipPresses = 0;
    int balloonGame = -1;
    int lookedGame = -1, cuedGame = -1, looks = 0, presentedAt = -1, reelByCuesGame = -1;
    POINT lastMouse{-1, -1};
    std::vector<int> lastDecision;
    std::mt19937 rng{37};
    // A person clicks a name line again only a while after the last click
    // or the table's opening: a click sooner is refused.
    DWORD lastNameClick = 0;
    std::map<std::string, int> phase;
};

} // namespace table_test::witness
