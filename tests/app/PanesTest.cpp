// The main pane's layout and chat button, and the chat side pane's control,
// against a recording chat control.

#include "app/GameApp.h"
#include "app/MainPane.h"
#include "app/SkinWindow.h"
#include "app/ToolWnd.h"
#include "outside/ChatControls.h"
#include "platform/controls/ControlHost.h"
#include "platform/display/Display.h"
#include "platform/display/WindowSurfaces.h"
#include "platform/system/Clock.h"
#include "platform/system/Registry.h"
#include "platform/window/Input.h"
#include "services/ProgramLog.h"
#include "tests/support/MessageLog.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using platform_test::Delivered;
using platform_test::RecordingWnd;

// Stands where the extended chat control goes: a plain window whose class
// procedure records each member call.
struct RecordingChat {
    // The vector is function-static, so it outlives every recording window and is shared by all of
    // them; SetUp clears it before each test.
    static std::vector<std::pair<DISPID, LONGLONG>>& Calls() {
        static std::vector<std::pair<DISPID, LONGLONG>> calls;
        return calls;
    }
    // Each control call records its DISPID and the number in its first argument (0 when there are
    // no arguments), and reports S_OK to the caller.
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CONTROLINVOKE) {
            auto* call = reinterpret_cast<ControlInvocation*>(lParam);
            LONGLONG first = 0;
            if (call->args != nullptr && !call->args->empty())
                first = (*call->args)[0].number;
            Calls().push_back({call->id, first});
            call->hr = S_OK;
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    // The window class is registered once per process, guarded by the static flag; the window
    // fills the requested rectangle, and the control id becomes its child id.
    static HWND Make(const ControlCreateParams& params) {
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = &RecordingChat::Proc;
            wc.lpszClassName = "RecordingChat";
            RegisterClass(&wc);
            registered = true;
        }
        return CreateWindowEx(0, "RecordingChat", params.windowName, params.style, params.rect.left,
                              params.rect.top, params.rect.right - params.rect.left,
                              params.rect.bottom - params.rect.top, params.parent,
                              HMENU(UINT_PTR(params.id)), nullptr, nullptr);
    }
};

// A view that goes with its window, as the pane's views do.
class PlainView : public CWnd {
    DECLARE_DYNCREATE(PlainView)

protected:
    // The view deletes itself when its window goes, so views the pane creates through their
    // runtime class must be on the heap and need no other owner.
    void PostNcDestroy() override { delete this; }
};
IMPLEMENT_DYNCREATE(PlainView, CWnd)

class PanesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's configuration and the log point into the temporary folder, so nothing a
        // test writes outlives it.
        setenv("PELLOR_CONFIG_DIR", config.Path().c_str(), 1);
        SetLogFileOverride(config.File("test.log").c_str());
        platform::StartDisplay(platform::DisplayKind::Headless);
        ASSERT_TRUE(frame.CreateTop(&frameLog, 1000, 700));
        // The frame becomes the main window, so its log records the messages the panes post to the
        // main window.
        AfxSetMainWnd(&frame);
        RecordingChat::Calls().clear();
    }
    void TearDown() override {
        // The main window is unset before the frame is destroyed, and pending messages are pumped
        // before the display stops, so none is delivered to a window that is gone.
        AfxSetMainWnd(nullptr);
        frame.DestroyWindow();
        platform_test::PumpPending();
        // The tests replace or remove the chat control: the stand-in comes back
        // for the tests after them.
        RegisterChatControls();
        platform::StopDisplay();
        SetLogFileOverride(nullptr);
    }
    // The chat control is found where the lobby keeps the shared components.
    void ShareFolderKnown() {
        HKEY key = nullptr;
        // A value named "path" is written under the current user's Share key; sizeof includes the
        // terminating NUL that a REG_SZ value needs.
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Quillane\\Game\\Share", 0, nullptr,
                                 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const char path[] = "C:\\Game\\Share";
        RegSetValueEx(key, "path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path);
        RegCloseKey(key);
    }
    // Counts the frame's logged messages that match both the message and the wParam.
    int Posted(UINT message, WPARAM wParam) const {
        int count = 0;
        for (const Delivered& d : frameLog)
            count += d.message == message && d.wParam == wParam;
        return count;
    }

    platform::ManualClock clock;
    // The ScopedClock is declared after the clock, so it is built after it and destroyed before
    // it; the manual clock stays installed for the whole test.
    platform::ScopedClock useClock{clock};
    TempFolder config;
    std::vector<Delivered> frameLog;
    // The frame is declared after its log, so it is destroyed before the vector it writes to.
    RecordingWnd frame;
};

TEST_F(PanesTest, TheChildrenShareTheWidthSideBySide) {
    CMainPane pane;
    pane.SetBarWidths(240, 240, 240);
    // The right part takes the third width (240), the bar takes 5, and the left part takes the
    // rest: 1008 - 240 - 5 = 763.
    const CMainPane::Places p = pane.Compute(CRect(0, 0, 1008, 691));
    EXPECT_EQ(p.left, CRect(0, 0, 763, 691));
    EXPECT_EQ(p.bar, CRect(763, 0, 768, 691));
    EXPECT_EQ(p.right, CRect(768, 0, 1008, 691));
    EXPECT_FALSE(pane.CanDrag()) << "equal widths: the bar cannot be dragged";
    pane.SetBarWidths(300, 100, 200);
    EXPECT_TRUE(pane.CanDrag());
    EXPECT_EQ(pane.Compute(CRect(0, 0, 1008, 691)).right.Width(), 200);
}

TEST_F(PanesTest, HidingAndShowingTheChatRestoresItsWidthAndSwitchesTheLook) {
    CMainPane pane;
    pane.SetBarWidths(240, 240, 240);
    ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &frame,
                            CMainPane::kPaneId));
    ASSERT_TRUE(pane.CreateViews(RUNTIME_CLASS(PlainView), RUNTIME_CLASS(CToolWnd)));
    CWnd* left = CWnd::FromHandle(::GetDlgItem(pane.m_hWnd, CMainPane::kTableId));
    ASSERT_NE(left, nullptr);
    // Closing the chat part posts WM_SKIN_ALTLOOK with 1, and the table takes 1000 - 5 = 995.
    // Opening it again restores 240 and posts a 0, leaving 1000 - 240 - 5 = 755.
    pane.SendMessage(WM_COMMAND, CMainPane::kCloseId, 0);
    platform_test::PumpPending();
    EXPECT_EQ(pane.GetToolWidth(), 0);
    EXPECT_EQ(Posted(WM_SKIN_ALTLOOK, 1), 1);
    RECT rect{};
    left->GetWindowRect(&rect);
    EXPECT_EQ(rect.right - rect.left, 995) << "the table takes all but the bar";
    pane.SendMessage(WM_COMMAND, CMainPane::kOpenId, 0);
    platform_test::PumpPending();
    EXPECT_EQ(pane.GetToolWidth(), 240);
    EXPECT_EQ(Posted(WM_SKIN_ALTLOOK, 0), 1);
    left->GetWindowRect(&rect);
    EXPECT_EQ(rect.right - rect.left, 755);
    // Each layout hides the watch button that would not switch anything.
    theApp.m_settings.m_bAllowWatch = 0;
    frameLog.clear();
    pane.RecalcLayout();
    platform_test::PumpPending();
    EXPECT_EQ(Posted(WM_SKIN_SHOWBUTTON, 1), 1);

    // A minimised frame gives its pane no size: nothing is laid out.
    frameLog.clear();
    // A minimised pane and then a restored one of size 0 by 0 cause no layout: no show-button
    // message is posted and the table keeps 755.
    pane.SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
    pane.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 0));
    platform_test::PumpPending();
    EXPECT_EQ(Posted(WM_SKIN_SHOWBUTTON, 1), 0);
    left->GetWindowRect(&rect);
    EXPECT_EQ(rect.right - rect.left, 755);
    pane.DestroyWindow();
}

TEST_F(PanesTest, DraggingTheBarInvertsATrackerOverTheChildrenAndDropsTheWidth) {
    CMainPane pane;
    pane.SetBarWidths(300, 100, 200);
    // The frame is shown, so the display gives it a surface whose pixels the test can read.
    frame.ShowWindow(SW_SHOW);
    ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &frame,
                            CMainPane::kPaneId));
    ASSERT_TRUE(pane.CreateViews(RUNTIME_CLASS(PlainView), RUNTIME_CLASS(CToolWnd)));
    platform_test::PumpPending();
    platform::Surface* surface = platform::GetWindowSurfaces()->SurfaceOf(frame.m_hWnd);
    ASSERT_NE(surface, nullptr);
    CRect client;
    pane.GetClientRect(&client);
    const CRect bar = pane.Compute(client).bar; // the pane fills the frame from (0, 0)
    // The pane is 1000 wide with a 200-wide right part, so the bar starts at 1000 - 200 - 5 = 795.
    ASSERT_EQ(bar.left, 795);
    // Only the colour bits are kept, so the comparisons ignore the top byte.
    const auto at = [&](int x) { return surface->GetPixel(x, 300) & 0xFFFFFF; };
    const auto mouse = [&](platform::MouseAction action, int x) {
        CPoint p(x, 300);
        pane.ClientToScreen(&p);
        platform::InjectMouse(action, p);
        platform_test::PumpPending();
    };
    // The pixels are read before the drag, so each inverted one can be checked as the original XOR
    // 0x808080.
    const uint32_t overTable = at(737), further = at(707);

    mouse(platform::MouseAction::Move, bar.left + 2);
    mouse(platform::MouseAction::LeftDown, bar.left + 2);
    // The press was 2 pixels into the bar, and that offset is kept, so a pointer at 737 puts the
    // tracker's left edge at 735.
    mouse(platform::MouseAction::Move, 737); // the bar's left edge at 735
    EXPECT_EQ(at(737), overTable ^ 0x808080) << "inverted over the table window";
    mouse(platform::MouseAction::Move, 707);
    EXPECT_EQ(at(707), further ^ 0x808080);
    EXPECT_EQ(at(737), overTable) << "the old tracker is taken away";
    // At 500 the chat would be 1000 - 498 - 5 = 497 wide, more than is allowed, so the tracker
    // stays where it was at 707.
    mouse(platform::MouseAction::Move, 500); // the chat would be wider than allowed
    EXPECT_EQ(at(707), further ^ 0x808080);
    // The right button cancels: the tracker goes and the width stays.
    mouse(platform::MouseAction::RightDown, 707);
    mouse(platform::MouseAction::RightUp, 707);
    EXPECT_EQ(at(707), further);
    EXPECT_EQ(pane.GetToolWidth(), 200);
    // Dropped, the chat takes the width the bar leaves it.
    mouse(platform::MouseAction::Move, bar.left + 2);
    mouse(platform::MouseAction::LeftDown, bar.left + 2);
    mouse(platform::MouseAction::Move, 707);
    mouse(platform::MouseAction::LeftUp, 707);
    // Dropped at 707 the bar's edge is 705, and the chat gets 1000 - 705 - 5 = 290.
    EXPECT_EQ(pane.GetToolWidth(), 290);
    pane.DestroyWindow();
}

TEST_F(PanesTest, TheChatPaneSetsUpItsControlInOrder) {
    ShareFolderKnown();
    // The chat's CLSID now creates a RecordingChat window, so every call the pane makes while
    // setting up is recorded in order.
    ASSERT_TRUE(RegisterControlClass({CKNChatEx::GetClsid(), "", &RecordingChat::Make}));
    CToolWnd* tool = new CToolWnd;
    ASSERT_TRUE(tool->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 600), &frame,
                             CMainPane::kToolId));
    // Each pair is a DISPID and the first argument's number, in the order the pane must make the
    // calls.
    const std::vector<std::pair<DISPID, LONGLONG>> expected = {
        {53, 0}, {50, 500}, {70, 0}, {41, 0}, {87, 1}};
    EXPECT_EQ(RecordingChat::Calls(), expected);
    EXPECT_EQ(theApp.m_pChatCtrl, tool->GetChatCtrl());
    tool->DestroyWindow();
    // Destroying the pane clears the application's pointer to the control.
    EXPECT_EQ(theApp.m_pChatCtrl, nullptr) << "no one may reach a control that is gone";
}

TEST_F(PanesTest, WithoutAChatControlThePaneLivesOnAndNothingIsCalled) {
    // With the class unregistered no chat control can be created; the pane must still be created,
    // sized and destroyed without recording any call.
    UnregisterControlClass(CKNChatEx::GetClsid());
    CToolWnd* tool = new CToolWnd;
    ASSERT_TRUE(tool->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 600), &frame,
                             CMainPane::kToolId));
    EXPECT_EQ(tool->GetChatCtrl(), nullptr);
    EXPECT_EQ(theApp.m_pChatCtrl, nullptr);
    EXPECT_TRUE(RecordingChat::Calls().empty());
    tool->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(240, 600));
    tool->DestroyWindow();
}

} // namespace
