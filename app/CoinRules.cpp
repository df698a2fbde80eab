#include "app/CoinRules.h"

#include <algorithm>
#include <climits>

namespace coin_rules {

namespace {

int Shown(long long value) {
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The beans a compulsory exchange needs, rounded up to the unit, so that
// taking the remainder off never undoes it.
long long NeededInUnits(int required, long long unit) {
    long long amount = required;
    if (unit > 0 && amount % unit)
        amount += unit - amount % unit;
    return amount;
}

} // namespace

ExchangeDecision Decide(const ExchangeRequest& request) {
    ExchangeDecision decision;
    long long amount = request.amount;
    const long long unit = request.unit;
    if (!ExchangeOpen(request.unit)) {
        decision.kind = ExchangeDecision::kClosed;
        return decision;
    }
    if (amount <= 0 || amount < unit) {
        decision.kind = ExchangeDecision::kTooSmall;
        decision.figure = unit ? unit : 1;
        return decision;
    }
    if (request.compulsory && amount < request.required) {
        amount = NeededInUnits(request.required, unit);
        decision.raised = TRUE;
    }
    // 64 bits: a large unit times a large wealth must not wrap. No wealth
    // (or a debt) buys nothing, and no more is sent than an amount can hold.
    const long long most = std::min<long long>(unit * std::max(request.wealth, 0), INT_MAX);
    if (amount > most) {
        decision.kind = ExchangeDecision::kTooLarge;
        decision.figure = most;
        decision.raised = FALSE;
        return decision;
    }
    if (unit > 0 && amount % unit) {
        amount -= amount % unit;
        decision.rounded = TRUE;
    }
    decision.kind = ExchangeDecision::kSend;
    decision.figure = amount;
    return decision;
}

CString RefusalText(const ExchangeDecision& decision) {
    CString text;
    if (decision.kind == ExchangeDecision::kTooSmall)
        text.Format("请至少兑换%d个游戏豆.", Shown(decision.figure));
    else if (decision.kind == ExchangeDecision::kTooLarge)
        text.Format("您兑换游戏豆的数量超出了范围,您目前最多只能兑换%d个游戏豆.",
                    Shown(decision.figure));
    return text;
}

CString RaisedText(const ExchangeDecision& decision) {
    CString text;
    text.Format("您需要兑换%d游戏豆，才可以继续游戏！", Shown(decision.figure));
    return text;
}

long long NeededWealth(const ExchangeRequest& request) {
    if (!ExchangeOpen(request.unit))
        return 0;
    const long long unit = request.unit;
    long long amount = std::max(request.amount, 0);
    if (request.compulsory && amount < request.required)
        amount = NeededInUnits(request.required, unit);
    return amount / unit;
}

CString NeededWealthText(const ExchangeRequest& request) {
    CString text;
    text.Format("所需财富值:  %d", Shown(NeededWealth(request)));
    return text;
}

} // namespace coin_rules
