// The skinned message box: every button set and icon in the default skin,
// icons from the skin, the layout in the skin's inner rectangle, the front
// ends choosing it, its countdown, and a broken skin falling back to the
// plain box.

#include "SkinFixture.h"

#include "knclientUI05/GameBoxes.h"
#include "knclientUI05/SkinIcon.h"
#include "knclientUI05/SkinMsgBox.h"
#include "knclientbase05/MessageBoxes.h"
#include "tests/support/IconBytes.h"

#include <string>
#include <vector>

namespace {

using platform_test::Script;
using ui_test::SkinTest;

// RunGameBox is installed as the game box maker after the skin is chosen, and the previous maker
// is put back before the skin is restored.
class SkinMsgBoxTest : public SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        previousMaker = SetGameBoxMaker(RunGameBox);
    }
    void TearDown() override {
        SetGameBoxMaker(previousMaker);
        SkinTest::TearDown();
    }
    // While a scripted step runs, the active window is the box being shown.
    static HWND Box() { return GetActiveWindow(); }
    // Buttons are numbered from 0, so Press(1) clicks IDC_KN_BUTTON1 + 1.
    static void Press(int button) { Click(Item(Box(), IDC_KN_BUTTON1 + button)); }
    // The skinned box is told apart from the plain one only by KN_DIALOG_MARK in its user data.
    static bool Skinned(HWND box) { return GetWindowLong(box, GWL_USERDATA) == KN_DIALOG_MARK; }

    GameBoxMaker previousMaker = nullptr;
};

// Keeps what its set-up made.
class WatchedBox : public CSkinMsgBox {
public:
    using CSkinMsgBox::CSkinMsgBox;
    // Rectangles are taken just after the base set-up has laid the controls out, in the box's
    // client coordinates.
    RECT inner{}, text{}, button{}, icon{};
    // The defaults are the opposite of what the tests expect, so a set-up that never records
    // fails.
    bool countdownShown = true, iconControlShown = false;
    int closeShown = -1;

    BOOL OnInitDialog() override {
        const BOOL result = CSkinMsgBox::OnInitDialog();
        GetInnerRect(&inner);
        Rect(m_txtMessage, &text);
        Rect(m_btn1, &button);
        Rect(m_stcIcon, &icon);
        countdownShown = (m_stcCountdown.GetStyle() & WS_VISIBLE) != 0;
        iconControlShown = (m_stcIcon.GetStyle() & WS_VISIBLE) != 0;
        // -1 stands for a box with no system buttons at all.
        closeShown = m_sysBtns.GetCount() > 0 ? m_sysBtns.GetButton(0).bVisible : -1;
        return result;
    }

private:
    // The control's screen rectangle is turned into the box's client coordinates.
    void Rect(CWnd& control, RECT* r) {
        control.GetWindowRect(r);
        ScreenToClient(r);
    }
};

// Each button of each set is pressed in turn on a fresh box; only the first press of each set
// saves a picture.
TEST_F(SkinMsgBoxTest, EveryButtonSetGivesItsResultsInTheDefaultSkin) {
    struct Set {
        UINT style;
        std::vector<int> results;
        const char* name;
    };
    const Set sets[] = {
        {MB_OK | MB_ICONASTERISK, {IDOK}, "ok_asterisk"},
        {MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, "okcancel_question"},
        {MB_ABORTRETRYIGNORE | MB_ICONHAND, {IDABORT, IDRETRY, IDIGNORE}, "abortretryignore_hand"},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, {IDYES, IDNO, IDCANCEL}, "yesnocancel_exclamation"},
        {MB_YESNO, {IDYES, IDNO}, "yesno_noicon"},
        {MB_RETRYCANCEL | MB_ICONQUESTION, {IDRETRY, IDCANCEL}, "retrycancel_question"},
    };
    for (const Set& set : sets) {
        for (size_t pressed = 0; pressed < set.results.size(); ++pressed) {
            WatchedBox box("打出的牌不符合规则,\n请重新选择。", set.style, 0);
            bool skinned = false;
            Script::Run({[&] {
                skinned = Skinned(box.m_hWnd);
                box.UpdateWindow();
                if (pressed == 0)
                    SaveDialogPicture(box, std::string("skin_msgbox_") + set.name);
                Press(int(pressed));
            }});
            // The result is the pressed button's id, in the order the set lists them.
            EXPECT_EQ(box.DoModal(), set.results[pressed]) << set.name;
            EXPECT_TRUE(skinned);
            // Laid out in the skin's inner rectangle, the text right of the
            // icon by the inner offset twice.
            EXPECT_EQ(box.icon.left, box.inner.left + 8);
            EXPECT_EQ(box.text.left, box.icon.right + box.inner.left + 8) << set.name;
            // With a countdown of 0 seconds the countdown text stays hidden, and the close button
            // is present but not visible.
            EXPECT_FALSE(box.countdownShown);
            EXPECT_EQ(box.closeShown, 0);
        }
    }
}

TEST_F(SkinMsgBoxTest, TheButtonRowSitsBelowTheTextInTheInnerRect) {
    WatchedBox box("短", MB_OK, 0);
    Script::Run({[&] { Press(0); }});
    EXPECT_EQ(box.DoModal(), IDOK);
    const int textHeight = box.text.bottom - box.text.top;
    const int iconHeight = box.icon.bottom - box.icon.top;
    // For example, text 20 high, icon 32 and an inner top of 30 put the button row at 32 + 16 + 30
    // = 78.
    EXPECT_EQ(box.button.top, std::max(textHeight, iconHeight) + 16 + box.inner.top);
}

// The skin's question icon is a red 64 x 64 picture, and its ICONHAND entry is empty; a pixel 10
// in from the icon's corner must come out red.
TEST_F(SkinMsgBoxTest, TheSkinsIconReplacesTheSystemIconAndIsPaintedByTheHook) {
    iconbytes::Picture red = iconbytes::MakePicture(64, 64, 0xFFFF0000);
    m_folder.Write("question.ico", iconbytes::IconFile({{64, 64, 32, DibImage(red, 32)}}));
    for (const char* name : {"KNDlgBack.bmp", "KNDlgClose.bmp"})
        std::filesystem::copy_file(std::string(PELLOR_ASSET_DIR) + "/Theme/" + name,
                                   m_folder.File(name));
    WriteSkin("[KNDLG]\nbackgrdbmp=KNDlgBack.bmp\ntitleclose=KNDlgClose.bmp\n"
              "[KNDLG_MsgBox]\nICONQUESTION=question.ico\nICONHAND=\n");
    WatchedBox box("问", MB_YESNO | MB_ICONQUESTION, 0);
    uint32_t painted = 0;
    Script::Run({[&] {
        box.UpdateWindow();
        painted = PixelOf(box.m_hWnd, box.icon.left + 10, box.icon.top + 10);
        SaveDialogPicture(box, "skin_msgbox_skin_icon");
        Press(0);
    }});
    EXPECT_EQ(box.DoModal(), IDYES);
    EXPECT_NE(box.m_hSkinIcon, nullptr);
    EXPECT_EQ(painted, 0xFF0000u);
    // A path too long for the folder and name together gives no icon.
    EXPECT_EQ(LoadSkinIcon(CString('x', 400)), nullptr);
}

TEST_F(SkinMsgBoxTest, TheFrontEndsChooseTheBoxByTheSkinFlag) {
    for (bool skin : {true, false}) {
        theSkin.bSkinInUse = skin;
        // skinned starts opposite to the expected value, so the scripted step has to set it.
        bool skinned = !skin;
        Script::Run({[&] {
            skinned = Skinned(Box());
            Press(1);
        }});
        EXPECT_EQ(GameMessageBox("继续吗?", MB_YESNO, 0), IDNO);
        EXPECT_EQ(skinned, skin);
        Script::Run({[&] { Press(0); }});
        // Id 29705 is the string resource shown as the message; Press(0) answers OK.
        EXPECT_EQ(GameMessageBoxId(29705, MB_OKCANCEL, 0), IDOK);
    }
}

// No button is pressed: after 3 seconds of the fixture's clock the box ends with its second,
// default button, IDCANCEL; with MB_OK and 2 seconds it ends with IDOK and shows the countdown.
TEST_F(SkinMsgBoxTest, ACountdownEndsTheSkinnedBoxWithItsDefaultButton) {
    const uint64_t start = clock.NowMs();
    EXPECT_EQ(GameMessageBox("稍等", MB_OKCANCEL | MB_DEFBUTTON2, 3), IDCANCEL);
    EXPECT_GE(clock.NowMs() - start, 3000u);
    WatchedBox box("倒计时", MB_OK, 2);
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_TRUE(box.countdownShown);
}

// Runs a timer of its own beside the countdown.
class BusyBox : public CSkinMsgBox {
public:
    using CSkinMsgBox::CSkinMsgBox;
    // Only timer 7 is counted, and every id still reaches the base class so its countdown keeps
    // running.
    int ownTicks = 0;
    BOOL OnInitDialog() override {
        const BOOL result = CSkinMsgBox::OnInitDialog();
        SetTimer(7, 100);
        return result;
    }
    void OnTimer(UINT_PTR id) override {
        ownTicks += id == 7;
        CSkinMsgBox::OnTimer(id);
    }
};

// Timer 7 fires every 100 ms, at least 20 times over the 3 seconds, yet the box still lasts at
// least 3000 ms, so other timers' ticks do not count the seconds down.
TEST_F(SkinMsgBoxTest, OnlyTheCountdownsOwnTimerCountsTheSecondsDown) {
    const uint64_t start = clock.NowMs();
    BusyBox box("倒计时", MB_OK, 3);
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_GE(clock.NowMs() - start, 3000u);
    EXPECT_GE(box.ownTicks, 20);
}

// The close command, WM_CLOSE and Escape are all tried in the first step; the second finds the box
// still visible and presses its only button.
TEST_F(SkinMsgBoxTest, TheSkinnedBoxCannotBeClosedFromItsCaption) {
    WatchedBox box("不能关", MB_OK, 0);
    bool stillOpen = false;
    Script::Run({[&] {
                     box.SendMessage(WM_COMMAND, IDC_KN_SYS_CLOSE, 0);
                     box.SendMessage(WM_CLOSE);
                     Key(VK_ESCAPE);
                 },
                 [&] {
                     stillOpen = IsWindowVisible(box.m_hWnd);
                     Press(0);
                 }});
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_TRUE(stillOpen);
}

// A skin ini without the box's sections gives the plain box with the caption "提示"; an ini file
// that does not exist also still shows a box that answers IDOK.
TEST_F(SkinMsgBoxTest, ASkinWithoutItsSectionsFallsBackToThePlainBox) {
    WriteSkin("[Other]\nkey=1\n");
    bool skinned = true;
    std::string caption;
    Script::Run({[&] {
        skinned = Skinned(Box());
        caption = TextOf(Box());
        Press(0);
    }});
    EXPECT_EQ(GameMessageBox("皮肤坏了", MB_OK, 0), IDOK);
    EXPECT_FALSE(skinned);
    EXPECT_EQ(caption, "提示");
    // A skin ini that is not there at all.
    SetSkin(m_folder.File("none.ini"), m_folder.Path() + "/");
    Script::Run({[&] { Press(0); }});
    EXPECT_EQ(GameMessageBox("没有皮肤", MB_OK, 0), IDOK);
}

} // namespace
