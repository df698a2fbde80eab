// The start pane: its keys and their defaults, a format that may only take
// the one integer it is given, and the text drawn where the layout says.

#include "table/panes/TextPaneImage.h"
#include "tests/table/TableTestKit.h"

namespace {

using namespace table_test;

const uint32_t kFelt = 0x00206040;

TEST(PaneTextFormatTest, OnlyOneIntegerFieldIsFormatted) {
    EXPECT_EQ(FormatPaneText("底分：%d", 5), "底分：5");
    EXPECT_EQ(FormatPaneText("%04d%%", 42), "0042%");
    EXPECT_EQ(FormatPaneText("x%-3ux", 7), "x7  x");
    EXPECT_EQ(FormatPaneText("plain", 7), "plain");
    // Anything that would read an argument never passed stands as it is.
    EXPECT_EQ(FormatPaneText("%s", 7), "%s");
    EXPECT_EQ(FormatPaneText("%d %d", 7), "%d %d");
    EXPECT_EQ(FormatPaneText("%n", 7), "%n");
    EXPECT_EQ(FormatPaneText("%*d", 7), "%*d");
    EXPECT_EQ(FormatPaneText("100%", 7), "100%");
    EXPECT_EQ(FormatPaneText(nullptr, 7), "");
}

// The pixels near the colour: how many, and the box around them.
struct Ink {
    CRect box{0, 0, 0, 0};
    int count = 0;
};
Ink InkOf(const GdiCanvas& canvas, COLORREF colour, int tolerance) {
    Ink ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (Near(canvas.At(x, y), Rgb(colour), tolerance) && ++ink.count > 0)
                ink.box.UnionRect(ink.box, CRect(x, y, x + 1, y + 1));
    return ink;
}

// The pane drawn whole on the felt, with the value.
GdiCanvas& Drawn(CTextPaneImage& pane, GdiCanvas& canvas, int value) {
    pane.m_nValue = value;
    canvas.Fill(kFelt);
    DrawWhole(pane, canvas, 0, 0);
    return canvas;
}

TEST(TextPaneTest, DefaultsWhenTheKeysAreMissing) {
    PaneFolder panes;
    panes.Layout("[PANE_START]\nbkgndNoMuliple_bmp=start.bmp\n");
    panes.Bitmap("start.bmp",
                 Picture(40, 10, [](int x, int) { return x < 20 ? 0x00334455u : 0x00FFFFFFu; }));
    CTextPaneImage pane(500);
    EXPECT_FALSE(pane.LoadTextPane(panes.layoutFile.c_str(), "PANE_START", TRUE));
    ASSERT_TRUE(pane.LoadTextPane(panes.layoutFile.c_str(), "PANE_START", FALSE));
    EXPECT_EQ(pane.m_cx, 20);
    EXPECT_EQ(pane.m_cy, 10);
    // No format: nothing is written over the picture.
    GdiCanvas bare(pane.m_cx, pane.m_cy);
    EXPECT_EQ(InkOf(Drawn(pane, bare, 7), RGB(0x33, 0x44, 0x55), 2).count, 20 * 10);

    // A format alone: written in white from the top left, in the small font.
    panes.Layout("[PANE_START]\nbkgnd_bmp=wide.bmp\nformat_text=%d\n");
    panes.Bitmap("wide.bmp", Picture(100, 40, [](int, int) { return 0u; }));
    ASSERT_TRUE(pane.LoadTextPane(panes.layoutFile.c_str(), "PANE_START", TRUE));
    GdiCanvas canvas(pane.m_cx, pane.m_cy);
    const Ink white = InkOf(Drawn(pane, canvas, 888), RGB(255, 255, 255), 60);
    ASSERT_GT(white.count, 10);
    EXPECT_LE(white.box.left, 2);
    EXPECT_LE(white.box.top, 4);
    EXPECT_LE(white.box.bottom, 13) << "a 12 pixel font";
}

TEST(TextPaneTest, DefaultThemeStartPaneWritesItsLineAtItsPoint) {
    LogCapture log;
    CTextPaneImage pane(500);
    ASSERT_TRUE(pane.LoadTextPane(kLayoutFile.c_str(), "PANE_START", TRUE));
    // The theme's colour, from its point (20, 14) down, in its 14 pixel font.
    const COLORREF colour = RGB(255, 236, 160);
    GdiCanvas canvas(pane.m_cx, pane.m_cy);
    const Ink ink = InkOf(Drawn(pane, canvas, 300), colour, 30);
    EXPECT_GT(ink.count, 30);
    EXPECT_TRUE(ink.box.left >= 20 && ink.box.left <= 24 && ink.box.top >= 14) << ink.box.left;
    EXPECT_TRUE(ink.box.bottom > 24 && ink.box.bottom <= 34) << ink.box.bottom;
    EXPECT_EQ(log.Text().find("format_text"), std::string::npos);
    SaveSheet("pane_start.png", CanvasImage(canvas));
}

TEST(TextPaneTest, ABrokenFormatIsLoggedAndWrittenAsItStands) {
    LogCapture log;
    PaneFolder panes;
    panes.Layout("[PANE_START]\nbkgnd_bmp=start.bmp\nformat_text=%s%s%s\n"
                 "offset_text=oops\nfont_color=1,2\n");
    panes.Bitmap("start.bmp",
                 Picture(200, 40, [](int x, int) { return x < 100 ? 0u : 0x00FFFFFFu; }));
    CTextPaneImage pane(500);
    ASSERT_TRUE(pane.LoadTextPane(panes.layoutFile.c_str(), "PANE_START", TRUE));
    EXPECT_NE(log.Text().find("Pane [PANE_START] format_text"), std::string::npos);
    // Must not read arguments never passed; the broken point and colour
    // give the top left and white.
    GdiCanvas canvas(100, 40);
    const Ink white = InkOf(Drawn(pane, canvas, 0), RGB(255, 255, 255), 60);
    EXPECT_GT(white.count, 10);
    EXPECT_LE(white.box.left, 2);
    EXPECT_LE(white.box.top, 4);
}

} // namespace
