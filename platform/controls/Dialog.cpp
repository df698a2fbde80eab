// CDialog: creation from a template, modal and modeless use, the dialog's
// default handling.

#include "platform/controls/Dialog.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/DialogNavigation.h"
#include "platform/gdi/Dc.h"
#include "platform/resources/Resource.h"
#include "platform/window/SystemMetrics.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

using namespace platform;

namespace {

int Scale(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    // Rounded half away from zero, as MulDiv rounds.
    const long long half = denominator / 2;
    return int(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// The dialog base units of a font: the average width of the 52 letters
// (rounded) and the line height.
SIZE BaseUnitsOf(HFONT font) {
    MeasureDC measure(font);
    const int letters = measure.Width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    if (letters <= 0)
        return SIZE{8, 16}; // no font installed: the system font's units
    // letters / 26 is twice the average width, so adding 1 and halving rounds it. A width of 364
    // gives 14, then 15 / 2 = 7. A width of 390 (an average of 7.5) gives 15, then 16 / 2 = 8.
    return SIZE{(letters / 26 + 1) / 2, measure.LineHeight()};
}

// A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the base
// height. With units {7, 16}, x = 10 becomes (70 + 2) / 4 = 18 and y = 8 becomes 16. Right and
// bottom are the scaled origin plus the scaled size.
RECT ToPixels(const DialogUnitRect& r, SIZE units) {
    const int x = Scale(r.x, units.cx, 4);
    const int y = Scale(r.y, units.cy, 8);
    return RECT{x, y, x + Scale(r.cx, units.cx, 4), y + Scale(r.cy, units.cy, 8)};
}

// Check boxes and radio buttons share the button class, so only the push and default push kinds of
// BS_TYPEMASK count. The class name is compared without regard to case.
bool IsPlainPushButton(HWND hwnd) {
    char name[16] = "";
    GetClassName(hwnd, name, sizeof name);
    const DWORD kind = DWORD(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK;
    return strcasecmp(name, WC_BUTTON) == 0 && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON);
}

// The window name a template control is created with: a picture static
// names its picture by "#id" when the script gave a number.
std::string ControlText(const DialogControlTemplate& control) {
    // For a picture static with no text but a numeric resource id, id 130 gives "#130". Every
    // other control gets its text as written, even when empty.
    const bool picture =
        strcasecmp(control.className.c_str(), WC_STATIC) == 0 &&
        ((control.style & SS_TYPEMASK) == SS_BITMAP || (control.style & SS_TYPEMASK) == SS_ICON);
    if (picture && control.text.empty() && control.textResourceId)
        return "#" + std::to_string(control.textResourceId);
    return control.text;
}

} // namespace

CDialog::CDialog() = default;

// The help id follows the template id.
CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), m_templateId(templateId) {
    m_nIDHelp = templateId;
}

// A name made with MAKEINTRESOURCE also sets m_templateId, which the error messages print.
// LoadTemplate still loads by m_lpszTemplateName.
CDialog::CDialog(LPCTSTR templateName, CWnd* parent) : m_pParentWnd(parent) {
    m_lpszTemplateName = templateName;
    if (IS_INTRESOURCE(templateName))
        m_templateId = UINT(reinterpret_cast<ULONG_PTR>(templateName));
}

// ForgetFont clears both font fields, so running it here after WM_NCDESTROY has already run it
// deletes nothing a second time.
CDialog::~CDialog() {
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    ForgetFont();
}

// Only a font this dialog created for DS_SETFONT is deleted. The stock DEFAULT_GUI_FONT is only
// let go.
void CDialog::ForgetFont() {
    if (m_ownsFont && m_font)
        ::DeleteObject(m_font);
    m_font = nullptr;
    m_ownsFont = false;
}

bool CDialog::LoadTemplate(DialogTemplate& result, HINSTANCE* module) const {
    // A template given through InitModalIndirect wins over any name or id, and it is read from the
    // current resource handle.
    if (m_hasIndirect) {
        result = m_indirect;
        *module = AfxGetResourceHandle();
        return true;
    }
    LPCSTR name = m_lpszTemplateName ? m_lpszTemplateName : MAKEINTRESOURCE(m_templateId);
    if (!LoadDialogTemplate(name, result, module)) {
        // The message prints the numeric id, which stays 0 or an earlier value when the template
        // was asked for by a string name.
        fprintf(stderr, "dialog template %u not found\n", m_templateId);
        return false;
    }
    return true;
}

// Uses the parent's window, or else the main window unless this dialog is the main window. It then
// climbs past every WS_CHILD window, so a parent that is a control inside the main frame gives the
// frame.
HWND CDialog::OwnerFor(CWnd* parent) const {
    HWND owner = parent ? parent->GetSafeHwnd() : nullptr;
    if (!owner && AfxGetMainWnd() && AfxGetMainWnd() != this)
        owner = AfxGetMainWnd()->GetSafeHwnd();
    // A popup dialog is owned by the top-level window of its parent.
    while (owner && (::GetWindowLong(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    return owner;
}

HWND CDialog::ModalOwnerFor(CWnd* parent) const {
    HWND owner = OwnerFor(parent);
    // An explicit parent, or no owner at all, keeps OwnerFor's choice.
    if (parent || !owner)
        return owner;
    // Without a parent the box goes over the main window's window in use: a
    // box opened from a dialog of the main window is that dialog's, so the
    // dialog waits for it and has the keyboard back when it ends.
    HWND active = ::GetActiveWindow();
    // Skips the active window when it is this dialog itself, or when it is hidden or disabled, for
    // example already waiting on a box of its own.
    if (active == m_hWnd || !::IsWindowVisible(active) || !::IsWindowEnabled(active))
        return owner;
    // The active window is chosen only when the owner lies on its parent chain.
    for (HWND up = ::GetParent(active); up; up = ::GetParent(up))
        if (up == owner)
            return active;
    return owner;
}

BOOL CDialog::CreateFromTemplate(const DialogTemplate& t, HINSTANCE module, CWnd* parent,
                                 HWND popupOwner) {
    // The control classes must be registered before the first CreateWindowEx below can find them.
    RegisterControlClasses();
    // Lets go of the font of any earlier creation before a new one is chosen.
    ForgetFont();
    if ((t.style & DS_SETFONT) && t.fontPointSize > 0) {
        // Points become pixels at 96 per inch, and the negative height asks for the character
        // height. 9 points gives (864 + 36) / 72 = 12, so the height is -12.
        m_font = ::CreateFont(-Scale(t.fontPointSize, 96, 72), 0, 0, 0,
                              t.fontWeight ? t.fontWeight : FW_NORMAL, t.fontItalic, 0, 0,
                              t.fontCharSet, 0, 0, 0, 0, t.fontFace.c_str());
        m_ownsFont = m_font != nullptr;
    }
    if (!m_font)
        m_font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    // These base units size the dialog and every control below, so they must come from the font
    // actually used.
    m_baseUnits = BaseUnitsOf(m_font);

    const bool child = (t.style & WS_CHILD) != 0;
    // A child dialog sits in its parent's window. A popup uses the owner DoModal chose, or else
    // OwnerFor.
    HWND owner = child ? (parent ? parent->GetSafeHwnd() : nullptr)
                       : (popupOwner ? popupOwner : OwnerFor(parent));
    RECT rect = ToPixels(t.rect, m_baseUnits);
    // The template gives the client area's size; a caption comes on top of it.
    RECT framed{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    ::AdjustWindowRectEx(&framed, t.style, FALSE, t.exStyle);
    // Left and top stay put; only the size grows by the caption and the borders that
    // AdjustWindowRectEx adds.
    rect.right = rect.left + (framed.right - framed.left);
    rect.bottom = rect.top + (framed.bottom - framed.top);
    // Popup coordinates are relative to the owner's client origin unless the template has
    // DS_ABSALIGN, so they are moved into screen coordinates here.
    if (!child && owner && !(t.style & DS_ABSALIGN)) {
        POINT origin{0, 0};
        ::ClientToScreen(owner, &origin);
        ::OffsetRect(&rect, origin.x, origin.y);
    }
    // Reset so that only a default push button of this template is taken.
    m_defId = 0;
    // The dialog is created hidden, so that its controls and WM_INITDIALOG are in place before it
    // first shows.
    if (!CreateEx(t.exStyle, WC_DIALOG, t.caption.c_str(), t.style & ~WS_VISIBLE, rect.left,
                  rect.top, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr))
        return FALSE;
    // Sent to the dialog too, so that OnSetFont sees the template's font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);

    for (const DialogControlTemplate& control : t.controls) {
        // Control rectangles are relative to the dialog's client area and get no frame adjustment.
        const RECT r = ToPixels(control.rect, m_baseUnits);
        const std::string text = ControlText(control);
        // WS_CHILD is forced, and the control id travels as the menu handle, as CreateWindowEx
        // expects for children.
        HWND hwnd = ::CreateWindowEx(
            control.exStyle, control.className.c_str(), text.c_str(), control.style | WS_CHILD,
            r.left, r.top, r.right - r.left, r.bottom - r.top, m_hWnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), module, nullptr);
        // One control that fails destroys the whole dialog, so no partly built dialog is left
        // behind.
        if (!hwnd) {
            fprintf(stderr, "dialog %u: the control of line %d (class %s) cannot be made\n",
                    m_templateId, control.line, control.className.c_str());
            DestroyWindow();
            return FALSE;
        }
        // Template order is the z-order and the Tab order.
        ::SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        // The first control that is a default push button by both class and template style becomes
        // m_defId; later ones are ignored.
        if (!m_defId && IsPlainPushButton(hwnd) &&
            (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            m_defId = UINT(control.id);
    }
    // Centred only after the window has its final size.
    if (t.style & DS_CENTER)
        CenterWindow();

    // The first Tab stop is passed to WM_INITDIALOG as the proposed focus.
    HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    // A non-zero reply gives the first Tab stop the focus. Both windows are checked again because
    // the handler may destroy either.
    if (SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) && first &&
        ::IsWindow(first) && ::IsWindow(m_hWnd))
        FocusDialogControl(m_hWnd, first);
    // A modal dialog is shown by DoModal instead, and only when EndDialog did not run during
    // WM_INITDIALOG.
    if (::IsWindow(m_hWnd) && (t.style & WS_VISIBLE) && !m_modal)
        ShowWindow(SW_SHOWNORMAL);
    // FALSE when WM_INITDIALOG destroyed the dialog.
    return ::IsWindow(m_hWnd);
}

int CDialog::DoModal() {
    DialogTemplate t;
    HINSTANCE module = nullptr;
    // A window that already exists, either a running modal or a modeless Create, or a missing
    // template gives -1.
    if (m_hWnd || !LoadTemplate(t, &module))
        return -1;
    m_modal = true;
    m_endedEarly = false;
    m_result = -1;
    HWND owner = ModalOwnerFor(m_pParentWnd);
    // A dialog of the owner's that was in use before (even when the owner
    // itself was clicked since) has the keyboard back when this one ends.
    const HWND inUseBefore = owner ? ::GetLastActivePopup(owner) : nullptr;
    // Kept only when the last active popup is a window other than the owner itself.
    m_inUseBefore = inUseBefore != owner ? inUseBefore : nullptr;
    // Remembers whether this call disabled the owner, so that only what it disabled is enabled
    // again. An owner already disabled by an outer modal dialog stays disabled.
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner)
        ::EnableWindow(owner, FALSE);
    // The main window waits too when the box is owned by one of its dialogs.
    HWND top = OwnerFor(m_pParentWnd);
    // When the owner is one of the main window's dialogs, the main window is disabled as well.
    const bool disableTop = top && top != owner && ::IsWindowEnabled(top);
    if (disableTop)
        ::EnableWindow(top, FALSE);
    int result = -1;
    // The owner chosen by ModalOwnerFor is passed on, so that CreateFromTemplate does not pick
    // OwnerFor's instead.
    if (CreateFromTemplate(t, module, m_pParentWnd, owner)) {
        result = m_result;
        // When OnInitDialog already called EndDialog, the dialog is never shown, the loop is
        // skipped, and m_result is returned.
        if (!m_endedEarly) {
            ShowWindow(SW_SHOWNORMAL);
            ::SetActiveWindow(m_hWnd);
            result = RunModalLoop();
        }
    }
    // Cleared before teardown, so that an EndDialog from now on only hides.
    m_modal = false;
    // The owner comes back before the dialog goes, so it takes the activation.
    if (disableTop && ::IsWindow(top))
        ::EnableWindow(top, TRUE);
    if (disableOwner && ::IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        // The keyboard is handed back before the hide, so that hiding does not hand it to the
        // owner first.
        const bool handedBack = HandBackKeyboard();
        ShowWindow(SW_HIDE);
        if (!handedBack && owner && ::IsWindow(owner))
            ::SetActiveWindow(owner);
        DestroyWindow();
    }
    m_inUseBefore = nullptr;
    return result;
}

BOOL CDialog::InitModalIndirect(const DialogTemplate& dialogTemplate, CWnd* parent) {
    // The copy is kept, and every later LoadTemplate uses it while m_hasIndirect stays set.
    m_indirect = dialogTemplate;
    m_hasIndirect = true;
    m_pParentWnd = parent;
    return TRUE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_templateId = templateId;
    m_lpszTemplateName = nullptr;
    // Create(LPCTSTR) sets the name again as MAKEINTRESOURCE of the id.
    return Create(MAKEINTRESOURCE(templateId), parent);
}

BOOL CDialog::Create(LPCTSTR templateName, CWnd* parent) {
    if (m_hWnd)
        return FALSE;
    m_lpszTemplateName = templateName;
    if (IS_INTRESOURCE(templateName))
        m_templateId = UINT(reinterpret_cast<ULONG_PTR>(templateName));
    m_pParentWnd = parent;
    DialogTemplate t;
    HINSTANCE module = nullptr;
    // A template stored by InitModalIndirect still wins over this name in LoadTemplate.
    return LoadTemplate(t, &module) && CreateFromTemplate(t, module, parent);
}

BOOL CDialog::CreateIndirect(const DialogTemplate& dialogTemplate, CWnd* parent) {
    if (m_hWnd)
        return FALSE;
    m_pParentWnd = parent;
    // The template is used at once and not stored, so m_hasIndirect is left as it was.
    return CreateFromTemplate(dialogTemplate, AfxGetResourceHandle(), parent);
}

void CDialog::EndDialog(int result) {
    m_result = result;
    if (m_modal) {
        // A running loop is stopped with the result. Before the loop, during OnInitDialog,
        // m_endedEarly makes DoModal skip the loop and return m_result.
        if (ContinueModal())
            EndModalLoop(result);
        else
            m_endedEarly = true;
        HandBackKeyboard();
    }
    // Both kinds are only hidden here; a modeless dialog's window stays alive until it is
    // destroyed.
    if (m_hWnd)
        ShowWindow(SW_HIDE);
}

bool CDialog::HandBackKeyboard() {
    // Activated before this one hides, so that the desktop hands its
    // keyboard there too, and not to the owner.
    HWND back = m_inUseBefore;
    // False when there is no earlier dialog, or it is gone, hidden or disabled; DoModal then
    // activates the owner itself.
    if (!back || !::IsWindow(back) || !::IsWindowVisible(back) || !::IsWindowEnabled(back))
        return false;
    ::SetActiveWindow(back);
    return true;
}

BOOL CDialog::OnInitDialog() {
    // Fills the controls from the members. TRUE asks CreateFromTemplate to focus the first Tab
    // stop.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed validation keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    // Only CDataExchange::Failure is turned into FALSE; any other exception passes on to the
    // caller.
    try {
        DoDataExchange(&dx);
    } catch (const CDataExchange::Failure&) {
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT code = HIWORD(wParam);
    // Button clicks and commands with no control (lParam 0) are taken; other notifications from a
    // control with the id IDOK or IDCANCEL are not.
    if (code != BN_CLICKED && lParam != 0)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // message minus WM_CTLCOLORMSGBOX gives the CTLCOLOR_ index, so WM_CTLCOLOREDIT becomes 1.
    if (IsCtlColorMessage(message)) {
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        CWnd* control = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
        *result = reinterpret_cast<LRESULT>(OnCtlColor(dc, control, message - WM_CTLCOLORMSGBOX));
        return TRUE;
    }
    switch (message) {
    case WM_INITDIALOG:
        *result = OnInitDialog();
        return TRUE;
    case WM_SETFONT:
        OnSetFont(wParam ? CFont::FromHandle(reinterpret_cast<HFONT>(wParam)) : nullptr);
        *result = 0;
        return TRUE;
    case WM_DRAWITEM:
        OnDrawItem(int(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *result = TRUE;
        return TRUE;
    case WM_NCDESTROY: {
        // The base class runs first, and only then is the dialog font let go.
        const BOOL handled = CWnd::OnWndMsg(message, wParam, lParam, result);
        ForgetFont();
        return handled;
    }
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
}

HBRUSH CDialog::OnCtlColor(CDC*, CWnd*, UINT) {
    // Hands the message to the dialog's DefWindowProc, and its result is returned as the brush.
    return reinterpret_cast<HBRUSH>(Default());
}

void CDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    // A null item is ignored.
    if (item)
        ReflectToControl(item->hwndItem, WM_DRAWITEM, WPARAM(id), reinterpret_cast<LPARAM>(item),
                         nullptr);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    // Only messages from WM_KEYDOWN to WM_CHAR go to dialog navigation; TRUE stops them from being
    // dispatched again.
    if (msg->message >= WM_KEYDOWN && msg->message <= WM_CHAR)
        return IsDialogMessage(msg);
    return FALSE;
}

BOOL CDialog::IsDialogMessage(LPMSG msg) {
    return ::IsDialogMessage(m_hWnd, msg);
}
