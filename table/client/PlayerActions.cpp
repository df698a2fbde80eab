// The door of my seat's actions (see PlayerActions.h).

#include "table/client/PlayerActions.h"
#include "game/GameLogic.h"
#include "services/ProgramLog.h"
#include "table/client/GameNetClient.h"
#include "table/common/TableViewpoint.h"

#include <algorithm>

bool CPlayerActions::IsWatcher() const {
    return m_client == nullptr || m_viewpoint.bWatcher;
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
    const int result = m_client->SendAction(kind, codes, count);
    if (result == kActionSent)
        m_sent = SentPlay{counter, mask, kind, std::move(cards), false};
    return result;
}

void CPlayerActions::HandOverTurn() {
    if (IsWatcher())
        return;
    m_client->SendTrust(1, 1);
    m_sent = SentPlay{m_board.GetPlayCounter(), MyMask(), 0, {}, true};
}

template <class Send> bool CPlayerActions::UnlessWatcher(Send send) {
    if (IsWatcher())
        return false;
    send(*m_client);
    return true;
}

bool CPlayerActions::Point(bool yes) {
    return UnlessWatcher([&](CGameNetClient& c) { c.SendPoint(yes ? 1 : 0); });
}

bool CPlayerActions::Revolution(bool yes) {
    return UnlessWatcher([&](CGameNetClient& c) { c.SendRevolution(yes ? 1 : 0); });
}

bool CPlayerActions::Gousiji(bool yes) {
    return UnlessWatcher([&](CGameNetClient& c) { c.SendGousiji(yes ? 1 : 0); });
}

bool CPlayerActions::PayTribute() {
    return UnlessWatcher([](CGameNetClient& c) { c.SendPayTribute(); });
}

bool CPlayerActions::ReturnTribute(int toSeat, const tagCARD* cards, int count, int kind) {
    return UnlessWatcher([&](CGameNetClient& c) {
        c.SendReturnTribute(toSeat, m_viewpoint.nMySeat, cards, count, kind);
    });
}

bool CPlayerActions::BuyThree() {
    return UnlessWatcher([](CGameNetClient& c) { c.SendBuy3(); });
}

bool CPlayerActions::Trust(bool on) {
    return UnlessWatcher([&](CGameNetClient& c) { c.SendTrust(on ? 1 : 0, 0); });
}

bool CPlayerActions::Start(int multiple) {
    return UnlessWatcher([&](CGameNetClient& c) { c.SendStart(multiple); });
}

int CPlayerActions::Cue(int partner, const int* codes, int count) {
    if (IsWatcher())
        return kActionNotNow;
    return m_client->SendCue(partner, codes, count);
}

int CPlayerActions::TakeChance(int option, int amount) {
    if (IsWatcher())
        return kTakeChanceWatcher;
    return m_client->SendTakeChance(m_viewpoint.nMySeat, option, amount);
}

bool CPlayerActions::LetWatchersSee(bool allow) {
    return UnlessWatcher([&](CGameNetClient& c) { c.SendWatcherCanSeeMyCard(allow ? 1 : 0); });
}

void CPlayerActions::PlayForMe(int kind, const int* codes, int count) {
    if (m_client != nullptr)
        m_client->SendAction(kind, codes, count);
}

void CPlayerActions::StartForMe(int multiple) {
    if (m_client != nullptr)
        m_client->SendStart(multiple);
}

void CPlayerActions::TellTimeOver() {
    if (m_client != nullptr)
        m_client->SendTimeTick();
}

void CPlayerActions::ShareSoundData(const void* data) {
    if (m_client != nullptr)
        m_client->SendPluginData(data);
}

void CPlayerActions::TrustExit() {
    if (m_client != nullptr)
        m_client->TrustExitGame();
}
