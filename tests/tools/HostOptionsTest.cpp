// The tablehost program's command line: every option read, malformed ones
// refused with a message, the time limits written into the rules text.

#include "tools/tablehost/HostOptions.h"

#include <gtest/gtest.h>

namespace {

// Puts the program name in front, as argv[0] of a real command line, so each test lists only its
// options; the parse result comes back through out, and any message through error.
bool Parse(std::vector<const char*> args, HostCommandLine& out, std::string& error) {
    args.insert(args.begin(), "tablehost");
    return ParseHostCommandLine(int(args.size()), args.data(), out, error);
}

// One command line gives every option a value unlike its default, so an option that was not read
// shows up as a failed expectation below.
TEST(HostCommandLine, ReadsEveryOption) {
    HostCommandLine line;
    std::string error;
    ASSERT_TRUE(Parse({"--port",         "6000",
                       "--p80-port",     "0",
                       "--human-seats",  "2",
                       "--rules",        "5 5 5",
                       "--seed",         "77",
                       "--table-number", "9",
                       "--server-value", "250",
                       "--log",          "-",
                       "--bot-pause",    "0",
                       "--nickname",     "player=Player",
                       "--nickname",     "小明=明 = 明",
                       "--bot-burns",    "any"},
                      line, error))
        << error;
    EXPECT_EQ(line.host.port, 6000u);
    // Giving --p80-port at all turns that listener on, even with port 0.
    EXPECT_TRUE(line.host.listenP80);
    EXPECT_EQ(line.host.p80Port, 0u);
    EXPECT_EQ(line.host.table.humanSeats, 2);
    EXPECT_EQ(line.host.table.rulesText, "5 5 5");
    EXPECT_EQ(line.host.table.seed, 77u);
    EXPECT_EQ(line.host.tableNumber, 9);
    EXPECT_EQ(line.host.serverValue, 250);
    EXPECT_EQ(line.logPath, "-");
    EXPECT_EQ(line.host.table.botPauseMs, 0);
    // "any" clears burnsOnlyWhatGoesOut, which is true by default.
    EXPECT_FALSE(line.host.table.style.burnsOnlyWhatGoesOut);
    // Each --nickname adds one pair, split at the first '=' only: "小明=明 = 明" keeps "明 = 明", with
    // its spaces and second '=' included.
    EXPECT_EQ(line.host.table.nicknames,
              (std::map<std::string, std::string>{{"player", "Player"}, {"小明", "明 = 明"}}));
}

TEST(HostCommandLine, DefaultsServeOnePlayerOnTheUsualPort) {
    HostCommandLine line;
    std::string error;
    // With no options at all, every field takes its default.
    ASSERT_TRUE(Parse({}, line, error));
    EXPECT_EQ(line.host.port, 7100u);
    EXPECT_FALSE(line.host.listenP80);
    EXPECT_EQ(line.host.table.humanSeats, 1);
    EXPECT_EQ(line.host.table.rulesText, kDefaultRulesText);
    EXPECT_EQ(line.host.table.botPauseMs, kDefaultBotPauseMs);
    EXPECT_GT(kDefaultBotPauseMs, 0); // a person's table: bots take their time
    EXPECT_EQ(line.host.serverValue, kDefaultServerValue) << "a rate a person can exchange at";
    // Integer division: this holds only for a default of 100 or more.
    EXPECT_GE(kDefaultServerValue / 100, 1);
    EXPECT_TRUE(line.logPath.empty());
    EXPECT_TRUE(line.host.table.style.burnsOnlyWhatGoesOut);
}

TEST(HostCommandLine, RefusesMalformedValuesWithAMessage) {
    // Each case must fail on its own: a port past 65535, one with trailing letters, or an empty
    // one; 7 or -1 human seats; a seed too large; a negative or worded pause; an unknown
    // --bot-burns word; an option with no value; an unknown option; a bare word; time limits that
    // are not numbers, are empty, or number twelve; and a nickname with no '=' or with nothing
    // before it.
    const std::vector<std::vector<const char*>> bad = {
        {"--port", "70000"},
        {"--port", "12ab"},
        {"--port", ""},
        {"--human-seats", "7"},
        {"--human-seats", "-1"},
        {"--seed", "99999999999"},
        {"--bot-pause", "-5"},
        {"--bot-pause", "soon"},
        {"--bot-burns", "some"},
        {"--port"},
        {"--bogus", "1"},
        {"stray"},
        {"--time-limits", "1 x"},
        {"--time-limits", ""},
        {"--time-limits", "1 2 3 4 5 6 7 8 9 10 11 12"},
        {"--nickname", "Player"},
        {"--nickname", "=Player"},
    };
    for (const auto& args : bad) {
        HostCommandLine line;
        std::string error;
        // args[0] labels the failing case.
        EXPECT_FALSE(Parse(args, line, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(HostCommandLine, TimeLimitsReplaceTheLeadingFieldsOfTheRules) {
    HostCommandLine line;
    std::string error;
    ASSERT_TRUE(
        Parse({"--rules", "10 10 10 10 10 10 30 30 5 30 5 0 1 1", "--time-limits", "3 4  5"}, line,
              error))
        << error;
    // The three limits replace the first three of the fourteen fields, and the double space in "3
    // 4  5" does not reach the result.
    EXPECT_EQ(line.host.table.rulesText, "3 4 5 10 10 10 30 30 5 30 5 0 1 1");
    // A short rules text grows to hold every limit given.
    EXPECT_EQ(ApplyTimeLimits("1", "7 8", error), "7 8");
}

} // namespace
