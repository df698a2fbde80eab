/*
 * Sprite buttons are tested in a headless display by injecting mouse actions and pumping the
 * message loop after each one. The tests then check the button's state, the pixel it draws at (55,
 * 45), the window's hover and captured items, and the messages it posts. ButtonWnd keeps the
 * command, hover and press messages it receives and passes everything else on. Most tests build
 * one CSpriteButtonEx through Make over a strip of four state cells and a mask cell. Timers follow
 * the ManualClock, so nothing expires until a test calls clock.Advance.
 */
#include "SpriteTestKit.h"

#include "platform/window/Input.h"
#include "sprite/SpriteButton.h"

#include <tuple>

using namespace sprite_test;

namespace {

using Posted = std::tuple<UINT, WPARAM, LPARAM>;

// Records what the buttons post to their window.
class ButtonWnd : public TestSpriteWnd {
public:
    // Each swallowed message in arrival order as (message, wParam, lParam); tests compare the
    // whole list or clear it between phases.
    std::vector<Posted> posted;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // These three return 0 here and never reach TestSpriteWnd; mouse input and everything else
        // goes to the base so the sprite window keeps working.
        if (message == WM_COMMAND || message == WM_SPRITEBUTTON_HOVER ||
            message == WM_SPRITEBUTTON_PRESS) {
            posted.emplace_back(message, wParam, lParam);
            return 0;
        }
        return TestSpriteWnd::WindowProc(message, wParam, lParam);
    }
};

// A plain button over a ready-made image, as the base class is used.
class PlainButton : public CSpriteButton {
public:
    // The image goes straight into m_pImage instead of coming from a strip; the button then
    // deletes it, so callers hand over a heap image and must not free it themselves.
    explicit PlainButton(CSpriteImage* image) { m_pImage = image; }
    ~PlainButton() override { delete m_pImage; }
};

// Cell colours in strip order, normal, hover, down, disabled; Shown() is compared against these,
// so index 2 means the pressed look.
constexpr COLORREF kStateColors[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200),
                                      RGB(90, 90, 90)};
// Command id: WM_COMMAND carries it in wParam, and the hover and press notifications carry it too.
constexpr int kId = 201;

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The display starts before the window is created, and TearDown stops it only after the
        // window is destroyed.
        platform::StartDisplay(platform::DisplayKind::Headless);
        PumpPending();
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "table", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                                 nullptr, nullptr));
        PumpPending();
        // Four 20 x 10 state cells and a black (all opaque) mask cell.
        strip = MakeBitmap(100, 10, [](int x, int) { return x < 80 ? kStateColors[x / 20] : 0; });
    }
    void TearDown() override {
        // The button goes first, while the window it was created in still exists; then the window,
        // then the display, and the strip last.
        button.reset();
        wnd.DestroyWindow();
        PumpPending();
        platform::StopDisplay();
        DeleteObject(strip);
    }
    // Replaces any earlier button. At (50, 40) with 20 x 10 cells its rect is (50, 40, 70, 50), so
    // (55, 45) lies inside and (150, 150) outside; the reference lasts until the next Make or
    // TearDown.
    CSpriteButtonEx& Make(BOOL checkMode = FALSE) {
        button = std::make_unique<CSpriteButtonEx>(checkMode);
        EXPECT_TRUE(button->Create(strip, 4, TRUE, &wnd, 50, 40, 0, 0, kId));
        return *button;
    }
    // Pumping after each action delivers what the action posted before the test looks at state or
    // posted.
    void Mouse(platform::MouseAction action, int x, int y) {
        platform::InjectMouse(action, POINT{x, y});
        PumpPending();
    }
    // Moving first gives the button its hover before the press, as a real click would.
    void Click(int x, int y) {
        Mouse(platform::MouseAction::Move, x, y);
        Mouse(platform::MouseAction::LeftDown, x, y);
        Mouse(platform::MouseAction::LeftUp, x, y);
    }
    // Only WM_COMMAND with wParam kId counts; the bool adds 0 or 1.
    int Commands() const {
        int n = 0;
        for (const Posted& p : wnd.posted)
            n += std::get<0>(p) == WM_COMMAND && std::get<1>(p) == WPARAM(kId);
        return n;
    }
    // Dirty areas are drawn before sampling, so the pixel reflects the latest state change.
    uint32_t Shown() {
        wnd.FlushDirty();
        return wnd.Pixel(55, 45);
    }

    platform::ManualClock clock;
    platform::ScopedClock scoped{clock};
    ButtonWnd wnd;
    // 100 x 10: x 0-79 are four 20 px state cells (x = 45 gives 45 / 20 = 2, the down colour), x
    // 80-99 the black mask; deleted in TearDown.
    HBITMAP strip = nullptr;
    std::unique_ptr<CSpriteButtonEx> button;
};

TEST_F(ButtonTest, HoverPressAndReleaseSendTheCommandAndDrawEachState) {
    CSpriteButtonEx& b = Make();
    // 100 / (4 + 1) = 20 px wide, full 10 px high.
    EXPECT_EQ(b.GetRect(), CRect(50, 40, 70, 50)); // a cell is width / (4 + mask)
    EXPECT_EQ(Shown(), Rgb(kStateColors[0]));

    Mouse(platform::MouseAction::Move, 55, 45);
    EXPECT_EQ(b.GetState(), kButtonHover);
    EXPECT_EQ(Shown(), Rgb(kStateColors[1]));
    Mouse(platform::MouseAction::LeftDown, 55, 45);
    EXPECT_EQ(b.GetState(), kButtonDown);
    EXPECT_EQ(wnd.GetCapturedItem(), &b);
    EXPECT_EQ(Shown(), Rgb(kStateColors[2]));
    EXPECT_EQ(Commands(), 0);
    Mouse(platform::MouseAction::LeftUp, 55, 45);
    EXPECT_EQ(b.GetState(), kButtonHover);
    EXPECT_EQ(wnd.GetCapturedItem(), nullptr);
    Mouse(platform::MouseAction::Move, 150, 150);
    EXPECT_EQ(b.GetState(), kButtonNormal);
    // Hover lParam is 0 on entering and 1 on leaving; the command comes on the release, between
    // them.
    EXPECT_EQ(wnd.posted, (std::vector<Posted>{{WM_SPRITEBUTTON_HOVER, kId, 0},
                                               {WM_COMMAND, kId, 0},
                                               {WM_SPRITEBUTTON_HOVER, kId, 1}}));
}

TEST_F(ButtonTest, ADragOutCancelsTheClickAndADragBackRestoresIt) {
    CSpriteButtonEx& b = Make();
    Mouse(platform::MouseAction::Move, 55, 45);
    Mouse(platform::MouseAction::LeftDown, 55, 45);
    // Dragging off while held shows normal even though the press is still captured.
    Mouse(platform::MouseAction::Move, 150, 150);
    EXPECT_EQ(b.GetState(), kButtonNormal);
    Mouse(platform::MouseAction::LeftUp, 150, 150);
    EXPECT_EQ(Commands(), 0);
    EXPECT_EQ(b.GetState(), kButtonNormal);

    Mouse(platform::MouseAction::Move, 55, 45);
    Mouse(platform::MouseAction::LeftDown, 55, 45);
    Mouse(platform::MouseAction::Move, 150, 150);
    // Back over it while still held: the down look returns.
    Mouse(platform::MouseAction::Move, 56, 46);
    EXPECT_EQ(b.GetState(), kButtonDown); // still held
    Mouse(platform::MouseAction::LeftUp, 56, 46);
    EXPECT_EQ(Commands(), 1);
}

TEST_F(ButtonTest, ADisabledButtonTakesNoInputAndGivesUpTheHover) {
    CSpriteButtonEx& b = Make();
    Mouse(platform::MouseAction::Move, 55, 45);
    ASSERT_EQ(wnd.GetHoverItem(), &b);
    wnd.posted.clear();
    // Disabling clears the hover item at once; the leave notice reaches the window only after the
    // next pump.
    b.Enable(FALSE);
    EXPECT_EQ(b.GetState(), kButtonDisabled);
    EXPECT_EQ(wnd.GetHoverItem(), nullptr);
    EXPECT_EQ(Shown(), Rgb(kStateColors[3]));
    // Its hover ends with it: a tip shown for it is told to go.
    PumpPending();
    EXPECT_EQ(wnd.posted, (std::vector<Posted>{{WM_SPRITEBUTTON_HOVER, kId, 1}}));
    wnd.posted.clear();
    Click(56, 45);
    EXPECT_TRUE(wnd.posted.empty());
    // The press went to the table as its own ldown event, not to the button.
    EXPECT_EQ(wnd.Count("ldown"), 1); // the press went to the table instead

    // Enabled or shown under the cursor it shows hover at once, and the
    // mouse moving off it, or out of the window, ends that hover as it ends
    // one that came by a move: no outline stays behind.
    b.Enable(TRUE);
    EXPECT_EQ(b.GetState(), kButtonHover);
    Mouse(platform::MouseAction::Move, 150, 150);
    EXPECT_EQ(b.GetState(), kButtonNormal) << "moved off after it was enabled under the mouse";
    EXPECT_EQ(Shown(), Rgb(kStateColors[0]));
    Mouse(platform::MouseAction::Move, 55, 45);
    // Hidden under the cursor it drops to normal; shown again it picks up hover without a move.
    b.Show(FALSE);
    EXPECT_EQ(b.GetState(), kButtonNormal);
    b.Show(TRUE);
    EXPECT_EQ(b.GetState(), kButtonHover);
    EXPECT_EQ(wnd.GetHoverItem(), &b);
    Mouse(platform::MouseAction::Move, 150, 150);
    EXPECT_EQ(b.GetState(), kButtonNormal) << "moved off after it was shown under the mouse";
    b.Show(FALSE);
    Mouse(platform::MouseAction::Move, 55, 45);
    b.Show(TRUE);
    // (400, 300) is outside the 300 x 200 window.
    Mouse(platform::MouseAction::Move, 400, 300);
    EXPECT_EQ(b.GetState(), kButtonNormal) << "the mouse left the window";
    EXPECT_EQ(Shown(), Rgb(kStateColors[0]));
    Mouse(platform::MouseAction::Move, 150, 150);
    // Shown again with the mouse elsewhere, it stays normal.
    b.Show(TRUE);
    EXPECT_EQ(b.GetState(), kButtonNormal);

    // Taken away from under the mouse, it is left the same way.
    Mouse(platform::MouseAction::Move, 55, 45);
    ASSERT_EQ(wnd.GetHoverItem(), &b);
    wnd.posted.clear();
    // Removing by id clears the hover and posts the same leave notice that a move off would.
    wnd.RemoveItem(kId);
    PumpPending();
    EXPECT_EQ(wnd.GetHoverItem(), nullptr);
    EXPECT_EQ(wnd.posted, (std::vector<Posted>{{WM_SPRITEBUTTON_HOVER, kId, 1}}));
}

TEST_F(ButtonTest, ACheckButtonClicksOnceAndStaysDownUntilReset) {
    CSpriteButtonEx& b = Make(TRUE);
    Click(55, 45);
    EXPECT_EQ(Commands(), 1);
    EXPECT_TRUE(b.IsDown());
    Mouse(platform::MouseAction::Move, 150, 150);
    EXPECT_TRUE(b.IsDown()); // leaving does not lift it
    Click(55, 45);
    EXPECT_EQ(Commands(), 1);
    // Lifting the check returns it to normal, so the later click counts again.
    b.SetCheck(FALSE, TRUE);
    EXPECT_EQ(b.GetState(), kButtonNormal);
    Mouse(platform::MouseAction::Move, 150, 150);
    Click(55, 45);
    EXPECT_EQ(Commands(), 2);
}

TEST_F(ButtonTest, AReleaseWithoutAPressOnThePlainButtonIsNoClick) {
    // 20 x 10 cells in the same four colours; plain takes ownership of it.
    auto* image = new SolidImage(
        20, 10, {kStateColors[0], kStateColors[1], kStateColors[2], kStateColors[3]});
    PlainButton plain(image);
    // Placed at (100, 100), 20 x 10, with command id 300, the wParam expected below.
    ASSERT_TRUE(plain.Attach(&wnd, 100, 100, 0, 20, 10, 300, "plain", 0));
    Mouse(platform::MouseAction::Move, 10, 10);
    // The press starts at (10, 10), off the button, so the release over it has no press to pair
    // with.
    Mouse(platform::MouseAction::LeftDown, 10, 10); // pressed on the table
    Mouse(platform::MouseAction::Move, 105, 105);
    Mouse(platform::MouseAction::LeftUp, 105, 105);
    EXPECT_TRUE(wnd.posted.empty());
    Click(105, 105);
    EXPECT_EQ(wnd.posted, (std::vector<Posted>{{WM_COMMAND, 300, 0}}));
    plain.Enable(FALSE);
    Click(105, 105);
    EXPECT_EQ(wnd.posted.size(), 1u);
}

TEST_F(ButtonTest, NotifyPostsPressAndReleaseAndTheItemTimerLetsGo) {
    CSpriteButtonEx& b = Make();
    // 100 is the tick count the press is held before the button lets go by itself.
    b.SetNotify(TRUE, 100);
    Mouse(platform::MouseAction::Move, 55, 45);
    Mouse(platform::MouseAction::LeftDown, 55, 45);
    EXPECT_EQ(wnd.posted.back(), Posted(WM_SPRITEBUTTON_PRESS, kId, 1));
    // After 99 ticks it is still down; the 100th releases it.
    for (int t = 0; t < 99; ++t) {
        clock.Advance(1);
        PumpPending();
    }
    EXPECT_TRUE(b.IsDown());
    clock.Advance(1);
    PumpPending();
    // Released at (0, 0), outside: no command, and the timer is gone.
    EXPECT_EQ(wnd.posted.back(), Posted(WM_SPRITEBUTTON_PRESS, kId, 0));
    EXPECT_EQ(b.GetState(), kButtonNormal);
    const size_t count = wnd.posted.size();
    // 500 more ticks post nothing, so the timer has stopped.
    clock.Advance(500);
    PumpPending();
    EXPECT_EQ(wnd.posted.size(), count);
    EXPECT_EQ(Commands(), 0);
}

// Both bitmaps are 160 px wide, and the cell width depends on the form: a separate alpha bitmap
// gives 160 / 4 = 40, a mask cell in the strip gives 160 / 5 = 32, and the third form gives 20
// (160 / 8).
TEST_F(ButtonTest, StripFormsGiveTheirCellWidthsAndIdsAreUnique) {
    HBITMAP wide = MakeBitmap(160, 12, [](int, int) { return RGB(1, 2, 3); });
    HBITMAP alpha = MakeBitmap(160, 12, [](int, int) { return RGB(255, 255, 255); });
    CSpriteButtonEx separate, oneCell, perState, clash;
    ASSERT_TRUE(separate.CreateEx(wide, alpha, FALSE, &wnd, 0, 0, 0, 0, 1));
    ASSERT_TRUE(oneCell.CreateEx(wide, nullptr, TRUE, &wnd, 0, 20, 0, 0, 2));
    ASSERT_TRUE(perState.CreateEx(wide, nullptr, FALSE, &wnd, 0, 40, 0, 0, 3));
    EXPECT_EQ(separate.GetRect().Width(), 40);
    EXPECT_EQ(oneCell.GetRect().Width(), 32);
    EXPECT_EQ(perState.GetRect().Width(), 20);
    // Id 2 is taken by oneCell, so Create fails and the window keeps mapping 2 to oneCell.
    EXPECT_FALSE(clash.Create(wide, 4, FALSE, &wnd, 0, 60, 0, 0, 2));
    EXPECT_EQ(wnd.FindItem(2), &oneCell);
    // A null bitmap fails even with the free id 9.
    EXPECT_FALSE(clash.Create(nullptr, 4, FALSE, &wnd, 0, 60, 0, 0, 9));
    DeleteObject(wide);
    DeleteObject(alpha);
}

} // namespace
