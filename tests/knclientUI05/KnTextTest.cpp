// Wrapped, etched and darkened text of the drawing utilities.

#include "tests/support/TextCanvas.h"

#include "knclientUI05/KnClientPublic.h"
#include "platform/text/Text.h"
#include "platform/window/SystemMetrics.h"

#include "platform/system/InputBounds.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace ui_test {
namespace {

// The extent height of "ab" serves as the height of one line; zero means the canvas has no usable
// font, which every test asserts against before comparing pixels.
int LineHeight(HDC dc) {
    SIZE size{};
    GetTextExtentPoint32(dc, "ab", 2, &size);
    return size.cy;
}

// "ab\r\ncd" drawn wrapped must match, pixel for pixel, "ab " on the first line and "cd" one
// LineHeight below it: the carriage return is drawn as a space and only the line feed starts a new
// line.
TEST(WrappedTextTest, LineFeedEndsALineAndCarriageReturnShowsAsSpace) {
    TextCanvas wrapped(200, 80), expected(200, 80);
    ASSERT_GT(LineHeight(wrapped.dc()), 0) << "no font installed";
    RECT rect{4, 4, 200, 80};
    ASSERT_TRUE(DrawWrappedText(wrapped.dc(), "ab\r\ncd", 150, &rect, FALSE));
    int h = LineHeight(expected.dc());
    RECT first{4, 4, 200, 80}, second{4, 4 + h, 200, 80};
    DrawText(expected.dc(), "ab ", 3, &first, DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
    DrawText(expected.dc(), "cd", 2, &second, DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
    EXPECT_EQ(wrapped.Pixels(), expected.Pixels());
    RECT ink = wrapped.InkBox();
    EXPECT_GE(ink.bottom, 4 + h); // the second line is below the first
}

// With the measure flag TRUE, the rectangle's right becomes left plus the width (10 + 150 = 160)
// and its bottom top plus one height per line (5 + 2h), while the canvas stays blank.
TEST(WrappedTextTest, MeasuringDrawsNothingAndGivesTheHeight) {
    TextCanvas canvas(200, 80);
    int h = LineHeight(canvas.dc());
    ASSERT_GT(h, 0) << "no font installed";
    RECT rect{10, 5, 11, 6};
    ASSERT_TRUE(DrawWrappedText(canvas.dc(), "ab\r\ncd", 150, &rect, TRUE));
    EXPECT_EQ(rect.bottom, 5 + 2 * h);
    EXPECT_EQ(rect.right, 160);
    RECT ink = canvas.InkBox();
    EXPECT_GE(ink.left, ink.right); // empty
    // A null text still returns TRUE and leaves the rectangle as it was.
    RECT untouched{1, 2, 3, 4};
    EXPECT_TRUE(DrawWrappedText(canvas.dc(), nullptr, 150, &untouched, TRUE));
    EXPECT_EQ(untouched.bottom, 4);
}

// A width of one pixel fits no character, so each line takes exactly one; "abc" makes 3 lines.
TEST(WrappedTextTest, NarrowWidthTakesOneWholeCharacterPerLine) {
    TextCanvas canvas(100, 200);
    int h = LineHeight(canvas.dc());
    ASSERT_GT(h, 0) << "no font installed";
    RECT rect{0, 0, 100, 200};
    ASSERT_TRUE(DrawWrappedText(canvas.dc(), "abc", 1, &rect, TRUE));
    EXPECT_EQ(rect.bottom, 3 * h);
    // Two double-byte characters make two lines, not four.
    rect = RECT{0, 0, 100, 200};
    ASSERT_TRUE(DrawWrappedText(canvas.dc(), "中文", 1, &rect, TRUE));
    SIZE one{};
    // The extent of one double-byte character, its two bytes measured together, gives that line's
    // height.
    GetTextExtentPoint32(canvas.dc(), "中", 2, &one);
    EXPECT_EQ(rect.bottom, 2 * one.cy);
}

// The wrapping as it was first written, measuring the whole rest of the
// text for every line: the picture it draws is what the wrapping must keep.
void WrapByTheWholeRest(HDC dc, const char* text, int width, int left, int top) {
    // fit counts the characters of the remaining text that fit in width; when none fit, one whole
    // character is forced, two bytes if the first is a lead byte of 0x81 or more and a second byte
    // follows.
    int fit = 0;
    SIZE size{};
    GetTextExtentExPoint(dc, text, int(std::strlen(text)), width, &fit, nullptr, &size);
    for (const char* rest = text; *rest; top += size.cy) {
        if (fit < 1)
            fit = BYTE(*rest) >= 0x81 && rest[1] ? 2 : 1;
        std::string line;
        while (*rest && int(line.size()) < fit && *rest != '\n')
            line += *rest == '\r' ? ' ' : *rest, ++rest;
        // The line feed is consumed only when the line is not already full; otherwise it is left
        // at the head of the rest and makes an empty line on the next pass.
        if (*rest == '\n' && int(line.size()) < fit)
            ++rest;
        RECT lineRect{left, top, 10000, 10000};
        DrawText(dc, line.c_str(), int(line.size()), &lineRect,
                 DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
        // The whole rest is measured again for every line, so the cost grows with the text's
        // square; size.cy from this measure is the next line's advance.
        GetTextExtentExPoint(dc, rest, int(std::strlen(rest)), width, &fit, nullptr, &size);
    }
}

// Three copies of a text with a tab, double-byte characters, a CRLF and a long run without breaks,
// at widths from one pixel to wider than most lines, must draw the same pixels as the reference
// wrapping.
TEST(WrappedTextTest, LinesMeasuredInPartDrawTheSamePictureInTime) {
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += "The table\tof six seats deals 中文 cards,\r\nand the long line without a break "
                "goes on past any head of it that is measured first. ";
    for (int width : {1, 45, 160, 640}) {
        TextCanvas wrapped(700, 6000), expected(700, 6000);
        ASSERT_GT(LineHeight(wrapped.dc()), 0) << "no font installed";
        RECT rect{3, 2, 700, 6000};
        ASSERT_TRUE(DrawWrappedText(wrapped.dc(), text.c_str(), width, &rect, FALSE));
        WrapByTheWholeRest(expected.dc(), text.c_str(), width, 3, 2);
        ASSERT_EQ(wrapped.Pixels(), expected.Pixels()) << "width " << width;
    }
    // A line's measure no longer grows with the text: 64 KiB a character a
    // line once took most of a minute.
    TextCanvas canvas(10, 10);
    // 64 KiB of 'w' at width 1 makes 65536 lines, so bottom is 65536 line heights; thread CPU
    // time, not wall time, must stay under 3,000,000 microseconds.
    const std::string longText(64 * 1024, 'w');
    RECT rect{0, 0, 10, 10};
    const int64_t start = platform::ThreadCpuMicroseconds();
    ASSERT_TRUE(DrawWrappedText(canvas.dc(), longText.c_str(), 1, &rect, TRUE));
    EXPECT_LT(platform::ThreadCpuMicroseconds() - start, 3000000);
    EXPECT_EQ(rect.bottom, 64 * 1024 * LineHeight(canvas.dc()));
}

// On a blue canvas with a transparent background mode, the etched text must return 1, restore the
// DC's text colour, and leave both 0x808080 and pure white pixels.
TEST(EtchedTextTest, HighlightBelowRightAndTheTextOnTop) {
    TextCanvas canvas(120, 40);
    ASSERT_GT(LineHeight(canvas.dc()), 0) << "no font installed";
    canvas.Clear(RGB(0, 0, 255));
    CDC* dc = CDC::FromHandle(canvas.dc());
    SetBkMode(canvas.dc(), TRANSPARENT);
    CRect rect(10, 5, 110, 35);
    COLORREF before = dc->GetTextColor();
    EXPECT_EQ(DrawEtchedText(dc, &rect, "Hi", TRUE), 1);
    EXPECT_EQ(dc->GetTextColor(), before);
    bool shadow = false, highlight = false;
    for (uint32_t p : canvas.Pixels()) {
        shadow = shadow || (p & 0xFFFFFF) == 0x808080;
        highlight = highlight || (p & 0xFFFFFF) == 0xFFFFFF;
    }
    EXPECT_TRUE(shadow);
    EXPECT_TRUE(highlight);
    // Ink is whatever differs from the blue fill; none may lie left of the rectangle.
    RECT ink = canvas.InkBox(RGB(0, 0, 255));
    EXPECT_GE(ink.left, 10);
}

// Inside the 4 x 4 block at (2, 2) each target pixel is masked with 0x7F7F7F and ORed with the
// source: 0xF0C0A0 becomes 0x704020, then 0x714223. (6, 6) lies outside the block and keeps its
// colour.
TEST(DarkenedTest, HalvesTheTargetAndOrsTheSource) {
    GdiCanvas target(8, 8), source(8, 8);
    target.Fill(0xF0C0A0);
    source.Fill(0x010203);
    DrawOverDarkened(CDC::FromHandle(target.dc()), 2, 2, 4, 4, CDC::FromHandle(source.dc()));
    EXPECT_EQ(target.At(3, 3) & 0xFFFFFF, (0xF0C0A0u & 0x7F7F7F) | 0x010203u);
    EXPECT_EQ(target.At(6, 6) & 0xFFFFFF, 0xF0C0A0u);
}

} // namespace
} // namespace ui_test
