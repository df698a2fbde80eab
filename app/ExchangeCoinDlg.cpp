/*
 * Runs the bean exchange dialog, which holds the unit from the server's rate and the seat's wealth
 * and beans. While the amount is typed it shows the wealth needed, and on OK it hands the request
 * to coin_rules::Decide. A closed table or a refusal shows a box and keeps the dialog open. A
 * raised or rounded amount is shown first, and only OK there goes on. A send ends compulsory mode
 * (posting a resort), sends through the sender and closes. Refusing a compulsory exchange is
 * confirmed and leaves the table.
 */
#include "app/ExchangeCoinDlg.h"

#include "assets/resource.h"
#include "game/GameLogic.h"
#include "platform/controls/DataExchange.h"
#include "platform/gdi/Dc.h"
#include "platform/text/Text.h"
#include "services/MessageBoxes.h"
#include "services/ProgramLog.h"
#include "sprite/MemDC.h"
#include "table/client/GameNetClient.h"

namespace {

constexpr COLORREF kOrange = RGB(247, 90, 0);
// Right-aligned single lines, so each caption ends at its rect's right edge: 135 before the wealth
// at 137, and 288 before the beans at 290.
constexpr UINT kCaptionFormat = DT_SINGLELINE | DT_RIGHT;
// The captions end where the wealth (from x 137) and the beans begin, on
// their line. The beans stand far enough left that the widest figure
// ("-2147483648") ends inside the face, clear of the frame.
constexpr RECT kWealthCaption{27, 65, 135, 80};
constexpr RECT kWealth{137, 65, 200, 80};
constexpr RECT kBeansCaption{210, 65, 288, 80};
constexpr RECT kBeans{290, 65, 356, 80};

} // namespace

CExchangeCoinDlg::CExchangeCoinDlg(CWnd* parent)
    : CExchangeCoinDlg(parent, DWORD(theClient.m_nServerValue),
                       theBoard.GetUserInfo(theClient.m_nMySeat).nWealth,
                       theBoard.GetUserInfo(theClient.m_nMySeat).nBeans,
                       [](DWORD amount) { return theClient.ExchangeGameCoin(amount); }) {}

CExchangeCoinDlg::CExchangeCoinDlg(CWnd* parent, DWORD rate, int wealth, int beans,
                                   ExchangeSender sender)
    : CCoinDialogBase(IDD_EXCHANGE_COIN, parent,
                      {IDC_EXCHANGE_INTRO_LINK, IDC_EXCHANGE_HELP_LINK, IDC_COIN_HAND_INTRO,
                       IDC_EXCHANGE_HAND_HELP}),
      m_dwUnit(coin_rules::Unit(rate)), m_nWealth(wealth), m_nBeans(beans),
      m_send(std::move(sender)), m_pParent(parent) {
    m_bIgnoreEnter = TRUE; // Escape is the refusal
    // A rate under 100 gives a unit of 0, and a unit above 9999999 can't be typed; either way
    // Decide answers kClosed on OK.
    if (!coin_rules::ExchangeOpen(m_dwUnit))
        WriteLog("Exchange: the server's rate %u gives a unit of %u beans, which no amount "
                 "typed here can make; the table does not exchange",
                 unsigned(rate), unsigned(m_dwUnit));
}

BOOL CExchangeCoinDlg::Create() {
    return CDialog::Create(IDD_EXCHANGE_COIN, m_pParent);
}

void CExchangeCoinDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_EXCHANGE_CANCEL, m_btnCancel);
    DDX_Control(dx, IDC_COIN_OK, m_btnOK);
    DDX_Control(dx, IDC_EXCHANGE_CLOSE, m_btnClose);
    // UpdateData(TRUE) reads the edit into m_nAmount here and fails on text that is not a number.
    DDX_Text(dx, IDC_EXCHANGE_AMOUNT, m_nAmount);
}

BOOL CExchangeCoinDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    LoadFace("ExchageCoinBack", nullptr, RGB(250, 246, 232));
    // A compulsory dialog opens with the beans required and a voluntary one with 10, so
    // m_bCompulsory and m_nRequired must be set before the window is created.
    m_nAmount = m_bCompulsory ? m_nRequired : 10;
    SetDlgItemInt(IDC_EXCHANGE_AMOUNT, UINT(m_nAmount), TRUE);
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_EXCHANGE_AMOUNT), EM_LIMITTEXT,
                  coin_rules::kAmountDigits, 0);
    PlaceStandardButtons(m_btnOK, m_btnCancel, m_btnClose);
    coin_links::PlacePair(*this, IDC_EXCHANGE_INTRO_LINK, IDC_COIN_HAND_INTRO, CRect(kIntroWord));
    coin_links::PlacePair(*this, IDC_EXCHANGE_HELP_LINK, IDC_EXCHANGE_HAND_HELP, CRect(kHelpWord));
    // Sets OK's state and the needed-wealth line for the starting amount before the face is drawn.
    UpdateNeededWealth();
    DrawFace();
    Invalidate();
    CenterWindow();
    return TRUE;
}

void CExchangeCoinDlg::DrawFace() {
    DrawBackground();
    CString face;
    face.LoadString(IDS_EXCHANGE_FACE);
    DrawText(face, CRect(27, 43, 200, 63), kOrange, 12, 700);
    DrawLinkWords(CRect(kIntroWord), CRect(kHelpWord));
    // Each figure says what it counts, right up against it.
    DrawText("您的财富值:", CRect(kWealthCaption), RGB(0, 0, 0), 12, 400, kCaptionFormat);
    DrawText("您的游戏豆:", CRect(kBeansCaption), RGB(0, 0, 0), 12, 400, kCaptionFormat);
    CString number;
    number.Format("%d", m_nWealth);
    DrawText(number, CRect(kWealth), RGB(0, 0, 0), 12, 14);
    number.Format("%d", m_nBeans);
    DrawText(number, CRect(kBeans), RGB(0, 0, 0), 12, 14);
}

void CExchangeCoinDlg::UpdateNeededWealth() {
    CWnd* edit = GetDlgItem(IDC_EXCHANGE_AMOUNT);
    // An empty edit disables OK and leaves the needed line as it was.
    const BOOL hasText = edit && edit->GetWindowTextLength() > 0;
    m_btnOK.EnableWindow(hasText);
    if (!hasText)
        return;
    BOOL translated = FALSE;
    m_nAmount = int(GetDlgItemInt(IDC_EXCHANGE_AMOUNT, &translated, TRUE));
    // Text that doesn't parse counts as 0. Typing 250 with a unit of 100 shows 2, the 50 left over
    // being dropped.
    if (!translated)
        m_nAmount = 0;
    SetDlgItemText(IDC_EXCHANGE_NEEDED, coin_rules::NeededWealthText(Request()));
    CRect rect = ControlRect(IDC_EXCHANGE_NEEDED);
    // The static's new text is repainted over the skinned face.
    InvalidateRect(&rect, TRUE);
}

BOOL CExchangeCoinDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_EXCHANGE_AMOUNT:
        // Only EN_CHANGE recomputes, and other edit notifications are swallowed by returning TRUE.
        if (HIWORD(wParam) == EN_CHANGE)
            UpdateNeededWealth();
        return TRUE;
    case IDC_COIN_OK:
        OnExchange();
        return TRUE;
    case IDC_EXCHANGE_CANCEL:
    case IDC_EXCHANGE_CLOSE:
        OnRefuse();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

coin_rules::ExchangeRequest CExchangeCoinDlg::Request() const {
    coin_rules::ExchangeRequest request;
    request.amount = m_nAmount;
    request.unit = m_dwUnit;
    request.wealth = m_nWealth;
    request.compulsory = m_bCompulsory;
    request.required = m_nRequired;
    return request;
}

void CExchangeCoinDlg::OnExchange() {
    // OK goes off at once so a second click can't send twice; it comes back when the edit changes
    // or a notice is cancelled.
    m_btnOK.EnableWindow(FALSE);
    if (!UpdateData(TRUE))
        return;
    const coin_rules::ExchangeDecision decision = coin_rules::Decide(Request());
    // The closed table's words come from the resources, not from RefusalText.
    if (decision.kind == coin_rules::ExchangeDecision::kClosed) {
        CString closed;
        closed.LoadString(IDS_EXCHANGE_CLOSED);
        ShowMessageBox(closed);
        return;
    }
    if (decision.kind != coin_rules::ExchangeDecision::kSend) {
        ShowMessageBox(coin_rules::RefusalText(decision));
        return;
    }
    // The player is told the amount that will go when it is not the one
    // typed, and only OK sends it: Cancel (Escape, the close button) sends
    // nothing and leaves the offer open as it was.
    CString told;
    if (decision.raised) {
        told = coin_rules::RaisedText(decision);
    } else if (decision.rounded) {
        CString rounded;
        rounded.LoadString(IDS_EXCHANGE_ROUNDED);
        // The figure is the amount after rounding down: 250 typed with a unit of 100 is told as
        // 200.
        told.Format(rounded, int(decision.figure));
    }
    if (!told.IsEmpty() && ShowMessageBox(told) != IDOK) {
        m_btnOK.EnableWindow(TRUE);
        return;
    }
    // A compulsory exchange, once accepted, tells the main window to resort, and clearing the flag
    // makes a later refusal a plain close.
    if (m_bCompulsory) {
        m_bCompulsory = FALSE;
        coin_links::PostTo(MainWnd(), WM_SHELL_RESORT);
    }
    // Decide caps the figure at INT_MAX, so it fits m_nAmount and is the amount actually sent.
    m_nAmount = int(decision.figure);
    m_send(DWORD(m_nAmount));
    CDialog::OnCancel();
}

void CExchangeCoinDlg::OnRefuse() {
    // A voluntary exchange is simply closed with nothing sent.
    if (!m_bCompulsory) {
        CDialog::OnCancel();
        return;
    }
    ConfirmRefusal("您的游戏豆已不够房间最小游戏豆要求,如果您确定不兑换所需游戏豆,您将退出游戏.");
}

HBRUSH CExchangeCoinDlg::OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) {
    if (ctlColor == CTLCOLOR_EDIT) {
        // The brush is made on the first edit paint and kept in m_brEdit, so the handle returned
        // stays valid after the call.
        if (!m_brEdit.GetSafeHandle())
            m_brEdit.CreateSolidBrush(RGB(255, 255, 255));
        dc->SetTextColor(kOrange);
        dc->SetBkColor(RGB(255, 255, 255));
        return HBRUSH(m_brEdit.GetSafeHandle());
    }
    return CSkinDialog::OnCtlColor(dc, control, ctlColor);
}
