// The referee's truth, taken as the host sends each record: what every
// seat holds and is asked, the round's plays and marks as the play records
// tell them, the places, the result due. The checks hold what the window
// shows against it once the record is presented. The burns are weighed here
// too, as they leave the referee (BurnChecks.cpp).

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

// What the table asks of a seat: in play the play record's masks, which
// name only the first seat of the answer order that holds one.
int PersonWitness::AskedMask(const CGameLogic& referee, int seat) {
    return referee.GetGameState() == kStatePlay ? referee.GetPublishedMask(seat)
                                                : referee.GetSeatActionMask(seat);
}
// The referee now; the round's plays follow the play records.
std::shared_ptr<Truth> PersonWitness::TruthNow(const BYTE* record, int length) {
    auto t = std::make_shared<Truth>(roundTruth);
    CGameLogic& referee = Referee();
    const int id = LoadRecordInt(record, 0);
    const bool playRecord = id == kMsgPlay && length >= int(sizeof(tagPLAYMSG)) - 4;
    t->state = referee.GetGameState();
    for (int seat = 0; seat < kSeatCount; ++seat) {
        t->mask[seat] = AskedMask(referee, seat);
        t->trusted[seat] = referee.IsSeatTrusted(seat);
        t->out[seat] = referee.IsSeatOut(seat);
        t->watcherSees[seat] = referee.GetWatcherSees(seat);
        t->startFlag[seat] = referee.GetStartFlag(seat);
        // A seat's revolution takes its hand off the table: it sits out
        // the game.
        const tagCARD* hand = referee.GetHand(seat);
        const bool revolted = (referee.GetSeatStatus(seat) & kStatusOut1) != 0;
        for (int i = 0; i < kHandSize && !revolted; ++i)
            if (IsCountingCard(hand[i]) && hand[i].code < kCardCodeCount)
                t->hand[seat].insert(hand[i].code % 54);
    }
    int kind = 0;
    tagTRIBUTEENTRY owed{};
    if (referee.FindOwedReturn(Seen(), &kind, &owed)) {
        t->returnCount = owed.nCount;
        t->returnKind = kind;
    }
    t->rules = referee.GetRuleFlags();
    for (int seat = 0; seat < kSeatCount; ++seat) {
        t->trustWord[seat] = referee.GetTrustWord(seat);
        t->prePoint[seat] = referee.GetPointAnswer(1, seat) != 0;
        t->nowPoint[seat] = referee.GetPointAnswer(2, seat) != 0;
        t->openedPoint[seat] = referee.GetOpenedPoint(seat) != 0;
        t->revolted[seat] = (referee.GetSeatStatus(seat) & kStatusOut1) != 0;
        t->multiple[seat] = referee.GetTableHead().nMultiple[seat];
    }
    // The places as the referee publishes them (a seat that burned in vain
    // is placed last before the others finish).
    if (id == kMsgPlaces && length >= int(sizeof(tagPLACESMSG))) {
        tagPLACESMSG places;
        memcpy(&places, record, sizeof places);
        std::copy(std::begin(places.nPlaces), std::end(places.nPlaces), publishedPlaces);
    } else if (t->state != kStatePlay) {
        std::fill(std::begin(publishedPlaces), std::end(publishedPlaces), -1);
    }
    std::copy(std::begin(publishedPlaces), std::end(publishedPlaces), t->places);
    t->gamesPlayed = referee.GetGamesPlayed();
    // The result stands from the game's end until the next deal (or the
    // start again that two revolutions bring).
    t->myTrustCount = referee.GetTrustCount(Seen());
    if (id == kMsgGameOver) {
        resultDue = true;
        myResult = LoadRecordInt(record, offsetof(tagGAMEOVERMSG, nResult) + 4 * kMe);
    } else if (id == kMsgDeal || id == kMsgRevolution || id == kMsgSnapshot) {
        resultDue = false;
    }
    t->resultDue = resultDue;
    t->myResult = myResult;
    HoldBurns(id, record, length, *t);
    t->roundOpen = t->state == kStatePlay && !referee.GetPlayList().empty();
    // A snapshot tells the round's last play but not its cards: the
    // table it draws holds none.
    if (!t->roundOpen || id == kMsgSnapshot) {
        t->lastPlay.clear();
        t->roundMarks.clear();
        t->marksBefore.clear();
        // Its seats' status words say who passed, let the turn go or
        // gave up earlier: their marks may stand for the rest of the round.
        for (int seat = 0; seat < kSeatCount && t->roundOpen; ++seat)
            if (referee.GetSeatStatus(seat) & (kStatusMark1 | kStatusMark2 | kStatusMark8))
                t->marksBefore.insert(seat);
    } else if (playRecord) {
        tagPLAYMSG play;
        memcpy(&play, record, std::min<size_t>(length, sizeof play));
        const int seat = play.nSeat;
        if (IsSeat(seat) && (play.nType == kActionTakeOut || play.nType == kActionShao)) {
            if (referee.GetPlayList().size() == 1) {
                t->lastPlay.clear();
                t->roundMarks.clear();
                t->marksBefore.clear();
            }
            // The cards the referee says were played: its record's codes
            // (the hands' difference misses a play whose cards left the
            // hand before an earlier record was sent).
            std::multiset<int> played;
            tagPLAYMSG plain = play;
            if (DecipherPlayCodes(plain, referee.m_Cipher,
                                  (referee.GetRuleFlags() & kRuleCardsInClear) != 0))
                for (int i = 0; i < plain.nCount && i < kPlayMaxCodes; ++i)
                    played.insert(plain.nCodes[i] % 54);
            t->lastPlay[seat] = played;
            t->roundMarks.erase(seat);
        } else if (IsSeat(seat) && (play.nType & (kActionPass | kActionLet | kActionGiveUp))) {
            // A pass, let or give-up keeps its mark for the rest of the
            // round, and the seat's earlier play stays on the table.
            t->roundMarks.insert(seat);
        }
        // The next actor and the seats the turn went past on its way
        // there take their old cards back off the table. The record's
        // masks name the next actor as the window learns it (the
        // referee's own may also hold the seats further down its answer
        // order).
        for (int seat = 0; seat < kSeatCount; ++seat)
            t->askedMask[seat] = play.nActionMask[seat];
        for (int taken :
             SeatsTakingUpCards(play, referee.GetRuleFlags(), roundTruth.statusSeen, Seen()))
            t->lastPlay.erase(taken);
    }
    // The marks stand at the seats whose last action in the round was a
    // pass, let or give-up, never at a seat asked to act.
    t->passed.clear();
    for (int seat : t->roundMarks)
        if (t->askedMask[seat] == 0)
            t->passed.insert(seat);
    // The status words the window holds once the record is presented.
    if (playRecord)
        for (int seat = 0; seat < kSeatCount; ++seat)
            roundTruth.statusSeen[seat] =
                LoadRecordInt(record, offsetof(tagPLAYMSG, nSeatStatus) + 4 * size_t(seat));
    else if (id == kMsgSnapshot && length >= int(sizeof(tagSNAPSHOTMSG)))
        for (int seat = 0; seat < kSeatCount; ++seat)
            roundTruth.statusSeen[seat] =
                LoadRecordInt(record, offsetof(tagSNAPSHOTMSG, nSeatStatus) + 4 * size_t(seat));
    else if (id == kMsgDeal)
        std::fill(std::begin(roundTruth.statusSeen), std::end(roundTruth.statusSeen), 0);
    roundTruth.lastPlay = t->lastPlay;
    roundTruth.roundMarks = t->roundMarks;
    roundTruth.marksBefore = t->marksBefore;
    std::copy(std::begin(t->askedMask), std::end(t->askedMask), roundTruth.askedMask);
    return t;
}

} // namespace table_test::witness
