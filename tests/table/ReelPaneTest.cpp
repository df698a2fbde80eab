// The reel pane: entries laid out in the text column, cut where they are too
// wide (never inside a character), moved up to keep the newest in view, and
// the 20-frame zoom that opens and closes it.

#include "platform/CodePage.h"
#include "platform/text/Text.h"
#include "table/panes/ReelPaneImage.h"
#include "tests/table/TableTestKit.h"

namespace {

using namespace table_test;

const uint32_t kFelt = 0x00206040;

class ReelPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pane.LoadReelPane(kLayoutFile.c_str(), "PANE_REEL"));
        font = CreatePaneFont(14, 600, GB2312_CHARSET);
        old = SelectObject(canvas.dc(), font);
    }
    void TearDown() override {
        SelectObject(canvas.dc(), old);
        DeleteObject(font);
    }
    int Width(const std::string& text) {
        SIZE extent{0, 0};
        GetTextExtentPoint32(canvas.dc(), text.c_str(), int(text.size()), &extent);
        return int(extent.cx);
    }
    // The pane drawn open, as the table shows it.
    void DrawOpen() {
        canvas.Fill(kFelt);
        DrawWhole(pane, canvas, 0, 0, CReelPaneImage::kFrames - 1);
    }
    // The rows of [top, bottom), top to bottom, where a band of the colour
    // begins within the columns [left, right).
    std::vector<int> BandTops(COLORREF colour, int left, int right, int top = 0, int bottom = 580) {
        std::vector<int> tops;
        bool before = false;
        for (int y = top; y < bottom; ++y) {
            bool ink = false;
            for (int x = left; x < right && !ink; ++x)
                ink = Near(canvas.At(x, y), Rgb(colour), 24);
            if (ink && !before)
                tops.push_back(y);
            before = ink;
        }
        return tops;
    }
    // The entries' markers left of the text column, and the entries' words in it.
    std::vector<int> Markers() { return BandTops(kMark, 45, 63); }
    std::vector<int> TextLines(int top, int bottom) {
        return BandTops(kWords, 63, 403, top, bottom);
    }
    static constexpr COLORREF kMark = RGB(59, 75, 0), kWords = RGB(88, 34, 0);
    CReelPaneImage pane{1010};
    GdiCanvas canvas{460, 580};
    HFONT font = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(ReelPaneTest, ShortEntriesStackTenPixelsApart) {
    pane.AddReelLine("第一行");
    pane.AddReelLine("second");
    pane.AddReelLine("两行\n的一条");
    DrawOpen();
    // Each entry's marker stands at its top: from 60 down, 14 high and 10 apart.
    const std::vector<int> marks = Markers();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_GE(marks[0], 60);
    EXPECT_LT(marks[0], 66);
    EXPECT_EQ(marks[1] - marks[0], 24);
    EXPECT_EQ(marks[2] - marks[1], 24);
    EXPECT_EQ(TextLines(marks[0] - 6, marks[1] - 6).size(), 1u);
    // A line feed makes two display lines, 5 pixels below each other's 14.
    const std::vector<int> two = TextLines(marks[2] - 6, 580);
    ASSERT_EQ(two.size(), 2u) << "the rule lies above, the next entry below";
    EXPECT_NEAR(two[1] - two[0], 14 + 5, 2); // the glyphs' tops differ a little
    pane.ClearReel();
    DrawOpen();
    EXPECT_TRUE(Markers().empty());
}

TEST_F(ReelPaneTest, WideLinesAreCutIntoWholeCharacters) {
    std::string ascii;
    while (Width(ascii) <= 330)
        ascii += "abcdefghij";
    const size_t piece = size_t(330 / Width("a"));
    std::vector<std::string> lines = CReelPaneImage::DisplayLines(canvas.dc(), ascii);
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), piece);
        joined += line;
    }
    EXPECT_EQ(joined, ascii);

    // A Chinese text led by one ASCII byte: every cut would fall inside a
    // character unless it steps back one byte.
    std::string chinese = "x";
    while (Width(chinese) <= 400)
        chinese += "够级六人对战";
    lines = CReelPaneImage::DisplayLines(canvas.dc(), chinese);
    ASSERT_GE(lines.size(), 2u);
    joined.clear();
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), piece);
        // No piece ends on a lead byte whose trail went to the next piece.
        size_t i = 0;
        while (i < line.size())
            i += IsDBCSLeadByte(BYTE(line[i])) ? 2 : 1;
        EXPECT_EQ(i, line.size()) << "a character split after " << line.size() << " bytes";
        joined += line;
    }
    EXPECT_EQ(joined, chinese);

    // The single-line box is 330 wide: a line wider than that is never one.
    std::string wide;
    while (Width(wide + "W") <= 330)
        wide += "W";
    pane.AddReelLine(wide.c_str());
    pane.AddReelLine((wide + "W").c_str());
    DrawOpen();
    // The wider line is shown whole, in the wider box of several lines: its
    // last W stands beyond where the narrower line ends.
    const std::vector<int> marks = Markers();
    ASSERT_EQ(marks.size(), 2u);
    const int beyond = 63 + Width(wide) + 1;
    EXPECT_TRUE(BandTops(kWords, beyond, 403, marks[0] - 6, marks[1] - 6).empty());
    EXPECT_FALSE(BandTops(kWords, beyond, 403, marks[1] - 6, 580).empty());
}

TEST_F(ReelPaneTest, NewestEntryStaysInView) {
    for (int i = 0; i < 30; ++i)
        pane.AddReelLine(("第" + std::to_string(i) + "条").c_str());
    DrawOpen();
    // The newest ends at 525, the one before 24 above; the oldest scrolled
    // away above the column's top at 55.
    const std::vector<int> marks = Markers();
    ASSERT_GE(marks.size(), 2u);
    EXPECT_GE(marks.back(), 525 - 14);
    EXPECT_LT(marks.back(), 525 - 14 + 6);
    EXPECT_EQ(marks.back() - marks[marks.size() - 2], 24);
    EXPECT_LT(marks.size(), 30u);
    EXPECT_GE(marks.front(), 55);
}

TEST(ReelTruncationTest, DropsAtLeastFourBytesOnACharacterBoundary) {
    EXPECT_EQ(CReelPaneImage::Truncated("abcdefgh"), "abcd ...");
    EXPECT_EQ(CReelPaneImage::Truncated("中文字符"), "中文 ...");
    EXPECT_EQ(CReelPaneImage::Truncated("a中文字"), "a中 ...");
    EXPECT_EQ(CReelPaneImage::Truncated("ab中文"), "ab ...");
    EXPECT_EQ(CReelPaneImage::Truncated("abc"), " ...");
}

TEST_F(ReelPaneTest, OpeningGrowsFromTheCentreAndClosingShrinks) {
    const int cx = pane.m_cx, cy = pane.m_cy;
    EXPECT_EQ(pane.GetFrameCount(nullptr), 20);
    RECT first = pane.GetRect(nullptr, 0);
    EXPECT_EQ(first.left, cx * 19 / 40);
    EXPECT_EQ(first.top, cy * 19 / 40);
    EXPECT_EQ(first.right, cx - cx * 19 / 40);
    EXPECT_EQ(pane.GetOrigin(nullptr, 0).x, cx * 19 / 40);
    RECT last = pane.GetRect(nullptr, 19);
    EXPECT_EQ(last.left, 0);
    EXPECT_EQ(last.bottom, cy);
    EXPECT_EQ(pane.GetFrameDelay(0), 1);
    EXPECT_EQ(pane.GetFrameDelay(19), kDefaultFrameDelay);
    pane.SetOpening(FALSE);
    EXPECT_EQ(pane.GetRect(nullptr, 0).left, 0);
    EXPECT_EQ(pane.GetRect(nullptr, 19).left, cx * 19 / 40);
    EXPECT_EQ(pane.GetFrameDelay(19), 1);
    for (int f = 1; f < 20; ++f)
        EXPECT_GE(pane.GetRect(nullptr, f).left, pane.GetRect(nullptr, f - 1).left);
}

TEST_F(ReelPaneTest, TextStaysInTheColumn) {
    for (int i = 0; i < 12; ++i)
        pane.AddReelLine(i % 3 == 0 ? "头科向大落进贡一张最大的牌，大落还一张任意的牌。"
                                      "四进一时，够级的牌不能被管。"
                                    : "出牌规则：三家一伙，先出完的一伙胜。");
    SelectObject(canvas.dc(), old);
    canvas.Fill(kFelt);
    DrawWhole(pane, canvas, 0, 0, 19);
    const uint32_t ink = Rgb(RGB(88, 34, 0));
    int inked = 0;
    for (int y = 0; y < pane.m_cy; ++y)
        for (int x = 0; x < pane.m_cx; ++x)
            if (Near(canvas.At(x, y), ink, 24)) {
                ASSERT_TRUE(x >= 63 && x < 403 && y >= 55 && y < 530) << x << "," << y;
                ++inked;
            }
    EXPECT_GT(inked, 1000);
    SaveSheet("pane_reel.png", CanvasImage(canvas));
    old = SelectObject(canvas.dc(), font);
}

} // namespace
