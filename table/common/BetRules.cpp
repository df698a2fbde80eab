/*
 * Reads a seat's betting figures off the board into a BetTable; the other functions derive the
 * limits from that table alone. Check tests an amount against the refusals in a fixed order.
 */
#include "table/common/BetRules.h"

#include <algorithm>
#include <cstdint>

namespace bet_rules {

BetTable BetTableOf(const CGameLogic& board, int seat) {
    const tagTABLEHEAD& head = board.GetTableHead();
    BetTable table;
    table.guessesPerGame = head.nMaxGuesses;
    // A seat outside the table counts every guess as used, so GuessesLeft gives 0.
    table.guessesUsed = IsSeat(seat) ? head.nGuessesPlaced[seat] : head.nMaxGuesses;
    table.minBet = head.nMinStake;
    table.maxBet = head.nMaxStake;
    table.reserve = head.nKeepBeans;
    table.beans = board.GetUserInfo(seat).nBeans;
    return table;
}

int GuessesLeft(const BetTable& table) {
    return table.guessesPerGame - table.guessesUsed;
}

int MaxBet(const BetTable& table) {
    // The subtraction is done in 64 bits. With beans 1000, reserve 200 and maxBet 500, 800 is
    // clamped to 500; with beans 100 and reserve 200, -100 becomes 0. A negative maxBet counts as
    // 0.
    const int64_t free = int64_t(table.beans) - table.reserve;
    return int(std::clamp<int64_t>(free, 0, std::max(0, table.maxBet)));
}

int LeastBet(const BetTable& table) {
    return std::max(table.minBet, 1);
}

Closure ClosureOf(const BetTable& table) {
    if (GuessesLeft(table) <= 0)
        return kNoGuessLeft;
    // What MaxBet allows meets both the reserve and the maximum bet.
    if (MaxBet(table) < LeastBet(table))
        return kNothingToStake;
    return kOpen;
}

Refusal Check(const BetTable& table, int amount) {
    if (amount < LeastBet(table))
        return kBelowMinimum;
    // The order of these tests sets which refusal is reported: an amount both too small and past
    // the reserve is kBelowMinimum.
    if (int64_t(table.beans) - amount < table.reserve)
        return kPastReserve;
    if (amount > table.maxBet)
        return kAboveMaximum;
    if (GuessesLeft(table) <= 0)
        return kNoneLeft;
    return kNone;
}

} // namespace bet_rules
