// The program's trace: channels and levels from PELLOR_TRACE, what a test
// sees through its listener and a capture keeps, and asserts and caught
// failures that end a run only while asserts are live.

#include "platform/system/Trace.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::TraceChannel;

// Holds every line the listener Keep receives; it is shared by the whole file, so each test that
// reads it clears it first.
std::vector<std::string> g_lines;

// Keeps only the formatted text, ignoring channel and level, so a test can compare exact lines.
void Keep(TraceChannel, int, LPCSTR line) {
    g_lines.push_back(line);
}

class TraceTest : public ::testing::Test {
protected:
    // Each test changes the environment, so this restores the defaults with asserts live.
    // ReadTraceSettings must run after the change, because the switches count only once they are
    // read.
    void TearDown() override {
        unsetenv("PELLOR_TRACE");
        setenv("PELLOR_ASSERTS", "1", 1);
        platform::ReadTraceSettings();
    }
    // Sets both variables and then rereads them. A null trace removes the switch, leaving the
    // defaults, which give network errors only.
    static void Settings(const char* trace, const char* asserts) {
        if (trace != nullptr)
            setenv("PELLOR_TRACE", trace, 1);
        else
            unsetenv("PELLOR_TRACE");
        setenv("PELLOR_ASSERTS", asserts, 1);
        platform::ReadTraceSettings();
    }
};

TEST_F(TraceTest, TheSwitchSetsEachChannelsLevelAndOnlyTheNetworksErrorsGoOutUnset) {
    Settings(nullptr, "0");
    EXPECT_TRUE(platform::IsTraced(TraceChannel::kNetwork, platform::kTraceError));
    EXPECT_FALSE(platform::IsTraced(TraceChannel::kNetwork, platform::kTraceInfo));
    EXPECT_FALSE(platform::IsTraced(TraceChannel::kReferee, platform::kTraceError));

    // A number sets a channel's level, so "records=3" reaches detail. A bare name such as "sound"
    // reaches info but not detail, "=0" silences even errors, and a channel left unnamed, such as
    // sprites, traces nothing.
    Settings("records=3,sound,network=0", "0");
    EXPECT_TRUE(platform::IsTraced(TraceChannel::kRecords, platform::kTraceDetail));
    EXPECT_TRUE(platform::IsTraced(TraceChannel::kSound, platform::kTraceInfo));
    EXPECT_FALSE(platform::IsTraced(TraceChannel::kSound, platform::kTraceDetail));
    EXPECT_FALSE(platform::IsTraced(TraceChannel::kNetwork, platform::kTraceError));
    EXPECT_FALSE(platform::IsTraced(TraceChannel::kSprites, platform::kTraceError));

    // "all" sets every channel; the loop checks the five this test knows.
    Settings("all=1", "0");
    for (TraceChannel channel :
         {TraceChannel::kNetwork, TraceChannel::kRecords, TraceChannel::kReferee,
          TraceChannel::kSprites, TraceChannel::kSound})
        EXPECT_TRUE(platform::IsTraced(channel, platform::kTraceError));
}

TEST_F(TraceTest, AListenerSeesEveryLineFormattedWhateverTheLevels) {
    Settings(nullptr, "0");
    g_lines.clear();
    // The old listener is kept and restored, so later tests do not record into g_lines.
    const platform::TraceListener previous = platform::SetTraceListener(Keep);
    // Detail on sprites is above what the default switch lets out, yet the listener still gets the
    // line, with 1008 filled in for %d.
    platform::Trace(TraceChannel::kSprites, platform::kTraceDetail, "end event %d", 1008);
    platform::SetTraceListener(previous);
    EXPECT_EQ(g_lines, std::vector<std::string>{"end event 1008"});
}

// A capture keeps its channel's errors even while the switch silences the
// channel, and nothing else; nested captures each keep their own.
TEST_F(TraceTest, ACaptureKeepsItsChannelsErrorsWhileItLives) {
    Settings("network=0", "0");
    // Traced before any capture exists, so no capture keeps it.
    platform::Trace(TraceChannel::kNetwork, platform::kTraceError, "before any capture");
    platform::TraceCapture outer(TraceChannel::kNetwork);
    // The trailing newline is not kept: the line is stored as "refused: seat 0".
    platform::Trace(TraceChannel::kNetwork, platform::kTraceError, "refused: seat %d\n", 0);
    // An info line and another channel's error are both left out of the capture.
    platform::Trace(TraceChannel::kNetwork, platform::kTraceInfo, "connected");
    platform::Trace(TraceChannel::kFiles, platform::kTraceError, "a file refused");
    {
        platform::TraceCapture inner(TraceChannel::kNetwork);
        // Both live captures on the channel keep this line, so it shows in the inner capture and
        // in the outer one.
        platform::Trace(TraceChannel::kNetwork, platform::kTraceError, "no answer");
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"no answer"});
    }
    platform::Trace(TraceChannel::kNetwork, platform::kTraceError, "closed");
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"refused: seat 0", "no answer", "closed"}));
}

TEST_F(TraceTest, AssertsAndCaughtFailuresEndOnlyARunWithAssertsLive) {
    Settings(nullptr, "0");
    bool evaluated = false;
    // The comma expression would set evaluated if the condition ran; with asserts off it must not
    // run at all.
    PELLOR_ASSERT((evaluated = true, false), TraceChannel::kRecords, "never seen");
    EXPECT_FALSE(evaluated) << "a program does not even evaluate the condition";
    // With asserts off this only reports, and the test goes on.
    platform::ReportCaughtFailure(TraceChannel::kReferee, "caught, and the program goes on");

    Settings(nullptr, "1");
    // The death message names the file and the line of the failed assert, followed by its text.
    EXPECT_DEATH(PELLOR_ASSERT(1 + 1 == 3, TraceChannel::kRecords, "arithmetic broke"),
                 "assert failed at .*TraceTest.cpp:[0-9]+: arithmetic broke");
    EXPECT_DEATH(platform::ReportCaughtFailure(TraceChannel::kReferee, "Exception: handler"),
                 "a caught failure ends the test run: Exception: handler");
}

} // namespace
