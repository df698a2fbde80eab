// Cursors from bit planes, .cur and .ico files through LoadImage (the
// entry that suits the size asked for), and animated cursors.

#include "platform/Errors.h"
#include "platform/images/Picture.h"
#include "platform/images/PngFile.h"
#include "platform/resources/Icon.h"
#include "platform/resources/Resource.h"
#include "tests/support/GdiCanvas.h"
#include "tests/support/IconBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace iconbytes;

namespace {

// The fill colour behind drawn cursors and icons; pixel checks mask with 0xFFFFFF so only the
// colour bytes are compared, never the top byte.
constexpr uint32_t kBackground = 0x00336699;

// Builds a square picture of one colour and encodes it as a DIB at the given bit depth, so tests
// can vary entry depth as well as size.
std::string SolidImage(int size, uint32_t colour, int bitCount = 32) {
    return DibImage(MakePicture(size, size, colour), bitCount);
}

// Wraps one 32-bit entry with its hot spot into a file; the 2 given to IconFile matches the header
// type that TruncatedAndLyingFilesAreRefused patches in to mean a cursor file.
std::string CursorFile(uint32_t colour, int hotX, int hotY, int size = 32) {
    return IconFile({Entry{size, size, 32, SolidImage(size, colour), hotX, hotY}}, 2);
}

// LoadImage with the temp folder's path; a cx and cy of 0 lets the system size choose, as the
// size-picking cases show.
HANDLE LoadFile(const TempFolder& folder, const std::string& name, UINT type, int cx, int cy,
                UINT flags = LR_LOADFROMFILE) {
    return LoadImage(nullptr, folder.File(name).c_str(), type, cx, cy, flags);
}

} // namespace

TEST(CursorPlanes, FollowTheAndXorRulesAndReadBackAsOneMonochromePlane) {
    // 16 x 1: pixels 0..3 are (AND, XOR) = (0,0) (0,1) (1,0) (1,1).
    const uint8_t andPlane[2] = {0x30, 0x00}; // bits 2 and 3
    const uint8_t xorPlane[2] = {0x50, 0x00}; // bits 1 and 3
    // Hot spot (1, 0) on a 16 x 1 cursor; at 16 pixels wide each plane row is exactly the two
    // bytes given.
    HCURSOR cursor = CreateCursor(nullptr, 1, 0, 16, 1, andPlane, xorPlane);
    ASSERT_NE(cursor, nullptr);
    GdiCanvas canvas(16, 1);
    canvas.Fill(kBackground);
    ASSERT_TRUE(DrawIcon(canvas.dc(), 0, 0, reinterpret_cast<HICON>(cursor)));
    EXPECT_EQ(canvas.At(0, 0) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(canvas.At(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(canvas.At(2, 0) & 0xFFFFFF, kBackground);
    EXPECT_EQ(canvas.At(3, 0) & 0xFFFFFF, kBackground ^ 0xFFFFFFu);

    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(cursor), &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 1u);
    // A monochrome cursor has no colour bitmap; both planes live in the mask, which is why it is
    // twice the cursor's height.
    EXPECT_EQ(info.hbmColor, nullptr);
    BITMAP bm{};
    ASSERT_TRUE(GetObject(info.hbmMask, sizeof bm, &bm));
    EXPECT_EQ(bm.bmHeight, 2); // AND plane over XOR plane
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmMask);
    // Row 0 is the AND plane, where pixel 2 is set (white) and pixel 1 clear (black); row 1 is the
    // XOR plane, where the reverse holds.
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 0));
    // The mask is selected back out before the DC is deleted, so the bitmap can still be used and
    // freed afterwards.
    SelectObject(dc, old);
    DeleteDC(dc);
    // Rebuilt from that one plane, it draws the same.
    HICON rebuilt = CreateIconIndirect(&info);
    ASSERT_NE(rebuilt, nullptr);
    GdiCanvas again(16, 1);
    again.Fill(kBackground);
    DrawIcon(again.dc(), 0, 0, rebuilt);
    EXPECT_EQ(again.Pixels(), canvas.Pixels());
    // GetIconInfo hands the caller its own bitmaps; only the mask is freed, since hbmColor was
    // checked to be null.
    DeleteObject(info.hbmMask);
    DestroyIcon(rebuilt);
    EXPECT_TRUE(DestroyCursor(cursor));

    // An x hot spot of 16 equals the width, so it lies past the last column, 15.
    EXPECT_EQ(CreateCursor(nullptr, 16, 0, 16, 1, andPlane, xorPlane), nullptr); // hot spot outside
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 0, 1, andPlane, xorPlane), nullptr);
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 16, 1, nullptr, xorPlane), nullptr);
}

// The file holds 16 (8-bit), 48 (32-bit) and two 32 entries at 4 and 24 bits, each a distinct
// colour, so the drawn colour shows which entry was chosen. For 40 the distances to 32 and 48 are
// both 8, and 48 wins; 64 has no entry and takes 48; 30 is nearest 32, where the 24-bit entry
// beats the 4-bit one.
TEST(IconFiles, LoadImagePicksTheEntryNearestTheSizeAsked) {
    TempFolder folder;
    folder.Write("sizes.ico", IconFile({Entry{16, 16, 8, SolidImage(16, 0x00FF0000, 8)},
                                        Entry{48, 48, 32, SolidImage(48, 0x000000FF)},
                                        Entry{32, 32, 4, SolidImage(32, 0x0000FF00, 4)},
                                        Entry{32, 32, 24, SolidImage(32, 0x00FFFF00, 24)}}));
    struct Case {
        int cx, cy, size;
        uint32_t colour;
    } cases[] = {
        {16, 16, 16, 0xFF0000}, {48, 48, 48, 0x0000FF}, {64, 64, 64, 0x0000FF},
        {40, 40, 40, 0x0000FF}, // a tie between 32 and 48 goes to the larger
        {30, 30, 30, 0xFFFF00}, // of two 32s the deeper wins
        {0, 0, 32, 0xFFFF00},   // no size: the system size picks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cx);
        HICON icon = static_cast<HICON>(LoadFile(folder, "sizes.ico", IMAGE_ICON, c.cx, c.cy));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm{};
        // The width of the colour bitmap gives the size of the entry LoadImage chose.
        GetObject(info.hbmColor, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, c.size);
        GdiCanvas canvas(c.size, c.size);
        DrawIcon(canvas.dc(), 0, 0, icon);
        // The bottom-right pixel is read so the check does not depend on the corner the PNG tests
        // make see-through.
        EXPECT_EQ(canvas.At(c.size - 1, c.size - 1) & 0xFFFFFF, c.colour);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

// A PNG entry keeps per-pixel alpha: the corner with alpha 0 lets the background through, while
// the opaque 0xFF2040C0 elsewhere draws as 0x2040C0.
TEST(IconFiles, PngEntriesKeepTheirAlpha) {
    platform::PixelImage picture;
    picture.Reset(64, 64, 0xFF2040C0u);
    picture.hasAlpha = true;
    picture.At(0, 0) = 0; // see-through corner
    std::string png;
    ASSERT_TRUE(platform::EncodePng(picture, png));
    TempFolder folder;
    folder.Write("large.ico", IconFile({Entry{16, 16, 8, SolidImage(16, 0x00FF0000, 8)},
                                        Entry{64, 64, 32, png}}));
    HICON icon = static_cast<HICON>(LoadFile(folder, "large.ico", IMAGE_ICON, 64, 64));
    ASSERT_NE(icon, nullptr);
    GdiCanvas canvas(64, 64);
    canvas.Fill(kBackground);
    DrawIcon(canvas.dc(), 0, 0, icon);
    EXPECT_EQ(canvas.At(0, 0) & 0xFFFFFF, kBackground);
    EXPECT_EQ(canvas.At(63, 63) & 0xFFFFFF, 0x2040C0u);
    DestroyIcon(icon);
    // A PNG stream cut short is refused like any other broken image.
    folder.Write("cut.ico", IconFile({Entry{64, 64, 32, png.substr(0, png.size() / 2)}}));
    EXPECT_EQ(LoadFile(folder, "cut.ico", IMAGE_ICON, 64, 64), nullptr);
}

TEST(IconFiles, CursorsLoadFromTheirFilesAndTheKindMustMatch) {
    TempFolder folder;
    folder.Write("point.cur", CursorFile(0x00FF0000, 5, 7));
    folder.Write("plain.ico", IconFile({Entry{32, 32, 32, SolidImage(32, 0x00FF0000)}}));
    HCURSOR cursor = static_cast<HCURSOR>(LoadFile(folder, "point.cur", IMAGE_CURSOR, 0, 0));
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(cursor), &info));
    EXPECT_EQ(info.xHotspot, 5u);
    EXPECT_EQ(info.yHotspot, 7u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyCursor(cursor);
    // The kind must match both ways: a cursor file asked for as an icon and an icon file asked for
    // as a cursor both give null.
    EXPECT_EQ(LoadFile(folder, "point.cur", IMAGE_ICON, 0, 0), nullptr);
    EXPECT_EQ(LoadFile(folder, "plain.ico", IMAGE_CURSOR, 0, 0), nullptr);
    // Clearing the last error first proves ERROR_FILE_NOT_FOUND comes from this load.
    SetLastError(0);
    EXPECT_EQ(LoadFile(folder, "missing.ico", IMAGE_ICON, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(IconFiles, TruncatedAndLyingFilesAreRefused) {
    TempFolder folder;
    const std::string good = IconFile({Entry{16, 16, 8, SolidImage(16, 0x00FF0000, 8)},
                                       Entry{32, 32, 32, SolidImage(32, 0x000000FF)}});
    // Every 29th prefix, starting with the empty file, must be refused with ERROR_INVALID_DATA
    // rather than some other error.
    for (size_t length = 0; length < good.size(); length += 29) {
        folder.Write("cut.ico", good.substr(0, length));
        SetLastError(0);
        EXPECT_EQ(LoadFile(folder, "cut.ico", IMAGE_ICON, 32, 32), nullptr) << length;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA)) << length;
    }
    // Overwrites four bytes little-endian at the given offset; the 6-byte header is followed by
    // 16-byte directory entries whose bytes 8 and 12 hold the image size and image offset.
    auto patched = [&](size_t at, uint32_t value) {
        std::string bad = good;
        for (int i = 0; i < 4; ++i)
            bad[at + size_t(i)] = char(value >> (8 * i));
        folder.Write("bad.ico", bad);
        return LoadFile(folder, "bad.ico", IMAGE_ICON, 16, 16);
    };
    EXPECT_EQ(patched(6 + 8, 0x10000000), nullptr);       // first image size beyond the file
    EXPECT_EQ(patched(6 + 16 + 12, 0xFFFFFFF0), nullptr); // second image offset beyond it
    EXPECT_EQ(patched(6 + 12, 2), nullptr);               // first image inside the directory
    // The four-byte write covers the two-byte count and also the first entry's width and height
    // bytes.
    EXPECT_EQ(patched(4, 0x0009), nullptr);               // more entries than the file holds
    EXPECT_EQ(patched(0, 0x00020000), nullptr);           // type 2 is a cursor file
    // Writing the true header back must load again, so the refusals above come from the values
    // written, not from the rewrite.
    EXPECT_NE(patched(0, 0x00010000), nullptr);           // the good header again
}

// Rates are in sixtieths of a second, so 6, 12, 6 and 30 give steps over 0 to 99, 100 to 299, 300
// to 399 and 400 to 899 ms. At 350 ms step 2 shows frame 1, and at 900 the 900 ms cycle starts
// over at frame 2.
TEST(AnimatedCursors, FramesRatesAndSequenceAreReadAndTheFirstStepShows) {
    const std::vector<std::string> frames = {
        CursorFile(0x00FF0000, 1, 1), CursorFile(0x0000FF00, 1, 1), CursorFile(0x000000FF, 1, 1)};
    std::string ani = AniFile(frames, {6, 12, 6, 30}, {2, 0, 1, 0});
    // FALSE asks CreateIconFromResource for a cursor rather than an icon.
    HCURSOR cursor = reinterpret_cast<HCURSOR>(CreateIconFromResource(
        reinterpret_cast<PBYTE>(ani.data()), DWORD(ani.size()), FALSE, 0x30000));
    ASSERT_NE(cursor, nullptr);
    platform::AnimatedCursorInfo info;
    ASSERT_TRUE(platform::GetAnimatedCursorInfo(cursor, info));
    EXPECT_EQ(info.frameCount, 3);
    EXPECT_EQ(info.rates, (std::vector<DWORD>{6, 12, 6, 30}));
    EXPECT_EQ(info.sequence, (std::vector<int>{2, 0, 1, 0}));
    // The handle looks like the first step's frame (blue).
    EXPECT_EQ(platform::CursorShapeOf(cursor)->pixels[0], 0xFF0000FFu);
    // Steps last 100, 200, 100 and 500 ms; the sequence repeats.
    EXPECT_EQ(platform::AnimatedCursorFrameAt(cursor, 0), 2);
    EXPECT_EQ(platform::AnimatedCursorFrameAt(cursor, 99), 2);
    EXPECT_EQ(platform::AnimatedCursorFrameAt(cursor, 100), 0);
    EXPECT_EQ(platform::AnimatedCursorFrameAt(cursor, 350), 1);
    EXPECT_EQ(platform::AnimatedCursorFrameAt(cursor, 899), 0);
    EXPECT_EQ(platform::AnimatedCursorFrameAt(cursor, 900), 2);
    platform::CursorShape frame;
    ASSERT_TRUE(platform::GetAnimatedCursorFrame(cursor, 1, frame));
    EXPECT_EQ(frame.pixels[0], 0xFF00FF00u);
    // With three frames, index 3 is out of range.
    EXPECT_FALSE(platform::GetAnimatedCursorFrame(cursor, 3, frame));
    DestroyCursor(cursor);

    // Without rate and sequence: every frame once, at the header's rate.
    TempFolder folder;
    // The fourth argument is the header's rate, which each frame takes when no rate table is
    // present.
    folder.Write("plain.ani", AniFile(frames, {}, {}, 4));
    cursor = static_cast<HCURSOR>(LoadFile(folder, "plain.ani", IMAGE_CURSOR, 0, 0));
    ASSERT_NE(cursor, nullptr);
    ASSERT_TRUE(platform::GetAnimatedCursorInfo(cursor, info));
    EXPECT_EQ(info.rates, (std::vector<DWORD>{4, 4, 4}));
    EXPECT_EQ(info.sequence, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(platform::CursorShapeOf(cursor)->pixels[0], 0xFFFF0000u);
    DestroyCursor(cursor);
    // A cursor that is not animated reports -1 rather than a frame index.
    EXPECT_EQ(platform::AnimatedCursorFrameAt(LoadCursor(nullptr, IDC_ARROW), 0), -1);
}

TEST(AnimatedCursors, BrokenFilesAreRefused) {
    const std::vector<std::string> frames = {CursorFile(0x00FF0000, 1, 1, 8),
                                             CursorFile(0x0000FF00, 1, 1, 8)};
    // A refusal counts only when the handle is null and the last error is ERROR_INVALID_DATA; a
    // handle made by mistake is destroyed so it does not leak.
    auto refused = [](std::string bytes) {
        SetLastError(0);
        HICON made = CreateIconFromResource(reinterpret_cast<PBYTE>(bytes.data()),
                                            DWORD(bytes.size()), FALSE, 0x30000);
        if (made)
            DestroyIcon(made);
        return made == nullptr && GetLastError() == DWORD(ERROR_INVALID_DATA);
    };
    const std::string good = AniFile(frames, {5, 5, 5}, {0, 1, 0});
    // The intact file must load, so every refusal below comes from the damage alone.
    ASSERT_FALSE(refused(good));
    for (size_t length = 12; length < good.size(); ++length)
        EXPECT_TRUE(refused(good.substr(0, length))) << length;
    // The sequence names frame 2, but only frames 0 and 1 exist.
    EXPECT_TRUE(refused(AniFile(frames, {5, 5, 5}, {0, 2, 0}))); // names a missing frame
    EXPECT_TRUE(refused(AniFile(frames, {5}, {0, 1, 0})));       // rate table too short
    EXPECT_TRUE(
        refused(AniFile({frames[0]}, {}, {}).replace(8 + 4 + 8 + 4, 1, "\x05"))); // 5 frames said
    EXPECT_TRUE(refused(AniFile({"not a cursor"}, {}, {})));
    std::string lying = good;
    // Byte 4 is the low byte of the little-endian size after the RIFF tag.
    lying[4] = char(0x7F); // RIFF size past the end
    EXPECT_TRUE(refused(lying));
}
