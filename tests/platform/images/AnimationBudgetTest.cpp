// One animation's budget: its frames are charged by their pixels as well as
// counted, so that a few frames of the largest size are refused as surely as
// thousands of small ones, each refusal told once on the files channel.

#include "platform/images/AnimationBudget.h"
#include "platform/system/InputBounds.h"
#include "platform/system/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

const char* const kTooManyPixels =
    "animation frame refused: its frames hold more pixels than an animation may";
const char* const kTooManyFrames =
    "animation frame refused: it has more frames than an animation may";

// How many frames of `pixels` each the budget takes before it refuses one
// (at most `offered`), and the lines it told.
struct Taken {
    int frames = 0;
    std::vector<std::string> told;
};

Taken Offer(AnimationBudget& budget, int offered, int64_t pixels) {
    TraceCapture files(TraceChannel::kFiles);
    Taken taken;
    for (int i = 0; i < offered && budget.TakeFrame("animation frame", pixels); ++i)
        ++taken.frames;
    taken.told = files.Lines();
    return taken;
}

bool Tells(const std::vector<std::string>& lines, const char* reason) {
    return lines.size() == 1 && lines[0].find(reason) != std::string::npos;
}

TEST(AnimationBudget, FramesOfTheLargestPictureAreChargedByTheirPixels) {
    // Four pictures of the most pixels fill it exactly; a fifth frame, of a
    // single pixel, passes it, though the frames are few.
    AnimationBudget budget;
    const int fill = int(kMaxAnimationPixels / kMaxImagePixels);
    ASSERT_LT(fill, kMaxAnimationFrames);
    Taken taken = Offer(budget, fill, kMaxImagePixels);
    EXPECT_EQ(taken.frames, fill);
    EXPECT_TRUE(taken.told.empty()) << "refused within the bound";
    taken = Offer(budget, 1, 1);
    EXPECT_EQ(taken.frames, 0) << "the frames held more pixels than an animation may";
    EXPECT_TRUE(Tells(taken.told, kTooManyPixels)) << ::testing::PrintToString(taken.told);
    EXPECT_TRUE(budget.Refused());
    // Refused for good, without another line, even for a frame of no pixels.
    taken = Offer(budget, 3, 0);
    EXPECT_EQ(taken.frames, 0);
    EXPECT_TRUE(taken.told.empty());

    // Mid-sized frames add up the same way: each alone is far within the
    // bound, together they pass it at the frame that would.
    AnimationBudget mid;
    const int64_t framePixels = 1000 * 1000;
    const int fits = int(kMaxAnimationPixels / framePixels);
    taken = Offer(mid, kMaxAnimationFrames, framePixels);
    EXPECT_EQ(taken.frames, fits);
    EXPECT_TRUE(Tells(taken.told, kTooManyPixels)) << ::testing::PrintToString(taken.told);
}

TEST(AnimationBudget, SmallFramesAreCountedToTheBoundOfFrames) {
    AnimationBudget budget;
    Taken taken = Offer(budget, kMaxAnimationFrames + 5, 1);
    EXPECT_EQ(taken.frames, kMaxAnimationFrames);
    EXPECT_TRUE(Tells(taken.told, kTooManyFrames)) << ::testing::PrintToString(taken.told);
    // A fresh budget (the animation read again from its first frame) takes
    // them again.
    budget = AnimationBudget();
    EXPECT_FALSE(budget.Refused());
    EXPECT_EQ(Offer(budget, 10, 1).frames, 10);
}

} // namespace
