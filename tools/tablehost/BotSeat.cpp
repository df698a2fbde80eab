/*
 * Plays one seat as a client would. OnRecord reads each record the referee sends and keeps several
 * things from them: whether the table is full, the card key taken from the seat's own deal, and
 * the latest play prompt's counter and masks. It also counts prompts whose enciphered codes do not
 * read back as a valid play. Question and Decide combine that with the referee's phase and this
 * seat's mask; Decide builds at most one record per question from the style's percentages and the
 * rule searches run on m_Board. PlayRecord clears the stored masks, so in play the seat stays
 * silent until the next prompt arrives.
 */
#include "tools/tablehost/BotSeat.h"

#include <cstring>

namespace {

// Copies the raw bytes of a record struct. The length defaults to the whole struct; PlayRecord
// passes a shorter one so that only the used card codes go out.
template <class T> std::vector<uint8_t> Bytes(const T& record, int length = sizeof(T)) {
    const auto* begin = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(begin, begin + length);
}

} // namespace

CBotSeat::CBotSeat(int seat, uint32_t seed, const Style& style)
    : m_nSeat(seat), m_Style(style), m_Random(seed) {}

// m_Random() % 100 falls in 0..99, so 0 never hits and 100 always does; with 15, the values 0
// through 14 hit, 15 in 100.
bool CBotSeat::Chance(int percent) {
    return int(m_Random() % 100) < percent;
}

void CBotSeat::OnRecord(const uint8_t* record, int length) {
    int id = 0;
    // Records whose id cannot be read are ignored and do not count as mismatches.
    if (!PeekGameRecordId(record, length, &id))
        return;
    if (id == kMsgTableInfo) {
        m_bTableFull = true;
    } else if (id == kMsgDeal) {
        tagDEALMSG deal;
        // Only the deal for this seat sets the key, from digits taken from the dealt hand; deals
        // for other seats leave the key as it was.
        if (ReadGameRecord(record, length, deal) && deal.nSeat == m_nSeat) {
            int digits[CTripleDes::kDigitCount];
            CGameLogic::GetKeyDigits(deal.hand, digits);
            const int seed = CTripleDes::SeedFromDigits(digits);
            m_Cipher.SetKeyFromDigits(digits, seed);
        }
    } else if (id == kMsgPlay) {
        tagPLAYMSG prompt;
        if (!ReadGameRecord(record, length, prompt))
            return;
        // The counter is echoed back in the answer, and the masks tell which actions this prompt
        // offers each seat.
        m_nPlayCounter = prompt.nPlayCounter;
        memcpy(m_nPublishedMask, prompt.nActionMask, sizeof(m_nPublishedMask));
        // The laid cards travel enciphered with the game key: they must
        // read back as a play of the seat that acted.
        // One seat reads each play back, the seat after the actor in seat
        // order, so every prompt is checked once.
        const bool mine = prompt.nSeat >= 0 && (prompt.nSeat + 1) % kSeatCount == m_nSeat;
        if (mine && (prompt.nType == kActionTakeOut || prompt.nType == kActionShao) &&
            prompt.nCount > 0) {
            // A prompt counts as one mismatch if it fails to decipher, holds a code outside
            // 0..kCardCodeCount-1, or forms no card type (GetCardType returns 0). The first
            // failure stops the check.
            if (!DecipherPlayCodes(prompt, m_Cipher, false)) {
                ++m_nCipherMismatches;
                return;
            }
            for (int i = 0; i < prompt.nCount; ++i) {
                if (prompt.nCodes[i] < 0 || prompt.nCodes[i] >= kCardCodeCount) {
                    ++m_nCipherMismatches;
                    return;
                }
            }
            if (CGameLogic::GetCardType(prompt.nCodes, prompt.nCount) == 0)
                ++m_nCipherMismatches;
        }
    }
}

uint32_t CBotSeat::Question(const CGameLogic& referee) const {
    const int seat = m_nSeat;
    // A closing table or a seat in trusteeship is never asked anything.
    if (referee.IsClosing() || referee.IsSeatTrusted(seat))
        return 0;
    const int state = referee.GetGameState();
    const int mask = referee.GetSeatActionMask(seat);
    bool asked = false;
    switch (state) {
    case kStateWaitStart:
        asked = m_bTableFull && !referee.GetStartFlag(seat);
        break;
    case kStatePlay:
        // During play the seat answers only a prompt it has received: the stored mask must overlap
        // the referee's current mask, and PlayRecord zeroes the stored mask once it answers.
        asked = (m_nPublishedMask[seat] & mask) != 0;
        break;
    default:
        asked = mask != 0;
        break;
    }
    if (!asked)
        return 0;
    // Phase, mask and prompt number, never 0.
    const uint32_t key =
        (uint32_t(state) << 24) ^ (uint32_t(mask) << 8) ^ uint32_t(m_nPlayCounter) * 2654435761u;
    return key != 0 ? key : 1;
}

std::vector<uint8_t> CBotSeat::Decide(const CGameLogic& referee) {
    const int seat = m_nSeat;
    // Decide acts only when Question reports a question, so a host that paces the seat by Question
    // and the answer agree.
    if (Question(referee) == 0)
        return {};
    const int mask = referee.GetSeatActionMask(seat);
    switch (referee.GetGameState()) {
    case kStateWaitStart: {
        if (!m_bTableFull || referee.GetStartFlag(seat))
            return {};
        tagSTARTMSG msg;
        InitStartMsg(msg);
        msg.nSeat = seat;
        static const int kMultiples[] = {1, 1, 2, 4, 8, 16};
        // One of six entries: 1 comes up 2 times in 6, and each of 2, 4, 8 and 16 comes up 1 time
        // in 6.
        msg.nMultiple = kMultiples[m_Random() % 6];
        return Bytes(msg);
    }
    case kStatePointRound1:
    case kStatePointRound2: {
        if (!(mask & (kActionPointRound1 | kActionPointRound2)))
            return {};
        tagPOINTMSG msg;
        InitPointMsg(msg);
        msg.bAnswer = 1;
        msg.bYes = Chance(m_Style.declarePoint);
        msg.nSeat = seat;
        return Bytes(msg);
    }
    case kStateTribute:
        // Only the return of tribute is answered here; any other tribute mask gets no record.
        return mask == kActionReturnTribute ? DecideReturn(referee) : std::vector<uint8_t>{};
    case kStateBuyThree: {
        if (mask != kActionBuyThree)
            return {};
        tagBUY3MSG msg;
        InitBuy3Msg(msg);
        msg.nSeat = seat;
        return Bytes(msg);
    }
    case kStateRevolution: {
        if (mask != kActionRevolution)
            return {};
        tagREVOLUTIONMSG msg;
        InitRevolutionMsg(msg);
        msg.nSeat = seat;
        msg.bYes = Chance(m_Style.declareRevolution);
        return Bytes(msg);
    }
    case kStateGousiji: {
        if (mask != kActionAnswer)
            return {};
        tagGOUSIJIMSG msg;
        InitGousijiMsg(msg);
        msg.nSeat = seat;
        msg.bYes = Chance(m_Style.acceptGousiji);
        return Bytes(msg);
    }
    case kStatePlay:
        return DecidePlay(referee);
    default:
        return {};
    }
}

std::vector<uint8_t> CBotSeat::DecideReturn(const CGameLogic& referee) {
    int kind = 0;
    tagTRIBUTEENTRY entry{};
    if (!referee.FindOwedReturn(m_nSeat, &kind, &entry))
        return {};
    int codes[kTributeMaxCards];
    if (!referee.ChooseReturnCards(m_nSeat, entry.nReceiver, entry.nCount, codes))
        return {}; // the referee takes the seat over when its wait runs out
    return Bytes(CGameLogic::MakeReturnRecord(m_nSeat, kind, entry, codes));
}

void CBotSeat::CopyTable(const CGameLogic& referee) {
    // The scratch board is refilled for each play decision. Only the last play is copied, the one
    // DecidePlay takes as the play to beat.
    m_Board.SetRuleFlags(referee.GetRuleFlags());
    m_Board.SetHand(m_nSeat, referee.GetHand(m_nSeat), referee.GetHandUsedCount(m_nSeat));
    // Every seat's status: how many seats still play tells how long a burn binds.
    for (int seat = 0; seat < kSeatCount; ++seat)
        m_Board.SetSeatStatus(seat, referee.GetSeatStatus(seat), 0);
    m_Board.ClearPlayList();
    const auto& plays = referee.GetPlayList();
    if (!plays.empty())
        m_Board.AddPlay(plays.back().nSeat, plays.back().type);
}

std::vector<uint8_t> CBotSeat::DecidePlay(const CGameLogic& referee) {
    const int seat = m_nSeat;
    const int published = m_nPublishedMask[seat];
    // Nothing to do when no prompt is held, or when the referee no longer offers any of the
    // prompt's actions.
    if (published == 0 || (referee.GetSeatActionMask(seat) & published) == 0)
        return {};
    CopyTable(referee);
    const bool leads = m_Board.GetPlayList().empty();
    // A lead passes type 0 to Search as the play to beat.
    const CardType toBeat = leads ? 0 : m_Board.GetPlayList().back().type;
    std::vector<CardType> candidates;
    m_Board.Search(toBeat, seat, candidates);
    // The seat burns only what goes out, and once its burn stands it leads
    // the search's first lead that keeps it going out: a joker a lead, the
    // lowest plain rank first, the rest with the last lead.
    const bool burns = IsBurnQuestion(published);
    const bool burnStands = leads && (m_Board.GetSeatStatus(seat) & kStatusLastPlay) != 0;
    // Keeps the search's order, so plays[0] is the first candidate that passes. With goingOut it
    // also drops candidates that BurnGoesOut rejects. Each kept play must have cards picked and
    // pass CheckTakeOut.
    auto checkedPlays = [&](bool goingOut) {
        std::vector<std::vector<int>> plays;
        for (CardType candidate : candidates) {
            if (goingOut && !m_Board.BurnGoesOut(seat, candidate))
                continue;
            int codes[kHandSize];
            const int count = m_Board.PickCardsForType(seat, candidate, codes, kHandSize);
            if (count > 0 && m_Board.CheckTakeOut(seat, codes, count) == 1)
                plays.emplace_back(codes, codes + count);
        }
        return plays;
    };
    std::vector<std::vector<int>> plays =
        checkedPlays((burns && m_Style.burnsOnlyWhatGoesOut) || burnStands);
    if (burnStands) {
        // A standing burn that has a going-out lead plays it at once, with no chance roll.
        if (!plays.empty())
            return PlayRecord(kActionTakeOut, plays[0].data(), int(plays[0].size()));
        plays = checkedPlays(false); // a burn already lost leads as any lead does
    }
    // Leads and answers pick among the checked plays, the first most often.
    auto pick = [&]() -> const std::vector<int>& {
        // Half the time the first play; otherwise a uniform pick, which may also be the first.
        // With 4 plays the first comes out 0.5 + 0.5/4 = 62.5% of the time. pick is only called
        // when plays is not empty.
        return plays[Chance(50) ? 0 : m_Random() % plays.size()];
    };
    if (published & kActionTakeOut) {
        // A lead never passes by choice. An answer passes with passWhenAble percent even when it
        // could beat.
        if (!plays.empty() && (leads || !Chance(m_Style.passWhenAble))) {
            const std::vector<int>& play = pick();
            return PlayRecord(kActionTakeOut, play.data(), int(play.size()));
        }
        if (leads)
            return {};
        if ((published & kActionLet) && Chance(m_Style.let))
            return PlayRecord(kActionLet, nullptr, 0);
        return PlayRecord(kActionPass, nullptr, 0);
    }
    if (published & kActionShao) {
        // To a shao prompt the seat burns with the style's burn percent when a play exists;
        // otherwise it gives up.
        if (!plays.empty() && Chance(m_Style.burn)) {
            const std::vector<int>& play = pick();
            return PlayRecord(kActionShao, play.data(), int(play.size()));
        }
        return PlayRecord(kActionGiveUp, nullptr, 0);
    }
    return {};
}

std::vector<uint8_t> CBotSeat::PlayRecord(int type, const int* codes, int count) {
    tagPLAYMSG msg;
    // The codes are widened to int32_t for InitPlayMsgWithCodes; count 0 with null codes gives an
    // empty vector.
    std::vector<int32_t> values(codes, codes + count);
    InitPlayMsgWithCodes(msg, values.data(), count);
    msg.nSeat = m_nSeat;
    msg.nType = type;
    // Echoes the prompt's counter so the answer matches the prompt it answers.
    msg.nPlayCounter = m_nPlayCounter;
    EncipherPlayCodes(msg, m_Cipher, false);
    ++m_nPlaysSent;
    // Once sent, the prompt is answered: the seat waits for the next one.
    memset(m_nPublishedMask, 0, sizeof(m_nPublishedMask));
    return Bytes(msg, PlayMsgLength(count));
}
