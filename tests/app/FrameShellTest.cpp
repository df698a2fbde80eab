// What the network client asks of the main frame reaches the program's boxes
// as it asks: a notice (the table closed under a seat in trusteeship) shows
// OK alone and never becomes a question whose Cancel would mean the same; a
// question still asks and gives its answer back.

#include "app/AppServices.h"
#include "app/MainFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_questions, g_notices;

int AskQuestion(const CString& text) {
    g_questions.push_back(static_cast<LPCSTR>(text));
    return IDCANCEL;
}

int ShowNotice(const CString& text) {
    g_notices.push_back(static_cast<LPCSTR>(text));
    return IDOK;
}

class FrameShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_questions.clear();
        g_notices.clear();
        SetMessageBoxPresenter(AskQuestion);
        SetNoticeBoxPresenter(ShowNotice);
    }
    void TearDown() override { SetMessageBoxPresenter(nullptr); }

    CMainFrame frame;
    CClientShell& shell = frame;
};

TEST_F(FrameShellTest, ANoticeIsShownAsANoticeAndAQuestionStillAsks) {
    shell.ShowNoticeBox("有人托管游戏，游戏结束！");
    EXPECT_TRUE(g_questions.empty()) << "the notice was asked as a question";
    EXPECT_EQ(g_notices, std::vector<std::string>{"有人托管游戏，游戏结束！"});

    EXPECT_EQ(shell.ShowMessageBox("确定要离开吗?"), IDCANCEL);
    EXPECT_EQ(g_questions, std::vector<std::string>{"确定要离开吗?"});
    EXPECT_EQ(g_notices.size(), 1u) << "the question was shown as a notice";
}

} // namespace
