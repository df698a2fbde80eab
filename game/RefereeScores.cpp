/*
 * Settles scores and beans, passing one SettleSheet between the steps. SettleGame keeps a fixed
 * order: point values and the trusted check, then per-seat results and bean changes, the loss cap,
 * the escape charge, the host adjustment and booking, and last the reports, statistics and
 * history. Booking must come before reporting because SendSettleReport derives the new level from
 * the nScore already booked. ProcessExitBean reuses the same sheet and helpers for a seat that
 * leaves outside a finished game. Its changes and scores start at zero, so only an escape charge
 * can move them.
 */
#include "game/GameLogic.h"

#include <algorithm>
#include <climits>
#include <cstring>

// The score and bean changes of a finished game, and the settlement of a
// seat that leaves outside a finished game.

namespace {

// Saturates instead of wrapping: 3000000000 becomes INT_MAX and -3000000000 becomes INT_MIN.
int32_t ClampToInt(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// A seat that escaped loses the penalty, never more than its beans.
void ChargeEscape(int32_t& beanChange, int64_t beans, int64_t penaltyBeans) {
    // Worked case: beans 100, change -30, penalty 50 gives 70 > 50, so the change becomes -80.
    // With change -80 the remainder 20 is not above 50, so the change is replaced by -100, the
    // whole holding. A negative holding gives a change of 0.
    if (beans + beanChange > penaltyBeans)
        beanChange = ClampToInt(beanChange - penaltyBeans);
    else
        beanChange = ClampToInt(-std::max<int64_t>(beans, 0));
}

// A seat's report to the host, its head filled from its user.
tagSETTLEREPORT ReportHead(const tagUSERINFO& user) {
    // Value-initialised so the win, loss and draw flags and every field not set here stay zero
    // until JudgeSeats and SendSettleReport fill them.
    tagSETTLEREPORT report{};
    report.nSize = sizeof(report);
    report.nSeat = user.nSeat;
    memcpy(report.szUserName, user.szUserName, sizeof(report.szUserName));
    return report;
}

// A seat's bean and score changes booked to its user.
void Book(tagUSERINFO& user, int32_t change, int32_t score) {
    // Sums are taken in 64 bits and clamped, so a large change saturates the holding or score at
    // the int32 limit rather than wrapping.
    user.nBeans = ClampToInt(int64_t(user.nBeans) + change);
    user.nScore = ClampToInt(int64_t(user.nScore) + score);
}

// The game's multiplier: one team's summed multiples times the other's (256
// when the product goes below zero).
int64_t GameMultiplier(const int32_t multiple[kSeatCount]) {
    // Odd seats' multiples summed, times even seats' multiples summed: multiples 1,2,1,2,1,2 for
    // seats 0 to 5 give 6 * 3 = 18. A zero product means team points add nothing to the bean
    // change.
    const int64_t product = int64_t(multiple[1] + multiple[3] + multiple[5]) *
                            (multiple[0] + multiple[2] + multiple[4]);
    return product < 0 ? 256 : product;
}

// Each seat's points by the finishing places: 12 to a team that took the
// first three places (-12 to the other), else the places' points summed by
// team.
void TeamPoints(const std::vector<int>& places, int32_t team[kSeatCount]) {
    // places[k] is the seat that finished k-th, and the second branch reads all kSeatCount
    // entries. Here the first three finishers are teammates by IsTeammate, so each gets 12 and the
    // seat GetOppositeSeat gives for each gets -12.
    if (CGameLogic::IsTeammate(places[0], places[1]) &&
        CGameLogic::IsTeammate(places[0], places[2])) {
        for (int k = 0; k < 3; ++k) {
            team[places[k]] = 12;
            team[CGameLogic::GetOppositeSeat(places[k])] = -12;
        }
        return;
    }
    // Points by finishing position are summed per seat parity. Example: places 0,1,2,3,4,5 give
    // even seats 4+0-2 = 2 and odd seats 2+0-4 = -2. The table sums to zero, so the two sides
    // always get opposite values.
    static const int kPlacePoints[kSeatCount] = {4, 2, 0, 0, -2, -4};
    int32_t side[2] = {};
    for (int k = 0; k < kSeatCount; ++k)
        side[places[k] % 2] += kPlacePoints[k];
    for (int seat = 0; seat < kSeatCount; ++seat)
        team[seat] = side[seat % 2];
}

} // namespace

// One settlement's columns by seat as they are worked out: the beans held,
// the bean and score changes and who escaped.
struct CGameLogic::SettleSheet {
    // Holdings before this settlement; CapLosses and ChargeEscape read them together with the
    // change already worked out.
    int32_t beans[kSeatCount] = {};
    int32_t changes[kSeatCount] = {};
    int32_t scores[kSeatCount] = {};
    // Set only by ChargeEscapes; it decides the escape flag in the entries and reports.
    bool escaped[kSeatCount] = {};
};

void CGameLogic::SettleGame(tagGAMEOVERMSG& msg, tagSETTLEMENTENTRY entries[kSeatCount]) {
    // Runs first because it fills m_nPointValue, which JudgeSeats adds into each bean change. Its
    // trusted result also gates the escape charge below.
    const bool anyTrusted = SettlePointValues();
    int32_t team[kSeatCount] = {};
    TeamPoints(vecPlace, team);
    SettleSheet sheet;
    tagSETTLEREPORT reports[kSeatCount] = {};
    JudgeSeats(msg, team, GameMultiplier(m_TableHead.nMultiple), sheet, reports);
    // Sees the holdings and the raw changes from JudgeSeats, before any escape charge or host
    // adjustment.
    CapLosses(sheet.beans, sheet.changes);
    if (anyTrusted && EscapeRulesApply())
        ChargeEscapes(sheet);
    // BookChanges writes the host-adjusted changes back into the sheet, so the reports, the
    // statistics and the history entry below all see the same final amounts.
    msg.change = BookChanges(sheet);
    ReportSettlement(sheet, reports, entries);
    m_Statistics.CountGame(sheet.changes);
    m_History.push_back(msg.change);
}

bool CGameLogic::SettlePointValues() {
    memset(m_nPointValue, 0, sizeof(m_nPointValue));
    ComputePointTributes(m_nPointValue, m_nOpenedPoint, m_nPointAnswer1, m_nPointAnswer2);
    for (int seat = 0; seat < kSeatCount; ++seat) {
        // Counted for each seat that gave the first point answer while its opposite seat had not
        // opened its point.
        if (m_nPointAnswer1[seat] && !m_nOpenedPoint[GetOppositeSeat(seat)])
            m_Statistics.CountUndefendedPoint();
    }
    // Tribute lists are indexed by tribute kind minus one.
    AddTributeValues(m_nPointValue, m_TributeList[kTributePoint - 1],
                     m_TributeList[kTributeBie - 1], m_TributeList[kTributeShao - 1],
                     m_TributeList[kTributePlace - 1]);
    bool anyTrusted = false;
    for (int seat = 0; seat < kSeatCount; ++seat)
        anyTrusted |= IsSeatTrusted(seat);
    // Factor kept in 64 bits: a factor of 3 doubled to 6 turns a point value of 5 into 30, and an
    // extreme product clamps instead of wrapping.
    int64_t factor = m_nPointFactor;
    if (anyTrusted && (m_dwRuleFlags & kRuleTribute))
        factor *= 2;
    for (int32_t& value : m_nPointValue)
        value = ClampToInt(value * factor);
    // Returned so SettleGame can gate the escape charge without scanning the seats again.
    return anyTrusted;
}

void CGameLogic::JudgeSeats(tagGAMEOVERMSG& msg, const int32_t team[kSeatCount],
                            int64_t gameMultiplier, SettleSheet& sheet,
                            tagSETTLEREPORT reports[kSeatCount]) {
    for (int seat = 0; seat < kSeatCount; ++seat) {
        tagUSERINFO& user = m_UserInfo[seat];
        tagSETTLEREPORT& report = reports[seat];
        report = ReportHead(user);
        sheet.scores[seat] = team[seat];
        // Bean change is (team points * game multiplier + point value) * bean rate. Team 2,
        // multiplier 18, point value 3 and rate 10 give (36 + 3) * 10 = 390.
        sheet.changes[seat] = ClampToInt(
            (int64_t(team[seat]) * gameMultiplier + m_nPointValue[seat]) * int64_t(m_nBeanRate));
        sheet.beans[seat] = user.nBeans;
        // The result follows the team points of the seat the report names when that seat is valid,
        // else those of the loop's seat. 2 marks a win and 1 a loss, and a draw leaves msg.nResult
        // as it was.
        const int judged = IsValidSeat(report.nSeat) ? team[report.nSeat] : team[seat];
        if (judged > 0) {
            report.nWin = 1;
            msg.nResult[seat] = 2;
            ++user.nWins;
        } else if (judged < 0) {
            report.nLoss = 1;
            msg.nResult[seat] = 1;
            ++user.nLosses;
        } else {
            report.nDraw = 1;
            ++user.nDraws;
        }
    }
}

void CGameLogic::ChargeEscapes(SettleSheet& sheet) {
    // The score penalty is taken as is, while the bean penalty is scaled by the bean rate: penalty
    // 5 at rate 10 costs 5 points and 50 beans.
    const int64_t penaltyBeans = int64_t(m_nEscapePenalty) * m_nBeanRate;
    for (int seat = 0; seat < kSeatCount; ++seat) {
        // Only seats for which IsSeatTrusted holds are charged and flagged escaped.
        if (!IsSeatTrusted(seat))
            continue;
        sheet.escaped[seat] = true;
        sheet.scores[seat] = ClampToInt(int64_t(sheet.scores[seat]) - m_nEscapePenalty);
        ChargeEscape(sheet.changes[seat], sheet.beans[seat], penaltyBeans);
    }
}

tagHISTORYENTRY CGameLogic::BookChanges(SettleSheet& sheet) {
    tagHISTORYENTRY history{};
    for (int seat = 0; seat < kSeatCount; ++seat) {
        // The adjusted change replaces the sheet's value before booking. The score is booked
        // unscaled, unlike the shown score.
        const int32_t change = sheet.changes[seat] = HostedChange(seat, sheet.changes[seat]);
        Book(m_UserInfo[seat], change, sheet.scores[seat]);
        history.nScoreChange[seat] = sheet.scores[seat];
        history.nBeanChange[seat] = change;
    }
    return history;
}

void CGameLogic::ReportSettlement(const SettleSheet& sheet, tagSETTLEREPORT reports[kSeatCount],
                                  tagSETTLEMENTENTRY entries[kSeatCount]) {
    for (int seat = 0; seat < kSeatCount; ++seat) {
        tagUSERINFO& user = m_UserInfo[seat];
        const int32_t shown = ShownScore(user, sheet.scores[seat]);
        const bool escaped = sheet.escaped[seat];
        // The trailing braces value-initialise the entry's remaining member.
        entries[seat] = tagSETTLEMENTENTRY{shown, sheet.changes[seat], uint8_t(escaped), {}};
        SendSettleReport(user, reports[seat], shown, sheet.changes[seat], escaped);
    }
}

int32_t CGameLogic::ShownScore(const tagUSERINFO& user, int32_t score) const {
    // Only gains are scaled, by the member or the other multiplier: score 12 with multiplier 2
    // shows 24, while -12 shows -12.
    const int64_t multiplier = user.bMember ? m_nMemberMultiplier : m_nOtherMultiplier;
    return score > 0 ? ClampToInt(score * multiplier) : score;
}

int32_t CGameLogic::HostedChange(int seat, int32_t change) {
    if (!(m_dwRuleFlags & kRuleAskHostPerSeat))
        return change;
    // Subtracts the host's answer for the seat: change -100 with an answer of -20 becomes -80.
    // Without the per-seat rule the change passes through unchanged.
    return ClampToInt(int64_t(change) - AskHostForSeat(seat, change));
}

void CGameLogic::SendSettleReport(tagUSERINFO& user, tagSETTLEREPORT& report, int32_t shown,
                                  int32_t change, bool escaped) {
    report.nScoreChange = shown;
    report.nBeanChange = change;
    // The level comes from the score already booked. The reported change is the new level minus
    // the stored one, and the stored level is then updated.
    const int level = GetLevelFromScore(user.nScore);
    report.nLevelChange = level - user.nLevel;
    user.nLevel = level;
    // bSettled is the inverse of the escape flag.
    report.bSettled = escaped ? 0 : 1;
    report.bEscaped = escaped;
    CallHost(kHostBeanSettlement, 0, &report, sizeof(report));
}

void CGameLogic::ProcessExitBean(tagSETTLEMENTENTRY entries[kSeatCount]) {
    try {
        SettleSheet sheet;
        // Changes and scores start at zero, so only an escape charge can make them nonzero; unlike
        // in SettleGame, no trusted check gates it.
        for (int seat = 0; seat < kSeatCount; ++seat)
            sheet.beans[seat] = m_UserInfo[seat].nBeans;
        CapLosses(sheet.beans, sheet.changes);
        if (EscapeRulesApply())
            ChargeEscapes(sheet);
        // Entries are filled for every seat, but only taken seats are booked and get a report.
        for (int seat = 0; seat < kSeatCount; ++seat) {
            tagUSERINFO& user = m_UserInfo[seat];
            const int32_t score = sheet.scores[seat];
            const bool escaped = sheet.escaped[seat];
            const int32_t shown = ShownScore(user, score);
            const int32_t change = HostedChange(seat, sheet.changes[seat]);
            entries[seat] = tagSETTLEMENTENTRY{shown, change, uint8_t(escaped), {}};
            if (!m_bSeatTaken[seat])
                continue;
            Book(user, change, score);
            tagSETTLEREPORT report = ReportHead(user);
            SendSettleReport(user, report, shown, change, escaped);
        }
    } catch (...) {
        // Any exception is traced and swallowed, and entries filled before it keep their values.
        TraceCaught("Exception:-------:ProcessExitBean Erro!");
    }
}
