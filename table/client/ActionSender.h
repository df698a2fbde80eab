#pragma once

// My seat's table actions as records: one game record per sender, built on
// the spot and sent as wire message 0x243 down the client's one way to send
// a record. The client owns the sender and opens it only to the table's door
// (CPlayerActions), which holds the rule of a press, the watcher's silence
// among it; the senders check only what the record itself needs.

#include "platform/Types.h"

class CGameLogic;
class CPlayerActions;
struct tagCARD;

// A bet's refusals, in the order they are checked: the door's (I only watch)
// and then the sender's.
enum {
    kTakeChanceSent = 0,
    kTakeChanceWatcher = 1,
    kTakeChanceBadOption = 2,
    kTakeChanceBelowMinimum = 3,
    kTakeChanceReserve = 4,
    kTakeChanceAboveMaximum = 5,
    kTakeChanceNoneLeft = 6,
};

// A play's results beside CheckTakeOut's own (the door refuses a watcher's play
// as kActionNotNow).
enum { kActionSent = 1, kActionNotACombination = 5 };

// The client's side of the senders: what a record needs of the connection.
class CActionLine {
public:
    // The game connection; a test's client puts a recording one in its place.
    virtual int SendRecord(int length, void* record) = 0;
    // The trusted exit (frame 0x21A): leaves a running game to trusteeship.
    virtual void SendTrustExit() = 0;
    virtual int MySeat() const = 0;
    // Tells the player why and leaves the table.
    virtual void TellAndLeave(LPCSTR text) = 0;

protected:
    ~CActionLine() = default;
};

// What opens the client's senders: only the door can make one, so no other
// part of the program reaches them.
class CDoorKey {
    friend class CPlayerActions;
    CDoorKey() {}
};

class CActionSender {
public:
    // The senders read the rules and my beans from the board, and encipher
    // a play with its cipher.
    CActionSender(CGameLogic& board, CActionLine& line) : m_board(board), m_line(line) {}
    CActionSender(const CActionSender&) = delete;
    CActionSender& operator=(const CActionSender&) = delete;

    // With too few beans for the room the table is left instead.
    int SendStart(int multiple);
    void SendTrust(int on, BYTE automatic);
    int SendReturnTribute(int toSeat, int fromSeat, const tagCARD* cards, int count, int kind);
    void SendRevolution(int yes);
    void SendGousiji(int yes);
    // My answer to the point round (record 0x908): 1 declares, 0 does not.
    void SendPoint(int yes);
    void SendWatcherCanSeeMyCard(int allow);
    int SendAction(int type, const int* codes, int count);
    int SendCue(int targetSeat, const int* codes, int count);
    void SendBuy3();
    void SendPayTribute();
    int SendTakeChance(int seat, int option, int amount);
    void SendTimeTick();
    // The sound plug-in's 128 bytes for the other seats (record 0x915).
    void SendPluginData(const void* data);
    // The trusted exit (frame 0x21A): leaves a running game to trusteeship.
    void SendTrustExit() { m_line.SendTrustExit(); }

private:
    template <class T> void SendPlain(T& record) { m_line.SendRecord(int(sizeof record), &record); }
    // A zeroed record of its id and full length, with my seat in it.
    template <class T> T MySeatRecord() const;
    // My seat's yes or no of the record's kind.
    template <class T> void SendAnswer(int yes);

    CGameLogic& m_board;
    CActionLine& m_line;
};
