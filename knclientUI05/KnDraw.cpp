// Copying and drawing bitmaps: plain, stretched and through a colour mask.

#include "knclientUI05/KnClientPublic.h"

#include "platform/resources/Resource.h"
#include "platform/window/SystemMetrics.h"

#include <cstdlib>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A memory DC holding a bitmap for the length of one call.
class SelectedBitmap {
public:
    // m_old is set only when the DC was created and the selection succeeded, so otherwise dc()
    // reports null and the destructor only deletes the DC.
    SelectedBitmap(HDC like, HBITMAP bitmap) : m_dc(CreateCompatibleDC(like)) {
        if (m_dc)
            m_old = SelectObject(m_dc, bitmap);
    }
    ~SelectedBitmap() {
        // The old object goes back before DeleteDC, so the bitmap is no longer selected into this
        // DC when the caller later uses or deletes it.
        if (m_old)
            SelectObject(m_dc, m_old);
        if (m_dc)
            DeleteDC(m_dc);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    HDC dc() const { return m_old ? m_dc : nullptr; }

private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

// BitBlt when the sizes agree, else StretchBlt from the working size.
BOOL Put(HDC dc, int x, int y, int width, int height, HDC source, int sourceWidth, int sourceHeight,
         DWORD rop) {
    // A width or height of opposite sign to the source's mirrors the picture, since StretchBlt
    // flips on a sign difference; DrawBitmapMasked relies on this for negative sizes.
    if (width == sourceWidth && height == sourceHeight)
        return BitBlt(dc, x, y, width, height, source, 0, 0, rop);
    return StretchBlt(dc, x, y, width, height, source, 0, 0, sourceWidth, sourceHeight, rop);
}

} // namespace

BOOL GetBitmapExtent(HBITMAP bitmap, int* width, int* height) {
    BITMAP bm;
    // Either out pointer may be null when only one side is wanted.
    if (!bitmap || !GetObject(bitmap, sizeof bm, &bm))
        return FALSE;
    if (width)
        *width = bm.bmWidth;
    if (height)
        *height = bm.bmHeight;
    return TRUE;
}

BOOL StretchDrawBitmap(HBITMAP dest, HBITMAP source, HPALETTE palette, const RECT* sourceRect,
                       const RECT* destRect) {
    int sw = 0, sh = 0, dw = 0, dh = 0;
    if (!dest || !source || !GetBitmapExtent(source, &sw, &sh) || !GetBitmapExtent(dest, &dw, &dh))
        return FALSE;
    // A null rectangle means the whole bitmap, as its extent reports.
    RECT from = sourceRect ? *sourceRect : RECT{0, 0, sw, sh};
    RECT to = destRect ? *destRect : RECT{0, 0, dw, dh};
    // A null DC gives memory DCs compatible with the screen, so neither bitmap needs a caller's
    // DC.
    SelectedBitmap target(nullptr, dest);
    SelectedBitmap image(nullptr, source);
    if (!target.dc() || !image.dc())
        return FALSE;
    HPALETTE oldPalette = nullptr;
    // The palette is used only on a palette-based device; elsewhere it is ignored.
    if (palette && (GetDeviceCaps(image.dc(), RASTERCAPS) & RC_PALETTE)) {
        oldPalette = SelectPalette(image.dc(), palette, FALSE);
        RealizePalette(image.dc());
    }
    SetStretchBltMode(target.dc(), COLORONCOLOR);
    int fromWidth = from.right - from.left, fromHeight = from.bottom - from.top;
    int toWidth = to.right - to.left, toHeight = to.bottom - to.top;
    // Example: a 100x50 source into a 100x50 target is a BitBlt; into 200x100 it is a StretchBlt
    // doubling both sides, with COLORONCOLOR dropping rather than blending rows when shrinking.
    BOOL copied = fromWidth == toWidth && fromHeight == toHeight
                      ? BitBlt(target.dc(), to.left, to.top, toWidth, toHeight, image.dc(),
                               from.left, from.top, SRCCOPY)
                      : StretchBlt(target.dc(), to.left, to.top, toWidth, toHeight, image.dc(),
                                   from.left, from.top, fromWidth, fromHeight, SRCCOPY);
    if (oldPalette)
        SelectPalette(image.dc(), oldPalette, FALSE);
    return copied;
}

BOOL DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
    int width = 0, height = 0;
    if (!GetBitmapExtent(bitmap, &width, &height))
        return FALSE;
    SelectedBitmap image(dc, bitmap);
    if (!image.dc())
        return FALSE;
    // The stretch mode stays set on the caller's DC after return.
    SetStretchBltMode(dc, COLORONCOLOR);
    BitBlt(dc, x, y, width, height, image.dc(), 0, 0, SRCCOPY);
    return TRUE;
}

BOOL DrawBitmapStretched(HDC dc, HBITMAP bitmap, int left, int top, int right, int bottom) {
    int width = 0, height = 0;
    if (!GetBitmapExtent(bitmap, &width, &height))
        return FALSE;
    SelectedBitmap image(dc, bitmap);
    if (!image.dc())
        return FALSE;
    SetStretchBltMode(dc, COLORONCOLOR);
    Put(dc, left, top, right - left, bottom - top, image.dc(), width, height, SRCCOPY);
    return TRUE;
}

BOOL DrawBitmapMasked(HBITMAP bitmap, COLORREF transparent, int mode, HDC dc, int x, int y,
                      int width, int height, BOOL disabled) {
    int bitmapWidth = 0, bitmapHeight = 0;
    // Only modes 1 (mask then paint) and 2 (XOR) are accepted.
    if ((mode != 1 && mode != 2) || !dc || !GetBitmapExtent(bitmap, &bitmapWidth, &bitmapHeight))
        return FALSE;
    // When the monochrome mask is blitted onto the colour target, its 1 bits take the background
    // colour and its 0 bits the text colour: white keeps the target under an AND, and opaque
    // pixels are ANDed with black, or with the gray-text colour when disabled.
    SetBkColor(dc, kWhite);
    SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : kBlack);
    int workWidth = bitmapWidth, workHeight = bitmapHeight;
    // A zero width or height draws at the bitmap's own size; otherwise the work bitmaps take the
    // absolute size, e.g. width -32 gives 32-wide work bitmaps and a mirrored final draw.
    if (width == 0 || height == 0) {
        width = bitmapWidth;
        height = bitmapHeight;
    } else {
        workWidth = std::abs(width);
        workHeight = std::abs(height);
    }

    // The work DCs and bitmaps are made compatible with the screen, not with dc.
    HDC desktop = GetWindowDC(nullptr);
    if (!desktop)
        return FALSE;
    HDC imageDc = CreateCompatibleDC(desktop);
    HDC maskDc = CreateCompatibleDC(desktop);
    HBITMAP image = CreateCompatibleBitmap(desktop, workWidth, workHeight);
    HBITMAP mask = CreateBitmap(workWidth, workHeight, 1, 1, nullptr);
    HGDIOBJ oldImage = SelectObject(imageDc, image);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    {
        SelectedBitmap source(desktop, bitmap);
        Put(imageDc, 0, 0, workWidth, workHeight, source.dc(), bitmapWidth, bitmapHeight, SRCCOPY);
    }
    // The mask: white where the image holds the transparent colour.
    SetBkColor(imageDc, transparent);
    SetTextColor(imageDc, kBlack);
    // A colour-to-monochrome copy turns pixels of the background colour into 1 and all others into
    // 0, which is why the transparent colour is set as background.
    BitBlt(maskDc, 0, 0, workWidth, workHeight, imageDc, 0, 0, SRCCOPY);
    // The image: black where it is transparent.
    SetBkColor(imageDc, kBlack);
    SetTextColor(imageDc, kWhite);
    // Copying the mask back, 1 bits become the black background and 0 bits the white text colour,
    // so the AND clears transparent pixels and keeps the rest.
    BitBlt(imageDc, 0, 0, workWidth, workHeight, maskDc, 0, 0, SRCAND);

    if (mode == 1) {
        // The AND with the mask blanks the opaque area and keeps the target elsewhere; the OR then
        // paints the image, whose black transparent pixels leave the target as it is.
        Put(dc, x, y, width, height, maskDc, workWidth, workHeight, SRCAND);
        Put(dc, x, y, width, height, imageDc, workWidth, workHeight, SRCPAINT);
    } else {
        Put(dc, x, y, width, height, imageDc, workWidth, workHeight, SRCINVERT);
    }

    // Each bitmap is deselected before DeleteObject and the DCs are deleted after, because GDI
    // does not delete a bitmap still selected into a DC.
    SelectObject(maskDc, oldMask);
    DeleteObject(mask);
    SelectObject(imageDc, oldImage);
    DeleteObject(image);
    DeleteDC(maskDc);
    DeleteDC(imageDc);
    ReleaseDC(nullptr, desktop);
    return TRUE;
}

HBITMAP LoadBitmapFile(HINSTANCE instance, LPCSTR path) {
    // A width and height of 0 load the file at its own size; the caller owns the returned bitmap,
    // which is null on failure.
    return static_cast<HBITMAP>(LoadImage(instance, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}
