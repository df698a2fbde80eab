#include "services/Completion.h"

#include "tests/support/LostEnds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Lost completions are traced, not fatal, while it lives.
class CompletionTest : public ::testing::Test {
protected:
    test_support::LostEnds watch;
};

TEST_F(CompletionTest, AnEndHoldingAnotherRunsOnceAndAbandonsWhatItHoldsWithIt) {
    int runs = 0;
    auto counting = [&runs](LPCSTR what) { return CCompletion([&runs] { ++runs; }, what); };
    // An end may hold the completion it hands on (it moves, it does not copy).
    CCompletion outer([inner = counting("the inner end")]() mutable { inner(); }, "the outer end");
    CCompletion handed = std::move(outer);
    EXPECT_FALSE(outer.IsPending());
    handed();
    handed();
    EXPECT_EQ(runs, 1);

    // Abandoned by name, it takes the ends it holds with it: no loss.
    CCompletion closing([inner = counting("a record's end")]() mutable { inner(); }, "a flight");
    closing.Abandon();
    EXPECT_FALSE(closing.IsPending());
    // An end nothing awaits by itself goes unrun without a trace.
    {
        CCompletion landing = CCompletion::Unawaited([&runs] { ++runs; });
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(watch.Lost(), std::vector<std::string>{});

    // Dropped, or overwritten, while awaited: each is traced by what it was for.
    { CCompletion dropped = counting("the deal"); }
    CCompletion overwritten = counting("the round's end");
    overwritten = counting("the next round's end");
    // Dropping an end drops what it holds: both are told.
    {
        CCompletion nested([inner = counting("a record's end")]() mutable { inner(); }, "a flight");
    }
    ASSERT_EQ(watch.Lost().size(), 4u);
    EXPECT_NE(watch.Lost()[0].find("the end of the deal was lost"), std::string::npos)
        << watch.Lost()[0];
    EXPECT_NE(watch.Lost()[1].find("the end of the round's end was lost"), std::string::npos);
    overwritten.Abandon();
    EXPECT_EQ(runs, 1);
}

} // namespace
