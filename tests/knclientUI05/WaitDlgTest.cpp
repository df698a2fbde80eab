// The wait dialogs: fitting the window to the text at every Show, the
// cancel button coming and going, cancelling that only sets a flag, a
// template that cannot be made, and the window ending with its object.

#include "SkinFixture.h"

#include "knclientUI05/WaitDlg.h"
#include "platform/window/WindowDcs.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using ui_test::SkinTest;

// Each helper reads window state only; the skin and the resource handles (m_savedHandle,
// m_library) come from SkinTest.
class WaitDlgTest : public SkinTest {
protected:
    // The whole window rectangle, so every expected size below includes the skin's frame, the 2 *
    // 6 border pixels.
    static SIZE SizeOf(HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }
    static bool Visible(HWND window) { return IsWindowVisible(window) != FALSE; }
    // The window's picture inside its shape, once what waits is painted.
    static std::vector<uint32_t> Pixels(HWND window) {
        // RDW_UPDATENOW forces the pending paint to run now, so the surface holds the picture
        // after the last Show and not the one before it.
        RedrawWindow(window, nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
        const platform::Surface* surface = platform::GetWindowSurfaces()->SurfaceOf(window);
        // Pixels outside the window's region read as 0 and the top byte is masked off, so two
        // pictures compare by visible colour only; with no surface the vector stays empty.
        HRGN shape = platform::GetWindowRegion(window);
        std::vector<uint32_t> pixels;
        for (int y = 0; surface != nullptr && y < surface->Height(); ++y)
            for (int x = 0; x < surface->Width(); ++x)
                pixels.push_back(shape == nullptr || PtInRegion(shape, x, y)
                                     ? surface->GetPixel(x, y) & 0xFFFFFF
                                     : 0);
        return pixels;
    }
    // The text's extent as one line in the dialog's font.
    static int OneLine(CWnd& dialog, CFont* font, const char* text) {
        CClientDC dc(&dialog);
        CFont* old = dc.SelectObject(font);
        const int cx = dc.GetTextExtent(text, int(strlen(text))).cx;
        dc.SelectObject(old);
        return cx;
    }
};

TEST_F(WaitDlgTest, TheSkinnedDialogIsAtLeastTwoHundredWideAndFitsALongTextOnOneLine) {
    // Constructing with a text creates and shows the window at once; 200 is the narrowest inner
    // width, so a short text gets 200 + 12 = 212.
    CWaitDlg2 wait("请稍候", FALSE, nullptr);
    ASSERT_NE(wait.m_hWnd, nullptr);
    EXPECT_TRUE(Visible(wait.m_hWnd));
    // The default skin's frame: 6-pixel borders; no caption text shown.
    EXPECT_EQ(SizeOf(wait.m_hWnd).cx, 200 + 2 * 6);
    // 48 is the inner height with no cancel button, so the window is 48 + 12 = 60 high.
    EXPECT_EQ(SizeOf(wait.m_hWnd).cy, 48 + 2 * 6);
    wait.UpdateWindow();
    SaveDialogPicture(wait, "wait_skinned_short");
    // Taken before any longer text so that the last check can spot leftovers of the long text
    // after shrinking back.
    const std::vector<uint32_t> shortText = Pixels(wait.m_hWnd);

    const char* twoLines = "正在连接游戏服务器,请稍候……\r\n连接成功后将自动进入牌桌";
    wait.Show(twoLines, FALSE);
    // The new width is the one-line extent plus a 56-pixel margin plus both borders: an extent of
    // 300 gives 300 + 56 + 12 = 368.
    EXPECT_EQ(SizeOf(wait.m_hWnd).cx, OneLine(wait, wait.m_pFont, twoLines) + 56 + 2 * 6);
    EXPECT_EQ(wait.m_strText, twoLines);
    SaveDialogPicture(wait, "wait_skinned_long");

    // Back to the short text: nothing of the long one stays in view.
    wait.Show("请稍候", FALSE);
    SaveDialogPicture(wait, "wait_skinned_short_again");
    EXPECT_TRUE(Pixels(wait.m_hWnd) == shortText) << "the long text shows under the short one";
}

TEST_F(WaitDlgTest, TheSkinnedCancelButtonComesAndGoesWithTheHeight) {
    // With a null text the constructor makes no window; the first Show creates it.
    CWaitDlg2 wait(static_cast<LPCSTR>(nullptr), FALSE, nullptr);
    EXPECT_EQ(wait.m_hWnd, nullptr); // nothing is shown before a text
    wait.Show("连接中", TRUE);
    ASSERT_NE(wait.m_btnCancel.m_hWnd, nullptr);
    EXPECT_TRUE(Visible(wait.m_btnCancel.m_hWnd));
    const SIZE withCancel = SizeOf(wait.m_hWnd);
    const SIZE button = SizeOf(wait.m_btnCancel.m_hWnd);
    RECT inner, window;
    wait.GetInnerRect(&inner);
    wait.GetWindowRect(&window);
    // The caption text shows with a cancel button: the caption adds its
    // height above the inner rectangle.
    const int topExtra = (window.bottom - window.top) - (inner.bottom - inner.top) - 2 * 6;
    // The inner height is the button's height plus 56; since the button starts 48 below the inner
    // top, 8 pixels remain beneath it.
    EXPECT_EQ(withCancel.cy, topExtra + button.cy + 56 + 2 * 6);
    RECT cancel;
    wait.m_btnCancel.GetWindowRect(&cancel);
    // Converted to client coordinates so it compares with the inner rectangle.
    wait.ScreenToClient(&cancel);
    EXPECT_EQ(cancel.top, inner.top + 48);
    wait.UpdateWindow();
    SaveDialogPicture(wait, "wait_skinned_cancel");

    wait.Show("连接中", FALSE);
    EXPECT_FALSE(Visible(wait.m_btnCancel.m_hWnd));
    // Hiding the button shrinks the window, and showing it again gives back exactly the earlier
    // height, so each Show recomputes the size rather than adding to it.
    EXPECT_LT(SizeOf(wait.m_hWnd).cy, withCancel.cy);
    wait.Show("连接中", TRUE);
    EXPECT_EQ(SizeOf(wait.m_hWnd).cy, withCancel.cy);
}

TEST_F(WaitDlgTest, CancellingOnlySetsTheFlagUntilTheNextShow) {
    // Even when cancelling is allowed, clicking cancel leaves the window open; only m_bCancelled
    // changes.
    CWaitDlg2 wait(static_cast<LPCSTR>(nullptr), TRUE, nullptr);
    wait.Show("可取消", TRUE);
    Click(wait.m_btnCancel.m_hWnd);
    PumpInput();
    EXPECT_TRUE(wait.m_bCancelled);
    EXPECT_TRUE(Visible(wait.m_hWnd));
    wait.Show("再等等", TRUE);
    // Each Show clears the flag, so a caller must read it before showing the next text.
    EXPECT_FALSE(wait.m_bCancelled);
    // Escape and the caption's close button cancel the same way.
    wait.SendMessage(WM_COMMAND, IDC_KN_SYS_CLOSE, 0);
    PumpInput();
    EXPECT_TRUE(wait.m_bCancelled);
    EXPECT_TRUE(Visible(wait.m_hWnd));
    // The cancel button is hidden here, yet Escape still sets the flag.
    wait.Show("再等等", FALSE);
    ::SetFocus(wait.m_hWnd);
    Key(VK_ESCAPE);
    PumpInput();
    EXPECT_TRUE(wait.m_bCancelled);
    // Return neither closes nor hides the dialog.
    Key(VK_RETURN);
    PumpInput();
    EXPECT_TRUE(Visible(wait.m_hWnd));
}

TEST_F(WaitDlgTest, ThePlainDialogTakesItsCaptionOnlyWithCancelOrTopmost) {
    // The plain dialog has no caption while the cancel button is hidden, and its height then
    // equals m_nCancelTopInClient.
    CWaitDlg wait("请稍候", TRUE, nullptr);
    ASSERT_NE(wait.m_hWnd, nullptr);
    EXPECT_EQ(wait.GetStyle() & WS_CAPTION, 0u);
    EXPECT_FALSE(Visible(wait.m_btnCancel.m_hWnd));
    const SIZE without = SizeOf(wait.m_hWnd);
    EXPECT_EQ(without.cy, wait.m_nCancelTopInClient);
    SaveDialogPicture(wait, "wait_plain");

    wait.Show("正在进入游戏……", TRUE);
    // Showing the cancel button adds WS_CAPTION and grows the window to m_nFullHeight.
    EXPECT_EQ(wait.GetStyle() & WS_CAPTION, DWORD(WS_CAPTION));
    EXPECT_TRUE(Visible(wait.m_btnCancel.m_hWnd));
    EXPECT_EQ(SizeOf(wait.m_hWnd).cy, wait.m_nFullHeight);
    // The button is centred in the new width.
    RECT cancel, window;
    wait.m_btnCancel.GetWindowRect(&cancel);
    wait.GetWindowRect(&window);
    const int width = cancel.right - cancel.left;
    wait.ScreenToClient(&cancel);
    // Centred means the left edge is half the spare width: a 300-wide window with an 80-wide
    // button gives 110.
    EXPECT_EQ(cancel.left, (window.right - window.left - width) / 2);
    wait.UpdateWindow();
    SaveDialogPicture(wait, "wait_plain_cancel");
    Click(wait.m_btnCancel.m_hWnd);
    PumpInput();
    EXPECT_TRUE(wait.m_bCancelled);

    // Being topmost keeps the caption even without the cancel button, and the height becomes
    // m_nCancelTopInWindow.
    wait.SetTopMost();
    wait.Show("置顶", FALSE);
    EXPECT_EQ(wait.GetStyle() & WS_CAPTION, DWORD(WS_CAPTION));
    EXPECT_EQ(SizeOf(wait.m_hWnd).cy, wait.m_nCancelTopInWindow);
}

TEST_F(WaitDlgTest, AMissingTemplateShowsNothingAndALaterShowTriesAgain) {
    AfxSetResourceHandle(m_savedHandle); // templates of another library
    CWaitDlg2 skinned(static_cast<LPCSTR>(nullptr), FALSE, nullptr);
    CWaitDlg plain(static_cast<LPCSTR>(nullptr), FALSE, nullptr);
    // Neither Show can load its template here; the result is no window rather than an error.
    skinned.Show("无模板", FALSE);
    plain.Show("无模板", FALSE);
    EXPECT_EQ(skinned.m_hWnd, nullptr);
    EXPECT_EQ(plain.m_hWnd, nullptr);
    // With the right resource handle back, the same objects create their windows on the next Show.
    AfxSetResourceHandle(m_library);
    skinned.Show("有模板", FALSE);
    plain.Show("有模板", FALSE);
    EXPECT_NE(skinned.m_hWnd, nullptr);
    EXPECT_NE(plain.m_hWnd, nullptr);
}

TEST_F(WaitDlgTest, TheWindowEndsWithItsObject) {
    HWND skinnedWindow, plainWindow;
    {
        // The unique_ptrs end with this block, so the checks after it see whether destroying the
        // objects destroyed their windows.
        auto skinned = std::make_unique<CWaitDlg2>("稍候", FALSE, nullptr);
        auto plain = std::make_unique<CWaitDlg>("稍候", FALSE, nullptr);
        skinnedWindow = skinned->m_hWnd;
        plainWindow = plain->m_hWnd;
        ASSERT_TRUE(IsWindow(skinnedWindow));
        ASSERT_TRUE(IsWindow(plainWindow));
    }
    EXPECT_FALSE(IsWindow(skinnedWindow));
    EXPECT_FALSE(IsWindow(plainWindow));
}

TEST_F(WaitDlgTest, ASkinWithoutTheWaitSectionsShowsNoSkinnedWindow) {
    // A skin that has only the [KNDLG] section: the skinned dialog then creates no window at all.
    WriteSkin("[KNDLG]\nBorderWidth=3\n");
    CWaitDlg2 wait("没有皮肤", FALSE, nullptr);
    EXPECT_EQ(wait.m_hWnd, nullptr);
}

} // namespace
