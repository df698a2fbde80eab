#pragma once

// The one door my seat's actions leave the table by. Every part that sends
// for me calls it: the commands (my presses and the answers my clocks give),
// the record handlers and the panes (the answers the table gives for me on
// its own) and the window's timers. Each action has its name here and goes
// as the record the client's sender builds for it. The rule of a press is
// checked here and nowhere else: nothing goes from a watcher, a play only
// while the table takes input and my mask offers it, and the same play
// never twice in one turn. The table's own answers were decided by their
// handler on the board, so they pass by that rule, as they always did.

#include <vector>

class CActionSender;
class CGameLogic;
class CGameNetClient;
struct TableViewpoint;
struct tagCARD;

// Play's refusal by the rule (beside the sender's results): I only watch,
// the table takes no input now, or my mask does not offer the play.
enum { kActionNotNow = -2 };

class CPlayerActions {
public:
    // The rule reads my seat, whether I watch, my mask and the play counter.
    CPlayerActions(const CGameLogic& board, const TableViewpoint& viewpoint)
        : m_board(board), m_viewpoint(viewpoint) {}
    CPlayerActions(const CPlayerActions&) = delete;
    CPlayerActions& operator=(const CPlayerActions&) = delete;

    // The client whose senders the door holds; null for none.
    void SetClient(CGameNetClient* client);

    // ---- the rule's facts ----
    // Whether I only watch: always without a client, since nothing can go.
    bool IsWatcher() const;
    int MySeat() const;
    int MyMask() const;
    // Whether the table takes my input: not while the cards are dealt.
    bool IsInputAllowed() const { return m_inputAllowed; }
    void AllowInput(bool allowed) { m_inputAllowed = allowed; }
    // Whether I may act now (a player, while input is taken), and whether a
    // play of the kind may go: a card play where my mask offers either card
    // play, a pass, let or give up where it offers that one.
    bool MayAct() const { return !IsWatcher() && m_inputAllowed; }
    bool MayPlay(int kind) const;

    // ---- my presses and the answers my clocks give ----
    // A play under the whole rule: kActionNotNow when the rule refuses it,
    // kActionSent without sending when it went already in this turn, else
    // the sender's result.
    int Play(int kind, const int* codes, int count);
    // My turn's clock ran out: the table takes my seat over (trusteeship,
    // marked automatic) and no press plays in this turn any more.
    void HandOverTurn();
    // The others go unless I only watch; FALSE when refused so.
    bool Point(bool yes);
    bool Revolution(bool yes);
    bool Gousiji(bool yes);
    bool PayTribute();
    bool ReturnTribute(int toSeat, const tagCARD* cards, int count, int kind);
    bool BuyThree();
    bool Trust(bool on);
    bool Start(int multiple);
    // A cue of my raised cards to a partner: kActionNotNow when I only
    // watch, else the sender's result (0 for a cue the rules refuse).
    int Cue(int partner, const int* codes, int count);
    // Whether I may bet (the betting dialog asks before it offers a choice).
    bool MayBet() const { return !IsWatcher(); }
    // A bet of the betting dialog: kTakeChanceWatcher when I only watch,
    // else the sender's result.
    int TakeChance(int option, int amount);
    // Whether my seat's watchers may see my cards (the frame's 观/禁 and
    // the table's own answer when I sit down).
    bool LetWatchersSee(bool allow);

    // ---- what the table answers for me on its own ----
    // A play the handler decided (the pass I cannot avoid, the threes that
    // go out at once): it comes while a flight may hold input, in no turn
    // of my presses.
    void PlayForMe(int kind, const int* codes, int count);
    // The start the result pane's countdown or the auto start gives.
    void StartForMe(int multiple);
    // My turn's time is over: the server is told so.
    void TellTimeOver();
    // The sound plug-in's data for the other seats.
    void ShareSoundData(const void* data);
    // The frame leaves the running game to trusteeship: on its close during
    // a game (a watcher's close asks nothing and never comes here) and when
    // the table is left at the client's word, a watcher's leave included.
    void TrustExit();

private:
    // The send, made unless I only watch, and its result; a watcher's
    // result otherwise. Every action but the trusted exit goes by it.
    template <class Send, class Result> Result UnlessWatcher(Send send, Result watcher);
    template <class Send> bool UnlessWatcher(Send send);

    const CGameLogic& m_board;
    const TableViewpoint& m_viewpoint;
    CActionSender* m_sender = nullptr;
    bool m_inputAllowed = true;
    // My last play that went out: the play counter and my mask then (-1
    // none), its kind and cards (sorted), and whether the clock handed the
    // turn to the table instead.
    struct SentPlay {
        int counter = -1;
        int mask = -1;
        int kind = 0;
        std::vector<int> cards;
        bool handedOver = false;
    };
    SentPlay m_sent;
};
