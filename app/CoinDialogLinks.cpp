/*
 * Holds the behaviour shared by the coin dialogs, tied together by the LinkIds given at
 * construction. Link and hand controls are moved over the drawn link words. A click inside a link
 * control opens its web page, and a click elsewhere starts a drag. Moving over a hand control
 * shows the hand cursor. A refusal is confirmed by a box before WM_LEAVE_TABLE is posted, and text
 * is drawn into the face's memory DC with the font saved and restored.
 */
#include "app/CoinDialogLinks.h"

#include "app/GameSettings.h"
#include "platform/gdi/Dc.h"
#include "platform/text/CFont.h"
#include "platform/text/Text.h"
#include "platform/window/Cursor.h"
#include "services/MessageBoxes.h"
#include "sprite/MemDC.h"

namespace coin_links {

namespace {

// A control's rect in the dialog's client coordinates, the frame mouse points arrive in.
CRect RectOf(CWnd& dialog, int id) {
    CRect rect;
    CWnd* control = dialog.GetDlgItem(id);
    if (!control)
        return rect;
    control->GetWindowRect(&rect);
    dialog.ScreenToClient(&rect);
    return rect;
}

} // namespace

void PlacePair(CWnd& dialog, int linkId, int handId, const CRect& rect) {
    // The link and its hand control take the same rect; FALSE moves them without a repaint.
    for (int id : {linkId, handId})
        if (CWnd* control = dialog.GetDlgItem(id))
            control->MoveWindow(&rect, FALSE);
}

BOOL OpenLinkAt(CWnd& dialog, CPoint point, int introId, int helpId) {
    // The intro link is tested first, so a point inside both opens only the intro page.
    if (RectOf(dialog, introId).PtInRect(point)) {
        OpenWebLink(kLinkGameIntro);
        return TRUE;
    }
    if (RectOf(dialog, helpId).PtInRect(point)) {
        OpenWebLink(kLinkWealthHelp);
        return TRUE;
    }
    return FALSE;
}

void HandOver(CWnd& dialog, CPoint point, int introHandId, int helpHandId) {
    // The cursor is set only over a hand control and left alone elsewhere.
    if (RectOf(dialog, introHandId).PtInRect(point) || RectOf(dialog, helpHandId).PtInRect(point))
        SetCursor(LoadCursor(nullptr, IDC_HAND));
}

void PostTo(CWnd* wnd, UINT message) {
    // Posting returns at once, and nothing goes to a null window or one with no handle.
    if (wnd && wnd->GetSafeHwnd())
        wnd->PostMessage(message, 0, 0);
}

} // namespace coin_links

CCoinDialogBase::CCoinDialogBase(UINT templateId, CWnd* parent, LinkIds links)
    : CSkinDialog(templateId, parent), m_links(links) {}

CCoinDialogBase::~CCoinDialogBase() = default;

void CCoinDialogBase::OnLButtonDown(UINT flags, CPoint point) {
    if (!coin_links::OpenLinkAt(*this, point, m_links.intro, m_links.help))
        BeginDrag(point);
    CDialog::OnLButtonDown(flags, point);
}

void CCoinDialogBase::OnMouseMove(UINT flags, CPoint point) {
    coin_links::HandOver(*this, point, m_links.introHand, m_links.helpHand);
    CDialog::OnMouseMove(flags, point);
}

CWnd* CCoinDialogBase::MainWnd() const {
    // The main window given to the dialog, or else the application's own.
    return m_pMainWnd ? m_pMainWnd : AfxGetMainWnd();
}

void CCoinDialogBase::ConfirmRefusal(LPCSTR question) {
    // Any answer but OK keeps the dialog open with nothing posted.
    if (ShowMessageBox(question) != IDOK)
        return;
    coin_links::PostTo(MainWnd(), WM_LEAVE_TABLE);
    CDialog::OnCancel();
}

void CCoinDialogBase::DrawText(LPCSTR text, CRect rect, COLORREF colour, int height, int weight,
                               UINT format) {
    // Without the memory DC there is nothing to draw on.
    if (!m_pMemDC)
        return;
    CFont font;
    font.CreateFont(height, 0, 0, 0, weight, 0, 0, 0, 134, 3, 2, 1, 2, "宋体");
    CDC& dc = *GetFaceDC();
    CFont* old = dc.SelectObject(&font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colour);
    CString copy = text;
    dc.DrawText(copy, &rect, format);
    // The background mode and font are put back so later drawing on the shared DC is unaffected.
    dc.SetBkMode(oldMode);
    dc.SelectObject(old);
}

void CCoinDialogBase::DrawLinkWords(const CRect& first, const CRect& second) {
    DrawText("这里", first, RGB(0, 0, 255), 12, 14);
    DrawText("这里", second, RGB(0, 0, 255), 12, 14);
}
