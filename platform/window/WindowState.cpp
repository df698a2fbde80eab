// Window state: enabling, focus, capture, activation, window longs, text, region,
// layered attributes.

#include "platform/window/WindowRecord.h"

#include "platform/DisplayDriver.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {
// One focus, one capture and one active window for the whole tree, kept by handle; ForgetFocus
// clears the focus directly, with no WM_KILLFOCUS.
HWND g_focus = nullptr;
HWND g_capture = nullptr;
HWND g_active = nullptr;

int CopyText(const std::string& text, LPSTR buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0)
        return 0;
    // Copies at most bufferSize - 1 characters and always ends with a terminator, returning the
    // count without it: "Hello" into a buffer of 4 gives "Hel" and 3, and a buffer of 1 gives an
    // empty string and 0.
    const int n = std::min<int>(int(text.size()), bufferSize - 1);
    memcpy(buffer, text.data(), size_t(n));
    buffer[n] = '\0';
    return n;
}

// The top-level window that a window being activated or given the keyboard
// lies in is the one in use of every owner up its chain (GetLastActivePopup).
void RememberInUse(HWND hwnd) {
    WindowRecord* record = FindWindowRecord(hwnd);
    while (record && record->parent)
        record = record->parent;
    if (!record)
        return;
    // Each owner up the chain records the same top-level window: if B is owned by A and A by M,
    // focusing a child of B sets both A's and M's lastActivePopup to B.
    for (WindowRecord* owner = FindWindowRecord(record->owner); owner;
         owner = FindWindowRecord(owner->owner))
        owner->lastActivePopup = record->handle;
}
} // namespace

namespace platform {
void ForgetFocus() {
    g_focus = nullptr;
}
} // namespace platform

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return FALSE;
    const BOOL wasDisabled = (record->style & WS_DISABLED) != 0;
    // Already in the asked state: nothing changes and no WM_ENABLE is sent, e.g. enabling an
    // enabled window returns FALSE at once.
    if (bool(enable) == !wasDisabled)
        return wasDisabled;
    if (enable)
        record->style &= ~WS_DISABLED;
    else
        record->style |= WS_DISABLED;
    // The focus leaves a disabled window (its WM_KILLFOCUS comes) before the window hears
    // WM_ENABLE.
    if (!enable && g_focus == hwnd)
        SetFocus(nullptr);
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WindowRecord* record = FindWindowRecord(hwnd);
    return record && !(record->style & WS_DISABLED);
}

HWND SetFocus(HWND hwnd) {
    // A null hwnd is allowed and clears the focus; only a handle that is not a window is refused.
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    HWND previous = g_focus;
    if (previous == hwnd)
        return previous;
    // Set before the messages so that their handlers already see the new focus through GetFocus.
    g_focus = hwnd;
    RememberInUse(hwnd);
    if (previous && IsWindow(previous))
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; then hwnd no longer has it and
    // hears no WM_SETFOCUS.
    if (hwnd && g_focus == hwnd)
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() {
    return g_focus;
}

HWND SetCapture(HWND hwnd) {
    // A null or dead handle is refused and the capture stays as it was; ReleaseCapture is the way
    // to clear it.
    if (!IsWindow(hwnd))
        return nullptr;
    HWND previous = g_capture;
    g_capture = hwnd;
    // The window losing capture learns the new holder through lParam; capturing again for the same
    // window tells nobody.
    if (previous && previous != hwnd && IsWindow(previous))
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

HWND GetCapture() {
    return g_capture;
}

BOOL ReleaseCapture() {
    HWND previous = g_capture;
    g_capture = nullptr;
    // ReleaseCapture reports TRUE even when nothing held the capture.
    if (previous && IsWindow(previous))
        SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetActiveWindow() {
    return g_active;
}

namespace platform {
// The frame follows activation first (WM_NCACTIVATE), then the window hears
// of it (WM_ACTIVATE): the window losing it before the one gaining it.
HWND ActivateWindow(HWND hwnd, WPARAM how) {
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    HWND previous = g_active;
    if (previous == hwnd)
        return previous;
    g_active = hwnd;
    RememberInUse(hwnd);
    // Each send is followed by a fresh IsWindow check, since a handler may destroy its window.
    if (previous && IsWindow(previous)) {
        SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
        if (IsWindow(previous))
            SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    }
    // The previous window's deactivation handlers may have activated yet another window; then hwnd
    // is not told it is active.
    if (hwnd && g_active == hwnd && IsWindow(hwnd)) {
        SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
        if (g_active == hwnd && IsWindow(hwnd))
            SendMessage(hwnd, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(previous));
    }
    return previous;
}
} // namespace platform

HWND SetActiveWindow(HWND hwnd) {
    return ActivateWindow(hwnd, WA_ACTIVE);
}

HWND GetLastActivePopup(HWND hwnd) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return nullptr;
    const HWND popup = record->lastActivePopup;
    // A popup that is gone, hidden or disabled does not count: the window itself is given instead.
    if (popup && IsWindow(popup) && IsWindowVisible(popup) && IsWindowEnabled(popup))
        return popup;
    return hwnd;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(CurrentWindowProc(record));
    case GWL_STYLE:
        // Going through LONG gives a style with its top bit set back sign-extended, as a negative
        // value.
        return LONG_PTR(LONG(record->style));
    case GWL_EXSTYLE:
        return LONG_PTR(LONG(record->exStyle));
    case GWL_ID:
        return record->id;
    case GWL_USERDATA:
        return record->userData;
    default:
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return 0;
    // Read before the change, so GWL_WNDPROC returns the procedure that was reached first,
    // subclass or own; an unknown index returns 0 and changes nothing.
    const LONG_PTR previous = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_WNDPROC: {
        WNDPROC proc = reinterpret_cast<WNDPROC>(value);
        if (!proc)
            return 0; // a window always has a procedure
        // Putting the window's own procedure back ends the subclassing.
        const WNDPROC own = record->wnd ? &WndObjectProc : record->classProc;
        record->subclassProc = proc == own ? nullptr : proc;
        break;
    }
    case GWL_STYLE:
        record->style = DWORD(value);
        break;
    case GWL_EXSTYLE:
        record->exStyle = DWORD(value);
        break;
    case GWL_ID:
        record->id = value;
        break;
    case GWL_USERDATA:
        record->userData = value;
        break;
    default:
        return 0;
    }
    return previous;
}

// A procedure does not fit in a LONG: GWL_WNDPROC goes through the Ptr forms
// only, and the LONG forms refuse it rather than hand out half a pointer.
LONG GetWindowLong(HWND hwnd, int index) {
    // Asked for GWL_WNDPROC, the LONG forms return 0 and change nothing.
    if (index == GWL_WNDPROC)
        return 0;
    return LONG(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    if (index == GWL_WNDPROC)
        return 0;
    return LONG(SetWindowLongPtr(hwnd, index, value));
}

// The text goes through WM_SETTEXT/WM_GETTEXT so that controls can keep their own.
BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd))
        return FALSE;
    // A null text is sent as an empty string; the result is whether the handler returned nonzero.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int bufferSize) {
    // Checked here so that the handler never gets a null buffer or a size below 1.
    if (!IsWindow(hwnd) || !buffer || bufferSize <= 0)
        return 0;
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(bufferSize), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return IsWindow(hwnd) ? int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

int GetClassName(HWND hwnd, LPSTR buffer, int bufferSize) {
    WindowRecord* record = FindWindowRecord(hwnd);
    return record ? CopyText(record->className, buffer, bufferSize) : 0;
}

namespace platform {
// Default text handling of DefWindowProc.
LRESULT DefaultTextMessage(WindowRecord* record, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT:
        // Stores a copy of the text and has the display driver show it (kWindowText).
        record->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        GetDisplayDriver().WindowChanged(record->handle, kWindowText);
        return TRUE;
    case WM_GETTEXT:
        return CopyText(record->text, reinterpret_cast<LPSTR>(lParam), int(wParam));
    // Any message other than the two above is answered with the length, counted without a
    // terminator.
    default: // WM_GETTEXTLENGTH
        return LRESULT(record->text.size());
    }
}
} // namespace platform

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record)
        return 0;
    // The window owns its region: setting a different one, or null, deletes the old one through
    // the display driver, while setting the same handle again keeps it.
    if (record->region && record->region != region)
        GetDisplayDriver().DeleteRegion(record->region);
    record->region = region;
    GetDisplayDriver().WindowChanged(hwnd, kWindowRegion);
    // Redrawing invalidates the whole window, its frame included, with the background erased.
    if (redraw)
        InvalidateWhole(record, true);
    // Any known window gets 1, whatever the region.
    return 1;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
    WindowRecord* record = FindWindowRecord(hwnd);
    // Only WS_EX_LAYERED windows take these attributes; for others nothing is stored and FALSE
    // comes back.
    if (!record || !(record->exStyle & WS_EX_LAYERED))
        return FALSE;
    record->layeredKey = key;
    record->layeredAlpha = alpha;
    record->layeredFlags = flags;
    GetDisplayDriver().WindowChanged(hwnd, kWindowLayered);
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !(record->exStyle & WS_EX_LAYERED))
        return FALSE;
    // Each output pointer may be null, and only the non-null ones are filled.
    if (key)
        *key = record->layeredKey;
    if (alpha)
        *alpha = record->layeredAlpha;
    if (flags)
        *flags = record->layeredFlags;
    return TRUE;
}
