// Top-level window surfaces, paint and window device contexts.

#include "platform/display/WindowSurfaces.h"

#include "platform/Geometry.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/WindowDc.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/Window.h"
#include "platform/window/WindowVisibility.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// An empty `a` counts as nothing, so a bounding box can start from RECT{}: Union({0,0,0,0},
// {5,5,10,10}) gives {5,5,10,10}, not {0,0,10,10}.
RECT Union(const RECT& a, const RECT& b) {
    if (a.left >= a.right || a.top >= a.bottom)
        return b;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Past this many dirty rectangles they become their bounding box.
constexpr size_t kMaxDirtyRects = 16;

RECT RectInParent(HWND hwnd) {
    // Zero-initialised, so the caller never reads an indeterminate rectangle.
    RECT rect{};
    WindowRectInParent(hwnd, &rect);
    return rect;
}

// Walks the whole subtree depth-first; a child without the visible style is skipped together with
// all of its descendants.
void InvalidateChildren(HWND hwnd) {
    for (HWND child : ChildWindowList(hwnd)) {
        if (!HasVisibleStyle(child))
            continue;
        InvalidateRect(child, nullptr, TRUE);
        InvalidateChildren(child);
    }
}

// Invalidates what of a visible window and its descendants lies in area (its
// parent's coordinates).
void InvalidateArea(HWND hwnd, RECT area) {
    if (!HasVisibleStyle(hwnd))
        return;
    // Moves area from the parent's coordinates into this window's client coordinates: a window at
    // (10,20) whose client starts at (2,3) turns {15,25,40,50} into {3,2,28,27}.
    const RECT rect = RectInParent(hwnd);
    RECT inner{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    ClientAreaInWindow(hwnd, &inner);
    OffsetRect(&area, -rect.left - inner.left, -rect.top - inner.top);
    RECT client{0, 0, inner.right - inner.left, inner.bottom - inner.top};
    RECT overlap;
    // When nothing of area falls in the client, the descendants are not visited either.
    if (!IntersectRect(&overlap, &client, &area))
        return;
    InvalidateRect(hwnd, &overlap, TRUE);
    // overlap is in this window's client coordinates, which the recursion takes as each child's
    // parent coordinates.
    for (HWND child : ChildWindowList(hwnd))
        InvalidateArea(child, overlap);
}

} // namespace

// Every DC still lent out and every surface bitmap is released along with the driver.
WindowSurfaces::~WindowSurfaces() {
    for (auto& [hdc, lent] : m_lent)
        DeleteDC(hdc);
    for (auto& [hwnd, top] : m_tops)
        DeleteObject(top.bitmap);
}

WindowSurfaces::TopSurface* WindowSurfaces::Ensure(HWND topLevel) {
    RECT rect;
    // Only top-level windows with a non-empty rectangle get a surface.
    if (!WindowRectInParent(topLevel, &rect) || ParentWindowOf(topLevel) ||
        rect.right <= rect.left || rect.bottom <= rect.top)
        return nullptr;
    // operator[] makes the entry; if Resize cannot make a bitmap, the entry stays with a null
    // bitmap and the call returns null.
    TopSurface& top = m_tops[topLevel];
    if (!top.bitmap)
        Resize(topLevel, top);
    return top.bitmap ? &top : nullptr;
}

// A new surface of the window's size keeps the pixels the old one shares with it.
void WindowSurfaces::Resize(HWND topLevel, TopSurface& top) {
    const RECT rect = RectInParent(topLevel);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    Surface* old = top.bitmap ? SurfaceOfBitmap(top.bitmap) : nullptr;
    // A surface whose size already matches is kept as it is, pixels and dirty list included.
    if (old && old->Width() == width && old->Height() == height)
        return;
    HBITMAP bitmap = nullptr;
    if (width > 0 && height > 0) {
        HDC screen = ::GetDC(nullptr);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ::ReleaseDC(nullptr, screen);
    }
    Surface* now = bitmap ? SurfaceOfBitmap(bitmap) : nullptr;
    if (now) {
        // The new surface starts white, then receives the old one's top-left overlap: going from
        // 100x50 to 80x60 copies 80x50 and leaves rows 50 to 59 white.
        for (int y = 0; y < height; ++y)
            std::fill_n(now->Row32(y), width, kWhitePixel);
        if (old) {
            const int w = std::min(width, old->Width()), h = std::min(height, old->Height());
            for (int y = 0; y < h; ++y)
                std::copy_n(old->Row32(y), w, now->Row32(y));
        }
    }
    // The old bitmap is freed only after the copy, because `old` points into its pixels.
    DeleteObject(top.bitmap);
    top.bitmap = bitmap;
    // Any rectangles recorded for the old surface are dropped, and the whole new surface is marked
    // so that it is presented in full.
    top.dirty.clear();
    if (now)
        MarkDirty(topLevel, RECT{0, 0, width, height});
}

Surface* WindowSurfaces::SurfaceOf(HWND topLevel) {
    TopSurface* top = Ensure(topLevel);
    return top ? SurfaceOfBitmap(top->bitmap) : nullptr;
}

// find, not operator[], so an unknown window yields an empty list without making an entry;
// exchange leaves the list empty for the next round.
std::vector<RECT> WindowSurfaces::TakeDirty(HWND topLevel) {
    auto it = m_tops.find(topLevel);
    if (it == m_tops.end())
        return {};
    return std::exchange(it->second.dirty, {});
}

void WindowSurfaces::MarkDirty(HWND topLevel, const RECT& rect) {
    // Empty rectangles are dropped and raise no SurfaceChanged.
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return;
    auto& dirty = m_tops[topLevel].dirty;
    dirty.push_back(rect);
    // The 17th rectangle collapses the list into one bounding box, which later rectangles then
    // join one by one.
    if (dirty.size() > kMaxDirtyRects) {
        RECT bounds{};
        for (const RECT& r : dirty)
            bounds = Union(bounds, r);
        dirty = {bounds};
    }
    SurfaceChanged(topLevel);
}

void WindowSurfaces::WindowCreated(HWND hwnd) {
    // Only child windows are tracked, since InvalidateExposed stops at windows without a parent.
    if (ParentWindowOf(hwnd))
        m_lastRect[hwnd] = RectInParent(hwnd);
}

void WindowSurfaces::FlashWindow(HWND hwnd, bool on) {
    // Only requests to turn flashing on are counted.
    if (on)
        ++m_flashes[hwnd];
}

int WindowSurfaces::FlashCount(HWND topLevel) const {
    auto it = m_flashes.find(topLevel);
    return it == m_flashes.end() ? 0 : it->second;
}

void WindowSurfaces::Beep(HWND) {
    ++m_beeps;
}

void WindowSurfaces::WindowDestroyed(HWND hwnd) {
    m_lastRect.erase(hwnd);
    m_flashes.erase(hwnd);
    auto it = m_tops.find(hwnd);
    if (it == m_tops.end())
        return;
    // Lent DCs stay in m_lent; ReturnDC later finds no entry here and marks nothing dirty.
    DeleteObject(it->second.bitmap); // DCs still out keep the pixels alive
    m_tops.erase(it);
}

void WindowSurfaces::WindowChanged(HWND hwnd, unsigned changes) {
    auto it = m_tops.find(hwnd);
    // Only a top-level window that already has a surface is resized; the others get one at its
    // size on first use.
    if (it != m_tops.end() && (changes & kWindowSized))
        Resize(hwnd, it->second);
    // The handle may already be gone by the time the change is reported.
    if (IsWindow(hwnd))
        InvalidateExposed(hwnd, changes);
}

// The tree invalidates a window and its parent's area when it moves or shows;
// drawing keeps off children and siblings above, so their pixels must be
// redrawn too: the window's own children, and the siblings it uncovered.
void WindowSurfaces::InvalidateExposed(HWND hwnd, unsigned changes) {
    constexpr unsigned kGeometry =
        kWindowMoved | kWindowSized | kWindowShown | kWindowHidden | kWindowRegion;
    if (changes & (kGeometry | kWindowZOrder))
        InvalidateChildren(hwnd);
    HWND parent = ParentWindowOf(hwnd);
    if (!parent)
        return;
    const RECT rect = RectInParent(hwnd);
    RECT area = rect;
    // The old and new rectangles are joined, so both what was uncovered and what is now covered
    // get redrawn: moving from {0,0,10,10} to {5,0,15,10} invalidates {0,0,15,10}.
    if (auto last = m_lastRect.find(hwnd); last != m_lastRect.end()) {
        area = Union(area, last->second);
        last->second = rect;
    }
    // A change of stacking alone redraws the window itself, but not its parent or siblings.
    if (changes & kWindowZOrder)
        InvalidateRect(hwnd, nullptr, TRUE);
    if (changes & kGeometry) {
        // area is in the parent's coordinates, which is what InvalidateArea takes for each
        // sibling.
        InvalidateRect(parent, &area, TRUE);
        for (HWND sibling : ChildWindowList(parent))
            if (sibling != hwnd)
                InvalidateArea(sibling, area);
    }
}

HDC WindowSurfaces::MakeDC(HWND hwnd, const std::vector<RECT>* invalid, bool wholeWindow,
                           bool clipChildren) {
    RECT client{};
    if (!ClientAreaInWindow(hwnd, &client))
        return nullptr;
    POINT offset;
    // offset is where hwnd lies on its top-level window's surface; a client-area DC then moves it
    // by the client's offset within the window.
    HWND topLevel = TopLevelWindowOf(hwnd, &offset);
    if (!topLevel)
        return nullptr;
    TopSurface* top = Ensure(topLevel);
    if (!top)
        return nullptr;
    Region visible =
        wholeWindow ? VisibleRegion(hwnd, clipChildren) : VisibleClientRegion(hwnd, clipChildren);
    if (!wholeWindow) {
        offset.x += client.left;
        offset.y += client.top;
    }
    // A paint or a GetDCInside draws only where the visible region meets the given rectangles.
    if (invalid)
        visible =
            Region::Combine(visible, Region::FromRects(invalid->data(), invalid->size()), RGN_AND);
    HRGN visibleHandle = NewRegionHandle(visible);
    HDC hdc = CreateSurfaceDC(top->bitmap, offset, visibleHandle);
    DeleteObject(visibleHandle);
    if (!hdc)
        return nullptr;
    // A DC that may touch a few parts only marks those dirty, so that a
    // presenting driver shows them again and not what lies between.
    std::vector<RECT> area;
    // Up to 16 visible rectangles are kept one by one, and more become their bounds; each is then
    // moved into surface coordinates.
    if (visible.Rects().size() <= kMaxDirtyRects)
        area = visible.Rects();
    else
        area = {visible.Bounds()};
    for (RECT& r : area)
        OffsetRect(&r, offset.x, offset.y);
    m_lent[hdc] = LentDC{hwnd, topLevel, std::move(area)};
    return hdc;
}

void WindowSurfaces::ReturnDC(HDC hdc) {
    auto it = m_lent.find(hdc);
    if (it == m_lent.end())
        return;
    // Moved out before the erase, since erasing destroys the map entry.
    const LentDC lent = std::move(it->second);
    m_lent.erase(it);
    ForgetTempDCWrapper(hdc);
    DeleteDC(hdc);
    // Checked first, because MarkDirty's operator[] would otherwise recreate an entry for a
    // top-level window already destroyed.
    if (m_tops.count(lent.topLevel))
        for (const RECT& r : lent.area)
            MarkDirty(lent.topLevel, r);
}

// A paint covers the window's children unless the window keeps off them
// with WS_CLIPCHILDREN; the tree has what it covered painted again after it.
HDC WindowSurfaces::BeginPaintDC(HWND hwnd, const std::vector<RECT>& invalid) {
    const bool clipChildren = (GetWindowLong(hwnd, GWL_STYLE) & WS_CLIPCHILDREN) != 0;
    return MakeDC(hwnd, &invalid, false, clipChildren);
}

void WindowSurfaces::EndPaintDC(HWND, HDC hdc) {
    ReturnDC(hdc);
}

HDC WindowSurfaces::GetWindowDC(HWND hwnd, bool wholeWindow) {
    // Uses the default, so a window DC keeps off the window's children.
    return MakeDC(hwnd, nullptr, wholeWindow);
}

HDC WindowSurfaces::GetDCOverChildren(HWND hwnd) {
    // Passes false so the DC also covers the children.
    return MakeDC(hwnd, nullptr, false, false);
}

HDC WindowSurfaces::GetDCInside(HWND hwnd, const std::vector<RECT>& area) {
    return MakeDC(hwnd, &area, false);
}

int WindowSurfaces::ReleaseWindowDC(HWND, HDC hdc) {
    // A handle not lent by this driver returns 0 and is left untouched; a returned one gives 1.
    if (!m_lent.count(hdc))
        return 0;
    ReturnDC(hdc);
    return 1;
}

HWND WindowSurfaces::WindowOfDC(HDC hdc) {
    auto it = m_lent.find(hdc);
    return it == m_lent.end() ? nullptr : it->second.window;
}

LRESULT WindowSurfaces::EraseBackground(HWND hwnd, HDC hdc) {
    char className[256];
    WNDCLASS wc{};
    HBRUSH brush = nullptr;
    // The class is looked up by name with a null instance; its background brush is used when one
    // is found.
    if (GetClassName(hwnd, className, sizeof className) > 0 &&
        GetClassInfo(nullptr, className, &wc))
        brush = wc.hbrBackground;
    COLORREF color = RGB(255, 255, 255);
    // Plain means no class brush, or one for which SystemColorOfBrushValue gives a colour; a solid
    // brush of that colour is then made and freed here, while any other brush is used as it is.
    const bool plain = !brush || SystemColorOfBrushValue(brush, &color);
    RECT client;
    if (!GetClientRect(hwnd, &client))
        return 0;
    if (plain) {
        HBRUSH solid = CreateSolidBrush(color);
        FillRect(hdc, &client, solid);
        DeleteObject(solid);
        return 1;
    }
    return FillRect(hdc, &client, brush) ? 1 : 0;
}

CDC* WindowSurfaces::DCFromHandle(HDC hdc) {
    return CDC::FromHandle(hdc);
}

void WindowSurfaces::DeleteRegion(HRGN region) {
    DeleteObject(region);
}

} // namespace platform
