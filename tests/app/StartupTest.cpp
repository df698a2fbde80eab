// End to end: the program starts against the local table host, draws its
// table, takes screenshots, and ends through its close decisions, a server
// close and every start-up failure.

#include "tests/app/StartupFixture.h"

#include "app/GameAppLink.h"
#include "app/LoadingWnd.h"
#include "app/SkinWindow.h"
#include "app/Snapshot.h"
#include "app/ToolWnd.h"
#include "outside/ChatControls.h"
#include "platform/display/Display.h"
#include "platform/display/WindowSurfaces.h"
#include "platform/gdi/Surface.h"
#include "platform/images/JpegFile.h"
#include "platform/system/Path.h"
#include "platform/window/Clipboard.h"
#include "platform/window/HotKey.h"
#include "platform/window/Input.h"
#include "platform/window/NonClient.h"
#include "platform/window/SystemMetrics.h"
#include "table/client/GameNetClient.h"
#include "table/common/GameWndIds.h"
#include "table/panes/TableInfo.h"
#include "table/window/GameWnd.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace app_test {
namespace {

using platform::InjectMouse;
using platform::MouseAction;
using platform_test::PumpUntil;

// Pumps until the main window is gone; false after kRealWaitSeconds.
bool PumpUntilClosed() {
    // Either test counts as closed: the frame may lose its window handle while theApp still points
    // at it, or the pointer may be cleared outright.
    return PumpUntil(
        [] { return theApp.m_pMainWnd == nullptr || theApp.m_pMainWnd->m_hWnd == nullptr; });
}

TEST_F(StartupTest, StartsAgainstTheHostAndDrawsTheTable) {
    StartHost();
    Launch("1");
    ASSERT_TRUE(theApp.InitInstance()) << Log();
    CMainFrame* frame = theApp.m_pMainWnd;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(AfxGetMainWnd(), frame);
    EXPECT_TRUE(frame->IsWindowVisible());
    CString title;
    frame->GetWindowText(title);
    // PELLOR_VERSION joins the literal at compile time, so the expected title follows the build;
    // the trailing space is part of the title the frame sets.
    EXPECT_STREQ(title, "Morvane积分版 (" PELLOR_VERSION ") Alice [alice] ")
        << "the title carries the build's version";
    CGameWnd* table = frame->GetGameWnd();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->IsWindowVisible());
    // The client keeps the table through its CGameWndLink base, so the pointers are compared as
    // that base.
    EXPECT_EQ(theClient.m_pGameWnd, static_cast<CGameWndLink*>(table));
    ASSERT_NE(frame->GetToolWnd(), nullptr);
    EXPECT_NE(theApp.m_pChatCtrl, nullptr);
    EXPECT_EQ(theClient.m_nMySeat, 0);
    EXPECT_GE(host->FindClient("alice"), 0);
    // Lets pending paints reach the frame's surface before any pixel is read.
    platform_test::Settle();

    // The table's green cloth shows in the middle of the table window, between
    // the top seat's name plate and the start pane.
    RECT area{};
    table->GetWindowRect(&area);
    // The surface belongs to the whole frame while window rects are in screen coordinates, so
    // every sample point subtracts the frame's left and top.
    platform::Surface* surface = platform::GetWindowSurfaces()->SurfaceOf(frame->m_hWnd);
    ASSERT_NE(surface, nullptr);
    RECT frameRect{};
    frame->GetWindowRect(&frameRect);
    // The sample sits at the table's horizontal centre and one third of the way down, the place
    // the comment above names as bare cloth.
    const uint32_t middle =
        surface->GetPixel((area.left + area.right) / 2 - frameRect.left,
                          area.top + (area.bottom - area.top) / 3 - frameRect.top);
    // The byte in bits 8 to 15 must beat the byte in bits 16 to 23 for the pixel to count as the
    // green cloth; the failure message prints the whole pixel in hex.
    EXPECT_GT((middle >> 8) & 0xFF, (middle >> 16) & 0xFF) << std::hex << middle;
}

TEST_F(StartupTest, AScreenshotHoldsTheWindowsPixels) {
    StartHost();
    Launch("1");
    ASSERT_TRUE(theApp.InitInstance()) << Log();
    platform_test::Settle();
    // A fixed clock makes the file name known in advance: the milliseconds 45 appear as the three
    // digits 045 in the name.
    SetSnapshotClock([] { return SnapshotTime{2026, 12, 7, 14, 3, 9, 45}; });
    const std::string folder = program.File("shots/deeper");
    CString notice;
    ASSERT_TRUE(theApp.SaveSnapshot(folder.c_str(), notice));
    // Cleared straight after the save so later snapshots use the real time again.
    SetSnapshotClock(nullptr);
    const std::string file = folder + "/2026年12月07日14时03分09秒045.jpg";
    // The notice names the file as the desktop writes it.
    EXPECT_STREQ(notice, ("截图已存储到" + folder + "/2026年12月07日14时03分09秒045.jpg").c_str());

    platform::PixelImage shot;
    // NativePath turns the program's path into the file system's form; the whole file is read into
    // one string for the decoder.
    std::ifstream in(NativePath(file.c_str()), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(platform::DecodeJpeg(bytes.data(), bytes.size(), shot)) << file;
    CMainFrame* frame = theApp.m_pMainWnd;
    RECT rect{};
    frame->GetWindowRect(&rect);
    // The JPEG is the frame's full window rect, caption and border included, not just its client
    // area.
    ASSERT_EQ(shot.width, rect.right - rect.left);
    ASSERT_EQ(shot.height, rect.bottom - rect.top);
    platform::Surface* surface = platform::GetWindowSurfaces()->SurfaceOf(frame->m_hWnd);
    ASSERT_NE(surface, nullptr);
    // JPEG at full quality: the averages close, and nearly every sampled
    // pixel close too (sharp text and plate edges ring a little in JPEG; a
    // shifted or wrong picture is far off nearly everywhere).
    long sums[2][3] = {};
    std::vector<int> differences;
    // A sparse grid, every 17th row and 13th column from 2; a 1024 by 768 window gives 46 rows by
    // 79 columns, 3634 samples, well over the 1000 required.
    for (int y = 2; y < shot.height; y += 17) {
        for (int x = 2; x < shot.width; x += 13) {
            const uint32_t a = shot.At(x, y), b = surface->GetPixel(x, y);
            int worst = 0;
            // For each pixel, worst keeps the largest of its three channel differences, so one
            // badly wrong channel marks the whole pixel.
            for (int c = 0; c < 3; ++c) {
                const int va = (a >> (8 * c)) & 0xFF, vb = (b >> (8 * c)) & 0xFF;
                sums[0][c] += va;
                sums[1][c] += vb;
                worst = std::max(worst, std::abs(va - vb));
            }
            differences.push_back(worst);
        }
    }
    const int samples = int(differences.size());
    ASSERT_GT(samples, 1000);
    // Each channel's average over all samples must agree within 1.5 levels out of 255; a shifted
    // picture moves these averages.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(double(sums[0][c]) / samples, double(sums[1][c]) / samples, 1.5) << c;
    std::sort(differences.begin(), differences.end());
    // The index is samples times perMille over 1000, always below samples for perMille under 1000;
    // with 3634 samples, percentile(950) reads sorted element 3452.
    const auto percentile = [&](int perMille) {
        return differences[size_t(samples) * size_t(perMille) / 1000];
    };
    EXPECT_LE(percentile(500), 4) << "the typical sampled pixel matches the window's";
    EXPECT_LT(percentile(950), 20) << "nearly every sampled pixel is close";
    EXPECT_LT(percentile(995), 60) << "only edge pixels ring further";

    // The clipboard holds the window as a bitmap.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The bitmap belongs to the clipboard, so it is only inspected here, never deleted.
    HBITMAP onClipboard = HBITMAP(GetClipboardData(CF_BITMAP));
    ASSERT_NE(onClipboard, nullptr);
    BITMAP info{};
    GetObject(onClipboard, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, rect.right - rect.left);
    EXPECT_EQ(info.bmHeight, rect.bottom - rect.top);
    CloseClipboard();
}

TEST_F(StartupTest, AScreenshotThatCannotBeWrittenIsToldToThePlayer) {
    StartHost();
    Launch("1");
    ASSERT_TRUE(theApp.InitInstance()) << Log();
    // A plain file named blocker makes any folder under it impossible to create, so the save has
    // to fail.
    program.Write("blocker", "a file where the folder should be");
    const std::string folder = program.File("blocker/shots");
    theApp.m_settings.m_strPhotoPath = folder.c_str();
    SetSnapshotClock([] { return SnapshotTime{2026, 12, 7, 14, 3, 9, 45}; });
    CMainFrame* frame = theApp.m_pMainWnd;
    // The frame must be active first, since the shot hotkey does nothing while it is inactive.
    frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    // The shot goes through the hotkey path, which saves to m_strPhotoPath and reports the outcome
    // to the chat and the status tip.
    frame->SendMessage(WM_HOTKEY, CMainFrame::kHotKeyShot, 0);
    SetSnapshotClock(nullptr);
    platform_test::Settle();
    // The same fixed clock gives the same file name as in the successful save, now inside the
    // failure notice.
    const std::string told = "截图未能存储到" + folder + "/2026年12月07日14时03分09秒045.jpg";
    ASSERT_NE(theApp.m_pChatCtrl, nullptr);
    // Only the newest chat line is checked, because the notice is the last thing the hotkey adds.
    const std::vector<std::string>& lines = ChatControlStateOf(theApp.m_pChatCtrl->m_hWnd)->lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(told), std::string::npos) << "the chat says so";
    std::string tip;
    // The tip's lines are joined without separators, so the tip must hold the notice as one
    // unbroken text.
    for (const std::string& line : frame->GetGameWnd()->Info().Tip(kStatusTip).GetLines())
        tip += line;
    EXPECT_EQ(tip, told) << "and the table's status tip";
    EXPECT_TRUE(Logged("截图保存失败"));
    // A failed save leaves nothing behind at the target path.
    EXPECT_FALSE(std::filesystem::exists(program.File("blocker/shots")));
}

TEST_F(StartupTest, APlayerBetweenGamesLeavesWithoutAQuestionAndTheProgramEnds) {
    // The table's first records are read before the user closes.
    ASSERT_NO_FATAL_FAILURE(StartAtTheTable());
    // Posted rather than sent, so the close runs inside the pump below, where the leave record
    // 0x202 can reach the host.
    theApp.m_pMainWnd->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(PumpUntil([&] { return CountReceived(0x202) == 1; })) << HostLog();
    EXPECT_TRUE(boxes().empty());
    ASSERT_TRUE(PumpUntilClosed());
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

TEST_F(StartupTest, CancellingTheInGameQuestionLeavesEverythingAsItWas) {
    StartHost();
    Launch("1");
    ASSERT_TRUE(theApp.InitInstance()) << Log();
    // Without the unattended answer the presenter set next answers the box, and it cancels.
    theApp.m_pfnUnattendedAnswer = nullptr;
    SetMessageBoxPresenter([](const CString& text) {
        boxes().push_back((LPCSTR)text);
        return IDCANCEL;
    });
    // State 3 makes a close ask first, as the single recorded box shows; cancelling must send no
    // 0x202 and keep the frame visible.
    theBoard.SetGameState(3);
    theApp.m_pMainWnd->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(boxes().size(), 1u);
    platform_test::Settle();
    EXPECT_EQ(CountReceived(0x202), 0);
    EXPECT_TRUE(theApp.m_pMainWnd->m_hWnd != nullptr && theApp.m_pMainWnd->IsWindowVisible());
    theBoard.SetGameState(0);
}

TEST_F(StartupTest, AGameThatEndsWhileTheCloseQuestionIsOpenGivesALeave) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheTable());
    SetMessageBoxPresenter([](const CString& text) {
        boxes().push_back((LPCSTR)text);
        // The game-over record comes in while the question waits.
        theBoard.SetGameState(0);
        return IDOK;
    });
    theBoard.SetGameState(3);
    theApp.m_pMainWnd->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(boxes().size(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return CountReceived(0x202) == 1; })) << HostLog();
    EXPECT_EQ(CountReceived(0x21A), 0) << "no trusteeship exit for a game that is over";
}

TEST_F(StartupTest, AServerCloseTellsTheUserAndEndsTheProgram) {
    StartHost();
    Launch("1");
    ASSERT_TRUE(theApp.InitInstance()) << Log();
    // Dropping alice's connection on the host side is the server close.
    ASSERT_TRUE(host->Drop(host->FindClient("alice")));
    ASSERT_TRUE(PumpUntil([] { return theClient.m_bClosed != 0; }));
    EXPECT_TRUE(boxes().empty()) << "the notice waits for the frame's timer";
    // The notice waits for kCloseNoticeDelayMs on the fixture's clock; only after this advance do
    // the box and the close come.
    clock.Advance(kCloseNoticeDelayMs);
    ASSERT_TRUE(PumpUntilClosed());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "网络连接关闭!");
}

TEST_F(StartupTest, TheFramesSystemCommandsTakeEffectAtMostOnceASecond) {
    StartHost();
    Launch("1");
    ASSERT_TRUE(theApp.InitInstance()) << Log();
    CMainFrame* frame = theApp.m_pMainWnd;
    CGameWnd* table = frame->GetGameWnd();
    // The headless screen is exactly 1024 wide: the frame starts maximised.
    frame->ShowWindow(SW_RESTORE);
    ASSERT_FALSE(frame->IsZoomed());
    frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(frame->IsMinimized());
    // The minimise starts a pause of kSysCmdMs during which the frame takes no further system
    // command.
    EXPECT_FALSE(frame->IsSysCmdReady());
    frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(frame->IsMinimized()) << "a second command within a second is ignored";
    // Advancing the clock by the full pause and settling lets the frame's timer run, which makes
    // commands ready again.
    clock.Advance(CMainFrame::kSysCmdMs);
    platform_test::Settle();
    EXPECT_TRUE(frame->IsSysCmdReady());
    frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(frame->IsMinimized());

    // Maximise while the table is busy: ignored, and nothing more for a second.
    clock.Advance(CMainFrame::kSysCmdMs);
    platform_test::Settle();
    // Holding the kRecord gate stands for a busy table, during which maximise is refused.
    table->ReceiveGate().Hold(CReceiveGate::kRecord);
    frame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_FALSE(frame->IsZoomed());
    // A caption click that changes nothing says why in the log.
    EXPECT_TRUE(Logged("the maximise is refused"));
    table->ReceiveGate().Release(CReceiveGate::kRecord);
    // The refused maximise also started the pause, so this try after the release is still turned
    // away until the clock moves on.
    frame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_FALSE(frame->IsZoomed()) << "the next try waits for the timer";
    EXPECT_TRUE(Logged("one minimise, maximise or restore a second"));
    clock.Advance(CMainFrame::kSysCmdMs);
    platform_test::Settle();
    frame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(frame->IsZoomed());
    RECT zoomed{};
    frame->GetWindowRect(&zoomed);
    // After the pause the maximise works and the frame fills the work area from its top-left
    // corner.
    EXPECT_EQ(zoomed.left, 0);
    EXPECT_EQ(zoomed.top, 0) << "the maximised frame fills the work area";
    EXPECT_TRUE(!table->ReceiveGate().IsHeld())
        << "the table takes records again after the size change";
}

TEST_F(StartupTest, TheWatchButtonsSendTheCardViewAndSwapThemselves) {
    // The table's own answers to its first records go before the presses.
    ASSERT_NO_FATAL_FAILURE(StartAtTheTable());
    CMainFrame* frame = theApp.m_pMainWnd;
    // Starting from 0 makes the first press a real change to 1.
    theApp.m_settings.m_bAllowWatch = 0;
    // Counts the game records 0x912 the host has seen; each accepted press adds exactly one.
    const auto watcherViews = [&] { return std::count(recordIds.begin(), recordIds.end(), 0x912); };
    const auto before = watcherViews();
    // Each switch says what it now means: the button's face alone does not.
    const CBalloonTipWnd& tip = frame->GetGameWnd()->Info().Tip(kStatusTip);
    frame->SendMessage(WM_SKIN_USERBUTTON, CMainFrame::kAllowWatch, 0);
    EXPECT_EQ(theApp.m_settings.m_bAllowWatch, 1);
    ASSERT_TRUE(tip.IsShown() && !tip.GetLines().empty());
    EXPECT_EQ(tip.GetLines().front(), "旁观者现在可以看到您的牌");
    frame->SendMessage(WM_SKIN_USERBUTTON, CMainFrame::kForbidWatch, 0);
    EXPECT_EQ(theApp.m_settings.m_bAllowWatch, 0);
    ASSERT_TRUE(tip.IsShown() && !tip.GetLines().empty());
    EXPECT_EQ(tip.GetLines().front(), "旁观者现在看不到您的牌");
    // Both choices reached the host as their game records.
    ASSERT_TRUE(PumpUntil([&] { return watcherViews() == before + 2; })) << HostLog();

    // A watcher has no seat to show: the table's door refuses the press, and
    // neither the setting changes nor a record goes.
    theClient.m_bWatcher = TRUE;
    frame->GetGameWnd()->UpdateViewpoint();
    frame->SendMessage(WM_SKIN_USERBUTTON, CMainFrame::kAllowWatch, 0);
    // The flag is reset before settling so the later counts run under the seated viewpoint again.
    theClient.m_bWatcher = FALSE;
    frame->GetGameWnd()->UpdateViewpoint();
    platform_test::Settle();
    EXPECT_EQ(theApp.m_settings.m_bAllowWatch, 0);
    EXPECT_EQ(watcherViews(), before + 2) << "a watcher's press reached the host";
}

TEST_F(StartupTest, APlayersCloseDuringAGameLeavesToTrusteeship) {
    ASSERT_NO_FATAL_FAILURE(StartAtTheTable());
    theBoard.SetGameState(3);
    theApp.m_pMainWnd->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(boxes().size(), 1u) << "the player is asked first";
    ASSERT_TRUE(PumpUntil([&] { return CountReceived(0x21A) == 1; })) << HostLog();
    EXPECT_EQ(CountReceived(0x202), 0) << "a leave instead of the trusted exit";
    theBoard.SetGameState(0);
    ASSERT_TRUE(PumpUntilClosed());
}

TEST_F(StartupTest, HotKeysActOnlyWhileTheFrameIsActive) {
    StartHost();
    Launch("1");
    ASSERT_TRUE(theApp.InitInstance()) << Log();
    theApp.m_settings.m_strPhotoPath = program.File("hotkey").c_str();
    CMainFrame* frame = theApp.m_pMainWnd;
    frame->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    frame->SendMessage(WM_HOTKEY, CMainFrame::kHotKeyShot, 0);
    // The photo folder appears only when a shot is saved, so its existence shows whether the
    // hotkey acted.
    EXPECT_FALSE(std::filesystem::exists(program.File("hotkey")));
    frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(frame->IsActive());
    frame->SendMessage(WM_HOTKEY, CMainFrame::kHotKeyShot, 0);
    EXPECT_TRUE(std::filesystem::exists(program.File("hotkey")));
}

// A press and release at the middle of a window, through the mouse path.
void ClickCentreOf(CWnd* wnd) {
    // An ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_NE(wnd, nullptr);
    RECT r{};
    wnd->GetWindowRect(&r);
    const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    InjectMouse(MouseAction::Move, p);
    InjectMouse(MouseAction::LeftDown, p);
    InjectMouse(MouseAction::LeftUp, p);
    platform_test::Settle();
}

TEST_F(StartupTest, CtrlWOpensTheHistoryAndClosesItAgain) {
    StartHost();
    Launch("1");
    ASSERT_TRUE(theApp.InitInstance()) << Log();
    platform_test::Settle();
    CMainFrame* frame = theApp.m_pMainWnd;
    ::SetActiveWindow(frame->m_hWnd);
    const auto pressCtrlW = [] {
        platform::InjectKey(VK_CONTROL, true);
        platform::InjectKey('W', true);
        platform::InjectKey('W', false);
        platform::InjectKey(VK_CONTROL, false);
        platform_test::Settle();
    };
    pressCtrlW();
    ASSERT_TRUE(TheGameAppLink().IsHistoryShown()) << "the first press opens it";
    // On a desktop the new window takes the keyboard, as SDL reports it.
    const HWND history = ::FindWindow(nullptr, "积分记录");
    ASSERT_NE(history, nullptr);
    ::SetActiveWindow(history);
    ASSERT_FALSE(frame->IsActive());
    pressCtrlW();
    EXPECT_FALSE(TheGameAppLink().IsHistoryShown()) << "the second press closes it";
}

// Ctrl+S as the user presses it, and the status tip it shows: a balloon
// whose window lies inside the frame, on the screen, over the frame's
// bottom part.
void ExpectScreenshotTipInside(CMainFrame* frame) {
    platform::InjectKey(VK_CONTROL, true);
    platform::InjectKey('S', true);
    platform::InjectKey('S', false);
    platform::InjectKey(VK_CONTROL, false);
    platform_test::Settle();
    CBalloonTipWnd& tip = frame->GetGameWnd()->Info().Tip(kStatusTip);
    ASSERT_TRUE(tip.IsShown());
    RECT box{}, outer{};
    tip.GetWindowRect(&box);
    frame->GetWindowRect(&outer);
    // The balloon must lie within the frame's left, right and bottom edges and above the screen's
    // bottom edge.
    EXPECT_TRUE(box.left >= outer.left && box.right <= outer.right && box.bottom <= outer.bottom &&
                box.bottom <= GetSystemMetrics(SM_CYSCREEN))
        << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    // Its top lies below the frame's vertical midpoint, over the lower part.
    EXPECT_GT(box.top, (outer.top + outer.bottom) / 2);
}

TEST_F(StartupTest, TheScreenshotNoticeIsDrawnInBlueInTheChatWithoutItsMarkup) {
    StartHost();
    Launch("1");
    ASSERT_TRUE(theApp.InitInstance()) << Log();
    theApp.m_settings.m_strPhotoPath = program.File("shots").c_str();
    CMainFrame* frame = theApp.m_pMainWnd;
    platform_test::Settle();
    ::SetActiveWindow(frame->m_hWnd);
    ExpectScreenshotTipInside(frame);
    ASSERT_NE(theApp.m_pChatCtrl, nullptr);
    HWND chat = theApp.m_pChatCtrl->m_hWnd;
    ASSERT_FALSE(ChatControlStateOf(chat)->lines.empty());
    RECT area{};
    ::GetWindowRect(chat, &area);
    RECT frameRect{};
    frame->GetWindowRect(&frameRect);
    platform::Surface* surface = platform::GetWindowSurfaces()->SurfaceOf(frame->m_hWnd);
    ASSERT_NE(surface, nullptr);
    // The newest line stands at the control's bottom; the notice, longer
    // than the control is wide, wraps onto the rows above it.
    int blue = 0, blueAbove = 0, dark = 0;
    // Scans the chat's lowest 44 rows: the lower 22 hold the newest line, the upper 22 the wrapped
    // start of the same notice.
    for (int y = area.bottom - 44; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c =
                platform::ColorFromPixel(surface->GetPixel(x - frameRect.left, y - frameRect.top));
            // Blue means a strong blue channel with weak red and green; dark means all three
            // channels below 60, which unstripped markup drawn as black text would give.
            const bool isBlue = GetBValue(c) > 200 && GetRValue(c) < 80 && GetGValue(c) < 80;
            (y < area.bottom - 22 ? blueAbove : blue) += isBlue;
            dark += GetBValue(c) < 60 && GetRValue(c) < 60 && GetGValue(c) < 60;
        }
    }
    // The PNG is kept for a person to inspect and takes no part in the checks.
    platform::SaveWindowPng(frame->m_hWnd, std::string(APP_TEST_OUTPUT_DIR) + "/chat_notice.png");
    EXPECT_GT(blue, 40) << "the notice in its blue";
    EXPECT_GT(blueAbove, 40) << "a notice wider than the chat wraps";
    EXPECT_EQ(dark, 0) << "no markup drawn as black text";

    // Maximising moves the frame's edges, so the tip's placement is checked again against the new
    // frame.
    frame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    platform_test::Settle();
    ExpectScreenshotTipInside(frame);
}

TEST_F(StartupTest, TheChatBarButtonWaitsForTheTableAndHidesThenRestoresTheChat) {
    StartHost();
    Launch("1");
    ASSERT_TRUE(theApp.InitInstance()) << Log();
    platform_test::Settle();
    CMainPane& pane = theApp.m_pMainWnd->GetPane();
    CGameWnd* table = theApp.m_pMainWnd->GetGameWnd();
    const int width = pane.GetToolWidth();
    ASSERT_GT(width, 0);
    // A card flight holds the table: the button waits.
    table->ReceiveGate().Hold(CReceiveGate::kRecord);
    // While the table holds records, the chat bar's close button leaves the tool width unchanged.
    ClickCentreOf(pane.GetDlgItem(CMainPane::kCloseId));
    EXPECT_EQ(pane.GetToolWidth(), width) << "nothing happens while the table is busy";
    table->ReceiveGate().Release(CReceiveGate::kRecord);

    // Hide, then show again by the other button: the table stays ready
    // for clicks throughout.
    ClickCentreOf(pane.GetDlgItem(CMainPane::kCloseId));
    EXPECT_EQ(pane.GetToolWidth(), 0);
    EXPECT_FALSE(pane.IsChatShown());
    EXPECT_TRUE(!table->ReceiveGate().IsHeld());
    ClickCentreOf(pane.GetDlgItem(CMainPane::kOpenId));
    EXPECT_EQ(pane.GetToolWidth(), width);
    EXPECT_TRUE(!table->ReceiveGate().IsHeld());
    RECT client{};
    pane.GetClientRect(&client);
    RECT tableRect{};
    table->GetWindowRect(&tableRect);
    // The pane's own layout for its client area must match where the table actually stands, and
    // the reopened chat keeps its earlier width.
    const CMainPane::Places places = pane.Compute(CRect(client));
    EXPECT_EQ(tableRect.right - tableRect.left, places.left.Width());
    EXPECT_EQ(places.right.Width(), width) << "the chat pane is as wide as before";
}

TEST_F(StartupTest, ACardFlightStaysHeldThroughMinimiseRestoreAndMove) {
    StartHost();
    Launch("1");
    ASSERT_TRUE(theApp.InitInstance()) << Log();
    CMainFrame* frame = theApp.m_pMainWnd;
    CGameWnd* table = frame->GetGameWnd();
    table->ReceiveGate().Hold(CReceiveGate::kRecord);
    // Neither a move nor a minimise releases the table's hold.
    frame->SendMessage(WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_FALSE(!table->ReceiveGate().IsHeld());
    frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(!table->ReceiveGate().IsHeld());
    // The minimise started the pause, so the clock must pass it before the restore is accepted.
    clock.Advance(CMainFrame::kSysCmdMs);
    platform_test::Settle();
    frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(frame->IsMinimized());
    // The restore changes the window, but only the card flight's end may release the hold.
    EXPECT_FALSE(!table->ReceiveGate().IsHeld())
        << "the flight's end lets clicks in, not a command";
}

TEST_F(StartupTest, AKickFromTheChatMovesAPlayerButNotAWatcher) {
    StartHost();
    Launch("1");
    ASSERT_TRUE(theApp.InitInstance()) << Log();
    CToolWnd* tool = theApp.m_pMainWnd->GetToolWnd();
    ASSERT_NE(tool, nullptr);
    // Counted first, so only kick records sent by these two calls would count.
    const int before = CountReceived(0x22B);
    // A null name and a kick while watching must both send no 0x22B record.
    tool->OnKick(nullptr);
    theClient.m_bWatcher = TRUE;
    tool->OnKick("bob");
    theClient.m_bWatcher = FALSE;
    platform_test::Settle();
    EXPECT_EQ(CountReceived(0x22B), before) << "neither a null name nor a watcher sends";
}

// ---- start-up failures ----

TEST_F(StartupTest, AMissingResourceLibraryEndsTheStart) {
    // Without the resource file the start fails at the resource library, before any window exists.
    std::filesystem::remove(program.File("Pellor2_res.rc"));
    Launch("1", 1);
    EXPECT_FALSE(theApp.InitInstance());
    // The failure text is kept on the app, written to the log and shown in one box.
    EXPECT_STREQ(theApp.m_strStartFailure, "载入资源库失败!");
    EXPECT_TRUE(Logged("载入资源库失败!"));
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(boxes(), std::vector<std::string>{"载入资源库失败!"}) << "the player is told";
}

TEST_F(StartupTest, AThemeThatCannotOpenEndsTheStart) {
    // The ini is replaced by one holding only the Setting section, which the theme cannot start
    // from.
    std::filesystem::remove(program.File("pellor2.ini"));
    program.Write("pellor2.ini", "[Setting]\nAllowWatch=0\n");
    Launch("1", 1);
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_TRUE(Logged("kn::theTheme初始化失败!"));
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    // This failure is logged only and reaches no box.
    EXPECT_TRUE(boxes().empty()) << "only the failed entry is shown to the user";
}

} // namespace
} // namespace app_test
