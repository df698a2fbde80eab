// Checks 15 (a won burn stands while a lead could keep it) and 20 (no burn
// the hint or a bot chose fails), held as the records leave the host.
// Holds: no seat loses its burn by a lead while it holds a joker; a burn
// fails only where a person chose it. Counts the burns by who chose them.
// Reads: the play and places records; the referee's status words; the
// truth's hands. (The hint's own lead is held in PersonChoices.cpp.)
// Reports: checks[check::kWonBurnStands], checks[check::kBurnsGoOut].

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

void PersonWitness::HoldBurns(int id, const BYTE* record, int length, const Truth& t) {
    const bool play = id == kMsgPlay && length >= int(sizeof(tagPLAYMSG)) - 4;
    const int seat = play ? LoadRecordInt(record, offsetof(tagPLAYMSG, nSeat)) : -1;
    const int type = play ? LoadRecordInt(record, offsetof(tagPLAYMSG, nType)) : 0;
    // A burner that leads without a joker while it holds cards loses its
    // burn; no seat, mine, a bot or one the table plays for, may lose it
    // so while it holds a joker.
    if (IsSeat(seat) && type == kActionTakeOut && (Referee().GetSeatStatus(seat) & kStatusOut3) &&
        (t.hand[seat].count(kSuitSmallJoker) || t.hand[seat].count(kSuitBigJoker)))
        Fault(checks[check::kWonBurnStands],
              "game " + std::to_string(gamesDone + 1) + ", seat " + std::to_string(seat) +
                  " lost its burn by a lead holding " + Faces(t.hand[seat]));
    // Every burn is counted by who chose it, and so is every burn that
    // fails (the places record names its burner): none the hint or a bot
    // chose may fail; a person's own burn may.
    if (IsSeat(seat) && type == kActionShao) {
        const bool person = seat == kMe && !client.m_bWatcher;
        burnChooser[seat] = !person ? "a bot" : hintBurnSent ? "the hint" : "my hand";
        hintBurnSent = hintBurnSent && !person;
        ++burnsTaken[burnChooser[seat]];
    }
    if (id == kMsgPlaces && length >= int(sizeof(tagPLACESMSG))) {
        const int burner = LoadRecordInt(record, offsetof(tagPLACESMSG, nSeat));
        if (IsSeat(burner)) {
            ++burnsFailed[burnChooser[burner]];
            if (burnChooser[burner] != "my hand")
                Fault(checks[check::kBurnsGoOut], "game " + std::to_string(gamesDone + 1) +
                                                      ", seat " + std::to_string(burner) +
                                                      "'s burn, chosen by " + burnChooser[burner] +
                                                      ", failed holding " + Faces(t.hand[burner]));
        }
    }
}

} // namespace table_test::witness
