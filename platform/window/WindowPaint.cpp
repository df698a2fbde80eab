// Invalid areas and the paint cycle. WM_PAINT itself is made by the message queue
// when nothing else waits; the device context comes from the window backend.

#include "platform/window/WindowRecord.h"

#include "platform/DisplayDriver.h"
#include "platform/Geometry.h"

#include <algorithm>
#include <set>

using namespace platform;

namespace {

// Windows with an invalid area, in creation order (parents before children).
std::set<uintptr_t>& Dirty() {
    static std::set<uintptr_t> dirty;
    return dirty;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

RECT Bounds(const std::vector<RECT>& rects) {
    RECT bounds{0, 0, 0, 0};
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        if (i == 0) {
            bounds = r;
            continue;
        }
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
    return bounds;
}

// Past this many separate rectangles the area becomes their bounding box.
constexpr size_t kMaxInvalidRects = 8;

void AddInvalid(WindowRecord* record, RECT r, bool erase) {
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, record->ClientWidth());
    r.bottom = std::min<LONG>(r.bottom, record->ClientHeight());
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    record->eraseBackground = record->eraseBackground || erase;
    auto& invalid = record->invalid;
    for (const RECT& existing : invalid)
        if (Contains(existing, r))
            return;
    std::erase_if(invalid, [&](const RECT& existing) { return Contains(r, existing); });
    invalid.push_back(r);
    if (invalid.size() > kMaxInvalidRects)
        invalid = {Bounds(invalid)};
    Dirty().insert(reinterpret_cast<uintptr_t>(record->handle));
}

// A window's paint covers its descendants unless it has WS_CLIPCHILDREN (the
// display's paint DC leaves them in), so what of them lies in the painted
// area (rectangles in record's client coordinates) is painted again, after
// it and over what it drew. Their descendants are covered too, whatever
// their own style says: the ancestor's paint reached them.
void RepaintCoveredDescendants(WindowRecord* record, const std::vector<RECT>& area, bool erase) {
    for (WindowRecord* child : record->children) {
        if (!child->Visible())
            continue;
        const RECT whole{0, 0, child->Width(), child->Height()};
        std::vector<RECT> inClient; // the child's client coordinates
        bool frameCovered = false;
        for (RECT r : area) {
            OffsetRect(&r, -child->rect.left, -child->rect.top);
            RECT covered, inside;
            if (!IntersectRect(&covered, &r, &whole))
                continue;
            frameCovered = frameCovered || !Contains(child->client, covered);
            if (!IntersectRect(&inside, &covered, &child->client))
                continue;
            OffsetRect(&inside, -child->client.left, -child->client.top);
            inClient.push_back(inside);
        }
        // The frame is painted only with the client area: both again.
        if (frameCovered && child->HasFrame())
            InvalidateWhole(child, erase);
        else
            for (const RECT& r : inClient)
                AddInvalid(child, r, erase);
        if (!inClient.empty())
            RepaintCoveredDescendants(child, inClient, erase);
    }
}

bool IsDirty(const WindowRecord* record) {
    return Dirty().count(reinterpret_cast<uintptr_t>(record->handle)) != 0;
}

} // namespace

namespace platform {

void InvalidateWhole(WindowRecord* record, bool erase) {
    if (record->HasFrame())
        record->ncInvalid = true;
    AddInvalid(record, {0, 0, record->ClientWidth(), record->ClientHeight()}, erase);
}

void ForgetInvalid(WindowRecord* record) {
    record->invalid.clear();
    record->eraseBackground = false;
    Dirty().erase(reinterpret_cast<uintptr_t>(record->handle));
}

// A parent paints before its children, as its paint may cover them: the
// outermost waiting window above the first one found goes first.
HWND NextWindowToPaint(HWND filter) {
    for (uintptr_t handle : Dirty()) {
        HWND hwnd = reinterpret_cast<HWND>(handle);
        if ((filter && filter != hwnd) || !IsWindowVisible(hwnd))
            continue;
        if (filter)
            return hwnd;
        const WindowRecord* first = FindWindowRecord(hwnd);
        for (const WindowRecord* up = first->parent; up; up = up->parent)
            if (IsDirty(up))
                first = up;
        return first->handle;
    }
    return nullptr;
}

} // namespace platform

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    if (rect)
        AddInvalid(record, *rect, erase);
    else
        InvalidateWhole(record, erase);
    return TRUE;
}

// Validating part of the area drops the invalid rectangles it covers; one that it
// only overlaps stays whole, so at worst a little more is painted.
BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    if (rect)
        std::erase_if(record->invalid, [&](const RECT& r) { return Contains(*rect, r); });
    if (!rect || record->invalid.empty())
        ForgetInvalid(record);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    RECT bounds = Bounds(record->invalid);
    if (rect)
        *rect = bounds;
    return !record->invalid.empty();
}

BOOL UpdateWindow(HWND hwnd) {
    if (hwnd && hwnd == GetDesktopWindow())
        return TRUE;
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    if (!record->invalid.empty() && IsWindowVisible(hwnd))
        SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !paint)
        return nullptr;
    // The frame first, as it lies under whatever the client paints.
    if (record->ncInvalid) {
        record->ncInvalid = false;
        if (record->HasFrame()) {
            SendMessage(hwnd, WM_NCPAINT, 1, 0);
            if (!(record = FindWindowRecord(hwnd)))
                return nullptr;
        }
    }
    *paint = PAINTSTRUCT{};
    paint->rcPaint = Bounds(record->invalid);
    paint->fErase = record->eraseBackground;
    std::vector<RECT> invalid = std::move(record->invalid);
    ForgetInvalid(record);
    paint->hdc = GetDisplayDriver().BeginPaintDC(hwnd, invalid);
    if (paint->hdc && !(record->style & WS_CLIPCHILDREN))
        RepaintCoveredDescendants(record, invalid, paint->fErase != FALSE);
    // Without a device context there is nothing to erase with.
    if (paint->fErase && paint->hdc)
        paint->fErase =
            SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc)
        GetDisplayDriver().EndPaintDC(hwnd, paint->hdc);
    return TRUE;
}
