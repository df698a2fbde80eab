// The dialogs' arithmetic and wording on their own: the betting refusals and
// card codes, the exchange and charge figures, the history's numbers and
// pages, and the settings store read back from its file.

#include "app/BetRules.h"
#include "app/CoinRules.h"
#include "app/GameSettings.h"
#include "app/HistoryPages.h"
#include "services/ProgramFolder.h"
#include "services/ProgramLog.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Builds the shared table. One of three guesses is used, bets run from 100 to 5000, 1000 beans are
// held back as reserve and 4000 are in hand. The most that can be staked is therefore 4000 - 1000
// = 3000. Each test takes a fresh copy and changes only what it probes.
BetTable Table() {
    BetTable table;
    table.guessesPerGame = 3;
    table.guessesUsed = 1;
    table.minBet = 100;
    table.maxBet = 5000;
    table.reserve = 1000;
    table.beans = 4000;
    return table;
}

// With the shared table, 99 falls one short of the minimum. 3001 stays under the 5000 maximum but
// passes the 3000 the reserve leaves, and 3000 is accepted exactly.
TEST(BetRules, RefusalsComeInTheirOrder) {
    BetTable table = Table();
    EXPECT_EQ(bet_rules::Check(table, 100), bet_rules::kNone) << "the minimum itself is accepted";
    EXPECT_EQ(bet_rules::Check(table, 99), bet_rules::kBelowMinimum);
    EXPECT_EQ(bet_rules::Check(table, 3001), bet_rules::kPastReserve)
        << "below the maximum but breaking the reserve";
    EXPECT_EQ(bet_rules::Check(table, 3000), bet_rules::kNone);
    // At 100000 beans the reserve no longer binds, so 5001 can only fail on the table maximum.
    table.beans = 100000;
    EXPECT_EQ(bet_rules::Check(table, 5001), bet_rules::kAboveMaximum);
    // With all three guesses used, an amount that would otherwise pass is refused for having none
    // left.
    table.guessesUsed = 3;
    EXPECT_EQ(bet_rules::Check(table, 200), bet_rules::kNoneLeft);
    EXPECT_EQ(bet_rules::Check(table, 50), bet_rules::kBelowMinimum)
        << "the minimum is checked before the guesses";
}

// Even at a minimum of zero, zero, negative stakes and INT_MIN are refused, so the one-bean floor
// holds apart from the table's own minimum.
TEST(BetRules, NothingBelowOneBeanIsAcceptedWhateverTheMinimum) {
    BetTable table = Table();
    table.minBet = 0;
    EXPECT_EQ(bet_rules::Check(table, 0), bet_rules::kBelowMinimum);
    EXPECT_EQ(bet_rules::Check(table, -500), bet_rules::kBelowMinimum);
    EXPECT_EQ(bet_rules::Check(table, 1), bet_rules::kNone);
    EXPECT_EQ(bet_rules::Check(table, INT_MIN), bet_rules::kBelowMinimum);
}

// MaxBet is beans less reserve, capped at the table maximum and floored at zero; here 4000 - 1000
// = 3000.
TEST(BetRules, MaximumBetIsClampedBetweenNothingAndTheTableMaximum) {
    BetTable table = Table();
    EXPECT_EQ(bet_rules::MaxBet(table), 3000);
    table.beans = 500; // fewer than the reserve
    EXPECT_EQ(bet_rules::MaxBet(table), 0);
    table.beans = INT_MAX;
    EXPECT_EQ(bet_rules::MaxBet(table), 5000);
    // INT_MIN minus INT_MAX does not fit in an int, so the subtraction must not wrap to a large
    // positive.
    table.beans = INT_MIN;
    table.reserve = INT_MAX;
    EXPECT_EQ(bet_rules::MaxBet(table), 0) << "no overflow";
}

// Codes 3 to 6 each have wording, with 4 and 5 sharing one text, while codes 0 to 2 give an empty
// string. The minimum's text quotes the table's 100, and the guesses text quotes its count of 3.
TEST(BetRules, EveryRefusalAndResultIsWorded) {
    const BetTable table = Table();
    EXPECT_STREQ(bet_rules::RefusalText(table, 3), "对不起，您投注额小于最小投注额：100豆!");
    EXPECT_STREQ(bet_rules::RefusalText(table, 4), "对不起，您的投注额大于可投注额!");
    EXPECT_STREQ(bet_rules::RefusalText(table, 5), "对不起，您的投注额大于可投注额!");
    EXPECT_STREQ(bet_rules::RefusalText(table, 6), "对不起，您在本盘的3次竞猜机会已用完!");
    for (int silent : {0, 1, 2})
        EXPECT_TRUE(bet_rules::RefusalText(table, silent).IsEmpty()) << silent;
    // Guesses left is guessesPerGame minus guessesUsed, 3 - 1 = 2. Both result texts end with that
    // count: a win quotes the amount won, and a zero result takes the other wording.
    EXPECT_STREQ(bet_rules::GuessesLeftText(table), "本盘剩余竞猜机会为2次!");
    EXPECT_STREQ(bet_rules::ResultText(table, 800),
                 "恭喜您中奖啦，您赢得游戏豆：800个, 本盘剩余竞猜机会为2次!");
    EXPECT_STREQ(bet_rules::ResultText(table, 0), "抱歉，您没有中奖，本盘剩余竞猜机会为2次!");
}

// The dialog closes to bets exactly when no amount at all would pass the
// checks, and then has words for why (the dialog's tests read them).
TEST(BetRules, ATableIsClosedToBetsExactlyWhenNoAmountWouldPass) {
    // Tries 3 x 4 x 4 x 5 = 240 tables built from edge values. For example, 1099 and 1100 beans
    // sit either side of a 100-bean stake above the 1000 reserve.
    int closed = 0, open = 0;
    for (int guessesUsed : {0, 2, 3})
        for (int minBet : {0, 1, 100, 3001})
            for (int maxBet : {0, 99, 100, 5000})
                for (int beans : {0, 1099, 1100, 4000, 100000}) {
                    BetTable table = Table();
                    table.guessesUsed = guessesUsed;
                    table.minBet = minBet;
                    table.maxBet = maxBet;
                    table.beans = beans;
                    bool anyPasses = false;
                    // Amounts from -1 to 5001 cover every stake that could pass, since no maximum
                    // tried exceeds 5000; the search stops at the first accepted amount.
                    for (int amount = -1; amount <= 5001 && !anyPasses; ++amount)
                        anyPasses = bet_rules::Check(table, amount) == bet_rules::kNone;
                    const bet_rules::Closure closure = bet_rules::ClosureOf(table);
                    EXPECT_EQ(closure == bet_rules::kOpen, anyPasses)
                        << "used " << guessesUsed << " min " << minBet << " max " << maxBet
                        << " beans " << beans;
                    if (closure != bet_rules::kOpen) {
                        EXPECT_FALSE(bet_rules::ClosedText(table, closure).IsEmpty());
                    }
                    (anyPasses ? open : closed)++;
                }
    // Both counts above ten show the grid exercises open and closed tables, not only one kind.
    EXPECT_GT(open, 10);
    EXPECT_GT(closed, 10);
}

// Pairs a card index with its expected painter code; 54 and -1 lie outside 0 to 53 and map to 0.
TEST(BetRules, DrawnCardsBecomePainterCodes) {
    const std::pair<int, int> codes[] = {{0, 51},  {11, 49}, {12, 50}, {13, 67},
                                         {52, 46}, {53, 30}, {54, 0},  {-1, 0}};
    for (const auto& [index, code] : codes)
        EXPECT_EQ(bet_rules::PainterCode(index), code) << index;
}

// Sets only amount, unit and wealth, leaving compulsory and required at their defaults.
coin_rules::ExchangeRequest Request(int amount, DWORD unit, int wealth) {
    coin_rules::ExchangeRequest request;
    request.amount = amount;
    request.unit = unit;
    request.wealth = wealth;
    return request;
}

// Unit 10 with 500 wealth allows at most 10 x 500 = 5000. 1234 is within that limit and is cut to
// 1230, the largest multiple of 10, with rounded set.
TEST(CoinRules, ExchangeRoundsDownToTheUnitWithinTheWealth) {
    auto decision = coin_rules::Decide(Request(1234, 10, 500));
    EXPECT_EQ(decision.kind, coin_rules::ExchangeDecision::kSend);
    EXPECT_EQ(decision.figure, 1230);
    EXPECT_TRUE(decision.rounded);

    decision = coin_rules::Decide(Request(5000, 10, 500));
    EXPECT_EQ(decision.kind, coin_rules::ExchangeDecision::kSend) << "unit x wealth itself";
    EXPECT_FALSE(decision.rounded) << "a whole number of units is sent as typed";
    // One past the 5000 limit is refused, and the refusal quotes that limit.
    decision = coin_rules::Decide(Request(5001, 10, 500));
    EXPECT_EQ(decision.kind, coin_rules::ExchangeDecision::kTooLarge);
    EXPECT_STREQ(coin_rules::RefusalText(decision),
                 "您兑换游戏豆的数量超出了范围,您目前最多只能兑换5000个游戏豆.");
}

TEST(CoinRules, TooSmallNegativeAndUnitlessAmountsAreRefused) {
    // 0, -10 and 9 are all below the unit of 10, so they share the at-least refusal naming the
    // unit.
    for (int amount : {0, -10, 9}) {
        const auto decision = coin_rules::Decide(Request(amount, 10, 500));
        EXPECT_EQ(decision.kind, coin_rules::ExchangeDecision::kTooSmall) << amount;
        EXPECT_STREQ(coin_rules::RefusalText(decision), "请至少兑换10个游戏豆.");
    }
    // No unit (a rate below 100), or one larger than the amount edit can
    // write: one answer for every amount, not "at least" or "at most".
    for (DWORD unit : {DWORD(0), DWORD(10000000), DWORD(21474836)})
        for (int amount : {0, 1, 50, 9999999, INT_MAX})
            EXPECT_EQ(coin_rules::Decide(Request(amount, unit, 500)).kind,
                      coin_rules::ExchangeDecision::kClosed)
                << unit << " " << amount;
    // A unit of 9999999 with one wealth gives a limit of exactly 9999999, so that amount is sent.
    EXPECT_EQ(coin_rules::Decide(Request(9999999, 9999999, 1)).kind,
              coin_rules::ExchangeDecision::kSend)
        << "the largest unit the edit can write";
}

// The limit must be worked out in 64 bits: 100000 x 42950 = 4295000000, which would refuse 9900000
// if it wrapped.
TEST(CoinRules, TheWealthLimitDoesNotWrapIn32Bits) {
    // 100000 x 42950 is just past 2^32: in 32 bits the limit would be 32704.
    const auto big = coin_rules::Decide(Request(9900000, 100000, 42950));
    EXPECT_EQ(big.kind, coin_rules::ExchangeDecision::kSend);
    EXPECT_EQ(big.figure, 9900000);
    // Past what an amount holds, the most offered is what it holds.
    const auto huge = coin_rules::Decide(Request(2000000000, 100000, 42950));
    // 2000000000 fits in an int but the 4295000000 limit does not, so the amount is sent.
    EXPECT_EQ(huge.kind, coin_rules::ExchangeDecision::kSend);
    auto overflow = Request(100000, 100000, 42950);
    overflow.compulsory = TRUE;
    overflow.required = 2147480000; // rounded up to the unit it passes 2^31
    EXPECT_EQ(coin_rules::Decide(overflow).kind, coin_rules::ExchangeDecision::kTooLarge);
    // The figure reported is capped at 2147483647 rather than a wrapped value.
    EXPECT_EQ(coin_rules::Decide(overflow).figure, 2147483647);
    // A debt of wealth buys nothing, and the refusal says none, not less.
    EXPECT_EQ(coin_rules::Decide(Request(10, 10, -5)).figure, 0);
}

// When compulsory, an amount below required is raised to required rounded up to the unit. Here 15
// becomes 20, raised is set, and RaisedText quotes 20.
TEST(CoinRules, ACompulsoryExchangeSendsAtLeastTheAmountNeeded) {
    coin_rules::ExchangeRequest request = Request(10, 10, 500);
    request.compulsory = TRUE;
    request.required = 15;
    auto decision = coin_rules::Decide(request);
    EXPECT_EQ(decision.kind, coin_rules::ExchangeDecision::kSend);
    EXPECT_TRUE(decision.raised);
    EXPECT_EQ(decision.figure, 20) << "15 rounded up to the unit, never down to 10";
    EXPECT_STREQ(coin_rules::RaisedText(decision), "您需要兑换20游戏豆，才可以继续游戏！");

    // 40 already covers the 15 required, so it goes as typed with raised clear.
    request.amount = 40;
    decision = coin_rules::Decide(request);
    EXPECT_FALSE(decision.raised);
    EXPECT_EQ(decision.figure, 40);

    // 6000 exceeds the 10 x 500 = 5000 limit, so the raised figure is refused like a typed one.
    request.amount = 10;
    request.required = 6000; // more than 500 wealth buys
    decision = coin_rules::Decide(request);
    EXPECT_EQ(decision.kind, coin_rules::ExchangeDecision::kTooLarge)
        << "the raised amount meets the wealth limit too";
}

// The cost line is the charge of what is sent: a unit of wealth for each
// whole unit of the amount sent, never of the amount as typed.
TEST(CoinRules, NeededWealthIsWholeUnits) {
    // The amount is divided by the unit with the remainder dropped: 1234 costs 123, 15 costs 1 and
    // 125 costs 12.
    EXPECT_EQ(coin_rules::NeededWealth(Request(1234, 10, 500)), 123) << "1230 is sent";
    EXPECT_EQ(coin_rules::NeededWealth(Request(15, 10, 500)), 1);
    EXPECT_EQ(coin_rules::NeededWealth(Request(125, 10, 500)), 12);
    EXPECT_EQ(coin_rules::NeededWealth(Request(0, 10, 500)), 0);
    EXPECT_EQ(coin_rules::NeededWealth(Request(-30, 10, 500)), 0) << "nothing is sent";
    EXPECT_EQ(coin_rules::NeededWealth(Request(1234, 0, 500)), 0) << "no exchange, no charge";
    // 100 at a unit of 20 costs 5 wealth.
    EXPECT_STREQ(coin_rules::NeededWealthText(Request(100, 20, 500)), "所需财富值:  5");
    // Whatever is sent, it costs what the line said.
    for (DWORD unit : {DWORD(1), DWORD(7), DWORD(10), DWORD(100000)})
        for (int amount : {1, 9, 10, 15, 125, 1234, 99999, 9999999})
            for (int required : {0, 15, 1235}) {
                coin_rules::ExchangeRequest request = Request(amount, unit, 1000000);
                // A required of 0 leaves the request voluntary, while 15 and 1235 make it
                // compulsory, so raised figures are checked too.
                request.compulsory = required > 0;
                request.required = required;
                const auto decision = coin_rules::Decide(request);
                if (decision.kind == coin_rules::ExchangeDecision::kSend) {
                    // Only sent decisions are compared, so a rounded or raised figure is charged
                    // for what actually goes out.
                    EXPECT_EQ(coin_rules::NeededWealth(request), decision.figure / unit)
                        << unit << " " << amount << " " << required;
                }
            }
}

// Magnitudes of ten thousand or more show as a count of 万 with the remainder dropped, smaller ones
// in full. Every value carries a sign, zero included.
TEST(HistoryPages, NumbersAreWrittenInTenThousandsAndHundredMillions) {
    using history_pages::FormatValue;
    EXPECT_STREQ(FormatValue(12345), "+1万");
    EXPECT_STREQ(FormatValue(-12345), "-1万");
    EXPECT_STREQ(FormatValue(9999), "+9999");
    EXPECT_STREQ(FormatValue(-9999), "-9999");
    EXPECT_STREQ(FormatValue(0), "+0");
    // The second argument allows 亿 from 100000000 up, so 250000000 shows as 2亿. 99999999 stays
    // below that and falls back to 9999万.
    EXPECT_STREQ(FormatValue(250000000, true), "+2亿");
    EXPECT_STREQ(FormatValue(-250000000, true), "-2亿");
    EXPECT_STREQ(FormatValue(-99999999, true), "-9999万");
    EXPECT_STREQ(FormatValue(250000000), "+25000万") << "a score total has no 亿";
    // INT_MIN's magnitude, 2147483648, is beyond an int; divided by 10000 it gives 214748.
    EXPECT_STREQ(FormatValue(INT_MIN), "-214748万") << "no overflow";
    // An int64 input: INT_MAX x 6 = 12884901882, truncated to 128 hundred millions.
    EXPECT_STREQ(FormatValue(int64_t(INT_MAX) * 6, true), "+128亿");
}

// Pages hold three games counted from 1, so with seven games the last page is 5 to 7.
TEST(HistoryPages, SevenGamesPageBackAndForth) {
    using namespace history_pages;
    int last = 7;
    EXPECT_EQ(PageEndingAt(last).first, 5);
    // Earlier moves the page's last game back three, from 7 to 4, covering games 2 to 4.
    last = Earlier(last, 7);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(PageEndingAt(last).first, 2);
    // Stepping back from 4 would end at 1, so the page is held full at 1 to 3 instead.
    last = Earlier(last, 7);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(PageEndingAt(last).first, 1);
    EXPECT_EQ(Earlier(last, 7), 3) << "the first page stays";
    // Later moves forward three, from 3 to 6, then stops at the total of 7.
    last = Later(last, 7);
    EXPECT_EQ(last, 6);
    last = Later(last, 7);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(Later(last, 7), 7);
}

// With fewer than three games, the one page starts at game 1 and Earlier and Later leave it where
// it is.
TEST(HistoryPages, FewGamesMakeOneShortPage) {
    using namespace history_pages;
    EXPECT_EQ(PageEndingAt(0).last, 0) << "no games, no page";
    EXPECT_EQ(PageEndingAt(1).first, 1);
    EXPECT_EQ(PageEndingAt(2).first, 1);
    EXPECT_EQ(Earlier(2, 2), 2);
    EXPECT_EQ(Earlier(0, 0), 0);
    EXPECT_EQ(Later(2, 2), 2);
}

// Points the program folder and log file into a temporary folder, so settings, defaults and log
// text are checked without the real folder.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is passed with a trailing slash; the default photo path is that folder
        // followed by snapshot.
        SetExeFolderOverride((temp.Path() + "/").c_str());
        SetLogFileOverride(temp.File("test.log").c_str());
        path = temp.File("pellor2.ini");
    }
    // Clearing both overrides keeps later tests from using this test's folder.
    void TearDown() override {
        SetExeFolderOverride(nullptr);
        SetLogFileOverride(nullptr);
    }
    TempFolder temp;
    std::string path;
};

// Reads into a fresh object, so every value checked must come from the file.
TEST_F(SettingsFile, SettingsAreSavedAndReadBack) {
    CGameSettings saved;
    saved.m_bAllowWatch = 1;
    saved.m_bAllowPSound = 0;
    saved.m_bAllowBSound = 0;
    saved.m_nClockOrder = 0;
    saved.m_nClockOrderNext = 1;
    saved.m_nCardOrder = 1;
    saved.m_nWindowWidth = 1000;
    saved.m_nWindowHeight = 700;
    saved.m_strPhotoPath = "D:\\照片";
    saved.m_strBackMusic = "music\\b.mid";
    ASSERT_TRUE(saved.SaveSettings(path.c_str()));

    CGameSettings read;
    read.LoadSettings(path.c_str());
    EXPECT_EQ(read.m_bAllowWatch, 1);
    EXPECT_EQ(read.m_bAllowPSound, 0);
    EXPECT_EQ(read.m_bAllowBSound, 0);
    // Saved with a current order of 0 and a next of 1, both read back as 1.
    EXPECT_EQ(read.m_nClockOrder, 1) << "the direction chosen for the next game is what is kept";
    EXPECT_EQ(read.m_nClockOrderNext, 1);
    EXPECT_EQ(read.m_nCardOrder, 1);
    EXPECT_EQ(read.m_nWindowWidth, 1000);
    EXPECT_EQ(read.m_nWindowHeight, 700);
    EXPECT_STREQ(read.m_strPhotoPath, "D:\\照片");
    EXPECT_STREQ(read.m_strBackMusic, "music\\b.mid");
}

TEST_F(SettingsFile, AMissingFileGivesTheDefaultsAndABrokenSizeIsLogged) {
    CGameSettings settings;
    settings.LoadSettings(path.c_str());
    EXPECT_EQ(settings.m_bAllowPSound, 1);
    EXPECT_EQ(settings.m_bAllowBSound, 1);
    EXPECT_EQ(settings.m_nWindowWidth, 1024);
    EXPECT_EQ(settings.m_nWindowHeight, 734);
    // The default photo path is built under the program folder set in SetUp.
    EXPECT_STREQ(settings.m_strPhotoPath, (temp.Path() + "/snapshot").c_str());
    EXPECT_NE(settings.m_strLinks[kLinkHelp].Find(".example/"), -1);

    // A WindowSize that is not a number leaves the width at 1024 and is named in the log. An empty
    // stored default leaves the music set before the load.
    temp.Write("pellor2.ini", "[Setting]\nWindowSize=wide\n[BackMusic]\ndefault=\n");
    settings.m_strBackMusic = "keep.mid";
    settings.LoadSettings(path.c_str());
    EXPECT_EQ(settings.m_nWindowWidth, 1024);
    EXPECT_STREQ(settings.m_strBackMusic, "keep.mid") << "an empty stored music changes nothing";
    EXPECT_NE(temp.Read("test.log").find("WindowSize"), std::string::npos);
}

TEST_F(SettingsFile, TheMusicListSkipsDefaultWhereverItStands) {
    // DEFAULT is in capitals and stands between two entries. The lower-case default in the next
    // test is skipped too.
    temp.Write("pellor2.ini", "[BackMusic]\nA=a.mid\nDEFAULT=b.mid\nB=b.mid\n");
    const std::vector<MusicEntry> list = ReadMusicList(path.c_str());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0].name, "A") << "a first key that is music is listed";
    EXPECT_STREQ(list[0].file, "a.mid");
    EXPECT_STREQ(list[1].name, "B");
    EXPECT_STREQ(list[1].file, "b.mid");
}

TEST_F(SettingsFile, ALongMusicSectionLosesNoEntry) {
    std::string text = "[BackMusic]\ndefault=m0.mid\n";
    // Adds 300 entries with multibyte names after a default key; every one must come back, the
    // last with its name and file intact.
    for (int i = 0; i < 300; ++i)
        text += "音乐" + std::to_string(i) + "=m" + std::to_string(i) + ".mid\n";
    temp.Write("pellor2.ini", text);
    const std::vector<MusicEntry> list = ReadMusicList(path.c_str());
    ASSERT_EQ(list.size(), 300u);
    EXPECT_STREQ(list[299].name, "音乐299");
    EXPECT_STREQ(list[299].file, "m299.mid");
}

} // namespace
