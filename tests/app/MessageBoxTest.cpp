// The program's message box on the headless display with the default theme
// and the program's resource library: the answers by key and by button, the
// box's size by text, the link, the drawn lines, and the skin button rules.

#include "app/AppServices.h"
#include "app/GameSettings.h"
#include "app/MessageBoxDlg.h"
#include "app/MessageText.h"
#include "tests/app/SkinFixture.h"
#include "tests/support/DialogFixture.h"

#include "assets/resource.h"
#include "platform/display/Display.h"
#include "platform/system/Shell.h"
#include "sprite/Theme.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace app_test;
using namespace platform;
using namespace platform_test;

namespace {

const std::string kProgram = std::string(PELLOR_ASSET_DIR) + "/";

class MessageBoxTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // Auto-advance lets the clock move on its own while a modal box runs its loop, rather than
        // only when the test steps it.
        clock.SetAutoAdvance(true);
        std::string error;
        // The resource library is built from the asset folder's resource script under a DLL name,
        // so the LoadLibrary below can find it by that name; on failure the error text is printed
        // with the assertion.
        ASSERT_TRUE(RegisterResourceModule("Pellor2_res.dll", kProgram + "Pellor2_res.rc", &error))
            << error;
        module = LoadLibrary("Pellor2_res.dll");
        ASSERT_NE(module, nullptr);
        // The previous resource handle is kept so TearDown can restore it; one test sets the
        // handle to null, and the restore undoes that as well.
        savedHandle = AfxGetResourceHandle();
        AfxSetResourceHandle(module);
        // The theme and resource files are looked up under the asset folder, and the log goes to
        // the temporary folder, where the picture-less test reads it back.
        SetExeFolderOverride(kProgram.c_str());
        SetLogFileOverride(temp.File("test.log").c_str());
        ASSERT_TRUE(kn::theTheme.Open("Pellor2"));
        // After this call ShowMessageBox and ShowNoticeBox go through the program's box; TearDown
        // clears the presenter with a null before closing the theme.
        InstallMessageBox();
    }
    void TearDown() override {
        // Capture is released and a left-button release is delivered and pumped, so a press or
        // drag left over from one test cannot reach the next.
        ReleaseCapture();
        InjectMouse(MouseAction::LeftUp, {1000, 760});
        PumpPending();
        SetMessageBoxPresenter(nullptr);
        SetShellExecuteHook(nullptr);
        kn::theTheme.Close();
        SetExeFolderOverride(nullptr);
        SetLogFileOverride(nullptr);
        // The old resource handle is restored before FreeLibrary, so MFC never keeps a handle to a
        // module that has been freed.
        AfxSetResourceHandle(savedHandle);
        FreeLibrary(module);
        DisplayTest::TearDown();
    }
    // A full press and release, so the box sees a complete keystroke.
    static void Key(UINT vk) {
        InjectKey(vk, true);
        InjectKey(vk, false);
    }
    // The move comes first, so the button under the point has the hover before it is pressed and
    // released there.
    static void Click(POINT p) {
        InjectMouse(MouseAction::Move, p);
        InjectMouse(MouseAction::LeftDown, p);
        InjectMouse(MouseAction::LeftUp, p);
    }
    // The centre is in screen coordinates, which InjectMouse takes; integer halving rounds towards
    // the top-left.
    static POINT CenterOf(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The box's pixel at a client point, 0x00RRGGBB.
    static uint32_t PixelOf(CWnd& box, int x, int y) { return DisplayTest::PixelOf(box, x, y); }
    // Counts pixels of one colour in a client rectangle.
    static int CountColour(CWnd& box, RECT area, uint32_t colour) {
        // The area is cut to the client first, so an oversized rectangle such as {0, 0, 1000,
        // 1000} counts the whole client and no pixel outside it is read.
        RECT client;
        box.GetClientRect(&client);
        IntersectRect(&area, &area, &client);
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += PixelOf(box, x, y) == colour;
        return count;
    }

    TempFolder temp;
    HINSTANCE module = nullptr;
    HINSTANCE savedHandle = nullptr;
};

TEST_F(MessageBoxTest, EnterAndOkAgreeEscapeCancelAndCloseRefuse) {
    Script::Run({[] { Key(VK_RETURN); }});
    EXPECT_EQ(ShowMessageBox("确定要离开吗?"), IDOK);
    Script::Run({[] { Key(VK_ESCAPE); }});
    EXPECT_EQ(ShowMessageBox("确定要离开吗?"), IDCANCEL);

    // Each pair is a button and the answer it must give; the close button answers IDCANCEL, the
    // same as Cancel.
    const std::pair<int, int> buttons[] = {
        {IDOK, IDOK}, {IDCANCEL, IDCANCEL}, {IDC_CLOSE, IDCANCEL}};
    for (const auto& [id, expected] : buttons) {
        CMessageBoxDlg box;
        box.SetText("确定要离开吗?");
        // The binding `id` is copied into the capture because C++17 lambdas cannot capture
        // structured bindings directly.
        Script::Run({[&box, id = id] { Click(CenterOf(::GetDlgItem(box, id))); }});
        EXPECT_EQ(box.DoModal(), expected) << "button " << id;
    }
}

// A notice (the table closed under a seat in trusteeship) leaves nothing to
// choose: OK alone, in the middle, no Cancel to mean the same. OK, Enter,
// Escape and the close button each end it; the keys need no click first.
TEST_F(MessageBoxTest, ANoticeShowsOkAloneAndEveryWayOutEndsIt) {
    // Each way out is named, so SCOPED_TRACE can tell which one failed.
    const std::pair<const char*, std::function<void(HWND)>> ways[] = {
        {"OK", [](HWND box) { Click(CenterOf(::GetDlgItem(box, IDOK))); }},
        {"Enter", [](HWND) { Key(VK_RETURN); }},
        {"Escape", [](HWND) { Key(VK_ESCAPE); }},
        {"close", [](HWND box) { Click(CenterOf(::GetDlgItem(box, IDC_CLOSE))); }},
    };
    for (const auto& [way, press] : ways) {
        SCOPED_TRACE(way);
        // Each flag starts at the opposite of the expected result, so a step that never runs fails
        // the checks instead of passing them.
        bool okAloneInTheMiddle = false, cancelShown = true, forced = false;
        HWND box = nullptr;
        Script::Run({[&, press = press] {
                         box = GetActiveWindow();
                         RECT boxRect, ok;
                         GetWindowRect(box, &boxRect);
                         GetWindowRect(::GetDlgItem(box, IDOK), &ok);
                         // The sums of the left and right edges are compared instead of the halved
                         // centres, which avoids rounding; a difference of 2 in the sums is one
                         // pixel between the centres. For a box at 100..500 and OK at 260..340,
                         // both sums are 600 and the difference is 0.
                         okAloneInTheMiddle =
                             IsWindowVisible(::GetDlgItem(box, IDOK)) &&
                             std::abs((ok.left + ok.right) - (boxRect.left + boxRect.right)) <= 2;
                         cancelShown = IsWindowVisible(::GetDlgItem(box, IDCANCEL));
                         // Only the first way saves a picture, so the notice is written out once.
                         if (std::string(way) == "OK")
                             SaveWindowPng(box, OutputPath("messagebox_notice.png"));
                         press(box);
                     },
                     [&] { // still open: ended by hand, so the test goes on
                         forced = true;
                         PostMessage(box, WM_COMMAND, IDOK, 0);
                     }});
        ShowNoticeBox("有人托管游戏，游戏结束！");
        // The script is stopped here, so an unused fallback step does not carry over into the next
        // way's run.
        Script::Stop();
        EXPECT_FALSE(forced) << "the box ended by itself";
        EXPECT_TRUE(okAloneInTheMiddle);
        EXPECT_FALSE(cancelShown);
    }
    // A question keeps both.
    bool cancelShown = false;
    // A question box is checked the same way: Cancel is visible, and Escape answers IDCANCEL.
    Script::Run({[&] {
        cancelShown = IsWindowVisible(::GetDlgItem(GetActiveWindow(), IDCANCEL));
        Key(VK_ESCAPE);
    }});
    EXPECT_EQ(ShowMessageBox("确定要离开吗?"), IDCANCEL);
    EXPECT_TRUE(cancelShown);
}

// Without the resource library the box's template is missing: the system's
// box asks in its place, with the same text and answers.
TEST_F(MessageBoxTest, WithoutItsTemplateTheSystemsBoxAsks) {
    // With a null resource handle the box's template cannot be loaded, so ShowMessageBox falls
    // back to the system's box.
    AfxSetResourceHandle(nullptr);
    std::string shown;
    Script::Run({[&shown] {
        HWND box = GetActiveWindow();
        // Every child's text is joined with a "|" after each one; the check below finds the
        // message as one child's whole text. The string travels through the LPARAM because the
        // callback is a captureless lambda converted to a function pointer.
        EnumChildWindows(
            box,
            [](HWND child, LPARAM texts) -> BOOL {
                // GetWindowText truncates longer texts to fit the 256-byte buffer.
                char text[256] = {};
                GetWindowText(child, text, sizeof text);
                *reinterpret_cast<std::string*>(texts) += std::string(text) + "|";
                return TRUE;
            },
            LPARAM(&shown));
        Key(VK_RETURN);
    }});
    EXPECT_EQ(ShowMessageBox("载入资源库失败!"), IDOK);
    EXPECT_NE(shown.find("载入资源库失败!|"), std::string::npos) << shown;
    Script::Run({[] { Key(VK_ESCAPE); }});
    EXPECT_EQ(ShowMessageBox("载入资源库失败!"), IDCANCEL);
}

TEST_F(MessageBoxTest, TimersGoOnWhileTheBoxIsOpen) {
    RecordingWnd table;
    std::vector<Delivered> log;
    ASSERT_TRUE(table.CreateTop(&log));
    // Timer 5 fires every 20 ms on a separate top-level window while the box is modal.
    table.SetTimer(5, 20);
    // Six empty steps keep the box open for several script turns before Escape, which gives the
    // timer time to tick.
    Script::Run({[] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] { Key(VK_ESCAPE); }});
    ShowMessageBox("等待中");
    int ticks = 0;
    for (const Delivered& d : log)
        ticks += d.message == WM_TIMER && d.wParam == 5;
    // Even one tick shows that the box's modal loop still dispatched messages to other windows.
    EXPECT_GT(ticks, 0);
    table.DestroyWindow();
}

TEST_F(MessageBoxTest, LongTextsGetTheBigBox) {
    // The threshold lies between 150 and 151 single-byte characters: 150 gets the small 265 by 65
    // text area, and 151 gets the big 390 by 155 one.
    for (int length : {150, 151}) {
        CMessageBoxDlg box;
        box.SetText(CString(std::string(size_t(length), 'x').c_str()));
        bool big = false;
        CSize area;
        Script::Run({[&] {
            big = box.IsBig();
            area = box.GetTextArea();
            Key(VK_ESCAPE);
        }});
        box.DoModal();
        EXPECT_EQ(big, length == 151) << length;
        EXPECT_EQ(area.cx, length == 151 ? 390 : 265);
        EXPECT_EQ(area.cy, length == 151 ? 155 : 65);
    }
}

TEST_F(MessageBoxTest, TheWealthTextShowsABlueLinkThatOpensTheHelpPage) {
    std::vector<std::string> opened;
    // The hook records each open request instead of opening anything; it returns 33, which
    // ShellExecute's convention reads as success because it is above 32.
    SetShellExecuteHook([&opened](LPCSTR operation, LPCSTR file, int) {
        opened.push_back(std::string(operation) + " " + file);
        return INT_PTR(33);
    });
    CMessageBoxDlg box;
    // Appending kWealthPhrase makes this a link text; the box then removes the space and puts the
    // help address on a line of its own, as the checks below expect.
    box.SetText(CString("您的财富值 不足。") + message_text::kWealthPhrase);
    CRect link;
    int blue = 0;
    Script::Run({[&] {
                     link = box.GetLinkRect();
                     blue = CountColour(box, link, 0x0000FF);
                     SaveWindowPng(box, OutputPath("messagebox_link.png"));
                     RECT r;
                     box.GetWindowRect(&r);
                     // The link rectangle is in client coordinates and is offset by the window's
                     // top-left corner, which treats the client origin as the window origin; +10
                     // and +6 land inside the 12-pixel-high line.
                     Click(POINT{r.left + link.left + 10, r.top + link.top + 6});
                 },
                 [] { Key(VK_ESCAPE); }});
    box.DoModal();
    EXPECT_TRUE(box.IsLink());
    EXPECT_EQ(box.GetText().Find(' '), -1) << "spaces are removed";
    EXPECT_GE(box.GetText().Find(CString("\n") + WebLinkAddress(kLinkWealthHelp) + "\n"), 0);
    EXPECT_NE(link.top, 100) << "the link's rectangle is where its line was drawn";
    EXPECT_EQ(link.Height(), 12);
    EXPECT_GT(blue, 20);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::string("open ") + (LPCSTR)WebLinkAddress(kLinkWealthHelp));
}

TEST_F(MessageBoxTest, OneTwoAndThreeLinesAndALongTextAreDrawn) {
    const std::pair<const char*, const char*> texts[] = {
        {"messagebox_1line.png", "网络连接关闭!"},
        {"messagebox_2lines.png", "您的游戏豆不足。\n请兑换后再来。"},
        {"messagebox_3lines.png", "第一行\n第二行\n第三行"},
        {"messagebox_long.png",
         "本局游戏尚未结束，如果现在离开，系统将按照逃跑处理并扣除相应的游戏豆。"
         "您确定要离开吗？离开后您可以在大厅中重新选择桌子加入游戏，也可以观看其他玩家的"
         "对局。祝您游戏愉快！本局游戏尚未结束，如果现在离开，系统将按照逃跑处理。"
         "本局游戏尚未结束，如果现在离开，系统将按照逃跑处理并扣除相应的游戏豆。"
         "本局游戏尚未结束，如果现在离开，系统将按照逃跑处理并扣除相应的游戏豆。"
         "本局游戏尚未结束，如果现在离开，系统将按照逃跑处理并扣除相应的游戏豆。"},
    };
    // A 0 marks the long text, whose exact line count is not fixed; it is only required to wrap to
    // more than three lines.
    int expectedLines[] = {1, 2, 3, 0};
    for (size_t i = 0; i < std::size(texts); ++i) {
        CMessageBoxDlg box;
        box.SetText(texts[i].second);
        int lines = 0, black = 0, keyed = -1;
        Script::Run({[&] {
            lines = box.GetLineCount();
            // The rectangle covers the text area; black pixels there show that the text was drawn.
            black = CountColour(box, RECT{60, 30, 420, 200}, 0x000000);
            // CountColour's clipping turns this rectangle into the whole client, so no magenta key
            // pixel may remain anywhere in the box.
            keyed = CountColour(box, RECT{0, 0, 1000, 1000}, 0xFF00FF);
            SaveWindowPng(box, OutputPath(texts[i].first));
            Key(VK_ESCAPE);
        }});
        box.DoModal();
        if (expectedLines[i])
            EXPECT_EQ(lines, expectedLines[i]) << texts[i].first;
        else
            EXPECT_GT(lines, 3) << "the long text wraps";
        EXPECT_GT(black, 30) << texts[i].first << ": the text is drawn";
        EXPECT_EQ(keyed, 0) << texts[i].first
                            << ": no key colour shows, the buttons' corners "
                               "included";
    }
}

TEST_F(MessageBoxTest, WithoutItsPicturesTheBoxStillShowsItsTextAndAnswers) {
    // A theme that names no pictures at all.
    kn::theTheme.Close();
    // The program's ini points the theme at theme_bmp\Bare, and that theme file has an empty
    // [Image] section, so no picture can be found.
    temp.Write("Pellor2.ini", "[Theme]\nTheme=theme_bmp\\Bare\n");
    std::filesystem::create_directories(temp.File("theme_bmp"));
    temp.Write("theme_bmp/Bare.thm", "[Image]\n");
    // The trailing slash matters because file names are appended directly to the folder, as with
    // kProgram.
    SetExeFolderOverride((temp.Path() + "/").c_str());
    ASSERT_TRUE(kn::theTheme.Open("Pellor2"));

    CMessageBoxDlg box;
    box.SetText("网络连接关闭!");
    int black = 0;
    Script::Run({[&] {
        RECT client;
        box.GetClientRect(&client);
        black = CountColour(box, client, 0x000000);
        SaveWindowPng(box, OutputPath("messagebox_bare.png"));
        Key(VK_RETURN);
    }});
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_GT(black, 30) << "the text is drawn on the plain face";
    // The box logs each picture it cannot find; the background's absence must appear in the log.
    EXPECT_NE(temp.Read("test.log").find("no picture \"MessageBack\""), std::string::npos);
}

} // namespace
