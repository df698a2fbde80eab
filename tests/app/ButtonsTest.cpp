// The shell's three buttons on the headless display: the skin button of the
// dialogs (theme pictures), the hover button (a bitmap strip with a mask)
// and the text check button, each under the mouse as a user would use it.

#include "app/SkinButton.h"
#include "app/TextCheckButton.h"
#include "sprite/HoverButton.h"
#include "tests/app/SkinFixture.h"
#include "tests/support/DisplayFixture.h"

#include "platform/images/Picture.h"
#include "platform/resources/Resource.h"
#include "platform/window/Input.h"
#include "sprite/Theme.h"

#include <filesystem>

using namespace app_test;
using namespace platform;
using namespace platform_test;

namespace {

// The value PixelOf reads back for the parent's RGB(0x33, 0x66, 0x99) fill, so a spot where no
// button draws still reads as this.
constexpr uint32_t kBackground = 0x336699;
// The parent's top-left corner on the screen; Screen() adds it so that a point in parent
// coordinates reaches InjectMouse as a screen point.
constexpr int kParentLeft = 100, kParentTop = 100;

// A picture of `w` x `h` whose x / cell gives the frame's colour.
platform::PixelImage Frames(int w, int h, int cell) {
    platform::PixelImage image;
    image.Reset(w, h);
    // Columns map to frames by x / cell, with the index capped at 3. For example, w 233 and cell
    // 58 give colour 0 for x 0..57, 1 for 58..115, 2 for 116..173, and 3 for 174..232; at x 232, x
    // / 58 is 4 and the cap makes it 3.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x, y) = kFrameColours[std::min(3, x / cell)];
    return image;
}

// Each test gets a fresh parent window that logs what it receives, and a temporary program folder
// holding a three-picture theme that is opened before the test body runs.
class ButtonsTest : public DisplayTest {
protected:
    SolidWnd parent;
    std::vector<Delivered> log;
    TempFolder program;

    void SetUp() override {
        DisplayTest::SetUp();
        parent.color = RGB(0x33, 0x66, 0x99);
        parent.log = &log;
        ASSERT_TRUE(parent.Top({kParentLeft, kParentTop, kParentLeft + 300, kParentTop + 200}));
        // A theme of three pictures in a program folder of its own.
        std::filesystem::create_directories(program.File("Theme"));
        std::filesystem::create_directories(program.File("theme_bmp"));
        // The ini names the theme file by a backslash path under the program folder. The .thm then
        // maps the picture names to the BMPs written into Theme/ below.
        program.Write("Pellor2.ini", "[Theme]\nTheme=theme_bmp\\T\n");
        program.Write("theme_bmp/T.thm",
                      "[Image]\nWide=wide.bmp\ncheckbox=check.bmp\nRADIO=radio.bmp\n");
        // Each picture is 16 high. A width of 233 gives 58-pixel frames by integer division; 64
        // gives the 16-pixel frames the check box test expects.
        for (const auto& [name, w] :
             {std::pair{"wide.bmp", 233}, {"check.bmp", 64}, {"radio.bmp", 64}})
            ASSERT_TRUE(platform::SaveBmpFile(program.File(std::string("Theme/") + name),
                                              Frames(w, 16, w / 4), platform::BmpFormat::Rgb24));
        // The override is set, with its trailing slash, before the theme is opened, so that the
        // theme's files resolve inside the temporary folder.
        SetExeFolderOverride((program.Path() + "/").c_str());
        ASSERT_TRUE(kn::theTheme.Open("Pellor2"));
        // Messages from creating the parent are pumped and then dropped, so Commands() sees only
        // what the test itself causes.
        PumpPending();
        log.clear();
    }
    // Capture is released and the mouse is left up and far outside the parent, so a pressed or
    // hovered state cannot carry into the next test. The theme is closed and the override cleared
    // before the parent goes.
    void TearDown() override {
        ReleaseCapture();
        InjectMouse(MouseAction::LeftUp, {1000, 760});
        InjectMouse(MouseAction::Move, {1000, 760});
        PumpPending();
        kn::theTheme.Close();
        SetExeFolderOverride(nullptr);
        parent.DestroyWindow();
        DisplayTest::TearDown();
    }
    static POINT Screen(int x, int y) { return POINT{kParentLeft + x, kParentTop + y}; }
    uint32_t At(int x, int y) { return PixelOf(parent, x, y); }
    // Pumping first lets posted WM_COMMANDs reach the log before it is filtered.
    std::vector<Delivered> Commands() {
        PumpPending();
        std::vector<Delivered> found;
        for (const Delivered& d : log)
            if (d.message == WM_COMMAND)
                found.push_back(d);
        return found;
    }
};

TEST_F(ButtonsTest, ASkinButtonTakesItsFramesFromTheThemePicture) {
    CSkinButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 60), &parent, 7));
    // An unknown name and a null name both fail and leave the button at its created 90-pixel
    // width.
    EXPECT_FALSE(button.SetImage("NoSuchPicture"));
    EXPECT_FALSE(button.SetImage(nullptr));
    CRect rect;
    button.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 90) << "an unknown picture keeps the size";
    PumpPending();
    EXPECT_EQ(At(20, 20), kBackground) << "and draws nothing";

    // A known picture resizes the button to one frame, 233 / 4 = 58 wide and the picture's 16
    // high, from the same top-left corner.
    ASSERT_TRUE(button.SetImage("Wide"));
    EXPECT_EQ(button.m_nFrameWidth, 58) << "233 / 4";
    button.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 58);
    EXPECT_EQ(rect.Height(), 16);
    EXPECT_EQ(rect.left, kParentLeft + 10) << "the top-left corner is kept";
    PumpPending();
    // Parent point (20, 15) is inside the button at (10, 10), so it shows the idle frame.
    EXPECT_EQ(At(20, 15), kFrameColours[0]);
    InjectMouse(MouseAction::Move, Screen(20, 15));
    PumpPending();
    EXPECT_EQ(At(20, 15), kFrameColours[1]) << "hover";
    InjectMouse(MouseAction::LeftDown, Screen(20, 15));
    PumpPending();
    EXPECT_EQ(At(20, 15), kFrameColours[2]) << "pressed";
    InjectMouse(MouseAction::LeftUp, Screen(20, 15));
    PumpPending();
    button.EnableWindow(FALSE);
    PumpPending();
    EXPECT_EQ(At(20, 15), kFrameColours[3]) << "disabled";
    button.DestroyWindow();
}

TEST_F(ButtonsTest, ASkinPushButtonCommandsOnlyOnAReleaseInsideAfterAPress) {
    CSkinButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 60), &parent, 7));
    ASSERT_TRUE(button.SetImage("Wide"));
    // A release without a press.
    InjectMouse(MouseAction::Move, Screen(20, 15));
    InjectMouse(MouseAction::LeftUp, Screen(20, 15));
    EXPECT_TRUE(Commands().empty());
    // Pressed, moved out, released.
    InjectMouse(MouseAction::LeftDown, Screen(20, 15));
    // Moving out of the button lets go of the capture, so the later release outside it sends no
    // command.
    InjectMouse(MouseAction::Move, Screen(200, 150));
    InjectMouse(MouseAction::LeftUp, Screen(200, 150));
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(GetCapture(), nullptr) << "the capture is let go when the mouse leaves";
    // Pressed and released inside: one command with the control's id.
    InjectMouse(MouseAction::Move, Screen(20, 15));
    InjectMouse(MouseAction::LeftDown, Screen(20, 15));
    InjectMouse(MouseAction::LeftUp, Screen(20, 15));
    const auto commands = Commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 7);
    EXPECT_EQ(reinterpret_cast<HWND>(commands[0].lParam), button.m_hWnd);
    button.DestroyWindow();
}

TEST_F(ButtonsTest, SkinCheckBoxesToggleAndRadioButtonsStaySet) {
    CSkinButton check, radio;
    ASSERT_TRUE(check.Create("声音", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(10, 10, 120, 26),
                             &parent, 8));
    ASSERT_TRUE(radio.Create("左", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON,
                             CRect(10, 40, 120, 56), &parent, 9));
    EXPECT_TRUE(check.m_bCheckBox);
    EXPECT_TRUE(radio.m_bRadio);
    EXPECT_EQ(check.m_nFrameWidth, 16);
    CRect rect;
    check.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 110) << "check boxes keep their size";
    auto click = [this](POINT p) {
        clock.Advance(1000); // one click at a time, never a double click
        InjectMouse(MouseAction::Move, p);
        InjectMouse(MouseAction::LeftDown, p);
        InjectMouse(MouseAction::LeftUp, p);
        PumpPending();
    };
    // The check box spans (10, 10) to (120, 26), so (15, 15) lands on its frame.
    click(Screen(15, 15));
    EXPECT_TRUE(check.m_bChecked);
    EXPECT_EQ(At(14, 14), kFrameColours[2]) << "checked and hovered";
    click(Screen(15, 15));
    EXPECT_FALSE(check.m_bChecked);
    // The check box still holds the mouse when the radio button is pressed:
    // that press is not the check box's.
    click(Screen(15, 45));
    EXPECT_FALSE(check.m_bChecked);
    // Only this second click, with the mouse no longer held by the check box, sets the radio
    // button.
    click(Screen(15, 45));
    EXPECT_TRUE(radio.m_bChecked);
    InjectMouse(MouseAction::Move, Screen(250, 150));
    PumpPending();
    EXPECT_EQ(At(14, 45), kFrameColours[3]) << "checked, not hovered";
    // Its text is drawn beside the frame in the check-box grey.
    int grey = 0;
    // The radio frame covers x 10..25; the scan from x 28 looks for the text's grey to the right
    // of it.
    for (int x = 28; x < 60; ++x)
        for (int y = 40; y < 56; ++y)
            grey += At(x, y) == 0x6B696A;
    EXPECT_GT(grey, 3);
    // A command of id 0 toggles a check box.
    check.SendMessage(WM_COMMAND, 0, 0);
    EXPECT_TRUE(check.m_bChecked);
    check.DestroyWindow();
    radio.DestroyWindow();
}

// A strip of four 40-pixel frames and a mask: the mask is black in a 30 x 20
// box in the middle and white (see-through) around it.
CBitmap* MakeHoverStrip(CBitmap& bitmap) {
    platform::PixelImage image;
    image.Reset(200, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) {
            // The strip is five 40-pixel slots. Slots 0 to 3 are frames, coloured only in their 30
            // x 20 box at fx 5..34, y 5..24. Slot 4 is the mask: black in that box and white
            // elsewhere. For example, x 170 with y 10 falls in the mask box (black), while x 162
            // gives fx 2 (white).
            const int frame = x / 40, fx = x % 40;
            const bool opaque = fx >= 5 && fx < 35 && y >= 5 && y < 25;
            image.At(x, y) =
                frame < 4 ? (opaque ? kFrameColours[frame] : 0) : (opaque ? 0 : 0xFFFFFF);
        }
    TempFolder folder;
    platform::SaveBmpFile(folder.File("strip.bmp"), image, platform::BmpFormat::Rgb24);
    // The strip goes through a BMP file and LoadImage, so that the CBitmap holds a handle loaded
    // from a file.
    bitmap.Attach(
        LoadImage(nullptr, folder.File("strip.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    return &bitmap;
}

// These are counted in globals because the callbacks set below capture nothing.
int g_hovers = 0;
int g_clicks = 0;

TEST_F(ButtonsTest, AHoverButtonShowsItsFramesThroughItsMask) {
    CBitmap strip;
    ASSERT_NE(MakeHoverStrip(strip)->GetSafeHandle(), nullptr);
    CHoverButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 100), &parent, 5));
    // The test expects 40-pixel frames from the 200-pixel strip, one fifth of its width, and the
    // button is resized to 40 x 30.
    button.SetBitmapStrip(&strip, 4, TRUE);
    EXPECT_EQ(button.GetFrameWidth(), 40);
    CRect rect;
    button.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 40);
    EXPECT_EQ(rect.Height(), 30);
    g_hovers = g_clicks = 0;
    button.m_pfnOnHover = [] { ++g_hovers; };
    button.m_pfnOnClick = [](CHoverButton*) { ++g_clicks; };
    PumpPending();
    // Parent (30, 25) is frame point (20, 15), inside the opaque box. Parent (12, 12) is frame
    // point (2, 2), where the mask lets the parent show through.
    EXPECT_EQ(At(30, 25), kFrameColours[0]);
    EXPECT_EQ(At(12, 12), kBackground) << "the mask keeps the background";

    InjectMouse(MouseAction::Move, Screen(30, 25));
    // The clock moves on before the pump; the hover callback count is read only afterwards.
    clock.Advance(20);
    PumpPending();
    EXPECT_EQ(g_hovers, 1);
    EXPECT_TRUE(button.IsHovered());
    EXPECT_EQ(At(30, 25), kFrameColours[1]);
    InjectMouse(MouseAction::LeftDown, Screen(30, 25));
    PumpPending();
    EXPECT_EQ(At(30, 25), kFrameColours[2]) << "pressed wins over hovered";
    InjectMouse(MouseAction::LeftUp, Screen(30, 25));
    EXPECT_EQ(Commands().size(), 1u);
    EXPECT_EQ(g_clicks, 1);

    // Leaving takes the hover face away at once.
    InjectMouse(MouseAction::Move, Screen(250, 150));
    PumpPending();
    EXPECT_FALSE(button.IsHovered());
    EXPECT_EQ(At(30, 25), kFrameColours[0]);

    // Disabled: frame 3 and no hover callback.
    button.EnableWindow(FALSE);
    InjectMouse(MouseAction::Move, Screen(30, 25));
    clock.Advance(20);
    PumpPending();
    EXPECT_EQ(g_hovers, 1);
    EXPECT_EQ(At(30, 25), kFrameColours[3]);
    button.DestroyWindow();
}

TEST_F(ButtonsTest, AHoverButtonsTooltipNeedsAText) {
    CHoverButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 40), &parent, 5));
    button.SetToolTipText("");
    button.SetToolTipText(nullptr);
    // The tooltip control may not have a window yet, so its tool count is read only when it has
    // one; otherwise the count is taken as 0.
    EXPECT_EQ(button.GetToolTip().GetSafeHwnd() ? button.GetToolTip().GetToolCount() : 0, 0);
    button.SetToolTipText("托管");
    ASSERT_NE(button.GetToolTip().GetSafeHwnd(), nullptr);
    EXPECT_EQ(button.GetToolTip().GetToolCount(), 1);
    // A second text keeps the count at one tool.
    button.SetToolTipText("取消托管");
    EXPECT_EQ(button.GetToolTip().GetToolCount(), 1) << "one tool, its text changed";
    button.DestroyWindow();
}

TEST_F(ButtonsTest, ATextCheckButtonTogglesAndRepaintsAtOnce) {
    CBitmap unchecked, checked;
    ASSERT_TRUE(unchecked.CreateBitmap(12, 12, 1, 32, nullptr));
    ASSERT_TRUE(checked.CreateBitmap(12, 12, 1, 32, nullptr));
    {
        CClientDC dc(&parent);
        HDC memory = CreateCompatibleDC(dc.GetSafeHdc());
        HGDIOBJ old = SelectObject(memory, unchecked);
        RECT all{0, 0, 12, 12};
        CBrush white(RGB(255, 255, 255)), red(RGB(255, 0, 0));
        FillRect(memory, &all, white);
        SelectObject(memory, checked);
        FillRect(memory, &all, red);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    CTextCheckButton button;
    ASSERT_TRUE(button.Create("声音", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(10, 10, 110, 24),
                              &parent, 6));
    button.SetBitmap(&unchecked, &checked);
    PumpPending();
    // The button starts at (10, 10), so (14, 14) falls inside the bitmap drawn at its left.
    EXPECT_EQ(At(14, 14), 0xFFFFFFu);
    auto click = [] {
        InjectMouse(MouseAction::Move, Screen(14, 14));
        InjectMouse(MouseAction::LeftDown, Screen(14, 14));
        InjectMouse(MouseAction::LeftUp, Screen(14, 14));
        PumpPending();
    };
    click();
    EXPECT_TRUE(button.GetCheck());
    // A click repaints at once, so the red bitmap shows without an explicit Invalidate.
    EXPECT_EQ(At(14, 14), 0xFF0000u);
    click();
    EXPECT_FALSE(button.GetCheck());
    EXPECT_EQ(At(14, 14), 0xFFFFFFu);

    // SetCheck alone waits for the next paint.
    button.SetCheck(TRUE);
    EXPECT_EQ(At(14, 14), 0xFFFFFFu);
    button.Invalidate();
    PumpPending();
    EXPECT_EQ(At(14, 14), 0xFF0000u);
    button.DestroyWindow();
}

TEST_F(ButtonsTest, ATextCheckButtonWithoutBitmapsWritesItsTextAtFive) {
    CTextCheckButton button;
    ASSERT_TRUE(button.Create("显示", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(10, 10, 110, 24),
                              &parent, 6));
    PumpPending();
    // Columns are scanned left to right from the button's left edge at x 10. The first column
    // holding black gives the text's offset, which must fall between 5 and 8 pixels.
    int firstInk = -1;
    for (int x = 10; x < 40 && firstInk < 0; ++x)
        for (int y = 10; y < 24; ++y)
            if (At(x, y) == 0x000000) {
                firstInk = x - 10;
                break;
            }
    EXPECT_GE(firstInk, 5);
    EXPECT_LE(firstInk, 8);
    button.DestroyWindow();
}

} // namespace
