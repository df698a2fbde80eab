// CGraphy: the colour-key blits against a per-pixel model, the alpha blends
// against their byte formula, and the bitmap queries.

#include "tests/knclientUI05/BitmapKit.h"

#include "knclientUI05/Graphy.h"
#include "platform/images/PngFile.h"
#include "platform/system/FileOps.h"

#include <gtest/gtest.h>

#include <random>

namespace ui_test {
namespace {

// The key as a masked canvas pixel, 0xRRGGBB. kKeyColor is the same magenta as a COLORREF, whose
// byte order is reversed but gives the same value here because red and blue are equal.
constexpr uint32_t kKey = 0xFF00FF;
constexpr COLORREF kKeyColor = RGB(255, 0, 255);

// Each test gets two fresh 24 x 16 canvases. dc and from wrap their device contexts for the CDC
// overloads, while the alpha blends take the raw HDCs.
class GraphyTest : public ::testing::Test {
protected:
    // A fixed seed makes every run draw the same random pixels, so a failing coordinate
    // reproduces.
    std::mt19937 rng{5};
    GdiCanvas target{24, 16};
    GdiCanvas source{24, 16};
    CGraphy graphy;
    // These rely on declaration order: target and source are constructed before dc and from are
    // initialised from their device contexts.
    CDC* dc = CDC::FromHandle(target.dc());
    CDC* from = CDC::FromHandle(source.dc());

    void SetUp() override {
        target.FillRandom(rng, 0xFFFFFF);
        source.FillRandom(rng, 0xFFFFFF);
    }
    // Makes about a third of the source the key colour.
    void SprinkleKey() {
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                if (rng() % 3 == 0)
                    source.Set(x, y, kKey);
    }
    // Both drop the top byte, so comparisons ignore whatever a blit leaves there.
    uint32_t T(int x, int y) const { return target.At(x, y) & 0xFFFFFF; }
    uint32_t S(int x, int y) const { return source.At(x, y) & 0xFFFFFF; }
};

TEST_F(GraphyTest, KeyBlitKeepsTheTargetExactlyWhereTheSourceHoldsTheKey) {
    SprinkleKey();
    std::vector<uint32_t> before = target.Pixels();
    // The rectangle's right and bottom are exclusive, so columns 3 to 19 and rows 2 to 13 are
    // written. Each is read from the source offset by at minus the rectangle's corner.
    RECT rect{3, 2, 20, 14};
    POINT at{4, 1};
    graphy.TransparentBlt(dc, &rect, from, &at, &kKeyColor);
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            uint32_t old = before[size_t(y * target.width() + x)] & 0xFFFFFF;
            bool inside = x >= 3 && x < 20 && y >= 2 && y < 14;
            // Target (3, 2) reads source (4, 1), and the far corner (19, 13) reads (20, 12), still
            // inside the 24 x 16 source.
            uint32_t s = inside ? S(x - 3 + 4, y - 2 + 1) : 0;
            // This parses as (!inside || s == kKey) ? old : s, so pixels outside the rectangle and
            // keyed ones keep the snapshot.
            uint32_t want = !inside || s == kKey ? old : s;
            ASSERT_EQ(T(x, y), want) << x << "," << y;
        }
}

// A keyed bitmap drawn at every width from 1 to 17 pixels, one row of
// pictures each: the mask's rows end where the width ends (16 pixels are
// one 2-byte row, 17 need more), so the last column keeps its own key test
// and the column after it stays the target's. The picture is left in
// output/ for a look.
TEST_F(GraphyTest, KeyBlitEndsEveryRowAtItsWidth) {
    constexpr uint32_t kPage = 0xFFF4D2, kInk = 0x3C1E0A;
    // There are seventeen bands of four rows, one per width: three rows of picture and one row
    // that must stay page colour.
    GdiCanvas sheet(24, 17 * 4);
    sheet.Fill(kPage);
    CDC* sheetDc = CDC::FromHandle(sheet.dc());
    // Key on even columns of the first row, odd of the second, none in the third.
    const auto source = [](int x, int y) { return y < 2 && (x + y) % 2 == 0 ? kKey : kInk; };
    // Each picture is drawn two pixels from the left at the top of its band, with a rectangle
    // exactly its own width and height.
    for (int w = 1; w <= 17; ++w) {
        CBitmap picture;
        picture.Attach(MakeBitmap(w, 3, source));
        RECT rect{2, (w - 1) * 4, 2 + w, (w - 1) * 4 + 3};
        graphy.TransparentBlt(sheetDc, &rect, &picture, &kKeyColor);
    }
    for (int w = 1; w <= 17; ++w)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 24; ++x) {
                const bool inside = x >= 2 && x < 2 + w && y < 3;
                // Column 2 + w lies outside, so it must stay page colour even where the picture's
                // last column is ink.
                const uint32_t want = inside && source(x - 2, y) != kKey ? source(x - 2, y) : kPage;
                ASSERT_EQ(sheet.At(x, (w - 1) * 4 + y) & 0xFFFFFF, want)
                    << "width " << w << " at " << x << "," << y;
            }
    // The directory call's result is not checked, so an existing output folder does not fail the
    // test; only the save is checked.
    CreateDirectory(UI_TEST_OUTPUT_DIR, nullptr);
    EXPECT_TRUE(platform::SavePngFile(std::string(UI_TEST_OUTPUT_DIR) + "/key_blit_widths.png",
                                      sheet.surface()));
}

TEST_F(GraphyTest, KeyBlitWithAbsentKeyCopiesAndWithAllKeyLeavesAlone) {
    std::vector<uint32_t> before = target.Pixels();
    RECT rect{0, 0, 24, 16};
    COLORREF absent = RGB(1, 2, 3);
    // With every source pixel equal to the key, the blit may write nothing.
    source.Fill(kKey);
    graphy.TransparentBlt(dc, &rect, from, &kKeyColor);
    EXPECT_EQ(target.Pixels(), before);

    source.FillRandom(rng, 0xFFFFFF);
    // RGB(1, 2, 3) reads back as 0x010203. Nudging blue by one on any match guarantees the key is
    // absent, so the blit must be an exact copy.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            if (S(x, y) == 0x010203)
                source.Set(x, y, 0x010204);
    graphy.TransparentBlt(dc, &rect, from, &absent);
    EXPECT_EQ(target.Pixels(), source.Pixels());
}

TEST_F(GraphyTest, KeyReadFromAPointAndFromABitmap) {
    SprinkleKey();
    source.Set(0, 0, kKey);
    std::vector<uint32_t> before = target.Pixels();
    RECT rect{0, 0, 24, 16};
    POINT keyPoint{0, 0};
    // This overload takes the key from the source at keyPoint. That pixel was just set to kKey, so
    // the model matches the explicit-key case.
    graphy.TransparentBlt(dc, &rect, from, &keyPoint);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(T(x, y), S(x, y) == kKey ? before[size_t(y * 24 + x)] & 0xFFFFFF : S(x, y));

    CBitmap strip;
    strip.Attach(MakeBitmap(4, 4, [](int x, int) { return x < 2 ? kKey : 0x00AA00u; }));
    target.Fill(0x111111);
    RECT small{10, 10, 14, 14};
    // The strip's two left columns are the key. So (10, 10) keeps the fill, (12, 10) takes the
    // green, and (14, 10) lies past the exclusive right edge.
    graphy.TransparentBlt(dc, &small, &strip, &kKeyColor);
    EXPECT_EQ(T(10, 10), 0x111111u);
    EXPECT_EQ(T(12, 10), 0x00AA00u);
    EXPECT_EQ(T(14, 10), 0x111111u);
}

TEST_F(GraphyTest, StretchedKeyBlitComparesAfterStretching) {
    CBitmap picture;
    picture.Attach(
        MakeBitmap(2, 2, [](int x, int y) { return x == 0 && y == 0 ? kKey : 0x0000CCu; }));
    target.Fill(0x222222);
    RECT rect{4, 4, 8, 8};
    // The 2 x 2 picture doubles to 4 x 4. Its keyed top-left pixel becomes the block (4..5, 4..5),
    // which keeps the fill, and (6, 5) comes from source (1, 0).
    graphy.StretchTransparentBlt(dc, &rect, &picture, &kKeyColor);
    EXPECT_EQ(T(4, 4), 0x222222u);
    EXPECT_EQ(T(5, 5), 0x222222u);
    EXPECT_EQ(T(6, 5), 0x0000CCu);
    EXPECT_EQ(T(7, 7), 0x0000CCu);
    EXPECT_EQ(T(8, 8), 0x222222u);
}

TEST_F(GraphyTest, BlitsFromDcAndBitmapUseTheRectangleSize) {
    RECT rect{2, 2, 6, 5};
    POINT at{1, 1};
    // The 4 x 3 rectangle copies source (1..4, 1..3) to target (2..5, 2..4), so (6, 5) is one past
    // both edges.
    EXPECT_TRUE(graphy.BitBlt(dc, &rect, from, &at, SRCCOPY));
    EXPECT_EQ(T(2, 2), S(1, 1));
    EXPECT_EQ(T(5, 4), S(4, 3));
    EXPECT_NE(T(6, 5), S(5, 4));

    CBitmap picture;
    // The top row is 0x10, 0x20 and the row below is 0x30, 0x40. Doubled to 4 x 4, (3, 3) maps to
    // (1, 1) and (1, 2) maps to (0, 1).
    picture.Attach(MakeBitmap(2, 2, [](int x, int y) { return uint32_t(0x10 * (x + 2 * y + 1)); }));
    RECT wide{0, 0, 4, 4};
    EXPECT_TRUE(graphy.StretchBlt(dc, &wide, &picture, SRCCOPY));
    EXPECT_EQ(T(3, 3), 0x40u);
    EXPECT_EQ(T(1, 2), 0x30u);
    CBitmap empty;
    // A CBitmap with no handle makes the blit report failure.
    EXPECT_FALSE(graphy.BitBlt(dc, &rect, &empty, SRCCOPY));
}

// This is the expected blend per colour byte: (d * (256 - alpha) + s * alpha) >> 8. For example,
// black under white at alpha 128 gives (255 * 128) >> 8 = 0x7F.
uint32_t Blend(uint32_t d, uint32_t s, int alpha) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t db = (d >> shift) & 0xFF, sb = (s >> shift) & 0xFF;
        out |= ((db * uint32_t(256 - alpha) + sb * uint32_t(alpha)) >> 8) << shift;
    }
    return out;
}

TEST_F(GraphyTest, AlphaBlendFollowsTheByteFormulaOnOddWidths) {
    // The values 150 and -20 check clamping to 100 and 0.
    for (int percent : {0, 37, 50, 100, 150, -20}) {
        SCOPED_TRACE(percent);
        target.FillRandom(rng, 0xFFFFFF);
        std::vector<uint32_t> before = target.Pixels();
        // A 7 x 5 block at (3, 4) is taken from source (2, 1), so target (x, y) reads source (x -
        // 1, y - 3).
        graphy.AlphaBlend(target.dc(), 3, 4, 7, 5, source.dc(), 2, 1, percent);
        int clamped = std::clamp(percent, 0, 100);
        // The percent becomes a rounded 0..256 weight. 37 gives (9472 + 50) / 100 = 95, 50 gives
        // 128, and 100 gives 256, at which Blend returns the source byte unchanged.
        int alpha = (clamped * 256 + 50) / 100;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) {
                uint32_t old = before[size_t(y * 24 + x)] & 0xFFFFFF;
                bool inside = x >= 3 && x < 10 && y >= 4 && y < 9;
                uint32_t want = inside ? Blend(old, S(x - 1, y - 3), alpha) : old;
                ASSERT_EQ(T(x, y), want) << x << "," << y;
            }
    }
}

TEST_F(GraphyTest, AlphaBlendFullCopiesAndEmptySizesDoNothing) {
    graphy.AlphaBlend(target.dc(), 0, 0, 24, 16, source.dc(), 0, 0, 100);
    EXPECT_EQ(T(7, 7), S(7, 7));
    std::vector<uint32_t> before = target.Pixels();
    // A zero width, negative sizes and an empty rectangle (left equal to right) must each leave
    // every pixel as it was.
    graphy.AlphaBlend(target.dc(), 0, 0, 0, 16, source.dc(), 0, 0, 50);
    graphy.AlphaBlend(target.dc(), 0, 0, -5, -5, source.dc(), 0, 0, 50);
    RECT rect{4, 4, 4, 9};
    POINT at{0, 0};
    graphy.AlphaBlend(target.dc(), &rect, source.dc(), &at, 50);
    EXPECT_EQ(target.Pixels(), before);
}

TEST_F(GraphyTest, AlphaBlendRectangleFormHasNoExtraPixel) {
    target.Fill(0);
    source.Fill(0xFFFFFF);
    RECT rect{2, 2, 5, 4};
    POINT at{0, 0};
    // The 3 x 2 rectangle covers only (2..4, 2..3), and 0x7F7F7F is Blend(0, 0xFFFFFF, 128).
    graphy.AlphaBlend(target.dc(), &rect, source.dc(), &at, 50);
    EXPECT_EQ(T(4, 3), 0x7F7F7Fu);
    EXPECT_EQ(T(5, 3), 0u);
    EXPECT_EQ(T(4, 4), 0u);
}

TEST_F(GraphyTest, AlphaBlendKeySkipsKeyedPixels) {
    SprinkleKey();
    std::vector<uint32_t> before = target.Pixels();
    // The key here is a pixel value rather than a COLORREF, and 50 percent maps to weight 128.
    graphy.AlphaBlendKey(target.dc(), 0, 0, 24, 16, source.dc(), 0, 0, 50, kKey);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            uint32_t old = before[size_t(y * 24 + x)] & 0xFFFFFF;
            uint32_t want = S(x, y) == kKey ? old : Blend(old, S(x, y), 128);
            ASSERT_EQ(T(x, y), want) << x << "," << y;
        }
}

TEST_F(GraphyTest, QueriesAndTheBottomUpSection) {
    CBitmap picture;
    picture.Attach(MakeBitmap(6, 3, [](int x, int y) { return uint32_t(x * 16 + y); }));
    EXPECT_EQ(graphy.GetBitmapSize(&picture), CSize(6, 3));
    CBitmap empty;
    EXPECT_EQ(graphy.GetBitmapSize(&empty), CSize(0, 0));
    BITMAPINFOHEADER header{};
    header.biWidth = 9;
    header.biHeight = -4;
    // GetSize hands back the header's fields as they are, keeping the negative height.
    EXPECT_EQ(graphy.GetSize(&header), CSize(9, -4));
    // Pixel (5, 2) holds 5 * 16 + 2 = 0x52 in the low byte, which is blue, hence RGB(0, 0, 0x52).
    EXPECT_EQ(graphy.GetBitmapPixel(&picture, POINT{5, 2}), RGB(0, 0, 0x52));

    BITMAPINFO info{};
    void* bits = nullptr;
    // A positive biHeight makes the section bottom-up. The caller owns the returned handle and
    // deletes it at the end. The 40 checked below is sizeof(BITMAPINFOHEADER).
    HBITMAP section = graphy.CreateDIB32(target.dc(), 3, 2, &info, &bits);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(info.bmiHeader.biSize, 40u);
    EXPECT_EQ(info.bmiHeader.biHeight, 2);
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);
    static_cast<uint32_t*>(bits)[0] = 0x00ABCDEF; // the first row in memory is the bottom one
    EXPECT_EQ(PixelOf(section, 0, 1), 0xABCDEFu);
    DeleteObject(section);
}

} // namespace
} // namespace ui_test
