#pragma once

// A dialog's picture checked as a person looks at it. The dialog's page (a
// skinned dialog's inner rectangle, a plain one's client area) is compared
// with what the dialog's background alone draws there (the skin's picture
// drawn as the dialog draws it, or the plain dialog colour):
// - where no control lies, the background and nothing else (no old text);
// - in a text control, the background between the strokes, and the strokes
//   in the text or the link colour;
// - the icon exactly as drawn over the background (no box round it).
// Pure white may show only where the dialog's own parts hold it: the skin's
// picture, the icon, and the controls that paint their own faces (buttons,
// edits).

#include "knclientUI05/KNGameDialog.h"
#include "knclientUI05/SkinMsgBox.h"
#include "knclientUI05/WaitDlg.h"
#include "platform/display/WindowSurfaces.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/WindowVisibility.h"
#include "tests/support/GdiCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace ui_test {

constexpr uint32_t kWhitePixel = 0xFFFFFF;

inline uint32_t PixelRgb(COLORREF c) {
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

// The icon a kit dialog draws (its skin's icon, else its icon control's)
// and the control whose place it takes; null when it draws none.
inline HICON ShownIcon(CDialog& dialog, HWND* place) {
    HICON skinIcon = nullptr;
    CStatic* control = nullptr;
    if (auto* box = dynamic_cast<CSkinMsgBox*>(&dialog)) {
        skinIcon = box->m_hSkinIcon;
        control = &box->m_stcIcon;
    } else if (auto* wait = dynamic_cast<CWaitDlg2*>(&dialog)) {
        skinIcon = wait->m_hSkinIcon;
        control = &wait->m_stcIcon;
    }
    *place = control != nullptr ? control->m_hWnd : nullptr;
    if (*place == nullptr) // any other dialog: its icon control shows its icon
        for (HWND child : platform::ChildWindowList(dialog.m_hWnd))
            if ((GetWindowLong(child, GWL_STYLE) & (SS_TYPEMASK | WS_VISIBLE)) ==
                (SS_ICON | WS_VISIBLE))
                *place = child;
    if (*place == nullptr)
        return nullptr;
    if (skinIcon != nullptr)
        return skinIcon;
    HICON own = reinterpret_cast<HICON>(::SendMessage(*place, STM_GETICON, 0, 0));
    // The message box's hook draws the control's icon even while it is hidden.
    const bool drawn = dynamic_cast<CSkinMsgBox*>(&dialog) != nullptr ||
                       (GetWindowLong(*place, GWL_STYLE) & WS_VISIBLE) != 0;
    return drawn ? own : nullptr;
}

// What the dialog's background alone draws in its client area.
inline void PaintBackground(CDialog& dialog, GdiCanvas& canvas) {
    RECT client{0, 0, canvas.width(), canvas.height()};
    auto* skinned = dynamic_cast<CKNGameDialog*>(&dialog);
    if (skinned == nullptr || !skinned->IsSkinned()) {
        canvas.Fill(PixelRgb(GetSysColor(COLOR_BTNFACE)));
        return;
    }
    const bool inactive = ::GetActiveWindow() != dialog.m_hWnd;
    CKNBitmap& back = inactive && skinned->m_bmpBackNA.GetSafeHandle() != nullptr
                          ? skinned->m_bmpBackNA
                          : skinned->m_bmpBack;
    back.DrawFrame(CDC::FromHandle(canvas.dc()), &client, 0, TRUE);
}

// Checks the dialog's picture on its window's surface; returns the
// pure-white count inside its shape and client area.
inline int ExpectDialogPicture(CDialog& dialog, const std::string& name) {
    const HWND window = dialog.m_hWnd;
    platform::Surface* surface = platform::GetWindowSurfaces()->SurfaceOf(window);
    if (surface == nullptr) {
        ADD_FAILURE() << name << ": no picture";
        return -1;
    }
    RECT client, frame;
    dialog.GetClientRect(&client);
    dialog.GetWindowRect(&frame);
    POINT origin{0, 0}; // the client area on the surface
    dialog.ClientToScreen(&origin);
    origin.x -= frame.left;
    origin.y -= frame.top;
    // The page; a plain dialog draws its border inside its client area.
    auto* kit = dynamic_cast<CKNGameDialog*>(&dialog);
    CKNGameDialog* skinned = kit != nullptr && kit->IsSkinned() ? kit : nullptr;
    RECT page = client;
    if (skinned != nullptr)
        skinned->GetInnerRect(&page);
    else if (dialog.GetStyle() & (WS_BORDER | WS_DLGFRAME | DS_MODALFRAME))
        InflateRect(&page, -2, -2);
    std::vector<uint32_t> inks{PixelRgb(GetSysColor(COLOR_WINDOWTEXT)), 0x0000FF /* links */};
    if (skinned != nullptr)
        inks[0] = PixelRgb(skinned->m_crCtrlText);

    GdiCanvas background(client.right, client.bottom);
    PaintBackground(dialog, background);
    HWND iconPlace = nullptr;
    const HICON icon = ShownIcon(dialog, &iconPlace);
    RECT iconRect{0, 0, 0, 0};
    GdiCanvas iconPicture(32, 32);
    if (icon != nullptr) {
        ::GetWindowRect(iconPlace, &iconRect);
        dialog.ScreenToClient(&iconRect);
        iconRect.right = iconRect.left + 32;
        iconRect.bottom = iconRect.top + 32;
        ::BitBlt(iconPicture.dc(), 0, 0, 32, 32, background.dc(), iconRect.left, iconRect.top,
                 SRCCOPY);
        DrawIconEx(iconPicture.dc(), 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    }
    // Text controls, and what paints its own face: controls (buttons,
    // edits) and the caption buttons.
    std::vector<RECT> texts, faces;
    for (int i = 0; skinned != nullptr && i < skinned->m_sysBtns.GetCount(); ++i)
        if (skinned->m_sysBtns.GetButton(i).bVisible)
            faces.push_back(skinned->m_sysBtns.GetButton(i).rc);
    for (HWND child : platform::ChildWindowList(window)) {
        if (!(GetWindowLong(child, GWL_STYLE) & WS_VISIBLE) || child == iconPlace)
            continue;
        RECT r;
        ::GetWindowRect(child, &r);
        dialog.ScreenToClient(&r);
        char className[32] = "";
        ::GetClassName(child, className, sizeof className);
        (strcasecmp(className, "Static") == 0 ? texts : faces).push_back(r);
    }
    const auto in = [](const std::vector<RECT>& rects, POINT p) {
        for (const RECT& r : rects)
            if (PtInRect(&r, p))
                return true;
        return false;
    };

    HRGN shape = platform::GetWindowRegion(window);
    int white = 0, ownWhite = 0, bareWrong = 0, textWrong = 0, iconWrong = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            const POINT at{x + origin.x, y + origin.y};
            if (shape != nullptr && !PtInRegion(shape, at.x, at.y))
                continue;
            const uint32_t pixel = surface->GetPixel(at.x, at.y) & 0xFFFFFF;
            const uint32_t back = background.At(x, y) & 0xFFFFFF;
            white += pixel == kWhitePixel;
            const POINT p{x, y};
            if (in(faces, p)) {
                ownWhite += pixel == kWhitePixel;
            } else if (PtInRect(&iconRect, p)) {
                const uint32_t want =
                    iconPicture.At(x - iconRect.left, y - iconRect.top) & 0xFFFFFF;
                ownWhite += want == kWhitePixel;
                iconWrong += pixel != want;
            } else if (!PtInRect(&page, p)) {
                // The skin's border and caption, or a plain dialog's border.
                ownWhite += (skinned != nullptr ? back : pixel) == kWhitePixel;
            } else if (in(texts, p) && pixel != back) {
                const bool stroke = std::find(inks.begin(), inks.end(), pixel) != inks.end();
                textWrong += !stroke;
                ownWhite += stroke && pixel == kWhitePixel; // a skin may write in white
            } else {
                ownWhite += back == kWhitePixel;
                bareWrong += pixel != back;
            }
        }
    EXPECT_EQ(bareWrong, 0) << name << ": pixels of the bare page that are not its background";
    EXPECT_EQ(textWrong, 0) << name << ": pixels of the text that are neither strokes nor page";
    EXPECT_EQ(iconWrong, 0) << name << ": pixels of the icon not drawn over the page";
    EXPECT_LE(white, ownWhite) << name << ": pure white beyond what the dialog's parts hold";
    ::testing::Test::RecordProperty(name + "_white",
                                    std::to_string(white) + "/" + std::to_string(ownWhite));
    return white;
}

} // namespace ui_test
