// The door of my seat's actions (see PlayerActions.h).

#include "table/client/PlayerActions.h"
#include "game/GameLogic.h"
#include "services/ProgramLog.h"
#include "table/client/ActionSender.h"
#include "table/client/GameNetClient.h"
#include "table/common/TableViewpoint.h"

#include <algorithm>

void CPlayerActions::SetClient(CGameNetClient* client) {
    m_sender = client != nullptr ? &client->Senders(CDoorKey()) : nullptr;
}

// The watcher's rule, the one place it is written: nothing goes from a
// watcher, nor without a client.
bool CPlayerActions::IsWatcher() const {
    return m_sender == nullptr || m_viewpoint.bWatcher;
}

template <class Send, class Result>
Result CPlayerActions::UnlessWatcher(Send send, Result watcher) {
    if (IsWatcher())
        return watcher;
    return send(*m_sender);
}

template <class Send> bool CPlayerActions::UnlessWatcher(Send send) {
    return UnlessWatcher(
        [&](CActionSender& s) {
            send(s);
            return true;
        },
        false);
}

int CPlayerActions::MySeat() const {
    return m_viewpoint.nMySeat;
}

int CPlayerActions::MyMask() const {
    return m_viewpoint.MyMask(m_board);
}

bool CPlayerActions::MayPlay(int kind) const {
    const bool withCards = kind == kActionTakeOut || kind == kActionShao;
    const int offered = withCards ? (kActionTakeOut | kActionShao) : kind;
    return MayAct() && (MyMask() & offered) != 0;
}

int CPlayerActions::Play(int kind, const int* codes, int count) {
    if (!MayPlay(kind))
        return kActionNotNow;
    // Until the table moves on (a new play counter or a new mask) the same
    // play pressed again would only be refused by the server; another one
    // goes (a pass after a take out the table left unanswered). Once the
    // clock handed the turn to the table, nothing more goes in it.
    const int counter = m_board.GetPlayCounter();
    const int mask = MyMask();
    std::vector<int> cards;
    if (codes != nullptr && count > 0)
        cards.assign(codes, codes + count);
    std::sort(cards.begin(), cards.end());
    if (m_sent.counter == counter && m_sent.mask == mask &&
        (m_sent.handedOver || (m_sent.kind == kind && m_sent.cards == cards))) {
        WriteLog("The table refused play of kind %d: it went out already in this turn", kind);
        return kActionSent;
    }
    // MayPlay held the watcher's rule.
    const int result = m_sender->SendAction(kind, codes, count);
    if (result == kActionSent)
        m_sent = SentPlay{counter, mask, kind, std::move(cards), false};
    return result;
}

void CPlayerActions::HandOverTurn() {
    if (UnlessWatcher([](CActionSender& s) { s.SendTrust(1, 1); }))
        m_sent = SentPlay{m_board.GetPlayCounter(), MyMask(), 0, {}, true};
}

bool CPlayerActions::Point(bool yes) {
    return UnlessWatcher([&](CActionSender& s) { s.SendPoint(yes ? 1 : 0); });
}

bool CPlayerActions::Revolution(bool yes) {
    return UnlessWatcher([&](CActionSender& s) { s.SendRevolution(yes ? 1 : 0); });
}

bool CPlayerActions::Gousiji(bool yes) {
    return UnlessWatcher([&](CActionSender& s) { s.SendGousiji(yes ? 1 : 0); });
}

bool CPlayerActions::PayTribute() {
    return UnlessWatcher([](CActionSender& s) { s.SendPayTribute(); });
}

bool CPlayerActions::ReturnTribute(int toSeat, const tagCARD* cards, int count, int kind) {
    return UnlessWatcher([&](CActionSender& s) {
        s.SendReturnTribute(toSeat, m_viewpoint.nMySeat, cards, count, kind);
    });
}

bool CPlayerActions::BuyThree() {
    return UnlessWatcher([](CActionSender& s) { s.SendBuy3(); });
}

bool CPlayerActions::Trust(bool on) {
    return UnlessWatcher([&](CActionSender& s) { s.SendTrust(on ? 1 : 0, 0); });
}

bool CPlayerActions::Start(int multiple) {
    return UnlessWatcher([&](CActionSender& s) { s.SendStart(multiple); });
}

int CPlayerActions::Cue(int partner, const int* codes, int count) {
    return UnlessWatcher([&](CActionSender& s) { return s.SendCue(partner, codes, count); },
                         int(kActionNotNow));
}

int CPlayerActions::TakeChance(int option, int amount) {
    return UnlessWatcher(
        [&](CActionSender& s) { return s.SendTakeChance(m_viewpoint.nMySeat, option, amount); },
        int(kTakeChanceWatcher));
}

bool CPlayerActions::LetWatchersSee(bool allow) {
    return UnlessWatcher([&](CActionSender& s) { s.SendWatcherCanSeeMyCard(allow ? 1 : 0); });
}

void CPlayerActions::PlayForMe(int kind, const int* codes, int count) {
    UnlessWatcher([&](CActionSender& s) { s.SendAction(kind, codes, count); });
}

void CPlayerActions::StartForMe(int multiple) {
    UnlessWatcher([&](CActionSender& s) { s.SendStart(multiple); });
}

void CPlayerActions::TellTimeOver() {
    UnlessWatcher([](CActionSender& s) { s.SendTimeTick(); });
}

void CPlayerActions::ShareSoundData(const void* data) {
    UnlessWatcher([&](CActionSender& s) { s.SendPluginData(data); });
}

void CPlayerActions::TrustExit() {
    // A watcher's leave goes by it too.
    if (m_sender != nullptr)
        m_sender->SendTrustExit();
}
