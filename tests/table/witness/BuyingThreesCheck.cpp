// Check 14 (the buying of threes shown).
// Holds: a hand without a 3 never waits a second in silence, and every
// trade of a three is worded before the next deal.
// Reads: the referee's state and my hand; the clock, the notices and my
// question's line; the trade records presented.
// Reports: checks[check::kBuyingThrees].

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

// 14. While the referee waits in its buying of threes and my hand holds
// no 3, the window, once it has shown all it was sent, never stands more
// than a second with neither a clock, a notice nor my question's line.
void PersonWitness::WatchBuyingAThree() {
    if (client.m_bWatcher || wnd == nullptr || !table)
        return;
    CGameLogic& referee = Referee();
    const bool waits =
        referee.GetGameState() == kStateBuyThree &&
        CGameLogic::CountRankCards(referee.GetHand(kMe), kHandSize, kRankThree) == 0 &&
        inbox.empty() && !Held() && !wnd->CardsMoving();
    if (!waits || wnd->DrawnClockSeat() != -1 || !DrawnNotices(*wnd).empty() ||
        DrawnSprite(*wnd, kQuestionLineSprite) != nullptr) {
        silentMs = 0;
        return;
    }
    if ((silentMs += kTickMs) == kMaxSilentMs + kTickMs)
        Fault(checks[check::kBuyingThrees],
              At(kMe) + "my hand without a 3 stood " + std::to_string(kMaxSilentMs) +
                  " ms in the buying of threes with no clock and no line");
}
// 14. A trade of a three, once presented, is worded on the table: its
// line rises among the notices (behind those still waiting for room)
// before the next deal.
void PersonWitness::ExpectTradeWorded(const std::vector<BYTE>& bytes) {
    tagBUY3MSG m{};
    if (LoadRecordInt(bytes.data(), 0) != kMsgBuy3 || bytes.size() < sizeof m)
        return;
    memcpy(&m, bytes.data(), sizeof m);
    const auto seat = [](int s) { return s >= 0 && s < kSeatCount; };
    if (m.nSeat == kSeatCount || !m.bExchanged || !seat(m.nBuyer) || !seat(m.nSeller))
        return;
    tradesUnworded.push_back({"[" + std::string(SeatDisplayName(board, m.nBuyer)) + "]",
                              "[" + std::string(SeatDisplayName(board, m.nSeller)) + "]",
                              At(m.nBuyer)});
    LookForTradeLines();
}
void PersonWitness::LookForTradeLines() {
    if (tradesUnworded.empty() || wnd == nullptr)
        return;
    for (const auto& [id, text] : DrawnNotices(*wnd))
        std::erase_if(tradesUnworded, [&](const TradeLine& trade) {
            return text.starts_with(trade.buyer) && text.ends_with("3]") &&
                   text.find(trade.seller, trade.buyer.size()) != std::string::npos;
        });
}
// A new deal: every trade of the last one has been worded.
void PersonWitness::CheckTradesWorded() {
    for (const TradeLine& trade : tradesUnworded)
        Fault(checks[check::kBuyingThrees], trade.at + "the three bought from " +
                                                platform::GbkToUtf8(trade.seller) +
                                                " was never worded");
    tradesUnworded.clear();
}

} // namespace table_test::witness
