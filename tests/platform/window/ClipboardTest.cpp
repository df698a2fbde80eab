// The clipboard without a desktop: text and bitmaps kept in the process.

#include "platform/window/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/ClipboardText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform_test::ClipboardText;

// Makes a movable block holding the text and its terminating zero, left unlocked. Once
// SetClipboardData accepts the block the clipboard owns it; a refused block stays with the caller.
HGLOBAL TextBlock(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

TEST(ClipboardTest, TextGoesRoundAndAnEmptiedClipboardHoldsNothing) {
    // GBK bytes of non-ASCII text show that CF_TEXT gives back the stored bytes unchanged.
    const std::string gbk = platform::UnicodeToGbk(U"复制 ok");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)); // one opener at a time
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = TextBlock(gbk);
    // On success SetClipboardData returns the very block it was given.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    ASSERT_TRUE(CloseClipboard());
    // The text stays available after closing, and can be read without opening.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(ClipboardText(), gbk);

    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    // Emptying frees the block the clipboard owned; a freed block reports a size of 0.
    EXPECT_EQ(GlobalSize(block), 0u); // the clipboard freed its block
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(ClipboardText(), "<none>");
}

TEST(ClipboardTest, NothingHappensWithoutOpeningAndBitmapsStayInTheProcess) {
    HGLOBAL block = TextBlock("x");
    // Without an open clipboard nothing is taken, so the test frees the block itself.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    GlobalFree(block);

    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap);
    // A block that is no bitmap is refused for CF_BITMAP, and the bitmap already held stays.
    EXPECT_EQ(SetClipboardData(CF_BITMAP, TextBlock("not a bitmap")), nullptr);
    EXPECT_EQ(GetClipboardData(CF_BITMAP), bitmap);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    // An object type of 0 means the handle no longer names a live object.
    EXPECT_EQ(GetObjectType(bitmap), 0u); // deleted with the clipboard's contents
}

TEST(ClipboardTest, ABitmapReadsBackWithItsPixelsAndBelongsToTheClipboard) {
    HDC screen = GetDC(nullptr);
    HBITMAP shot = CreateCompatibleBitmap(screen, 3, 2);
    ReleaseDC(nullptr, screen);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, shot);
    // Pixel i sits at column i%3 and row i/3; for example, i=4 is (1,1) with RGB(40,251,28).
    for (int i = 0; i < 6; ++i)
        SetPixel(dc, i % 3, i / 3, RGB(10 * i, 255 - i, 7 * i));
    // The bitmap is taken out of the DC before the clipboard takes it.
    SelectObject(dc, old);

    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_EQ(SetClipboardData(CF_BITMAP, shot), shot);
    ASSERT_TRUE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    HBITMAP back = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    // Only the bitmap format is held, so asking for text gives nothing.
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    ASSERT_TRUE(CloseClipboard());
    ASSERT_NE(back, nullptr);
    // Reading through a memory DC checks that all six pixels survived the trip through the
    // clipboard.
    old = SelectObject(dc, back);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetPixel(dc, i % 3, i / 3), RGB(10 * i, 255 - i, 7 * i)) << i;
    SelectObject(dc, old);
    DeleteDC(dc);

    // A new bitmap replaces the old one, which the clipboard deletes.
    HBITMAP next = CreateBitmap(1, 1, 1, 32, nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Emptying deletes the old bitmap even before a new one is set.
    EXPECT_EQ(GetObjectType(shot), 0u);
    SetClipboardData(CF_BITMAP, next);
    CloseClipboard();
    // The new bitmap lives while the clipboard holds it; the last emptying below deletes it.
    EXPECT_EQ(GetObjectType(next), DWORD(OBJ_BITMAP));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

} // namespace
