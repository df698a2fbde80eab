/*
 * One skinned box is made per call to the presenters that InstallMessageBox registers. If the box
 * cannot be made, the system's box asks in its place. OnInitDialog does all layout in a fixed
 * order: it folds and classifies the text, picks the small or big picture and text area, shapes
 * the window to the picture, inserts the help address, and measures lines. It then builds an
 * off-screen face the size of the client area, places the buttons and draws the face once. OnPaint
 * only copies that face to the screen, so Measure must run before DrawFace, and the memory DC must
 * exist before DrawFace.
 */
#include "app/MessageBoxDlg.h"

#include "app/AppServices.h"
#include "app/GameSettings.h"
#include "app/MessageText.h"
#include "assets/resource.h"
#include "platform/controls/DataExchange.h"
#include "platform/controls/MessageBox.h"
#include "platform/text/Text.h"
#include "platform/window/Cursor.h"
#include "platform/window/NonClient.h"
#include "platform/window/WindowDcs.h"
#include "sprite/MemDC.h"
#include "sprite/Picture.h"
#include "sprite/Theme.h"

#include <algorithm>

namespace {

// GetLength counts bytes, so a double-byte character counts twice: 80 Chinese characters are 160
// bytes, which picks the big box.
constexpr int kLongText = 150; // bytes; longer texts get the big box
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr int kLinkHeight = 12;
// Without its background picture the box keeps this face.
constexpr COLORREF kPlainFace = RGB(250, 246, 232);

int ShowSkinnedBox(const CString& text, BOOL notice) {
    CMessageBoxDlg box;
    box.SetText(text);
    box.SetNotice(notice);
    const int answer = box.DoModal();
    // DoModal gives -1 only when the dialog could not be made; otherwise it gives the id of the
    // button that ended the box.
    if (answer != -1)
        return answer;
    // Without its template (no resource library) the system's box asks in
    // its place: the player is told all the same.
    WriteLog("Message box: dialog %d could not be made; the system's box asks", IDD_MESSAGEBOX);
    CWnd* main = AfxGetMainWnd();
    // A notice keeps its single OK here too. The box has no owner when the program has no main
    // window yet.
    return MessageBox(main != nullptr ? main->GetSafeHwnd() : nullptr, text, "提示",
                      (notice ? MB_OK : MB_OKCANCEL) | MB_ICONWARNING);
}

int ShowSkinnedMessageBox(const CString& text) {
    return ShowSkinnedBox(text, FALSE);
}

int ShowSkinnedNoticeBox(const CString& text) {
    return ShowSkinnedBox(text, TRUE);
}

} // namespace

void InstallMessageBox() {
    SetMessageBoxPresenter(&ShowSkinnedMessageBox);
    SetNoticeBoxPresenter(&ShowSkinnedNoticeBox);
}

CMessageBoxDlg::CMessageBoxDlg() : CDialog(IDD_MESSAGEBOX) {}

CMessageBoxDlg::~CMessageBoxDlg() = default;

void CMessageBoxDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_btnOK);
    DDX_Control(dx, IDCANCEL, m_btnCancel);
    DDX_Control(dx, IDC_CLOSE, m_btnClose);
}

BOOL CMessageBoxDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Borderless: the background picture is the whole face.
    ModifyStyle(WS_CAPTION | WS_THICKFRAME | DS_MODALFRAME | WS_BORDER | WS_DLGFRAME, 0,
                SWP_FRAMECHANGED);
    // The fonts are made once per dialog object. The text font copies the small font's LOGFONT, so
    // both fonts have the same face and size.
    if (!m_fontSmall.GetSafeHandle()) {
        m_fontSmall.CreateFont(12, 0, 0, 0, 400, 0, 0, 0, 134, 3, 2, 1, 2, "宋体");
        LOGFONT logFont{};
        m_fontSmall.GetLogFont(&logFont);
        m_fontText.CreateFontIndirect(&logFont);
    }
    // Folding comes before the length test, so m_bBig judges the text as it will be drawn.
    m_strText = message_text::FoldBlankLines(m_strText);
    m_bLink = message_text::IsLinkText(m_strText);
    m_bBig = m_strText.GetLength() > kLongText;
    const char* backName = m_bLink || m_bBig ? "MessageBackBig" : "MessageBack";
    m_rcTextArea = m_bLink || m_bBig ? CRect(0, 0, 390, 155) : CRect(0, 0, 265, 65);
    m_rcLink = CRect(90, 100, 330, 120);
    m_pBackImage = kn::theTheme.GetImage(backName, FALSE);
    if (!m_pBackImage)
        WriteLog("Message box: no picture \"%s\"; a plain face is drawn", backName);
    // The region is asked for only when the picture exists. Without the picture, the window keeps
    // its template size and rectangular shape.
    HRGN region = m_pBackImage ? kn::theTheme.GetRegion(backName, kKeyColor) : nullptr;
    if (m_bLink)
        m_strText = message_text::InsertHelpAddress(m_strText);

    // Measure runs after the address is inserted, so the address line is counted.
    Measure();
    m_pWarnImage = kn::theTheme.GetImage("MessageWarning", FALSE);
    if (m_pBackImage)
        MoveWindow(0, 0, m_pBackImage->GetWidth(), m_pBackImage->GetHeight(), FALSE);
    if (region)
        SetWindowRgn(region, TRUE);

    CRect client;
    GetClientRect(&client);
    CClientDC windowDC(this);
    // The face is made after MoveWindow, so it covers the whole picture.
    m_pMemDC = std::make_unique<CKeyColorDC>(&windowDC, client.Width(), client.Height());
    LayoutButtons();
    DrawFace();
    CenterWindow();
    return TRUE;
}

void CMessageBoxDlg::Measure() {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_fontText);
    m_nCharWidth = dc.GetTextExtent("a", 1).cx;
    m_nLineHeight = dc.GetTextExtent(m_strText, m_strText.GetLength()).cy;
    if (m_nLineHeight <= 0)
        m_nLineHeight = dc.GetTextExtent("a", 1).cy;
    // With no usable character width the count is 0, and the early return below leaves
    // m_rcTextBlock empty and m_bMultiLine FALSE.
    m_nLines = m_nCharWidth <= 0
                   ? 0
                   : message_text::CountLines(m_strText, m_rcTextArea.Width(), m_nCharWidth,
                                              [&dc](const char* text, int length) {
                                                  return int(dc.GetTextExtent(text, length).cx);
                                              });
    dc.SelectObject(old);
    if (m_nLines <= 0)
        return; // drawn as one line
    m_bMultiLine = m_nLines != 1;
    // Example: 3 lines of height 12 with the gap of 5 give 3*12 + 2*5 = 46 pixels.
    m_rcTextBlock =
        CRect(0, 0, m_rcTextArea.Width(), m_nLines * m_nLineHeight + (m_nLines - 1) * m_nLineGap);
}

void CMessageBoxDlg::LayoutButtons() {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    struct Place {
        CSkinButton& button;
        int x, y, cx, cy;
        const char* image;
        BOOL shown;
    } places[] = {
        // A notice's OK stands alone in the middle.
        {m_btnOK, m_bNotice ? w / 2 - 29 : w / 2 - 69, h - 36, 58, 26, "BtnOnOK", TRUE},
        {m_btnCancel, w / 2 + 11, h - 36, 58, 26, "BtnCancel", !m_bNotice},
        {m_btnClose, w - 29, client.top + 6, 16, 18, "BtnClose", TRUE},
    };
    for (Place& place : places) {
        // A button with no window is skipped.
        if (!place.button.GetSafeHwnd())
            continue;
        if (!place.shown) {
            // Hidden, not disabled: Escape still ends the box through it.
            place.button.ShowWindow(SW_HIDE);
            continue;
        }
        place.button.MoveWindow(place.x, place.y, place.cx, place.cy, FALSE);
        if (!place.button.SetImage(place.image))
            WriteLog("Message box: no picture \"%s\"", place.image);
        place.button.ShowWindow(SW_SHOW);
    }
}

void CMessageBoxDlg::DrawFace() {
    CDC& dc = *m_pMemDC;
    CRect client;
    GetClientRect(&client);
    // The warning picture is drawn only over the background picture, 35 pixels in and 27 above the
    // vertical middle.
    if (m_pBackImage && m_pWarnImage) {
        m_pBackImage->Draw(dc.GetSafeHdc(), 0, 0, m_pBackImage->GetWidth(),
                           m_pBackImage->GetHeight(), 0, 0, SRCCOPY);
        m_pWarnImage->Draw(dc.GetSafeHdc(), client.left + 35, client.Height() / 2 - 27,
                           m_pWarnImage->GetWidth(), m_pWarnImage->GetHeight(), 0, 0, SRCCOPY);
    } else if (m_pBackImage) {
        m_pBackImage->Draw(dc.GetSafeHdc(), 0, 0, m_pBackImage->GetWidth(),
                           m_pBackImage->GetHeight(), 0, 0, SRCCOPY);
    } else {
        dc.FillSolidRect(&client, kPlainFace);
    }
    CFont* oldFont = dc.SelectObject(&m_fontText);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const bool tall = m_bLink || m_bBig;
    const int left = client.left + (m_bBig && !m_bLink ? 90 : 80);
    // The text block is centred on y = 107 in a tall box or y = 85 in a small one. A 46-pixel
    // block in a tall box starts at 84. An empty block starts at the centre line itself.
    const int top = (tall ? 107 : 85) - m_rcTextBlock.Height() / 2;
    CRect block(left, top, left + m_rcTextArea.Width(), top + m_rcTextArea.Height());
    dc.SetTextColor(RGB(0, 0, 0));
    if (!m_bMultiLine) {
        CString text = m_strText;
        dc.DrawText(text, &block, DT_WORDBREAK | DT_NOPREFIX);
    } else {
        DrawLines(dc, block);
    }
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
}

void CMessageBoxDlg::DrawLines(CDC& dc, const CRect& block) {
    // n is the number of bytes per line, taken from the width of "a": a 390-pixel area with
    // 6-pixel characters gives 65.
    const int n = std::max(1, m_rcTextArea.Width() / std::max(1, m_nCharWidth));
    const int pitch = m_nLineHeight + m_nLineGap;
    // Lines are drawn while at least one line's height is left below them.
    int maxLines = 1;
    // Example: a 155-pixel block with pitch 17 and line height 12 stops at 9 lines, because 155 -
    // 9*17 = 2 is less than 12.
    while (block.bottom - (block.top + maxLines * pitch) >= m_nLineHeight)
        ++maxLines;
    int y = block.top;
    for (const CString& line : message_text::BreakLines(m_strText, n, maxLines)) {
        // A line that starts with an address becomes the link. Its click rectangle replaces the
        // default one and is always 12 pixels high; when several lines qualify, the last one wins.
        const bool link = line.Left(7) == "http://";
        dc.SetTextColor(link ? kLinkColour : RGB(0, 0, 0));
        CRect rect(block.left, y, block.right, block.bottom);
        CString text = line;
        dc.DrawText(text, &rect, DT_EDITCONTROL | DT_NOPREFIX);
        if (link)
            m_rcLink = CRect(block.left, y, block.right, y + kLinkHeight);
        dc.SetTextColor(RGB(0, 0, 0));
        y += pitch;
    }
}

void CMessageBoxDlg::OnPaint() {
    CPaintDC dc(this);
    if (!m_pMemDC)
        return;
    // The face was drawn once in OnInitDialog, so later changes to the text do not show here
    // unless DrawFace runs again.
    const CRect& rect = m_pMemDC->GetRect();
    dc.BitBlt(0, 0, rect.Width(), rect.Height(), m_pMemDC.get(), 0, 0, SRCCOPY);
}

// Skipping the erase keeps the dialog brush from painting over the window before OnPaint copies
// the face.
BOOL CMessageBoxDlg::OnEraseBkgnd(CDC*) {
    return TRUE;
}

BOOL CMessageBoxDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The small close button ends the box as Cancel does.
    if (LOWORD(wParam) == IDC_CLOSE) {
        OnCancel();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CMessageBoxDlg::OnLButtonDown(UINT flags, CPoint point) {
    // The box is dragged by any point of its face but its link, whose click
    // may open a box of its own (no browser) that the drag must not follow.
    if (m_bLink && m_rcLink.PtInRect(point))
        OpenWebLink(kLinkWealthHelp);
    else
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CDialog::OnLButtonDown(flags, point);
}

// The hand cursor is set only over the link. Elsewhere, the cursor is left to the default
// handling.
void CMessageBoxDlg::OnMouseMove(UINT flags, CPoint point) {
    if (m_bLink && m_rcLink.PtInRect(point))
        SetCursor(LoadCursor(nullptr, IDC_HAND));
    CDialog::OnMouseMove(flags, point);
}
