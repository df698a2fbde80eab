/*
 * Drives CSpriteWnd through the TestSpriteWnd fixture: sprites moving on lines, their timers and
 * channels, end events and play completions, z order and hit testing, dirty-area repainting,
 * anchored positions, and mouse and key routing to CSpriteItem objects. Each test adds images and
 * sprites, starts them, advances the window's clock with Run and checks sprite fields, composed
 * pixels and the hook events in wnd.events, counted by name with wnd.Count. onEnd lets a test act
 * from inside an end event. CCompletion callbacks append labels to a local vector, so the order in
 * which they ran can be compared.
 */
#include "SpriteTestKit.h"

#include "sprite/SpriteItem.h"
#include "tests/support/LostEnds.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace sprite_test;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
const uint32_t kBack = Rgb(TestSpriteWnd::kBackground);

class SpriteWndTest : public SpriteWndTestBase {
protected:
    // Registers a solid cx×cy image of one colour and returns its image position.
    POSITION Solid(int cx, int cy, COLORREF color) {
        auto* image = new SolidImage(cx, cy, {color});
        return wnd.AddImage(image);
    }
};

TEST_F(SpriteWndTest, ASpriteStepsOnTheLinesTicksAndEndsOnceWithItsParameter) {
    POSITION image = Solid(10, 10, kRed);
    // From (0,0) to (100,0) in 20 steps, then the 3-tick interval before the end.
    POSITION s = AddStraight(image, 0, 0, 100, 0, 20, 3);
    // 77 comes back as the end event's a.
    ASSERT_TRUE(wnd.StartSprite(s, kNotifyWindow, 77, -1, 1, TRUE));
    std::vector<int> xs{wnd.GetSpriteAt(s)->x};
    for (int tick = 0; tick < 20; ++tick) {
        Run(9);
        // A step lands only when a full 10 has passed, never after 9.
        ASSERT_EQ(wnd.GetSpriteAt(s)->x, xs.back()) << "moved early at tick " << tick;
        Run(1);
        xs.push_back(wnd.GetSpriteAt(s)->x);
    }
    // 100 over 20 steps moves 5 per tick.
    EXPECT_EQ(xs[1], 5);
    EXPECT_EQ(xs.back(), 100);
    EXPECT_EQ(wnd.Pixel(100, 5), Rgb(kRed));
    EXPECT_EQ(wnd.Count("end"), 0);
    Run(30); // the interval after arrival: 3 ticks
    ASSERT_EQ(wnd.Count("end"), 1);
    EXPECT_EQ(wnd.events[0].pos, s);
    EXPECT_EQ(wnd.events[0].a, 77);
    // The channel is given back as soon as the sprite ends.
    EXPECT_EQ(wnd.GetSpriteAt(s)->nChannel, -1);
    EXPECT_EQ(wnd.Pixel(100, 5), kBack); // gone from the picture
    // Running on must not report a second end.
    Run(100);
    EXPECT_EQ(wnd.Count("end"), 1);
    EXPECT_EQ(wnd.GetChannelsInUse(), 0);
}

TEST_F(SpriteWndTest, PlacedAtOnceWithoutAnimationAndEndsAfterOneTick) {
    POSITION s = AddStraight(Solid(10, 10, kRed), 0, 0, 200, 100, 50, 1);
    // With animation off the sprite sits at the line's end point at once. Its single end comes
    // after one tick.
    ASSERT_TRUE(wnd.StartSprite(s, kNotifyWindow, 0, -1, 1, FALSE));
    EXPECT_EQ(wnd.GetSpriteAt(s)->x, 200);
    EXPECT_EQ(wnd.GetSpriteAt(s)->y, 100);
    Run(10);
    EXPECT_EQ(wnd.Count("end"), 1);
}

TEST_F(SpriteWndTest, AStillImageOnAFixedLineEndsInsideStart) {
    POSITION s = AddFixed(Solid(10, 10, kRed), 30, 30);
    // The end fires from inside StartSprite, while the sprite still holds its channel.
    wnd.onEnd = [&](POSITION, int) { EXPECT_EQ(wnd.GetChannelsInUse(), 1); };
    ASSERT_TRUE(wnd.StartSprite(s, kNotifyWindow, 5, -1, 1, TRUE));
    EXPECT_EQ(wnd.Count("end"), 1);
    Run(50);
    EXPECT_EQ(wnd.Count("end"), 1);
}

TEST_F(SpriteWndTest, EqualZDrawsTheNewerOnTopAndHitTestsItFirst) {
    POSITION red = AddFixed(Solid(20, 20, kRed), 10, 10, 5, 0);
    POSITION blue = AddFixed(Solid(20, 20, kBlue), 15, 15, 5, 0);
    wnd.StartSprite(red, 0, 0, -1, -1, TRUE);
    wnd.StartSprite(blue, 0, 0, -1, -1, TRUE);
    Run(10);
    // (20,20) lies in both squares. Blue, started second at the same z, wins there.
    EXPECT_EQ(wnd.Pixel(20, 20), Rgb(kBlue));
    EXPECT_EQ(wnd.HitTest(20, 20), blue);
    // (11,11) is outside blue, which begins at 15.
    EXPECT_EQ(wnd.HitTest(11, 11), red);
    // Dropping blue to z 4 puts it under red for both drawing and hit testing.
    wnd.SetSpriteZ(blue, 4, TRUE);
    Run(10);
    EXPECT_EQ(wnd.Pixel(20, 20), Rgb(kRed));
    EXPECT_EQ(wnd.HitTest(20, 20), red);
}

TEST_F(SpriteWndTest, ASpriteIsFoundByIdFirstFromTheHeadUntilItIsRemoved) {
    POSITION image = Solid(4, 4, kRed);
    auto add = [&](int id, int z) {
        CSpriteLine* line = CreateSpriteLine(kLineFixed);
        return wnd.AddSprite(image, line, id, z, 0, 0, nullptr, FALSE);
    };
    // The sprites are added without being started, so only their id and z matter here.
    POSITION upper = add(7, 9);
    POSITION lone = add(5, 1);
    POSITION lower = add(7, 2);
    EXPECT_EQ(wnd.FindSpritePos(7), lower); // the lower z lies nearer the head
    EXPECT_EQ(wnd.FindSpritePos(5), lone);
    // No sprite has id 6.
    EXPECT_EQ(wnd.FindSpritePos(6), nullptr);
    wnd.SetSpriteZ(upper, 0, FALSE);
    // At z 0 the upper sprite moves ahead of lower, so a search by id now meets it first.
    EXPECT_EQ(wnd.FindSpritePos(7), upper);
    wnd.RemoveSprite(upper);
    EXPECT_EQ(wnd.FindSpritePos(7), lower);
    wnd.RemoveSprite(lower);
    wnd.RemoveSprite(lone);
    EXPECT_EQ(wnd.FindSpritePos(7), nullptr);
    EXPECT_EQ(wnd.FindSpritePos(5), nullptr);
}

TEST_F(SpriteWndTest, TheTwoHundredFiftyFirstStartFailsAndChangesNothing) {
    POSITION image = Solid(4, 4, kRed);
    std::vector<POSITION> sprites;
    for (int i = 0; i < CSpriteWnd::kChannels; ++i) {
        // Each sprite runs on an endless straight line, so it keeps its channel.
        sprites.push_back(AddStraight(image, 0, i, 100, i, 100, -1, 0, 0));
        ASSERT_TRUE(wnd.StartSprite(sprites.back(), 0, 0, -1, -1, TRUE));
    }
    POSITION extra = AddStraight(image, 0, 0, 100, 0, 100, -1, 0, 0);
    // With every channel taken this start fails. It still leaves nChannel at -1 and z at 0, even
    // though 9 was passed.
    EXPECT_FALSE(wnd.StartSprite(extra, kNotifyWindow, 0, 9, 1, TRUE));
    EXPECT_EQ(wnd.GetSpriteAt(extra)->nChannel, -1);
    EXPECT_EQ(wnd.GetSpriteAt(extra)->z, 0);
    EXPECT_EQ(wnd.GetChannelsInUse(), CSpriteWnd::kChannels);
    // Removing one sprite frees its channel for the extra sprite.
    wnd.RemoveSprite(sprites[3]);
    EXPECT_TRUE(wnd.StartSprite(extra, 0, 0, -1, -1, TRUE));
}

TEST_F(SpriteWndTest, StoppingAnEndlessSpriteLeavesNoTimerOnItsChannel) {
    // Two frames, so the sprite runs a frame timer as well as a motion timer.
    auto* frames = new SolidImage(8, 8, {kRed, kBlue}, 2);
    POSITION s = AddStraight(wnd.AddImage(frames), 0, 0, 300, 0, 300, -1, 0, 0);
    ASSERT_TRUE(wnd.StartSprite(s, kNotifyWindow, 0, -1, -1, TRUE));
    Run(500);
    const int channel = wnd.GetSpriteAt(s)->nChannel;
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(wnd.StopSprite(s, TRUE, TRUE));
    // KillTimer fails, which shows that StopSprite had already killed both timers of the channel.
    EXPECT_FALSE(wnd.KillTimer(ChannelTimerId(channel, kFrameTimer)));
    EXPECT_FALSE(wnd.KillTimer(ChannelTimerId(channel, kMotionTimer)));
    // A stopped sprite cannot be stopped again.
    EXPECT_FALSE(wnd.StopSprite(s, TRUE, TRUE));
}

TEST_F(SpriteWndTest, ARestartThatEndsAtOnceKillsTheEarlierMotionTimer) {
    POSITION image = Solid(8, 8, kRed);
    POSITION s = AddStraight(image, 0, 0, 300, 0, 300, -1);
    ASSERT_TRUE(wnd.StartSprite(s, kNotifyNone, 0, -1, 1, TRUE));
    const int channel = wnd.GetSpriteAt(s)->nChannel;
    CSpriteLine* fixed = CreateSpriteLine(kLineFixed);
    fixed->SetFrom(50, 50, 0, 255);
    // Moving the sprite onto a fixed line ends it inside the call, as on a first start. The motion
    // timer of the straight line must go as well.
    ASSERT_TRUE(wnd.SetSpriteLine(s, fixed, TRUE, 1, -1, 1, TRUE));
    EXPECT_EQ(wnd.Count("end"), 1);
    EXPECT_FALSE(wnd.KillTimer(ChannelTimerId(channel, kMotionTimer)));
    Run(100);
    // Had the old motion timer survived, it would move the sprite off 50 or report a second end.
    EXPECT_EQ(wnd.GetSpriteAt(s)->x, 50);
    EXPECT_EQ(wnd.Count("end"), 1);
}

TEST_F(SpriteWndTest, AnEndHandlerMayRemoveOrRestartTheSprite) {
    POSITION image = Solid(8, 8, kRed);
    // Removing an auto-remove sprite from its own end handler.
    POSITION gone = AddStraight(image, 0, 0, 20, 0, 2, 1, 0, 1, TRUE);
    wnd.onEnd = [&](POSITION pos, int) { wnd.RemoveSprite(pos); };
    wnd.StartSprite(gone, kNotifyWindow, 0, -1, -1, TRUE);
    Run(100);
    EXPECT_EQ(wnd.Count("end"), 1);
    EXPECT_EQ(wnd.GetSpriteAt(gone), nullptr);

    // Restarting from the handler of a stop: the stop's bookkeeping is done
    // before the handler runs, so the restart holds.
    POSITION again = AddStraight(image, 0, 50, 100, 50, 100, -1, 0, 0);
    int ends = 0;
    wnd.onEnd = [&](POSITION pos, int) {
        // The handler sees the stop already done, with the channel released.
        EXPECT_EQ(wnd.GetSpriteAt(pos)->nChannel, -1);
        if (++ends == 1) {
            // Only the first end restarts the sprite. The quiet restart ensures no further end
            // reaches the handler.
            EXPECT_TRUE(wnd.StartSprite(pos, kNotifyNone, 0, -1, 0, TRUE));
        }
    };
    wnd.StartSprite(again, kNotifyWindow, 0, -1, 0, TRUE);
    Run(50);
    wnd.StopSprite(again, TRUE, FALSE);
    EXPECT_EQ(ends, 1);
    EXPECT_GE(wnd.GetSpriteAt(again)->nChannel, 0);
    Run(50);
    EXPECT_EQ(wnd.GetChannelsInUse(), 1);

    // Removing a playing sprite tells its end once, then forgets it.
    wnd.onEnd = nullptr;
    wnd.events.clear();
    wnd.StartSprite(again, kNotifyWindow, 3, -1, 0, TRUE);
    wnd.RemoveSprite(again);
    EXPECT_EQ(wnd.Count("end"), 1);
    EXPECT_EQ(wnd.GetSpriteAt(again), nullptr);
    EXPECT_EQ(wnd.GetChannelsInUse(), 0);
    // Running on gives any leftover timer of the removed sprite a chance to fire.
    Run(50);
}

TEST_F(SpriteWndTest, APlaysCallbackRunsOnceHoweverThePlayEnds) {
    POSITION image = Solid(8, 8, kRed);
    std::vector<std::string> done;
    auto note = [&](std::string what) {
        // Builds a completion that appends what to done when it runs.
        return CCompletion([&done, what] { done.push_back(what); });
    };
    // Run after the end hook, once; the play notifies the window for it.
    POSITION s = AddStraight(image, 0, 0, 20, 0, 2, 1);
    wnd.onEnd = [&](POSITION, int) { done.push_back("hook"); };
    ASSERT_TRUE(wnd.PlaySprite(s, FALSE, 9, -1, 1, TRUE, note("ran")));
    Run(100);
    EXPECT_EQ(done, (std::vector<std::string>{"hook", "ran"}));
    wnd.onEnd = nullptr;

    // A restart ends the earlier play first, a quiet stop runs it without
    // the hook, a removal with its end; one taken out first does not run.
    done.clear();
    wnd.events.clear();
    // The second play below ends this one, so "restarted" runs right then.
    wnd.PlaySprite(s, TRUE, 1, -1, 0, TRUE, note("restarted"));
    wnd.PlaySprite(s, TRUE, 2, -1, 0, TRUE, note("stopped quietly"));
    EXPECT_EQ(done, std::vector<std::string>{"restarted"});
    // The quiet stop runs "stopped quietly" but records no end event.
    wnd.StopSprite(s, TRUE, TRUE);
    EXPECT_EQ(wnd.Count("end"), 0) << "a quiet stop tells the window nothing";
    POSITION removed = AddStraight(image, 0, 20, 90, 20, 50, 1);
    wnd.PlaySprite(removed, TRUE, 3, -1, 1, TRUE, note("removed"));
    // The end hook restarts it: that play ends with the sprite as well.
    wnd.onEnd = [&](POSITION pos, int) {
        if (pos == removed && wnd.Count("end") == 1)
            wnd.PlaySprite(pos, TRUE, 4, -1, 0, TRUE, note("restarted while removed"));
    };
    // Removing the sprite runs "removed" and fires the hook. The play the hook starts also ends
    // with the removal, running its own completion.
    wnd.RemoveSprite(removed);
    wnd.onEnd = nullptr;
    wnd.PlaySprite(s, TRUE, 5, -1, 0, TRUE, note("taken"));
    // Taking the completion out of the sprite means the stop below does not run "taken". It stays
    // pending until Abandon drops it.
    CCompletion taken = wnd.TakeSpriteDone(s);
    wnd.StopSprite(s, TRUE, TRUE);
    Run(50);
    EXPECT_EQ(done, (std::vector<std::string>{"restarted", "stopped quietly", "removed",
                                              "restarted while removed"}));
    ASSERT_TRUE(taken.IsPending());
    taken.Abandon();

    // A callback may start the next play on its own sprite; one handed on to
    // a new line runs at that line's end.
    done.clear();
    POSITION next = AddStraight(image, 0, 40, 20, 40, 2, 1);
    // The first completion starts the sprite's next play from inside itself.
    wnd.PlaySprite(next, TRUE, 6, -1, 1, TRUE, CCompletion([&] {
                       done.push_back("first");
                       wnd.PlaySprite(next, TRUE, 7, -1, 1, TRUE, note("second"));
                   }));
    Run(10);
    CSpriteLine* line = CreateSpriteLine(kLineStraight);
    line->Init(0, 40, 0, 60, 40, 0, 2, 1, 255, 255);
    // The pending "second" completion is moved onto the new line from (0,40) to (60,40) and runs
    // at that line's end, x 60.
    wnd.SetSpriteLine(next, line, TRUE, 8, -1, 1, TRUE, wnd.TakeSpriteDone(next));
    Run(100);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(wnd.GetSpriteAt(next)->x, 60);

    // The window's end hands back what it cut short; this window runs it.
    wnd.PlaySprite(s, TRUE, 9, -1, 0, TRUE, note("destroyed"));
    wnd.DestroyWindow();
    // PumpPending handles what the window posted on its way out, which is where "destroyed" runs.
    PumpPending();
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second", "destroyed"}));
}

TEST_F(SpriteWndTest, TheWindowsEndLosesNoEndItCutShortAndAPauseEndsOnTime) {
    // Collects completions that are dropped without running. The name given to CCompletion is what
    // Lost reports.
    const test_support::LostEnds watch;
    POSITION image = Solid(8, 8, kRed);
    std::vector<std::string> done;
    auto note = [&](std::string what) {
        return CCompletion([&done, what] { done.push_back(what); }, "a test's play");
    };
    // A pause runs what follows it once its time has passed; another of the
    // same id restarts the wait, and both run then, in order.
    wnd.RunAfter(3, 100, note("first pause"));
    Run(60);
    wnd.RunAfter(3, 100, note("second pause"));
    // After 60 + 90 = 150, the first pause's 100 has passed. Because the second call restarted the
    // wait for id 3, neither has run yet.
    Run(90);
    EXPECT_TRUE(done.empty()) << "a pause given again waits afresh";
    // At 170 the restarted wait, due at 60 + 100 = 160, is over, and both run in the order they
    // were given.
    Run(20);
    EXPECT_EQ(done, (std::vector<std::string>{"first pause", "second pause"}));

    // Cut short by the window's end: a sprite on its way, one restarted by
    // its end hook while being removed, a group and a pause. Every end goes
    // back to the window, none is dropped on the way.
    done.clear();
    wnd.PlaySprite(AddStraight(image, 0, 0, 90, 0, 50, 1), TRUE, 1, -1, 1, TRUE, note("flying"));
    POSITION removed = AddStraight(image, 0, 20, 90, 20, 50, 1);
    wnd.PlaySprite(removed, TRUE, 2, -1, 1, TRUE, note("removed"));
    bool restarted = false;
    wnd.onEnd = [&](POSITION pos, int) {
        if (pos == removed && !std::exchange(restarted, true))
            wnd.PlaySprite(pos, TRUE, 3, -1, 0, TRUE, note("restarted"));
    };
    wnd.RemoveSprite(removed);
    wnd.onEnd = nullptr;
    wnd.PlaySprite(AddStraight(image, 0, 40, 90, 40, 50, 1), TRUE, 4, -1, 1, TRUE,
                   note("left flying"));
    SPRITEGROUPITEM entry{};
    entry.posSprite = AddStraight(image, 0, 60, 90, 60, 50, 1);
    entry.z = -1;
    std::fill(std::begin(entry.waitFor), std::end(entry.waitFor), BYTE(0xFF));
    wnd.PlayGroup(&entry, 1, 5, TRUE, note("group"));
    wnd.RunAfter(4, 1000, note("pause"));
    // Only the removal and its restart end now. The other plays and the 1000 pause are still
    // pending.
    Run(10);
    EXPECT_EQ(done, (std::vector<std::string>{"removed", "restarted"}));
    done.clear();
    wnd.DestroyWindow();
    PumpPending();
    // Sorted, since the order in which the window's end runs them is not checked.
    std::sort(done.begin(), done.end());
    EXPECT_EQ(done, (std::vector<std::string>{"flying", "group", "left flying", "pause"}))
        << "a window that keeps no say runs what its end cut short";
    EXPECT_EQ(watch.Lost(), std::vector<std::string>{})
        << "the engine dropped an end still awaited";
}

TEST_F(SpriteWndTest, RemovingASpriteWithPendingRepaintsLeavesOnlyItsRectangles) {
    POSITION s = AddFixed(Solid(20, 20, kRed), 40, 40, 0, 0);
    wnd.StartSprite(s, 0, 0, -1, -1, TRUE);
    Run(10);
    ASSERT_EQ(wnd.Pixel(45, 45), Rgb(kRed));
    // Queues a repaint for the sprite while it is playing. The second call queues one after it has
    // stopped.
    wnd.InvalidateSprite(s);
    wnd.StopSprite(s, FALSE, TRUE);
    wnd.InvalidateSprite(s); // a pending entry naming a sprite that no longer plays
    wnd.RemoveSprite(s);
    // Flushing with entries for a removed sprite must still clear its old area to the background.
    wnd.FlushDirty();
    EXPECT_EQ(wnd.Pixel(45, 45), kBack);
}

TEST_F(SpriteWndTest, OnlyDirtyAreasAreRecomposedAndStillnessDrawsNothing) {
    auto* image = new SolidImage(20, 20, {kRed});
    POSITION pos = wnd.AddImage(image);
    POSITION a = AddFixed(pos, 10, 10, 0, 0);
    POSITION b = AddFixed(pos, 200, 10, 0, 0);
    wnd.StartSprite(a, 0, 0, -1, 1, TRUE);
    wnd.StartSprite(b, 0, 0, -1, 1, TRUE);
    Run(50);
    // After the start-up draws, the counter is reset, so any further count comes from later ticks.
    image->draws = 0;
    Run(200);
    EXPECT_EQ(image->draws, 0); // nothing moves: no tick draws

    // Two far-apart areas are painted each on its own.
    wnd.FillFrame(0x123456);
    wnd.InvalidateSprite(a);
    wnd.InvalidateSprite(b);
    wnd.FlushDirty();
    EXPECT_EQ(image->draws, 2);
    EXPECT_EQ(wnd.Pixel(15, 15), Rgb(kRed));
    // (100,15) lies between the two sprites and keeps the mark, so the two areas were not merged.
    EXPECT_EQ(wnd.Pixel(100, 15), 0x123456u);

    // Overlapping ones as their bounding box: the corner neither covers too.
    wnd.FillFrame(0x123456);
    // The union of the two rectangles spans 0..60 by 100..160. (5,150) lies in neither rectangle
    // but is repainted; (61,101) and (5,161) lie outside the union.
    wnd.InvalidateRect(RECT{0, 100, 50, 120});
    wnd.InvalidateRect(RECT{40, 100, 60, 160});
    wnd.FlushDirty();
    EXPECT_EQ(wnd.Pixel(5, 150), kBack);
    EXPECT_EQ(wnd.Pixel(59, 101), kBack);
    EXPECT_EQ(wnd.Pixel(61, 101), 0x123456u);
    EXPECT_EQ(wnd.Pixel(5, 161), 0x123456u);
}

TEST_F(SpriteWndTest, EngineTimersNeverReachTheWindowsOwn) {
    for (int channel = 0; channel < CSpriteWnd::kChannels; ++channel)
        ASSERT_GE(ChannelTimerId(channel, kFrameTimer), kEngineTimerBase);
    ASSERT_GE(GroupTimerId(0, 0), kEngineTimerBase);
    ASSERT_NE(GroupTimerId(0, 0), ChannelTimerId(0, kMotionTimer));
    // The window's own timer, due every 30.
    wnd.SetTimer(0x1234, 30);
    POSITION s = AddStraight(wnd.AddImage(new SolidImage(5, 5, {kRed, kBlue}, 1)), 0, 0, 100, 0, 50,
                             -1, 0, 0);
    wnd.StartSprite(s, 0, 0, -1, -1, TRUE);
    Run(95);
    // By 95 it has fired at 30, 60 and 90. The engine's frame and motion timers add no "user"
    // events.
    ASSERT_EQ(wnd.Count("user"), 3);
    for (const HookEvent& e : wnd.events)
        if (e.what == "user") {
            EXPECT_EQ(e.a, 0x1234);
        }
}

TEST_F(SpriteWndTest, AnchoredSpritesFollowAResize) {
    SetAnchorWindow(wnd.m_hWnd);
    SetPosResolver(AnchorToClient);
    CSpriteLine* line = CreateSpriteLine(kLineFixed);
    // The offsets count from the corner: with a 400-wide client, x is 400 − 20 = 380.
    line->SetFrom(-20, -20, 8, 255); // the bottom right corner
    POSITION s = wnd.AddSprite(wnd.AddImage(new SolidImage(10, 10, {kRed})), line, 0, 0, 0, 0,
                               nullptr, FALSE);
    wnd.StartSprite(s, 0, 0, -1, -1, TRUE);
    EXPECT_EQ(wnd.GetSpriteAt(s)->x, 380);
    wnd.MoveWindow(0, 0, 600, 500);
    PumpPending();
    // After the resize to 600×500 the sprite follows: 600 − 20 = 580 and 500 − 20 = 480.
    EXPECT_EQ(wnd.GetSpriteAt(s)->x, 580);
    EXPECT_EQ(wnd.GetSpriteAt(s)->y, 480);
    Run(20);
    EXPECT_EQ(wnd.Pixel(585, 485), Rgb(kRed));
    // Cleared so that later tests start without the anchor and the resolver.
    SetPosResolver(nullptr);
    SetAnchorWindow(nullptr);
}

// An item that records what reaches it.
class LogItem : public CSpriteItem {
public:
    // Each event is logged as the item's id followed by its name, e.g. "2enter". With eatKeys set,
    // OnKeyDown returns FALSE and keeps the key from every later item and from the window's hook.
    explicit LogItem(std::vector<std::string>* log, BOOL eatKeys = FALSE)
        : m_log(log), m_eatKeys(eatKeys) {}
    void OnMouseEnter() override { Log("enter"); }
    void OnMouseLeave() override { Log("leave"); }
    void OnMouseMove(UINT, int, int) override { Log("move"); }
    void OnLButtonDown(UINT, int, int) override {
        Log("down");
        // Capturing on the press lets the item keep getting mouse events outside itself until the
        // button is released.
        SetCapture();
    }
    void OnLButtonUp(UINT, int, int) override {
        Log("up");
        ReleaseCapture();
    }
    BOOL OnKeyDown(UINT, UINT, UINT) override {
        Log("key");
        return !m_eatKeys;
    }
    void Draw(CDC* pDC) override { pDC->FillSolidRect(0, 0, 30, 30, RGB(255, 255, 0)); }

private:
    void Log(const char* what) { m_log->push_back(std::to_string(GetId()) + what); }
    std::vector<std::string>* m_log;
    BOOL m_eatKeys;
};

void Move(HWND hwnd, int x, int y) {
    // SendMessage is handled before it returns, so the log can be checked right after.
    SendMessage(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

TEST_F(SpriteWndTest, MouseReachesTheTopmostItemThenTheHooks) {
    std::vector<std::string> log;
    LogItem low(&log), high(&log);
    ASSERT_TRUE(low.Attach(&wnd, 10, 10, 0, 30, 30, 1, "low", 1));
    ASSERT_TRUE(high.Attach(&wnd, 20, 20, 0, 30, 30, 2, "high", 2));
    LogItem twin(&log);
    // Id 2 is already attached, so this attach is refused.
    EXPECT_FALSE(twin.Attach(&wnd, 0, 0, 0, 5, 5, 2, "twin", 0)); // the id is taken

    Move(wnd.m_hWnd, 25, 25);
    // (25,25) lies in both items. Only the higher one is told, and the window's hook still records
    // the move once.
    EXPECT_EQ(log, (std::vector<std::string>{"2enter", "2move"}));
    EXPECT_EQ(wnd.Count("move"), 1);
    Move(wnd.m_hWnd, 12, 12);
    EXPECT_EQ(log, (std::vector<std::string>{"2enter", "2move", "2leave", "1enter", "1move"}));

    // Pressed on an item, the item keeps the mouse outside itself.
    log.clear();
    SendMessage(wnd.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
    Move(wnd.m_hWnd, 300, 200);
    Move(wnd.m_hWnd, 15, 15);
    SendMessage(wnd.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(15, 15));
    // While captured, the item logs leave and enter as the mouse crosses its edge. The press never
    // reaches the window's ldown hook.
    EXPECT_EQ(log, (std::vector<std::string>{"1down", "1leave", "1enter", "1move", "1up"}));
    EXPECT_EQ(wnd.Count("ldown"), 0);
    SendMessage(wnd.m_hWnd, WM_MOUSELEAVE, 0, 0);
    // WM_MOUSELEAVE clears the hovered item.
    EXPECT_EQ(wnd.GetHoverItem(), nullptr);
    SendMessage(wnd.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 200));
    // A press on empty ground goes to the window's hook.
    EXPECT_EQ(wnd.Count("ldown"), 1);
    SendMessage(wnd.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(300, 200));
}

TEST_F(SpriteWndTest, ASpriteAboveAnItemCoversItAndOneOfItsNumberDoesNot) {
    std::vector<std::string> log;
    LogItem item(&log);
    // Item 7 covers 100..130 at number 3. The sprite below covers 100..110 at z 4.
    ASSERT_TRUE(item.Attach(&wnd, 100, 100, 0, 30, 30, 7, nullptr, 3));
    POSITION cover = AddFixed(wnd.AddImage(new SolidImage(10, 10, {kRed})), 100, 100, 4, 0);
    wnd.StartSprite(cover, 0, 0, -1, -1, TRUE);
    Move(wnd.m_hWnd, 105, 105);
    // At (105,105) the sprite is above the item and hides it from the mouse.
    EXPECT_TRUE(log.empty());
    Move(wnd.m_hWnd, 120, 120);
    EXPECT_EQ(log, (std::vector<std::string>{"7enter", "7move"}));
    Move(wnd.m_hWnd, 105, 105);
    EXPECT_EQ(log.back(), "7leave");
    // At z 3, equal to the item's number, the sprite no longer blocks the mouse.
    wnd.SetSpriteZ(cover, 3, TRUE);
    Move(wnd.m_hWnd, 106, 106);
    EXPECT_EQ(log.back(), "7move");
    // In the picture the sprite still covers the item of its number.
    Run(10);
    EXPECT_EQ(wnd.Pixel(105, 105), Rgb(kRed));
    // (125,125) is item only and shows its yellow.
    EXPECT_EQ(wnd.Pixel(125, 125), Rgb(RGB(255, 255, 0)));
}

TEST_F(SpriteWndTest, KeysGoToItemsUntilOneTakesThem) {
    std::vector<std::string> log;
    LogItem first(&log), eater(&log, TRUE);
    first.Attach(&wnd, 0, 0, 0, 5, 5, 1, nullptr, 0);
    eater.Attach(&wnd, 0, 0, 0, 5, 5, 2, nullptr, 0);
    SendMessage(wnd.m_hWnd, WM_KEYDOWN, 'A', 0);
    // Both items sit at the same spot. The key visits item 1, then item 2, which takes it, so the
    // window's hook never sees it.
    EXPECT_EQ(log, (std::vector<std::string>{"1key", "2key"}));
    EXPECT_EQ(wnd.Count("key"), 0);
    eater.Enable(FALSE);
    SendMessage(wnd.m_hWnd, WM_KEYDOWN, 'B', 0);
    // With the eater disabled, the key passes item 1 and reaches the hook.
    EXPECT_EQ(wnd.Count("key"), 1);
    // The window asks for every key, so dialog-style key handling does not take them first.
    EXPECT_EQ(SendMessage(wnd.m_hWnd, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

} // namespace
