// Text drawing of the utilities: wrapped, etched, and over a darkened copy.

#include "knclientUI05/KnClientPublic.h"

#include "platform/text/Text.h"
#include "platform/window/SystemMetrics.h"

#include <cstring>
#include <string>

namespace {

// Single line, tabs expanded, no prefix processing.
constexpr UINT kLineFormat = DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX;
constexpr UINT kEtchedFormat = DT_SINGLELINE | DT_VCENTER;

bool IsLeadByte(BYTE b) {
    return b >= 0x81 && b <= 0xFE;
}

// Bytes of the first character (a GBK pair counts as one).
int FirstCharacterBytes(const char* text) {
    if (IsLeadByte(BYTE(text[0])) && text[1] != '\0')
        return 2;
    return 1;
}

// The bytes of `text` that fit in `width` (GetTextExtentExPoint's fit) and
// the line's size, measured on as much of the text as decides it: a growing
// head, until some character of it does not fit (what follows cannot change
// that) or it is the whole text. Measuring the whole rest for every line
// would cost a long text's length for each of its lines.
bool FitOfLine(HDC dc, const char* text, int width, int* fit, SIZE* size) {
    // Room past the fit for the widest character, cut or not.
    constexpr size_t kCharacterRoom = 4;
    for (size_t head = 64;; head *= 2) {
        const size_t measured = strnlen(text, head);
        if (!GetTextExtentExPoint(dc, text, int(measured), width, fit, nullptr, size))
            return false;
        if (measured < head || size_t(*fit) + kCharacterRoom <= measured)
            return true;
    }
}

} // namespace

BOOL DrawWrappedText(HDC dc, LPCSTR text, int width, RECT* rect, BOOL measureOnly) {
    if (!text)
        return TRUE;
    if (!rect)
        return FALSE;
    int fit = 0;
    SIZE size{};
    if (!FitOfLine(dc, text, width, &fit, &size))
        return FALSE;
    int y = rect->top;
    const char* rest = text;
    while (*rest) {
        // A line holds at least one whole character, or a width narrower
        // than a character would never get through the text.
        if (fit < 1)
            fit = FirstCharacterBytes(rest);
        std::string line;
        while (*rest && int(line.size()) < fit) {
            if (*rest == '\n') {
                ++rest;
                break;
            }
            line += *rest++;
        }
        if (!measureOnly) {
            for (char& c : line)
                if (c == '\r' || c == '\n')
                    c = ' ';
            RECT lineRect{rect->left, y, rect->right, rect->bottom};
            DrawText(dc, line.c_str(), int(line.size()), &lineRect, kLineFormat);
        }
        y += size.cy;
        if (*rest && !FitOfLine(dc, rest, width, &fit, &size))
            return FALSE;
    }
    if (measureOnly) {
        rect->right = rect->left + width;
        rect->bottom = y;
    }
    return TRUE;
}

int DrawEtchedText(CDC* dc, CRect* rect, LPCSTR text, BOOL disabled) {
    COLORREF old = dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    CRect moved = *rect;
    moved.OffsetRect(1, 1);
    dc->DrawText(text, -1, &moved, kEtchedFormat);
    dc->SetTextColor(disabled ? GetSysColor(COLOR_BTNSHADOW) : RGB(0, 0, 0));
    dc->DrawText(text, -1, rect, kEtchedFormat);
    dc->SetTextColor(old);
    return 1;
}

void DrawOverDarkened(CDC* dest, int x, int y, int width, int height, CDC* source) {
    CDC shade;
    shade.CreateCompatibleDC(dest);
    CBitmap grey;
    grey.CreateCompatibleBitmap(dest, width, height);
    CBitmap* old = shade.SelectObject(&grey);
    shade.FillSolidRect(0, 0, width, height, RGB(127, 127, 127));
    // Each channel loses its top bit, then the source is laid over.
    dest->BitBlt(x, y, width, height, &shade, 0, 0, SRCAND);
    dest->BitBlt(x, y, width, height, source, 0, 0, SRCPAINT);
    shade.SelectObject(old);
}
