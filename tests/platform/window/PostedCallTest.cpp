// Calls posted to the message loop: they run from the loop, after the poster
// returned, once however often they were posted, never once their owner is
// gone; where no post can be made, the trace says so and a timer runs them.

#include "tests/support/MessageLog.h"

#include "platform/Errors.h"
#include "platform/system/Trace.h"
#include "platform/window/PostedCall.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace platform_test;
using platform::PostedCall;
using platform::TraceChannel;

namespace {

std::vector<std::string> g_traced;

void KeepNetworkErrors(TraceChannel channel, int level, LPCSTR line) {
    if (channel == TraceChannel::kNetwork && level == platform::kTraceError)
        g_traced.push_back(line);
}

class PostedCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        PumpPending();
        g_traced.clear();
        previous = platform::SetTraceListener(KeepNetworkErrors);
    }
    void TearDown() override { platform::SetTraceListener(previous); }

    // Posts from inside a frame that notes whether a run happened in it.
    BOOL PostFromDeeper(PostedCall& call, LPARAM carried = 0) {
        ++posting;
        const BOOL posted = call.Post(carried);
        --posting;
        return posted;
    }
    PostedCall::Call Recorder() {
        return [this](LPARAM carried) {
            runs.push_back(carried);
            if (posting > 0)
                ++runsOnThePostersStack;
        };
    }

    platform::ManualClock clock;
    platform::ScopedClock scoped{clock};
    platform::TraceListener previous = nullptr;
    int posting = 0;
    int runsOnThePostersStack = 0;
    std::vector<LPARAM> runs;
};

TEST_F(PostedCallTest, PostedTwiceItRunsOnceFromTheLoopAfterThePosterReturned) {
    PostedCall call(TraceChannel::kNetwork, "a test call", Recorder());
    EXPECT_TRUE(PostFromDeeper(call));
    EXPECT_TRUE(PostFromDeeper(call));
    EXPECT_TRUE(call.IsPosted());
    EXPECT_TRUE(runs.empty()) << "a posted call waits for the loop";
    PumpPending();
    EXPECT_EQ(runs, std::vector<LPARAM>{0});
    EXPECT_EQ(runsOnThePostersStack, 0);
    EXPECT_FALSE(call.IsPosted());

    // Once it ran, a post posts again; what it carries tells posts apart, in order.
    PostFromDeeper(call, MAKELPARAM(1, 0));
    PostFromDeeper(call, MAKELPARAM(2, 10054));
    PostFromDeeper(call, MAKELPARAM(1, 0));
    PumpPending();
    EXPECT_EQ(runs, (std::vector<LPARAM>{0, MAKELPARAM(1, 0), MAKELPARAM(2, 10054)}));
    EXPECT_TRUE(g_traced.empty());
}

TEST_F(PostedCallTest, DestroyedBeforeTheLoopRanItItNeverRuns) {
    auto call = std::make_unique<PostedCall>(TraceChannel::kNetwork, "a test call", Recorder());
    call->Post();
    call.reset();
    PumpPending();
    EXPECT_TRUE(runs.empty());

    // A call that ends another's owner (a socket handler deleting a socket):
    // the other's waiting run finds nobody; a call may end its own owner too.
    std::unique_ptr<PostedCall> second;
    std::unique_ptr<PostedCall> first =
        std::make_unique<PostedCall>(TraceChannel::kNetwork, "the first", [&](LPARAM) {
            runs.push_back(1);
            second.reset();
            first.reset();
        });
    second = std::make_unique<PostedCall>(TraceChannel::kNetwork, "the second",
                                          [&](LPARAM) { runs.push_back(2); });
    first->Post();
    second->Post();
    PumpPending();
    EXPECT_EQ(runs, std::vector<LPARAM>{1});
    EXPECT_EQ(first, nullptr);
}

TEST_F(PostedCallTest, WhereNoPostCanBeMadeItIsTracedAndATimerRunsItOnceTheQueueDrains) {
    std::vector<Delivered> log;
    RecordingWnd filler;
    ASSERT_TRUE(filler.CreateTop(&log));
    log.clear();
    PostedCall call(TraceChannel::kNetwork, "a test call", Recorder());
    auto gone =
        std::make_unique<PostedCall>(TraceChannel::kNetwork, "a call soon gone", Recorder());
    size_t queued = 0;
    while (queued <= kPostedMessageQuota && PostMessage(filler.m_hWnd, WM_USER, 0, 0))
        ++queued;
    ASSERT_EQ(queued, kPostedMessageQuota);

    EXPECT_FALSE(PostFromDeeper(call, 7));
    EXPECT_TRUE(PostFromDeeper(call, 7)) << "already waiting: nothing more is set up";
    EXPECT_FALSE(PostFromDeeper(*gone, 8));
    ASSERT_EQ(g_traced.size(), 2u);
    EXPECT_EQ(g_traced[0], "a test call could not be posted (error " +
                               std::to_string(ERROR_NOT_ENOUGH_QUOTA) + "): it runs from a timer");
    EXPECT_TRUE(runs.empty()) << "never on the poster's stack";
    gone.reset();

    // The timer comes once the posted messages are taken, as a timer does.
    PumpPending();
    EXPECT_EQ(log.size(), queued);
    EXPECT_TRUE(runs.empty());
    clock.Advance(10);
    PumpPending();
    EXPECT_EQ(runs, std::vector<LPARAM>{7});
    EXPECT_EQ(runsOnThePostersStack, 0);
    EXPECT_FALSE(call.IsPosted());
    clock.Advance(100);
    PumpPending();
    EXPECT_EQ(runs, std::vector<LPARAM>{7}) << "the timer runs it once";

    // The queue has room again: posts go through it.
    EXPECT_TRUE(call.Post(9));
    PumpPending();
    EXPECT_EQ(runs, (std::vector<LPARAM>{7, 9}));
    filler.DestroyWindow();
}

} // namespace
