#pragma once
// The arithmetic of the bean exchange: the exchange unit, what an exchange
// request becomes (refused, raised to the amount the server needs, rounded
// to the unit) and the wealth it needs. (The free charge's offer is read from
// the server's record by the network client.)

#include "Tablehub/Tablehub.h"
#include "platform/CString.h"

namespace coin_rules {

// Beans per unit of wealth from the server's exchange rate.
inline DWORD Unit(DWORD rate) {
    return rate / 100;
}

// The amount edit takes this many digits, so no amount above the largest
// figure they write can be typed or offered.
constexpr int kAmountDigits = 7;
constexpr int kLargestAmount = 9999999;

// The table exchanges at all: the rate gives a unit, and one unit can be
// typed into the amount edit.
inline bool ExchangeOpen(DWORD unit) {
    return unit > 0 && unit <= DWORD(kLargestAmount);
}

struct ExchangeRequest {
    int amount = 0; // as typed
    DWORD unit = 0;
    int wealth = 0;
    BOOL compulsory = FALSE;
    int required = 0; // beans the server asks for when compulsory
};

struct ExchangeDecision {
    enum Kind { kClosed, kTooSmall, kTooLarge, kSend } kind = kTooSmall;
    // kTooSmall: the least amount; kTooLarge: the most; kSend: what is sent;
    // kClosed (the table does not exchange): nothing.
    long long figure = 0;
    // The compulsory amount was raised to the amount needed (rounded up to
    // the unit, so the rounding down never undoes it).
    BOOL raised = FALSE;
    // The amount typed was taken down to a whole number of units.
    BOOL rounded = FALSE;
};

ExchangeDecision Decide(const ExchangeRequest& request);
// The refusal's or notice's text for a decision (kClosed has its words in
// the program's resources).
CString RefusalText(const ExchangeDecision& decision);
CString RaisedText(const ExchangeDecision& decision);
// The wealth charged for the amount a request would send: one for each
// whole unit of it (what is left over is taken off the amount, and a
// compulsory amount is raised to the beans needed first); none where the
// table does not exchange or for an amount of none.
long long NeededWealth(const ExchangeRequest& request);
CString NeededWealthText(const ExchangeRequest& request);

} // namespace coin_rules
