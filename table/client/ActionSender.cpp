// My seat's senders (see ActionSender.h).

#include "table/client/ActionSender.h"
#include "game/GameLogic.h"
#include "services/ProgramLog.h"
#include "table/common/BetRules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The start multiple is capped at this value.
constexpr int kMaxMultiple = 16;
// Bet options run from 0 to one less than this.
constexpr int kGuessOptions = 5;

// True when the board's rule flags include kRuleCardsInClear; SendAction then passes this to
// EncipherPlayCodes.
bool CardsInClear(const CGameLogic& board) {
    return (board.GetRuleFlags() & kRuleCardsInClear) != 0;
}

} // namespace

// InitGameRecord runs first, so the seat written after it is not overwritten.
template <class T> T CActionSender::MySeatRecord() const {
    T record;
    InitGameRecord(record);
    record.nSeat = m_line.MySeat();
    return record;
}

int CActionSender::SendStart(int multiple) {
    // A negative multiple becomes 1 and a large one is capped: -3 gives 1, 20 gives 16, and 0
    // stays 0.
    multiple = multiple < 0 ? 1 : std::min(multiple, kMaxMultiple);
    // Signed: a negative bean count must not pass for a large one.
    if (m_board.GetUserInfo(m_line.MySeat()).nBeans < m_board.GetTableHead().nMinBeans) {
        // The trusted exit goes out before the table is left, and no start record is sent; the
        // caller gets 0.
        m_line.SendTrustExit();
        m_line.TellAndLeave("对不起，您的游戏豆达不到房间的最低要求，您已经退出游戏!");
        return 0;
    }
    tagSTARTMSG msg;
    InitStartMsg(msg);
    msg.nSeat = m_line.MySeat();
    msg.nMultiple = multiple;
    return m_line.SendRecord(int(sizeof msg), &msg);
}

void CActionSender::SendTrust(int on, BYTE automatic) {
    tagTRUSTMSG msg = MySeatRecord<tagTRUSTMSG>();
    msg.bAutomatic = automatic;
    msg.bOn = on;
    SendPlain(msg);
}

// Returns SendRecord's result, or 0 when refused. The record names fromSeat both as its seat and
// as the returner, and toSeat as the receiver.
int CActionSender::SendReturnTribute(int toSeat, int fromSeat, const tagCARD* cards, int count,
                                     int kind) {
    // The record has room for twelve cards; an empty return moves nothing.
    if (count < 1 || count > kTributeMaxCards || cards == nullptr) {
        WriteLog("Refused a return tribute of %d cards", count);
        return 0;
    }
    tagRETURNTRIBUTEMSG msg;
    InitReturnTributeMsg(msg);
    msg.nSeat = fromSeat;
    msg.nReceiver = toSeat;
    msg.nReturner = fromSeat;
    msg.nCount = count;
    std::copy(cards, cards + count, msg.cards);
    msg.nKind = kind;
    return m_line.SendRecord(int(sizeof msg), &msg);
}

template <class T> void CActionSender::SendAnswer(int yes) {
    T msg = MySeatRecord<T>();
    msg.bYes = yes;
    SendPlain(msg);
}

void CActionSender::SendRevolution(int yes) {
    SendAnswer<tagREVOLUTIONMSG>(yes);
}

void CActionSender::SendGousiji(int yes) {
    SendAnswer<tagGOUSIJIMSG>(yes);
}

void CActionSender::SendPoint(int yes) {
    // The answer flag, the kind and the fee are the server's to fill.
    SendAnswer<tagPOINTMSG>(yes);
}

void CActionSender::SendWatcherCanSeeMyCard(int allow) {
    tagWATCHERVIEWMSG msg = MySeatRecord<tagWATCHERVIEWMSG>();
    msg.bAllow = allow;
    SendPlain(msg);
}

// Returns kActionNotACombination when the codes do not fit the record, or when a card play has no
// card type. Any CheckTakeOut result other than 1 is returned as it is. Otherwise the record goes
// out and kActionSent is returned.
int CActionSender::SendAction(int type, const int* codes, int count) {
    tagPLAYMSG msg;
    if (!InitPlayMsgWithCodes(msg, codes, count)) {
        WriteLog("Refused a play of %d cards", count);
        return kActionNotACombination;
    }
    msg.nSeat = m_line.MySeat();
    msg.nType = type;
    msg.nPlayCounter = m_board.GetPlayCounter();
    // A pass, let or give up carries no cards to check.
    const bool unchecked = type == kActionPass || type == kActionLet || type == kActionGiveUp;
    if (!unchecked) {
        // Only these two types need the codes to form a card type; other checked types go straight
        // to CheckTakeOut.
        const bool cardPlay = type == kActionShao || type == kActionTakeOut;
        if (cardPlay && CGameLogic::GetCardType(codes, count) == 0)
            return kActionNotACombination;
        const int result = m_board.CheckTakeOut(m_line.MySeat(), codes, count);
        if (result != 1)
            return result;
    }
    // The checks above read the caller's plain codes, so only the record is enciphered, and only
    // after every check has passed.
    EncipherPlayCodes(msg, m_board.m_Cipher, CardsInClear(m_board));
    // The record's length depends on the card count, so only the used codes are sent.
    m_line.SendRecord(PlayMsgLength(count), &msg);
    return kActionSent;
}

// Returns 1 once sent and 0 when refused. The record's seat is the target, and my seat goes in
// nFromSeat.
int CActionSender::SendCue(int targetSeat, const int* codes, int count) {
    // The record holds ten codes.
    if (count < 1 || count > kCardListMaxCodes || codes == nullptr)
        return 0;
    if (CGameLogic::GetCardType(codes, count) == 0 ||
        m_board.CheckCardsType(targetSeat, codes, count) != 1)
        return 0;
    tagCARDLIST msg;
    InitGameRecord(msg);
    msg.nSeat = targetSeat;
    std::copy(codes, codes + count, msg.nCodes);
    msg.nCount = count;
    msg.nFromSeat = m_line.MySeat();
    SendPlain(msg);
    return 1;
}

void CActionSender::SendBuy3() {
    tagBUY3MSG msg = MySeatRecord<tagBUY3MSG>();
    SendPlain(msg);
}

void CActionSender::SendPayTribute() {
    tagTRIBUTEMSG msg = MySeatRecord<tagTRIBUTEMSG>();
    SendPlain(msg);
}

// The bet rules check the given seat's table, while the record always carries my seat. A bet_rules
// refusal is returned unchanged.
int CActionSender::SendTakeChance(int seat, int option, int amount) {
    if (option < 0 || option >= kGuessOptions)
        return kTakeChanceBadOption;
    const bet_rules::Refusal refusal =
        bet_rules::Check(bet_rules::BetTableOf(m_board, seat), amount);
    if (refusal != bet_rules::kNone)
        return refusal;
    tagGUESSMSG msg;
    InitGameRecord(msg);
    msg.nSeat = m_line.MySeat();
    msg.nOption = option;
    msg.nAmount = amount;
    SendPlain(msg);
    return kTakeChanceSent;
}

// This record carries no seat; InitGameRecord alone fills it.
void CActionSender::SendTimeTick() {
    tagTIMETICKMSG msg;
    InitGameRecord(msg);
    SendPlain(msg);
}

// data must point to at least sizeof msg.data bytes, because that many are always copied.
void CActionSender::SendPluginData(const void* data) {
    if (data == nullptr)
        return;
    tagPLUGINMSG msg;
    InitGameRecord(msg);
    memcpy(msg.data, data, sizeof msg.data);
    SendPlain(msg);
}
