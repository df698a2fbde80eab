/*
 * Applies an accepted take-out. TakeoutSetNextAction runs fixed steps: RecordTakeOut updates
 * statuses, tributes and laid cards, and LeaveWithEmptyHand handles a seat whose hand just
 * emptied. One of three asking steps then chooses who may answer, and FailBurn or FinishTakeOut
 * ends the step. The gousiji seat is read once before recording, so every step works on the same
 * seat. The result is the value from PlaceFinishedSeat or SetOverPlace, or 0 otherwise and after
 * any exception.
 */
#include "game/GameLogic.h"

// The take-out step: an accepted play of cards is recorded, the seat that
// emptied its hand leaves the play, the next seats are asked, a burner that
// did not lead with a joker fails, and a finished seat takes its place.

namespace {

bool HoldsJoker(CardType type) {
    return CardTypeSmallJokers(type) + CardTypeBigJokers(type) > 0;
}

} // namespace

int CGameLogic::TakeoutSetNextAction(const tagACTIONRECORD& action) {
    try {
        const int actor = action.nSeat;
        const CardType word = GetCardTypeOfCards(action.cards, action.nCount);
        // The gousiji seat as it was before the play: the steps below act on
        // it even when the play drops it.
        const int gousiji = m_nGousijiSeat;
        RecordTakeOut(action, word, gousiji);
        const bool level = IsLevelPlay(word) != 0;
        if (IsHandEmpty(actor))
            LeaveWithEmptyHand(actor, level);
        // An open round asks only the next seat. A level play by a seat still in play asks every
        // seat through RunAskingLoop, and anything else asks a single next seat.
        if (IsOpenRound())
            AskInOpenRound(actor);
        else if (level && m_bStillInPlay[actor])
            AskAllAfterLevelPlay(actor, gousiji);
        else
            AskNextAfterTakeOut(actor, level);

        // A burner must lead with a joker: else the burn failed.
        const bool burner = (m_nSeatStatus[actor] & kStatusLastPlay) != 0;
        // A play list holding only this play means the burner led. A lead without a joker fails
        // unless it emptied the hand.
        if (burner && m_PlayList.size() == 1 && !IsHandEmpty(actor) && !HoldsJoker(word))
            return FailBurn(actor, gousiji);
        return FinishTakeOut(actor);
    } catch (...) {
        TraceCaught("Exception:-------:TakeoutSetNextAction Erro!");
        return 0;
    }
}

void CGameLogic::RecordTakeOut(const tagACTIONRECORD& action, CardType word, int gousiji) {
    const int actor = action.nSeat;
    ++m_nActionSerial;
    if (IsValidSeat(gousiji)) {
        // The gousiji seat leaves play once at most kSeatCount - 2 seats remain not out and the
        // actor is not a burner. It also leaves when another seat holding the last play has three
        // or more notices.
        if (CountSeatsNotOut() <= kSeatCount - 2 && !(m_nSeatStatus[actor] & kStatusLastPlay))
            m_bStillInPlay[gousiji] = 0;
        if (gousiji != actor && (m_nSeatStatus[gousiji] & kStatusLastPlay) &&
            m_nGousijiCount[gousiji] >= 3)
            m_bStillInPlay[gousiji] = 0;
    }
    for (int seat = 0; seat < kSeatCount; ++seat) {
        if (seat != actor)
            m_nSeatStatus[seat] &= ~kStatusLastPlay;
    }
    m_nPrevLastPlaySeat = m_nLastPlaySeat;
    m_nLastPlaySeat = actor;
    // Called before AddPlay so the bie check sees the play being beaten.
    AddBieEntry(actor);
    for (int& mask : m_nActionMask)
        mask = 0;
    // A burner keeps its status, while any other actor's status is cleared.
    if (!(m_nSeatStatus[actor] & kStatusLastPlay))
        m_nSeatStatus[actor] = 0;
    MarkLaidCards(action);
    AddPlay(actor, word);
    m_pWaitShaoMsg.reset();
}

void CGameLogic::LeaveWithEmptyHand(int actor, bool level) {
    // Shao is earned only by a burner outside an open round.
    if ((m_nSeatStatus[actor] & kStatusLastPlay) && !IsOpenRound())
        EarnShao(actor);
    m_nSeatStatus[actor] = kStatusOut2;
    // A non-level play that empties the hand takes the actor and its opposite seat out of play and
    // drops the gousiji seat. After a level play both stay in.
    if (!level) {
        m_bStillInPlay[actor] = 0;
        m_bStillInPlay[GetOppositeSeat(actor)] = 0;
        DropGousijiSeat();
    }
}

void CGameLogic::AskInOpenRound(int actor) {
    m_ActionQueue.clear();
    const int next = GetNextPlayingSeat(actor);
    if (IsValidSeat(next)) {
        m_nActionMask[next] = kActionTakeOut | kActionPass;
        m_nSeatStatus[next] = 0;
    }
    for (int seat = 0; seat < kSeatCount; ++seat) {
        // Mark1 is cleared on every seat not out, so earlier passes do not carry into the open
        // round.
        if (!IsSeatOut(seat))
            m_nSeatStatus[seat] &= ~kStatusMark1;
    }
}

void CGameLogic::AskAllAfterLevelPlay(int actor, int gousiji) {
    m_ActionQueue.clear();
    // Set before RunAskingLoop, which lowers it.
    m_nAwaitedAnswers = CountSeatsNotOut() - 1;
    RunAskingLoop(actor, false);
    BuildAnswerOrder(actor);
    if ((m_dwRuleFlags & kRuleGousijiAfterRevolution) && actor == gousiji &&
        m_bStillInPlay[gousiji] && !(m_nSeatStatus[gousiji] & kStatusLastPlay)) {
        // The gousiji seat gets another notice when it plays level while in play and not burning;
        // the third notice takes it out of play.
        SendGousijiNotice(gousiji, ++m_nGousijiCount[gousiji]);
        if (m_nGousijiCount[gousiji] >= 3)
            m_bStillInPlay[gousiji] = 0;
    }
}

void CGameLogic::AskNextAfterTakeOut(int actor, bool level) {
    // Kept as the rules have it, though the bit is the tribute variant
    // "shao, place".
    if (m_dwRuleFlags & kRuleTributeVariant3) {
        for (int& status : m_nSeatStatus)
            status &= ~kStatusMark8;
    }
    // One answer is awaited; n1, n2 and n3 are the next three playing seats.
    m_nAwaitedAnswers = 1;
    const int n1 = GetNextPlayingSeat(actor), n2 = GetNextPlayingSeat(n1),
              n3 = GetNextPlayingSeat(n2);
    auto passedOrOut = [&](int s) { return IsSeatOut(s) || (m_nSeatStatus[s] & kStatusMark1); };
    auto openPartner = [&](int s) {
        const int o = GetOppositeSeat(s);
        return !IsSeatOut(o) && !(m_nSeatStatus[o] & kStatusMark1);
    };
    // A non-level play where n1 and n2 passed or are out and n3 is the actor itself.
    if (!level && n3 == actor && passedOrOut(n1) && passedOrOut(n2)) {
        // Only the actor is left to answer: its round.
        StartNewRound(actor);
    } else if (!level && IsValidSeat(n3) && !IsSeatOut(n3) && passedOrOut(n1) && passedOrOut(n2)) {
        // n3 may also let when n1's opposite seat is still open and the actor is not out, or when
        // n2's opposite seat is open.
        const bool mayLet = (openPartner(n1) && !IsSeatOut(actor)) || openPartner(n2);
        m_nActionMask[n3] = kActionTakeOut | kActionPass | (mayLet ? kActionLet : 0);
    } else {
        const int next = FindNextAnswerer(actor);
        // If the search comes back to the last player, that seat leads a new round.
        if (next == m_nLastPlaySeat)
            StartNewRound(next);
        else if (IsValidSeat(next))
            m_nActionMask[next] = kActionTakeOut | kActionPass;
    }
}

int CGameLogic::FailBurn(int actor, int gousiji) {
    // The failed burner gets Out3 and is recorded, and every seat not out has its status cleared.
    m_nSeatStatus[actor] = kStatusOut3;
    m_FailShaoList.push_back(actor);
    for (int seat = 0; seat < kSeatCount; ++seat) {
        if (!IsSeatOut(seat))
            m_nSeatStatus[seat] = 0;
    }
    SendPlaces(actor);
    const int burned = m_nBurnedSeat;
    // The burned seat leads the new round if it is still in and the next-seat rule is off;
    // otherwise the seat after the burner leads. This is read before m_nBurnedSeat is cleared.
    const bool burnedLeads =
        !(m_dwRuleFlags & kRuleNextSeatLeadsAfterBurn) && IsValidSeat(burned) && !IsSeatOut(burned);
    const int leader = burnedLeads ? burned : GetNextPlayingSeat(actor);
    m_nBurnedSeat = -1;
    m_bStillInPlay[actor] = 0;
    m_bStillInPlay[GetOppositeSeat(actor)] = 0;
    // The gousiji seat is forced to three notices and out of play.
    if (IsValidSeat(gousiji)) {
        m_bStillInPlay[gousiji] = 0;
        m_nGousijiCount[gousiji] = 3;
        SendGousijiNotice(gousiji, 3);
    }
    // A decided game ends with SetOverPlace's result instead of a new round.
    if (IsGameDecided())
        return SetOverPlace(actor);
    StartNewRound(leader);
    return 0;
}

int CGameLogic::FinishTakeOut(int actor) {
    int result = 0;
    // With no answers awaited, the actor leads the new round before placement is checked.
    if (m_nAwaitedAnswers < 1)
        StartNewRound(actor);
    if (IsHandEmpty(actor)) {
        result = PlaceFinishedSeat(actor);
        SendPlaces(-1);
    }
    // Only traced; the result is returned regardless.
    if (m_nAwaitedAnswers < 1 || m_nAwaitedAnswers > kSeatCount)
        Trace("Exception:-------:Take Out Card Action side is wrong! cnt is:%d", m_nAwaitedAnswers);
    return result;
}
