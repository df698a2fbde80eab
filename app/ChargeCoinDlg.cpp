/*
 * Shows the free bean-charge offer over the table. The face, with the amount offered and the
 * charges left, is painted into the base's memory DC. OK posts a resort to the main window, sends
 * the charge through the sender (by default the network client's ChargeGameCoin) and closes.
 * Cancel or the close button asks for confirmation, and leaves the table if the player confirms.
 * Link clicks, dragging and the hand cursor come from CCoinDialogBase.
 */
#include "app/ChargeCoinDlg.h"

#include "assets/resource.h"
#include "platform/controls/DataExchange.h"
#include "platform/gdi/Dc.h"
#include "platform/text/CFont.h"
#include "sprite/MemDC.h"
#include "table/client/GameNetClient.h"

namespace {

constexpr COLORREF kOrange = RGB(247, 90, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

} // namespace

CChargeCoinDlg::CChargeCoinDlg(CWnd* parent)
    : CChargeCoinDlg(parent, [](DWORD amount) { return theClient.ChargeGameCoin(amount); }) {}

CChargeCoinDlg::CChargeCoinDlg(CWnd* parent, ChargeSender sender)
    : CCoinDialogBase(
          IDD_CHARGE_COIN, parent,
          {IDC_CHARGE_INTRO_LINK, IDC_CHARGE_HELP_LINK, IDC_COIN_HAND_INTRO, IDC_CHARGE_HAND_HELP}),
      m_send(std::move(sender)), m_pParent(parent) {
    // Enter and Escape are flagged to be ignored, so the offer is answered through the buttons.
    m_bIgnoreEnter = m_bIgnoreEscape = TRUE;
}

BOOL CChargeCoinDlg::Create() {
    // Modeless, over the parent kept from construction.
    return CDialog::Create(IDD_CHARGE_COIN, m_pParent);
}

void CChargeCoinDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_COIN_OK, m_btnOK);
    DDX_Control(dx, IDC_CHARGE_CANCEL, m_btnCancel);
    DDX_Control(dx, IDC_CLOSE, m_btnClose);
}

BOOL CChargeCoinDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    LoadFace("ExchageCoinBack", nullptr, RGB(250, 246, 232));
    PlaceStandardButtons(m_btnOK, m_btnCancel, m_btnClose);
    coin_links::PlacePair(*this, IDC_CHARGE_INTRO_LINK, IDC_COIN_HAND_INTRO, CRect(kIntroWord));
    coin_links::PlacePair(*this, IDC_CHARGE_HELP_LINK, IDC_CHARGE_HAND_HELP, CRect(kHelpWord));
    // The link words are drawn in the same rects the link and hand controls were moved to, so
    // clicks and the hand cursor fall on the words.
    DrawFace();
    Invalidate();
    CenterWindow();
    return TRUE;
}

int CChargeCoinDlg::NumberWidth(int value) {
    // With no memory DC there is nothing to measure, and a width of 0 puts the following words at
    // the figure's start.
    if (!m_pMemDC)
        return 0;
    CFont font;
    // Same font as DrawText's 12-high, weight-14 text, so the measured width is the width drawn.
    font.CreateFont(12, 0, 0, 0, 14, 0, 0, 0, 134, 3, 2, 1, 2, "宋体");
    CDC& dc = *GetFaceDC();
    CFont* old = dc.SelectObject(&font);
    CString text;
    text.Format("%d", value);
    const int width = dc.GetTextExtent(text, text.GetLength()).cx;
    dc.SelectObject(old);
    return width;
}

void CChargeCoinDlg::DrawFace() {
    DrawBackground();
    CString face;
    face.LoadString(IDS_CHARGE_FACE);
    DrawText(face, CRect(70, 56, 350, 100), kOrange, 14, 700, DT_WORDBREAK);
    DrawLinkWords(CRect(kIntroWord), CRect(kHelpWord));
    DrawText("免费获得", CRect(131, 77, 179, 100), kBlack, 12, 14);
    DrawText("您今天还剩", CRect(108, 93, 169, 120), kBlack, 12, 14);
    const int amountWidth = NumberWidth(m_nChargeAmount);
    const int leftWidth = NumberWidth(m_nChargesLeft);
    CString number;
    number.Format("%d", m_nChargeAmount);
    DrawText(number, CRect(181, 77, 181 + amountWidth, 100), kOrange, 12, 14);
    number.Format("%d", m_nChargesLeft);
    DrawText(number, CRect(171, 93, 171 + leftWidth, 120), kOrange, 12, 14);
    // Right after the measured figure: a fixed step back would cover its
    // last digit with our font.
    const int x1 = 181 + amountWidth + 1;
    // The second line steps back one pixel where the first steps forward one: an amount 14 wide
    // gives x1 = 196, and a count 7 wide gives x2 = 177.
    const int x2 = 170 + leftWidth;
    DrawText("游戏豆！", CRect(x1, 77, x1 + 80, 100), kBlack, 12, 14);
    // Each line runs from its own start.
    DrawText("次免费充值机会！", CRect(x2, 93, x2 + 100, 120), kBlack, 12, 14);
}

BOOL CChargeCoinDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_COIN_OK:
        OnCharge();
        return TRUE;
    case IDC_CHARGE_CANCEL:
    case IDC_CLOSE:
        // Only a confirmed refusal posts WM_LEAVE_TABLE and closes, and any other answer keeps the
        // offer open.
        ConfirmRefusal("您的游戏豆不够房间最小游戏豆要求,如果您确定不免费获得游戏豆,您将退出游戏!");
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CChargeCoinDlg::OnCharge() {
    // The resort is posted before the charge is sent, and only when the main window has a handle.
    coin_links::PostTo(MainWnd(), WM_SHELL_RESORT);
    m_send(DWORD(m_nChargeAmount));
    CDialog::OnCancel();
}
