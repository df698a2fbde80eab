/*
 * Loads pane backgrounds from the theme and draws them alpha-blended. Each image owns at most one
 * bitmap, which is freed on a new load and on destruction. CAlphaHalfImage keeps a bitmap only
 * after its rectangles pass checks, then draws through DrawPane. CreatePaneFont gives the one face
 * the panes write with.
 */
#include "table/panes/PaneImage.h"

#include "platform/text/Font.h"
#include "services/ProgramLog.h"

#include <string>

CPaneImage::CPaneImage(int nId) {
    m_nId = nId;
    m_bAutoFree = TRUE;
}

CPaneImage::~CPaneImage() {
    FreeBitmap();
}

void CPaneImage::FreeBitmap() {
    if (m_hBitmap)
        DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_cx = m_cy = 0;
}

BOOL CPaneImage::LoadBackground(LPCSTR layoutFile, LPCSTR section, LPCSTR key, int cells) {
    // Freed before the argument checks, so even a call with bad arguments drops the old bitmap.
    FreeBitmap();
    if (!layoutFile || !section || cells <= 0)
        return FALSE;
    // The folder is the path cut at its last '.', for example "theme\table.ini" gives
    // "theme\table". A path with no dot is used whole.
    std::string folder = layoutFile;
    const size_t dot = folder.rfind('.');
    if (dot != std::string::npos)
        folder.resize(dot);
    HBITMAP bitmap = LoadThemeBitmap(layoutFile, section, key, folder.c_str());
    if (!bitmap) {
        WriteLog("Pane [%s] %s: the bitmap does not load", section, key);
        return FALSE;
    }
    const CSize size = GetHBitmapSize(bitmap);
    // Each cell needs at least one column. The division below drops any remainder, so 301 wide in
    // 3 cells gives 100.
    if (size.cx < cells || size.cy <= 0) {
        WriteLog("Pane [%s] %s: the bitmap of %dx%d is too small for %d cells", section, key,
                 int(size.cx), int(size.cy), cells);
        // The rejected bitmap is never stored, so it is deleted here.
        DeleteObject(bitmap);
        return FALSE;
    }
    m_hBitmap = bitmap;
    m_cx = int(size.cx) / cells;
    m_cy = int(size.cy);
    return TRUE;
}

void CPaneImage::DrawHalfBackground(HDC dc) const {
    AlphaBlit(dc, 0, 0, m_cx, m_cy, m_hBitmap, 0, 0, m_hBitmap, m_cx, 0);
}

BOOL CAlphaHalfImage::SetBitmap(HBITMAP hBitmap) {
    const CSize size = GetHBitmapSize(hBitmap);
    // An odd width leaves its last column unused: 101 wide gives two halves of 50, with the right
    // one ending at 100.
    const LONG half = size.cx / 2;
    return SetBitmap(hBitmap, RECT{0, 0, half, size.cy}, RECT{half, 0, 2 * half, size.cy});
}

BOOL CAlphaHalfImage::SetBitmap(HBITMAP hBitmap, const RECT& picture, const RECT& alpha) {
    const CSize size = GetHBitmapSize(hBitmap);
    auto inside = [&](const RECT& r) {
        return r.left >= 0 && r.top >= 0 && r.right <= size.cx && r.bottom <= size.cy &&
               r.right > r.left && r.bottom > r.top;
    };
    const bool sameSize = picture.right - picture.left == alpha.right - alpha.left &&
                          picture.bottom - picture.top == alpha.bottom - alpha.top;
    // Checked before FreeBitmap, so a rejected bitmap leaves the current one in place, and the
    // rejected handle is not deleted here.
    if (!hBitmap || !inside(picture) || !inside(alpha) || !sameSize) {
        WriteLog("Pane %d: the alpha-half bitmap does not fit its rectangles", m_nId);
        return FALSE;
    }
    FreeBitmap();
    m_hBitmap = hBitmap;
    m_picture = picture;
    m_alpha = alpha;
    m_cx = picture.right - picture.left;
    m_cy = picture.bottom - picture.top;
    return TRUE;
}

void CAlphaHalfImage::Draw(HDC hdc, int, SPRITEINFO*, int dx, int dy, int w, int h, int sx, int sy,
                           int nAlpha) {
    DrawPane(hdc, dx, dy, w, h, sx, sy, nAlpha, [&](HDC dc) {
        // Both rectangles are read from the same bitmap at the picture's size.
        AlphaBlit(dc, 0, 0, m_cx, m_cy, m_hBitmap, m_picture.left, m_picture.top, m_hBitmap,
                  m_alpha.left, m_alpha.top);
    });
}

HFONT CreatePaneFont(int height, int weight, BYTE charset) {
    // Only the height, weight and charset vary. A width of 0 lets the font mapper choose the width
    // from the height.
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, charset, OUT_STROKE_PRECIS,
                      CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, "宋体");
}
