/*
 * Tests the sprite image types and the GDI helpers they draw with: image-list reference counts and
 * auto-free, frame and text limits, fan-card hit rectangles, masked, alpha and digit images,
 * state-image alpha cells, keyed and alpha blits, memory DCs, regions, theme bitmaps and picture
 * loading. Scene tests place an image on a fixed line through ImageSceneTest::Show, advance the
 * window's clock with Run and read composed pixels back with wnd.Pixel. The plain GDI tests draw
 * into a memory DC of their own and read it with GetPixel. Every test deletes the bitmaps it made;
 * images passed to wnd.AddImage are not deleted by the test.
 */
#include "SpriteTestKit.h"

#include "platform/images/BmpFile.h"
#include "platform/images/PngFile.h"
#include "platform/system/Profile.h"
#include "sprite/DigitImage.h"
#include "sprite/FrameImage.h"
#include "sprite/GdiRoutines.h"
#include "sprite/Picture.h"
#include "sprite/StateImage.h"
#include "sprite/TextImage.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>

using namespace sprite_test;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Converted with Rgb so it compares directly with what wnd.Pixel returns.
const uint32_t kBack = Rgb(TestSpriteWnd::kBackground);

// A 1×1 solid image that sets a flag owned by the test when it is destroyed, so the test can see
// whether the list deleted it.
class CountedImage : public SolidImage {
public:
    CountedImage(bool* deleted) : SolidImage(1, 1, {0}), m_deleted(deleted) {}
    ~CountedImage() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

// Each image gets one AddRef and one Release, so both counts fall back to 0. Only the auto-free
// image is then deleted and dropped, so its id 9 is no longer found and one entry remains.
TEST(SpriteImageListTest, AutofreeImagesGoAtTheirLastReleaseOthersStay) {
    bool keptGone = false, freedGone = false;
    CSpriteImageList list;
    auto* kept = new CountedImage(&keptGone);
    auto* freed = new CountedImage(&freedGone);
    freed->m_bAutoFree = TRUE;
    freed->m_nId = 9;
    POSITION k = list.Add(kept);
    POSITION f = list.Add(freed);
    CSpriteImage* found = nullptr;
    // Find returns the position and also writes the image through the out pointer.
    EXPECT_EQ(list.Find(9, &found), f);
    EXPECT_EQ(found, freed);
    list.AddRef(k);
    list.AddRef(f);
    EXPECT_EQ(list.Release(k), 0);
    EXPECT_EQ(list.Release(f), 0);
    EXPECT_FALSE(keptGone);
    EXPECT_TRUE(freedGone);
    EXPECT_EQ(list.Find(9), nullptr);
    EXPECT_EQ(list.GetCount(), 1);
}

// Cell i covers x from 4i to 4i+4 of the 40-pixel strip, e.g. cell 3 is 12..16. Once kMaxFrames
// cells are in, the next AddFrame fails. The rejected frame leaves the cell width and the frame
// count as they were.
TEST(SpriteImageTest, LimitsOfFramesAndText) {
    HBITMAP strip = MakeBitmap(40, 10, [](int, int) { return kWhite; });
    CFrameImage frames;
    for (int i = 0; i < CFrameImage::kMaxFrames; ++i) {
        RECT cell{i * 4, 0, i * 4 + 4, 10};
        ASSERT_TRUE(frames.AddFrame(strip, &cell, 10));
    }
    EXPECT_FALSE(frames.AddFrame(strip, nullptr, 10));
    EXPECT_EQ(frames.GetSize(nullptr).cx, 4);
    EXPECT_EQ(frames.GetFrameCount(nullptr), 10);

    CTextImage text;
    // 499 characters are accepted and 500 are refused, so the text limit lies between the two.
    EXPECT_TRUE(text.SetText(std::string(499, 'a').c_str(), "宋体", 12, kBlack));
    EXPECT_FALSE(text.SetText(std::string(500, 'a').c_str(), "宋体", 12, kBlack));
    DeleteObject(strip);
}

TEST(SpriteImageTest, ACardInsideAFanIsHitOnlyOnItsVisibleStrip) {
    HBITMAP face = MakeBitmap(71, 96, [](int, int) { return kWhite; });
    CCardFaceImage card;
    card.AddFrame(face, nullptr, 0);
    // Index 5 is the fan's last card, the only one that shows whole.
    card.SetFanLastIndex(5);
    SPRITEINFO sprite{};
    sprite.nUser[0] = CCardFaceImage::kFanCard;
    // nUser[1] packs 15 in its high 16 bits and the card's index 2 in its low 16. Index 2 comes
    // before the last index, so only the strip up to 15 counts.
    sprite.nUser[1] = (15 << 16) | 2;
    EXPECT_EQ(card.GetRect(&sprite, 0).right, 15);
    sprite.nUser[1] = (15 << 16) | 5; // the last card shows whole
    EXPECT_EQ(card.GetRect(&sprite, 0).right, 71);
    // Without the kFanCard mark the card keeps its full 71-pixel width, whatever nUser[1] holds.
    sprite.nUser[0] = 7;
    sprite.nUser[1] = (15 << 16) | 2;
    EXPECT_EQ(card.GetRect(&sprite, 0).right, 71);
    DeleteObject(face);
}

class ImageSceneTest : public SpriteWndTestBase {
protected:
    // Puts the image on a fixed line at (x, y) with alpha 255, adds it with the given z and value,
    // and starts it animated. Returns the sprite's position.
    POSITION Show(CSpriteImage* image, int x, int y, int z = 0, int value = 0) {
        CSpriteLine* line = CreateSpriteLine(kLineFixed);
        line->SetFrom(x, y, 0, 255);
        POSITION s = wnd.AddSprite(wnd.AddImage(image), line, 0, z, 0, value, nullptr, FALSE);
        wnd.StartSprite(s, 0, 0, -1, -1, TRUE);
        return s;
    }
};

// A masked frame may be drawn in one pass with its clear pixels in a key
// colour: a shown pixel of any colour, the usual key's too, must still show.
TEST_F(ImageSceneTest, AMaskedFrameShowsTheBackgroundThroughItsMaskAndEveryColourOfItsPicture) {
    // Frame: a square of three colours (the usual key, the next one, red);
    // mask: white (keep the background) around the square.
    HBITMAP picture = MakeBitmap(20, 20, [](int x, int y) {
        // Outside the 10×10 square the picture is black and the mask is white, so the background
        // shows there.
        if (x < 5 || x >= 15 || y < 5 || y >= 15)
            return kBlack;
        // Three bands: x 5..7, 8..10 and 11..14. The probes at 56, 59 and 62 fall on picture
        // columns 6, 9 and 12, one in each band.
        return x < 8 ? RGB(255, 0, 255) : x < 11 ? RGB(255, 1, 0) : RGB(255, 0, 0);
    });
    HBITMAP mask = MakeBitmap(20, 20, [](int x, int y) {
        return x >= 5 && x < 15 && y >= 5 && y < 15 ? kBlack : kWhite;
    });
    auto* image = new CFrameImage;
    image->AddFrame(picture, nullptr, 0);
    image->SetMask(mask, nullptr);
    Show(image, 50, 50);
    Run(10);
    EXPECT_EQ(wnd.Pixel(56, 60), Rgb(RGB(255, 0, 255)));
    EXPECT_EQ(wnd.Pixel(59, 60), Rgb(RGB(255, 1, 0)));
    EXPECT_EQ(wnd.Pixel(62, 60), Rgb(RGB(255, 0, 0)));
    // (51,51) and (68,68) are picture points (1,1) and (18,18), both in the masked border.
    EXPECT_EQ(wnd.Pixel(51, 51), kBack);
    EXPECT_EQ(wnd.Pixel(68, 68), kBack);
    DeleteObject(picture);
    DeleteObject(mask);
}

TEST_F(ImageSceneTest, ConstantAlphaBlendsAndTheHighlightTintsOnlyItsCard) {
    HBITMAP white = MakeBitmap(10, 10, [](int, int) { return kWhite; });
    auto* card = new CAlphaFrameImage;
    card->AddFrame(white, nullptr, 0);
    POSITION image = wnd.AddImage(card);
    // Each call puts a 10×10 white card at (x, 10) with its own alpha. words goes into nUser[2],
    // where kHighlightBit asks for the tint.
    auto place = [&](int x, BYTE alpha, int words) {
        CSpriteLine* line = CreateSpriteLine(kLineFixed);
        line->SetFrom(x, 10, 0, alpha);
        POSITION s = wnd.AddSprite(image, line, 0, 0, 0, 0, nullptr, FALSE);
        wnd.GetSpriteAt(s)->nUser[2] = words;
        wnd.StartSprite(s, 0, 0, -1, -1, TRUE);
    };
    place(10, 255, 0);
    place(30, 255, CAlphaFrameImage::kHighlightBit);
    place(50, 128, 0);
    Run(10);
    EXPECT_EQ(wnd.Pixel(15, 15), 0xFFFFFFu);
    const uint32_t tinted = wnd.Pixel(35, 15);
    EXPECT_NE(tinted, 0xFFFFFFu);
    // The sum is 56961; divided by 255 that gives 223, which is 0xDF.
    EXPECT_EQ(tinted & 0xFF, 0xDFu); // blue: (0xC0 * 128 + 0xFF * 127) / 255
    const uint32_t half = wnd.Pixel(55, 15);
    // Third card, alpha 128: (255·128 + 96·127) / 255 = 44832 / 255, which truncates to 175.
    EXPECT_EQ(half >> 8 & 0xFF, (0xFFu * 128 + 96 * 127) / 255);
    DeleteObject(white);
}

TEST_F(ImageSceneTest, ACountdownShowsEachSecondsNumber) {
    // Background: grey picture, opaque alpha. Digits: cell d has red d*20.
    HBITMAP background =
        MakeBitmap(40, 20, [](int x, int) { return x < 20 ? RGB(128, 128, 128) : kWhite; });
    // Ten 5-pixel cells. The top four rows of cell d are red d·20+10, so 0 gives 10 and 5 gives
    // 110. The bottom rows are the key colour.
    HBITMAP digits = MakeBitmap(
        50, 8, [](int x, int y) { return y < 4 ? RGB((x / 5) * 20 + 10, 0, 0) : kKeyColor; });
    auto* countdown = new CDigitImage;
    countdown->SetBitmaps(background, digits, 2, 2, 10, 2);
    CSpriteLine* line = CreateSpriteLine(kLineFixed);
    line->SetFrom(100, 100, 0, 255);
    POSITION s = wnd.AddSprite(wnd.AddImage(countdown), line, 0, 0, 1, 0, nullptr, FALSE);
    // The count starts at 5.
    wnd.GetSpriteAt(s)->nUser[1] = 5;
    wnd.StartSprite(s, kNotifyWindow, 0, -1, -1, TRUE);
    for (int shown = 5; shown >= 1; --shown) {
        Run(10);
        // Red 10 at the tens place is cell 0.
        EXPECT_EQ(wnd.Pixel(102, 102) >> 16, 10u) << "tens of " << shown;
        // For shown = 3 the units digit must read red 70, which is cell 3.
        EXPECT_EQ(wnd.Pixel(110, 102) >> 16, unsigned(shown * 20 + 10)) << "units";
        EXPECT_EQ(wnd.Pixel(110, 108), 0x7F7F7Fu) << "the key shows the background";
        // Together with the Run(10) above, each pass advances 1000, so the five passes cover the
        // five seconds before the single end event.
        Run(990);
    }
    EXPECT_EQ(wnd.Count("end"), 1);
    DeleteObject(background);
    DeleteObject(digits);
}

TEST(GdiRoutineTest, StateImagesBlendEachStateByItsOwnAlphaCell) {
    // Eight cells: states 0..3 in red 0, 60, 120, 180; alpha cell 4 opaque,
    // cells 5..7 clear.
    HBITMAP eight = MakeBitmap(80, 10, [](int x, int) {
        return x < 40 ? RGB(x / 10 * 60, 0, 0) : (x < 50 ? kWhite : kBlack);
    });
    CStateImage image;
    ASSERT_TRUE(image.SetBitmaps(eight, nullptr, FALSE));
    // Read with FALSE, the 80-pixel strip has 10-pixel cells. The TRUE read below yields 16, that
    // is 80 / 5.
    EXPECT_EQ(image.GetSize(nullptr).cx, 10);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = MakeBitmap(10, 10, [](int, int) { return RGB(0, 0, 200); });
    HGDIOBJ old = SelectObject(dc, target);
    // State 1 is drawn red 60 but its alpha cell is clear, so the blue target stays unchanged.
    image.Draw(dc, 1, nullptr, 0, 0, 10, 10, 0, 0, 255);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 200)); // state 1's alpha is 0
    image.Draw(dc, 0, nullptr, 0, 0, 10, 10, 0, 0, 255);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0)); // state 0's is opaque
    CStateImage five;
    ASSERT_TRUE(five.SetBitmaps(eight, nullptr, TRUE));
    EXPECT_EQ(five.GetSize(nullptr).cx, 16);
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    DeleteObject(eight);
}

TEST(GdiRoutineTest, TransparentBlitKeysAndAlphaBlitBlends) {
    HBITMAP source =
        MakeBitmap(4, 4, [](int x, int) { return x < 2 ? RGB(9, 9, 9) : RGB(200, 0, 0); });
    HBITMAP dest = MakeBitmap(4, 4, [](int, int) { return RGB(0, 0, 100); });
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dest);
    {
        SourceDC src(source);
        // Columns 0..1 carry the key colour and are skipped. Columns 2..3 are copied.
        TransparentBlit(dc, 0, 0, 4, 4, src.dc(), 0, 0, 4, 4, 0); // key: the top-left's colour
    }
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 100));
    EXPECT_EQ(GetPixel(dc, 3, 0), RGB(200, 0, 0));

    HBITMAP opaque = MakeBitmap(4, 4, [](int, int) { return RGB(0, 0, 255); });
    HBITMAP clear = MakeBitmap(4, 4, [](int, int) { return RGB(255, 255, 0); }); // blue byte 0
    // The blue byte of the alpha bitmap weights the source.
    AlphaBlit(dc, 0, 0, 4, 4, source, 0, 0, clear, 0, 0);
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(200, 0, 0)); // clear alpha: unchanged
    AlphaBlit(dc, 0, 0, 4, 4, source, 0, 0, opaque, 0, 0);
    // Even fully opaque, the source is scaled by 255/256: 9 gives 8 and 200 gives 199.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(8, 8, 8)); // 9 * 255 / 256
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(199, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    for (HBITMAP b : {source, dest, opaque, clear})
        DeleteObject(b);
}

TEST(GdiRoutineTest, MemoryDCsRegionsPicturesAndThemeBitmaps) {
    // A folder of its own: the shuffled runs of this program go side by side.
    const TempFolder scratch;
    const std::string& folder = scratch.Path();
    platform::PixelImage ring;
    // 8×8 magenta with a green 4×4 square at x and y 2..5.
    ring.Reset(8, 8, platform::MakePixel(255, 0, 255));
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            ring.At(x, y) = platform::MakePixel(0, 200, 0);
    ASSERT_TRUE(platform::SaveBmpFile(folder + "/ring.bmp", ring, platform::BmpFormat::Rgb24));
    const std::string ini = folder + "/theme.ini";
    WritePrivateProfileString("MAIN", "back", (folder + "/ring.bmp").c_str(), ini.c_str());
    // "back" holds a full path. "near" is a bare name, resolved against the folder passed to
    // LoadThemeBitmap.
    WritePrivateProfileString("MAIN", "near", "ring.bmp", ini.c_str());

    HBITMAP whole = LoadThemeBitmap(ini.c_str(), "MAIN", "back", nullptr);
    HBITMAP joined = LoadThemeBitmap(ini.c_str(), "MAIN", "near", folder.c_str());
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(GetHBitmapSize(whole).cx, 8);
    // A key missing from the ini file yields no bitmap.
    EXPECT_EQ(LoadThemeBitmap(ini.c_str(), "MAIN", "missing", nullptr), nullptr);

    CBitmap* held = new CBitmap;
    held->Attach(whole);
    CMemDC memory(nullptr, held);
    // The box from 2 to 6 is the green square alone, so the magenta ring is left out as the key
    // colour.
    HRGN region = memory.RegionFromBitmap(kKeyColor);
    RECT box;
    GetRgnBox(region, &box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.bottom, 6);
    DeleteObject(region);
    memory.Create(nullptr, 30, 20); // again: the first bitmap is let go, the DC kept
    EXPECT_EQ(memory.GetSize().cx, 30);
    // The fresh bitmap reads black at (0,0).
    EXPECT_EQ(GetPixel(memory.m_hDC, 0, 0), RGB(0, 0, 0));
    // The caller now owns the detached bitmap and deletes it below.
    HBITMAP taken = memory.DetachBitmap();
    EXPECT_EQ(GetHBitmapSize(taken).cy, 20);
    DeleteObject(taken);
    delete held;
    DeleteObject(joined);

    CPicture picture;
    // An empty path and a missing file both fail to load.
    EXPECT_FALSE(picture.Load(""));
    EXPECT_FALSE(picture.Load((folder + "/none.bmp").c_str()));
    ASSERT_TRUE(picture.Load((folder + "/ring.bmp").c_str()));
    EXPECT_EQ(picture.GetWidth(), 8);
    HRGN shape = picture.GetRegion(kKeyColor);
    // (3,3) is in the green square. (0,0) is on the keyed ring.
    EXPECT_TRUE(PtInRegion(shape, 3, 3));
    EXPECT_FALSE(PtInRegion(shape, 0, 0));
    DeleteObject(shape);
}

} // namespace
