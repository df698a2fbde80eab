/*
 * Loads a sprite's GIF, and a mask GIF when its mode asks for one, from an INI section, and draws
 * its frames in one of three ways. Load reads the settings first and then the pictures; a mask is
 * required only when MASKMODE is nonzero. Draw picks the way by that mode: mode 2 blends each
 * pixel through DrawAlpha, mode 1 with a mask ANDs the mask in and ORs the picture over it, and
 * every other case draws the frame with its own transparent colour. CCounterGifImage draws one
 * whole frame and then paints its number on top.
 */
#include "sprite/GifSpriteImage.h"

#include "platform/system/Profile.h"

#include <string>

namespace {

// With no folder the name still gets a leading backslash: "a.gif" becomes "\a.gif".
std::string JoinPath(LPCSTR folder, const char* name) {
    return std::string(folder ? folder : "") + "\\" + name;
}

} // namespace

BOOL CGifSpriteImage::Load(LPCSTR section, LPCSTR iniFile, LPCSTR folder, BOOL bCacheOnly) {
    // Both images are freed first, so a failed load keeps nothing from an earlier section.
    m_gif.Free();
    m_mask.Free();
    m_nId = int(GetPrivateProfileInt(section, "ID", -1, iniFile));
    char name[MAX_PATH] = {0};
    GetPrivateProfileString(section, "GIF", "", name, sizeof(name), iniFile);
    m_bAutoFree = GetPrivateProfileInt(section, "AUTOFREE", 1, iniFile) != 0;
    m_nMaskMode = int(GetPrivateProfileInt(section, "MASKMODE", 0, iniFile));
    // An empty GIF entry fails before any path is built or load is tried.
    if (!name[0] || !m_gif.Load(JoinPath(folder, name).c_str(), bCacheOnly))
        return FALSE;
    if (m_nMaskMode != 0) {
        char mask[MAX_PATH] = {0};
        GetPrivateProfileString(section, "MASK", "", mask, sizeof(mask), iniFile);
        // A missing or unloadable mask frees the picture too, so the sprite is never left half
        // loaded.
        if (!mask[0] || !m_mask.Load(JoinPath(folder, mask).c_str(), bCacheOnly)) {
            m_gif.Free();
            return FALSE;
        }
    }
    return TRUE;
}

SIZE CGifSpriteImage::GetSize(SPRITEINFO*) {
    return SIZE{m_gif.GetWidth(), m_gif.GetHeight()};
}

int CGifSpriteImage::GetFrameDelay(int nFrame) {
    const CGifFrame* frame = m_gif.GetFrame(nFrame);
    return frame ? frame->m_nDelay : kDefaultFrameDelay;
}

const CGifFrame* CGifSpriteImage::MaskFrame(int nFrame) const {
    const int count = m_mask.GetFrameCount();
    // The mask frame is nFrame modulo the mask's frame count, so a one-frame mask serves every
    // frame; frame 5 with a two-frame mask uses mask frame 1.
    return count > 0 ? m_mask.GetFrame(nFrame % count) : nullptr;
}

void CGifSpriteImage::DrawAlpha(HDC hdc, int nFrame, int dx, int dy, int w, int h, int sx,
                                int sy) const {
    const CGifFrame* frame = m_gif.GetFrame(nFrame);
    const CGifFrame* mask = MaskFrame(nFrame);
    if (!frame || !mask || w <= 0 || h <= 0)
        return;
    // The destination area is copied into a scratch bitmap, blended there and copied back in one
    // blit.
    ScratchDC target(w, h);
    BitBlt(target.dc(), 0, 0, w, h, hdc, dx, dy, SRCCOPY);
    for (int r = 0; r < h; ++r) {
        uint32_t* row = target.Row(r);
        for (int c = 0; c < w; ++c) {
            BYTE index, maskIndex;
            // A pixel outside either frame keeps the destination's colour.
            if (!frame->IndexAt(sx + c, sy + r, index) || !mask->IndexAt(sx + c, sy + r, maskIndex))
                continue;
            // The mask's red channel is the alpha: 0 keeps the destination, 255 shows the picture.
            const uint32_t a = GetRValue(mask->ColorOf(maskIndex));
            const COLORREF color = frame->ColorOf(index);
            const uint32_t picture = uint32_t(GetRValue(color)) << 16 |
                                     uint32_t(GetGValue(color)) << 8 | GetBValue(color);
            uint32_t out = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t d = row[c] >> shift & 0xFF, p = picture >> shift & 0xFF;
                // Each channel is a weighted mean: d 200, p 100, a 51 gives (200*204 + 100*51)/255
                // = 180.
                out |= ((d * (255 - a) + p * a) / 255) << shift;
            }
            row[c] = out;
        }
    }
    BitBlt(hdc, dx, dy, w, h, target.dc(), 0, 0, SRCCOPY);
}

void CGifSpriteImage::Draw(HDC hdc, int nFrame, SPRITEINFO*, int dx, int dy, int w, int h, int sx,
                           int sy, int nAlpha) {
    const CGifFrame* frame = m_gif.GetFrame(nFrame);
    if (!frame)
        return;
    // nAlpha plays no part here.
    if (m_nMaskMode == 2) { // the per-pixel alpha is the whole blend
        DrawAlpha(hdc, nFrame, dx, dy, w, h, sx, sy);
        return;
    }
    const CGifFrame* mask = MaskFrame(nFrame);
    ComposeImage(hdc, dx, dy, w, h, nAlpha, [&](HDC target, int x, int y) {
        if (m_nMaskMode != 1 || !mask) {
            frame->DrawTransparent(target, x, y, sx, sy, w, h, SRCCOPY);
            return;
        }
        RECT both;
        // Only the part both frames hold inside the source rectangle is blitted; px and py move
        // the destination by as much as the clip moved the source.
        const RECT a = frame->Clip(sx, sy, w, h), b = mask->Clip(sx, sy, w, h);
        if (!IntersectRect(&both, &a, &b))
            return;
        const int px = x + both.left - sx, py = y + both.top - sy;
        const int pw = both.right - both.left, ph = both.bottom - both.top;
        // The mask must go in with AND before the picture is ORed; the other order would OR the
        // picture onto unmasked background.
        mask->Draw(target, px, py, both.left, both.top, pw, ph, SRCAND);
        frame->Draw(target, px, py, both.left, both.top, pw, ph, SRCPAINT);
    });
}

void CCounterGifImage::Draw(HDC hdc, int nFrame, SPRITEINFO*, int dx, int dy, int w, int h, int sx,
                            int sy, int) {
    const SIZE size{m_gif.GetWidth(), m_gif.GetHeight()};
    if (size.cx <= 0 || size.cy <= 0)
        return;
    // Drawn at 255 whatever alpha the caller passed.
    DrawWholeFrame(hdc, dx, dy, w, h, sx, sy, size, 255, [&](HDC canvas) {
        // The table loads its counter without a mask GIF: the frame then
        // keeps its own transparent colour, so the hand shows round the
        // digits instead of nothing at all.
        if (MaskFrame(nFrame) != nullptr)
            DrawAlpha(canvas, nFrame, 0, 0, size.cx, size.cy, 0, 0);
        else if (const CGifFrame* frame = m_gif.GetFrame(nFrame))
            frame->DrawTransparent(canvas, 0, 0, 0, 0, size.cx, size.cy, SRCCOPY);
        if (!m_pDigits)
            return;
        // The offsets are local copies, so adding kDigitShift leaves the digit source's own
        // offsets unchanged.
        POINT tens = m_pDigits->GetTensOffset(), units = m_pDigits->GetUnitsOffset();
        tens.x += kDigitShift.x;
        tens.y += kDigitShift.y;
        units.x += kDigitShift.x;
        units.y += kDigitShift.y;
        m_pDigits->DrawNumber(canvas, m_nValue, tens, units);
    });
}

CGifSpriteImage* NewGifSpriteImage(LPCSTR section, LPCSTR iniFile, LPCSTR folder, BOOL bCacheOnly) {
    auto* image = new CGifSpriteImage;
    // On a failed load the object is deleted and null returned; otherwise the caller owns it.
    if (!image->Load(section, iniFile, folder, bCacheOnly)) {
        delete image;
        return nullptr;
    }
    return image;
}
