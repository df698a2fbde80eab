/*
 * Applies an accepted burn and decides who answers next. ShaoSetNextAction records the burn, then
 * sets m_nAwaitedAnswers to the seats not out minus one before RunAskingLoop. That loop gives each
 * later seat its action mask and status and lowers the count for seats that need not answer;
 * BuildAnswerOrder then lists the answering seats in m_nAnswerOrder. IsOpenRound and
 * FindNextAnswerer pick the single next seat on the take-out path, and AddBieEntry and EarnShao
 * append tribute entries that settlement reads. The status bits, action masks and last-play and
 * burned seats are the state these steps share.
 */
#include "game/GameLogic.h"

#include <algorithm>
#include <cstring>

// The steps that apply an accepted action: burn (shao), pass, let and give
// up, and who answers next (the take-out's are in RefereeTakeOut.cpp).

// True while answers simply go round in play order: without the burning
// rule, or once the table has thinned out.
bool CGameLogic::IsOpenRound() const {
    // Without the shao rule every round is open.
    if ((m_dwRuleFlags & kRuleShao) == 0)
        return true;
    // Open when some pair of seats k and k+3 are both out of play and both out.
    for (int seat = 0; seat < 3; ++seat) {
        const int opposite = seat + 3;
        if (!m_bStillInPlay[seat] && !m_bStillInPlay[opposite] && IsSeatOut(seat) &&
            IsSeatOut(opposite))
            return true;
    }
    // Also open when more than one seat is out of play without being out; seats 1 and 4 in that
    // state count 2.
    int sittingOut = 0;
    for (int seat = 0; seat < kSeatCount; ++seat)
        sittingOut += !m_bStillInPlay[seat] && !IsSeatOut(seat);
    return sittingOut > 1;
}

void CGameLogic::MarkLaidCards(const tagACTIONRECORD& action) {
    const int seat = action.nSeat;
    // The card count is clamped to 0..kHandSize before it drives both loops and the copy.
    const int count = std::clamp(int(action.nCount), 0, int(kHandSize));
    const int used = GetHandUsedCount(seat);
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < used; ++j) {
            tagCARD& card = m_HandCards[seat][j];
            // Each played card marks at most one matching counting card in the hand as played, and
            // clears its picked flag.
            if (card.code == action.cards[i].code && IsCountingCard(card)) {
                card.flags = uint8_t((card.flags | kCardPlayed) & ~kCardPicked);
                break;
            }
        }
    }
    // Zeroed first so a shorter play leaves no cards of the seat's previous play behind.
    memset(m_LaidCards[seat], 0, sizeof(m_LaidCards[seat]));
    memcpy(m_LaidCards[seat], action.cards, count * sizeof(tagCARD));
}

// Under the 3 rule, beating the play of a seat that holds nothing but 3s
// earns a bie tribute from it.
void CGameLogic::AddBieEntry(int actor) {
    if (m_PlayList.empty() || (m_dwRuleFlags & kRuleThrees) == 0)
        return;
    // The beaten seat is the last play's seat, so callers run this before AddPlay adds the current
    // play. A seat beating its own play earns nothing.
    const int beaten = m_PlayList.back().nSeat;
    if (IsValidSeat(beaten) && beaten != actor && HoldsOnlyThrees(beaten))
        m_TributeList[kTributeBie - 1].push_back(tagTRIBUTEENTRY{kTributeBie, actor, beaten, 1});
}

// A burner that went out with its burn standing earns a shao tribute from
// the seat it burned.
void CGameLogic::EarnShao(int actor) {
    const int burned = m_nBurnedSeat;
    if (!IsValidSeat(burned))
        return;
    const tagTRIBUTEENTRY entry{kTributeShao, actor, burned, 1};
    m_TributeList[kTributeShao - 1].push_back(entry);
    m_GameShaoList.push_back(entry);
    tagSHAOBIEMSG notice;
    InitShaoBieMsg(notice);
    notice.bNotice = 1;
    notice.nKind = kTributeShao;
    notice.nActor = actor;
    notice.nAffected = burned;
    notice.nValue = 1;
    SendToAll(&notice, sizeof(notice));
    // Clearing the burned seat makes a second call return early, so one burn earns at most one
    // shao tribute.
    m_nBurnedSeat = -1;
}

// Asks the seats after a level play (or a burn) of the actor: partners of the
// actor may burn or give up, the opposite seat and seats that sit out may
// take out or pass.
void CGameLogic::RunAskingLoop(int actor, bool shaoLoop) {
    // Visits the seats after the actor in play order, at most the seats not out minus one. Callers
    // set m_nAwaitedAnswers beforehand, since seats that need not answer lower it here.
    const int notOut = CountSeatsNotOut();
    const int opposite = GetOppositeSeat(actor);
    int firstAnswerer = -1;
    bool letMark = false;
    int visited = 0;
    for (int s = GetNextPlayingSeat(actor); s != actor && visited < notOut - 1;
         s = GetNextPlayingSeat(s)) {
        if (!IsValidSeat(s))
            break;
        ++visited;
        const bool isOpposite = s == opposite;
        // In a burn loop, the opposite seat and seats out of play lose Mark8 before being judged.
        if (shaoLoop && (isOpposite || !m_bStillInPlay[s]))
            m_nSeatStatus[s] &= ~kStatusMark8;
        if (!isOpposite && m_bStillInPlay[s]) {
            // For a seat still in play that is not the opposite seat: with Mark1 or Mark8 it gets
            // no action and keeps Mark8. Under the finishers-only rule, a seat that
            // CanAnswerLastPlay rejects also gets no action and has its status replaced by Mark8.
            // Otherwise it may burn or give up.
            if (m_nSeatStatus[s] & (kStatusMark1 | kStatusMark8)) {
                m_nActionMask[s] = 0;
                m_nSeatStatus[s] |= kStatusMark8;
                --m_nAwaitedAnswers;
            } else if ((m_dwRuleFlags & kRuleAskOnlyFinishers) && !CanAnswerLastPlay(s)) {
                m_nActionMask[s] = 0;
                m_nSeatStatus[s] = kStatusMark8;
                --m_nAwaitedAnswers;
            } else {
                m_nActionMask[s] = kActionShao | kActionGiveUp;
                m_nSeatStatus[s] = kStatusToTakeOut;
            }
        } else if (isOpposite) {
            m_nActionMask[s] = kActionTakeOut | kActionPass;
            if (firstAnswerer < 0) {
                firstAnswerer = s;
                m_nSeatStatus[s] = kStatusToTakeOut;
            }
        } else if (m_nSeatStatus[s] & kStatusMark1) {
            m_nActionMask[s] = 0;
            --m_nAwaitedAnswers;
        } else {
            m_nActionMask[s] = kActionTakeOut | kActionPass;
            if (firstAnswerer < 0) {
                firstAnswerer = s;
                m_nSeatStatus[s] = kStatusToTakeOut;
            } else {
                // A later out-of-play seat able to take out means the first answerer is also
                // offered let.
                letMark = true;
            }
        }
    }
    if (letMark && firstAnswerer >= 0)
        m_nActionMask[firstAnswerer] = kActionTakeOut | kActionPass | kActionLet;
}

// In an open round this is simply the next playing seat. Otherwise seats carrying Mark1 are
// skipped, for at most the number of seats not out.
int CGameLogic::FindNextAnswerer(int seat) const {
    if (IsOpenRound())
        return GetNextPlayingSeat(seat);
    const int last = m_nLastPlaySeat;
    const int notOut = CountSeatsNotOut();
    int s = GetNextPlayingSeat(seat);
    int steps = 0;
    bool ranOut = false;
    while (IsValidSeat(s) && (m_nSeatStatus[s] & kStatusMark1)) {
        // When answering the last player's own play, the walk stops at its opposite seat even if
        // that seat carries Mark1.
        if (seat == last && s == GetOppositeSeat(last))
            break;
        if (++steps > notOut) {
            ranOut = true;
            break;
        }
        s = GetNextPlayingSeat(s);
    }
    // After a full lap or on an invalid seat, the seat after the last player is used, or s when no
    // last player is recorded.
    if (ranOut || !IsValidSeat(s))
        return IsValidSeat(last) ? GetNextPlayingSeat(last) : s;
    // Landing on the last player hands the turn to its opposite seat when that seat carries Mark2.
    if (IsValidSeat(last) && s == last && (m_nSeatStatus[GetOppositeSeat(last)] & kStatusMark2))
        return GetOppositeSeat(last);
    return s;
}

void CGameLogic::BuildAnswerOrder(int actor) {
    // Slots 1 onward are reset to kSeatCount, an index past the last seat; an invalid actor leaves
    // them that way.
    for (int k = 1; k <= kSeatCount; ++k)
        m_nAnswerOrder[k] = kSeatCount;
    if (!IsValidSeat(actor))
        return;
    const bool teammatesFirst = (m_dwRuleFlags & kRuleTeammatesAnswerFirst) != 0;
    if (CountSeatsNotOut() == kSeatCount) {
        // The opposite seat always answers last.
        static const int kTeammatesFirst[] = {4, 2, 5, 1, 3};
        static const int kPlayOrder[] = {5, 4, 2, 1, 3};
        const int* offsets = teammatesFirst ? kTeammatesFirst : kPlayOrder;
        // With every seat in, the offsets give the order. For actor 0, play order gives seats
        // 5,4,2,1,3 and teammates first gives 4,2,5,1,3; offset 3 comes last in both.
        for (int k = 0; k < 5; ++k)
            m_nAnswerOrder[k + 1] = (actor + offsets[k]) % kSeatCount;
        return;
    }
    int next = 1;
    auto append = [&](int seat) {
        // append skips the actor, seats that are out, seats AnswerPosition already places, and
        // anything past slot 5.
        if (seat == actor || IsSeatOut(seat) || AnswerPosition(seat) != 0 || next > 5)
            return;
        m_nAnswerOrder[next++] = seat;
    };
    static const int kBurnersTeammatesFirst[] = {4, 2, 5, 1};
    static const int kFromPrevious[] = {5, 4, 3, 2, 1};
    // Seats that may burn or carry Mark8 come first, either teammates first or from the previous
    // seat backwards.
    if (teammatesFirst) {
        for (int offset : kBurnersTeammatesFirst) {
            const int seat = (actor + offset) % kSeatCount;
            if ((m_nActionMask[seat] & kActionShao) || (m_nSeatStatus[seat] & kStatusMark8))
                append(seat);
        }
    } else {
        for (int offset : kFromPrevious) {
            const int seat = (actor + offset) % kSeatCount;
            if ((m_nActionMask[seat] & kActionShao) || (m_nSeatStatus[seat] & kStatusMark8))
                append(seat);
        }
    }
    // Then come seats that may take out or carry Mark1, from the previous seat backwards: actor 2
    // walks seats 1,0,5,4,3.
    for (int offset : kFromPrevious) {
        const int seat = (actor + offset) % kSeatCount;
        if ((m_nActionMask[seat] & kActionTakeOut) || (m_nSeatStatus[seat] & kStatusMark1))
            append(seat);
    }
}

// Whether the seat could answer the last play and still be able to finish:
// after some answer, no more plain ranks are left than jokers plus one.
int CGameLogic::CanAnswerLastPlay(int seat) {
    const CardType last = LastPlayType();
    if (!IsValidSeat(seat) || last == 0)
        return 0;
    // Counting cards are tallied by rank; ranks at or above kRankCount are skipped.
    int held[kRankCount] = {};
    const int used = GetHandUsedCount(seat);
    for (int i = 0; i < used; ++i) {
        if (IsCountingCard(m_HandCards[seat][i]) && m_HandCards[seat][i].rank < kRankCount)
            ++held[m_HandCards[seat][i].rank];
    }
    std::vector<CardType> answers;
    Search(last, seat, answers);
    for (CardType answer : answers) {
        int left[kRankCount];
        std::copy(held, held + kRankCount, left);
        // Each candidate answer from Search is taken out of a copy of the tally: its plain cards
        // at its rank, its twos and its jokers.
        if (CardTypePlainCount(answer) > 0 && CardTypeRank(answer) < kRankCount)
            left[CardTypeRank(answer)] -= CardTypePlainCount(answer);
        left[kRankTwo] -= CardTypeTwos(answer);
        left[kRankSmallJoker] -= CardTypeSmallJokers(answer);
        left[kRankBigJoker] -= CardTypeBigJokers(answer);
        int plainRanks = 0;
        for (int rank = 0; rank < kPlainRankCount; ++rank)
            plainRanks += left[rank] > 0;
        const int jokers = std::max(left[kRankSmallJoker], 0) + std::max(left[kRankBigJoker], 0);
        // Accepted when the plain ranks left are at most the jokers left plus one: ranks 5 and 9
        // with one big joker give 2 <= 2. Negative joker counts count as zero.
        if (plainRanks > jokers + 1)
            continue;
        // Under the 3 rule, a single plain rank plus twos without jokers does not qualify.
        if ((m_dwRuleFlags & kRuleThrees) && plainRanks == 1 && left[kRankTwo] > 0 && jokers == 0)
            continue;
        return 1;
    }
    return 0;
}

int CGameLogic::ShaoSetNextAction(const tagACTIONRECORD& action) {
    try {
        const int burner = action.nSeat;
        const CardType word = GetCardTypeOfCards(action.cards, action.nCount);
        // The gousiji seat is read before any change. A different seat holding the last play with
        // three or more notices leaves play.
        const int gousiji = m_nGousijiSeat;
        ++m_nActionSerial;
        if (IsValidSeat(gousiji) && gousiji != burner &&
            (m_nSeatStatus[gousiji] & kStatusLastPlay) && m_nGousijiCount[gousiji] >= 3)
            m_bStillInPlay[gousiji] = 0;
        for (int seat = 0; seat < kSeatCount; ++seat) {
            if (seat != burner)
                m_nSeatStatus[seat] &= ~kStatusLastPlay;
        }
        // The burner's status is replaced by the last-play bit alone, and every other seat loses
        // that bit.
        m_nSeatStatus[burner] = kStatusLastPlay;
        m_nPrevLastPlaySeat = m_nLastPlaySeat;
        m_nLastPlaySeat = burner;
        if (!m_PlayList.empty()) {
            // Bie is checked before AddPlay so it compares against the play being burned.
            AddBieEntry(burner);
            if ((m_dwRuleFlags & kRuleGousijiAfterRevolution) && burner == gousiji &&
                m_bStillInPlay[gousiji])
                SendGousijiNotice(gousiji, ++m_nGousijiCount[gousiji]);
        }
        for (int& mask : m_nActionMask)
            mask = 0;
        MarkLaidCards(action);
        // The burned seat is the previous play's seat, read before AddPlay; it is -1 when nothing
        // was played.
        m_nBurnedSeat = m_PlayList.empty() ? -1 : int(m_PlayList.back().nSeat);
        AddPlay(burner, word);

        // Set before RunAskingLoop lowers it. If nobody is left to answer, the burner starts a new
        // round.
        m_nAwaitedAnswers = CountSeatsNotOut() - 1;
        RunAskingLoop(burner, true);
        if (m_nAwaitedAnswers < 1)
            StartNewRound(burner);
        BuildAnswerOrder(burner);

        int result = 0;
        if (IsHandEmpty(burner)) {
            // The shao tribute is earned only if the burner still holds the last-play bit at this
            // point.
            if (m_nSeatStatus[burner] & kStatusLastPlay)
                EarnShao(burner);
            m_nSeatStatus[burner] = kStatusOut2;
            // A nonzero result from PlaceFinishedSeat is returned to the caller.
            result = PlaceFinishedSeat(burner);
            SendPlaces(-1);
            // A burner that led the new round itself hands the lead on.
            if (!result && m_nActionMask[burner] == kActionTakeOut)
                StartNewRound(burner);
        }
        m_ActionQueue.clear();
        // An awaited count outside 1..kSeatCount is only traced, and the step continues.
        if (m_nAwaitedAnswers < 1 || m_nAwaitedAnswers > kSeatCount)
            Trace("Exception:-------:Fire Card Action side is wrong! cnt is:%d", m_nAwaitedAnswers);
        m_pWaitShaoMsg.reset();
        return result;
    } catch (...) {
        // Any exception is traced and the step returns 0.
        TraceCaught("Exception:-------:ShaoSetNextAction Erro!");
        return 0;
    }
}
