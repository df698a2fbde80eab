/*
 * The betting dialog: the player picks one of five options and an amount, confirms, and the result
 * arrives later as WM_GUESS_RESULT. The table is reached only through three callables (read the
 * table, send a bet, ask whether betting is allowed). The CPlayerActions constructor binds them to
 * the board and the actions, and the other constructor accepts any callables. ApplyOffer alone
 * opens and closes the options according to the table's closure. DrawInfo redraws the whole face
 * into the memory DC, and the Invalidate calls bring it to the screen. While an option is chosen,
 * a timer shows random cards until the result comes.
 */
#include "app/TakeChanceDlg.h"

#include "app/GameSettings.h"
#include "assets/resource.h"
#include "game/GameLogic.h"
#include "game/Random.h"
#include "platform/controls/DataExchange.h"
#include "platform/resources/Resource.h"
#include "platform/text/Text.h"
#include "platform/window/Cursor.h"
#include "platform/window/Input.h"
#include "services/ProgramLog.h"
#include "sprite/MemDC.h"
#include "sprite/WindowMessages.h"
#include "table/client/PlayerActions.h"

namespace {

constexpr COLORREF kNumberColour = RGB(86, 33, 3);
constexpr COLORREF kStatusColour = RGB(155, 253, 1);
constexpr COLORREF kEditColour = RGB(247, 90, 0);
// The per-option numbers' boxes, left to right.
constexpr RECT kOddsBoxes[5] = {{88, 127, 108, 138},
                                {167, 127, 187, 138},
                                {246, 127, 266, 138},
                                {325, 127, 345, 138},
                                {426, 127, 446, 138}};

} // namespace

// The lambdas hold actions by reference, so the actions object must outlive the dialog.
CTakeChanceDlg::CTakeChanceDlg(CWnd* parent, CPlayerActions& actions)
    : CTakeChanceDlg(
          parent, [&actions] { return bet_rules::BetTableOf(theBoard, actions.MySeat()); },
          [&actions](int option, int amount) { return actions.TakeChance(option, amount); },
          [&actions] { return actions.MayBet(); }) {}

CTakeChanceDlg::CTakeChanceDlg(CWnd* parent, TableReader reader, BetSender sender,
                               BetAllowed allowed)
    : CSkinDialog(IDD_TAKE_CHANCE, parent), m_readTable(std::move(reader)),
      m_send(std::move(sender)), m_mayBet(std::move(allowed)), m_pParent(parent) {
    // OK and Cancel hide the dialog; their keys do not.
    m_bIgnoreEnter = m_bIgnoreEscape = TRUE;
    // Read before the window exists: the amount starts at the table's minimum bet.
    const BetTable table = m_readTable();
    m_nAmount = table.minBet;
    m_nMaxBet = bet_rules::MaxBet(table);
    m_painter.Initialization(1);
    // A missing card sheet is only logged.
    if (!m_painter.AddCustomSheet(kCardSize54x72, IDB_CARD_SHEET, 7))
        WriteLog("Betting: no custom card sheet %d", IDB_CARD_SHEET);
}

BOOL CTakeChanceDlg::Create() {
    return CDialog::Create(IDD_TAKE_CHANCE, m_pParent);
}

void CTakeChanceDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_btnOK);
    DDX_Control(dx, IDCANCEL, m_btnCancel);
    DDX_Control(dx, IDC_BET_CONFIRM, m_btnConfirm);
    // The option buttons take consecutive ids from IDC_BET_OPTION_BIG_JOKER; OnCommand's range
    // test and OnOption's index depend on this.
    for (int i = 0; i < 5; ++i)
        DDX_Control(dx, IDC_BET_OPTION_BIG_JOKER + i, m_btnOption[i]);
    // On UpdateData(TRUE), text that is not a number fails the exchange, which stops OnOption and
    // OnConfirm.
    DDX_Text(dx, IDC_BET_AMOUNT, m_nAmount);
}

BOOL CTakeChanceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    LoadTableCursor();
    m_fontSmall.CreateFont(12, 0, 0, 0, 400, 0, 0, 0, 134, 3, 2, 1, 2, "宋体");
    m_fontLarge.CreateFont(14, 0, 0, 0, 600, 0, 0, 0, 134, 3, 2, 1, 2, "宋体");
    SetDlgItemInt(IDC_BET_AMOUNT, UINT(m_nAmount), TRUE);
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_BET_AMOUNT), EM_LIMITTEXT, kAmountChars, 0);
    const BetTable table = m_readTable();
    const BOOL drawn = LoadFace("TakeChanceBack", nullptr, RGB(204, 204, 204));
    // Set before ApplyOffer, which may replace it with the closed text.
    m_strStatus = bet_rules::GuessesLeftText(table);
    if (drawn)
        LayoutButtons();
    // Runs even without a picture, so the buttons' enabled state follows the table.
    ApplyOffer(table, TRUE);
    if (!drawn)
        return TRUE; // undrawn and unsized, as the theme left it
    DrawInfo();
    CenterWindow(m_pParent && m_pParent->GetSafeHwnd() ? m_pParent : nullptr);
    SetDlgItemInt(IDC_BET_MAXIMUM, UINT(m_nMaxBet), TRUE);
    return TRUE;
}

void CTakeChanceDlg::LayoutButtons() {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    PlaceButton(m_btnOK, w / 2 - 105, h - 57, 75, 31, "TCOK");
    PlaceButton(m_btnCancel, w - 29, 13, 16, 18, "TCCancel");
    PlaceButton(m_btnConfirm, w / 2 + 30, h - 57, 75, 31, "CONFIRM");
    // Confirm stays disabled until OnOption accepts an option.
    m_btnConfirm.EnableWindow(FALSE);
    static const struct {
        int x, cx;
        const char* image;
    } options[5] = {{40, 49, "BtnBJ"},
                    {119, 49, "BtnSJ"},
                    {198, 49, "Btn2"},
                    {277, 49, "BtnFLW"},
                    {357, 70, "BtnNUM"}};
    for (int i = 0; i < 5; ++i)
        PlaceButton(m_btnOption[i], options[i].x, 125, options[i].cx, 30, options[i].image);
}

// Needs both the picture and the memory DC; repaints the background, then the odds, status and
// card.
void CTakeChanceDlg::DrawInfo() {
    if (!m_pBackImage || !m_pMemDC)
        return;
    DrawBackground();
    CDC& dc = *m_pMemDC;
    CRect client;
    GetClientRect(&client);
    CFont* oldFont = dc.SelectObject(&m_fontSmall);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kNumberColour);
    const tagTABLEHEAD& head = theBoard.GetTableHead();
    // One odds figure per option, from the board's table head, centred in its box.
    for (int i = 0; i < 5; ++i) {
        CString number;
        number.Format("%d", head.nGuessOdds[i]);
        CRect box(kOddsBoxes[i]);
        dc.DrawText(number, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SelectObject(&m_fontLarge);
    dc.SetTextColor(kStatusColour);
    // The two spaces indent the status's first line.
    CString status = "  " + m_strStatus;
    CRect statusRect = StatusRect(client.Width());
    dc.DrawText(status, &statusRect, DT_WORDBREAK);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
    DrawCard(dc);
}

void CTakeChanceDlg::DrawCard(CDC& dc) {
    CRect box(kCardBox);
    // Skipped when the card box lies outside the DC's clip area.
    if (!dc.RectVisible(&box))
        return;
    m_painter.ShowCard(&dc, WORD(bet_rules::PainterCode(m_nShownCard)), WORD(box.left),
                       WORD(box.top), 0, 0, kCardSize54x72, 0, 0);
    SetDlgItemInt(IDC_BET_MAXIMUM, UINT(m_nMaxBet), TRUE);
}

void CTakeChanceDlg::InvalidateStatus() {
    CRect client;
    GetClientRect(&client);
    CRect status = StatusRect(client.Width());
    InvalidateRect(&status, FALSE);
}

// -1 enables all five; any other index disables only that button. Example: 2 leaves buttons 0, 1,
// 3 and 4 enabled.
void CTakeChanceDlg::EnableOptions(int except) {
    for (int i = 0; i < 5; ++i)
        m_btnOption[i].EnableWindow(i != except);
}

// Closing stops the shuffle, clears the choice and disables every option and Confirm. Options are
// re-enabled only on a change from closed to open. sayWhy FALSE keeps the current status text.
// Returns TRUE while betting is open.
BOOL CTakeChanceDlg::ApplyOffer(const BetTable& table, BOOL sayWhy) {
    const bet_rules::Closure closure = bet_rules::ClosureOf(table);
    const BOOL closed = closure != bet_rules::kOpen;
    if (closed) {
        KillTimer(kShuffleTimer);
        m_nOption = -1;
        for (CSkinButton& option : m_btnOption)
            option.EnableWindow(FALSE);
        m_btnConfirm.EnableWindow(FALSE);
        if (sayWhy)
            m_strStatus = bet_rules::ClosedText(table, closure);
    } else if (m_bClosed) {
        // A new game, or beans won, opens it again.
        EnableOptions(-1);
        if (sayWhy)
            m_strStatus = bet_rules::GuessesLeftText(table);
    }
    m_bClosed = closed;
    return !closed;
}

void CTakeChanceDlg::ShowMaxBet(int figure) {
    // An unchanged figure causes no redraw.
    if (figure == m_nMaxBet)
        return;
    m_nMaxBet = figure;
    SetDlgItemInt(IDC_BET_MAXIMUM, UINT(m_nMaxBet), TRUE);
    CRect rect = ControlRect(IDC_BET_MAXIMUM);
    InvalidateRect(&rect, FALSE);
}

void CTakeChanceDlg::TakeTable() {
    const BetTable table = m_readTable();
    // TakeTable takes the maximum from the table, and TakeMaxBet takes the figure it is given.
    ShowMaxBet(bet_rules::MaxBet(table));
    ApplyOffer(table, TRUE);
    DrawInfo();
    InvalidateStatus();
}

void CTakeChanceDlg::TakeMaxBet(int figure) {
    ShowMaxBet(figure);
    ApplyOffer(m_readTable(), TRUE);
    DrawInfo();
    InvalidateStatus();
}

BOOL CTakeChanceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // Every command from the amount edit is consumed; a text change repaints the edit's area.
    if (id == IDC_BET_AMOUNT) {
        if (HIWORD(wParam) == EN_CHANGE) {
            CRect edit = ControlRect(IDC_BET_AMOUNT);
            InvalidateRect(&edit, FALSE);
        }
        return TRUE;
    }
    if (id >= IDC_BET_OPTION_BIG_JOKER && id <= IDC_BET_OPTION_NUMBER) {
        OnOption(id);
        return TRUE;
    }
    if (id == IDC_BET_CONFIRM) {
        OnConfirm();
        return TRUE;
    }
    // Clearing m_bShown makes IsTakeChanceShown report FALSE.
    if (id == IDOK || id == IDCANCEL) {
        m_bShown = FALSE;
        ShowWindow(SW_HIDE);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CTakeChanceDlg::OnOption(int id) {
    // Stopped first, so even a refused click ends the shuffle.
    KillTimer(kShuffleTimer);
    if (!m_mayBet())
        return;
    if (!UpdateData(TRUE))
        return;
    const BetTable table = m_readTable();
    // The table may have closed since the dialog last looked.
    if (!ApplyOffer(table, TRUE)) {
        DrawInfo();
        InvalidateStatus();
        return;
    }
    // A refused amount is shown and no option is taken.
    const bet_rules::Refusal refusal = bet_rules::Check(table, m_nAmount);
    if (refusal != bet_rules::kNone) {
        ShowRefusal(refusal);
        return;
    }
    // The chosen option is disabled, the others are enabled, and Confirm is enabled while the
    // cards shuffle.
    SetTimer(kShuffleTimer, kShuffleMs, nullptr);
    m_nOption = id - IDC_BET_OPTION_BIG_JOKER;
    EnableOptions(m_nOption);
    m_btnConfirm.EnableWindow(TRUE);
}

void CTakeChanceDlg::OnConfirm() {
    if (!UpdateData(TRUE))
        return;
    // The amount may have changed since the option was chosen; a bet below
    // one bean is never sent.
    const int code = m_nAmount < 1 ? int(bet_rules::kBelowMinimum) : m_send(m_nOption, m_nAmount);
    // A code of 0 counts as sent: Confirm is disabled until another option is chosen.
    if (code == 0) {
        m_btnConfirm.EnableWindow(FALSE);
    } else {
        ShowRefusal(code);
        // After a refusal the table is read again, since it may have closed.
        ApplyOffer(m_readTable(), TRUE);
    }
    DrawInfo();
    InvalidateStatus();
}

void CTakeChanceDlg::ShowRefusal(int code) {
    const CString text = bet_rules::RefusalText(m_readTable(), code);
    // An empty text keeps the previous status.
    if (!text.IsEmpty())
        m_strStatus = text;
    DrawInfo();
    InvalidateStatus();
}

void CTakeChanceDlg::OnTimer(UINT_PTR id) {
    if (id != kShuffleTimer) {
        CDialog::OnTimer(id);
        return;
    }
    CRandom random;
    // Each tick shows a card from CRandom::Random(54) and repaints only the card box.
    m_nShownCard = random.Random(54);
    if (m_pMemDC)
        DrawCard(*m_pMemDC);
    CRect box(kCardBox);
    InvalidateRect(&box, FALSE);
}

LRESULT CTakeChanceDlg::OnGuessResult(WPARAM won, LPARAM card) {
    KillTimer(kShuffleTimer);
    // The shuffle stops on the drawn card the record carries, and the status shows the won amount.
    m_nShownCard = int(card);
    const BetTable table = m_readTable();
    m_strStatus = bet_rules::ResultText(table, int(won));
    DrawInfo();
    ShowMaxBet(bet_rules::MaxBet(table));
    InvalidateStatus();
    CRect box(kCardBox);
    InvalidateRect(&box, FALSE);
    // The result stays in words; the options come back only while another
    // bet can be placed.
    if (ApplyOffer(table, FALSE))
        EnableOptions(-1);
    return 0;
}

LRESULT CTakeChanceDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The custom message is handled before the base window procedure.
    if (message == WM_GUESS_RESULT)
        return OnGuessResult(wParam, lParam);
    return CSkinDialog::WindowProc(message, wParam, lParam);
}

void CTakeChanceDlg::OnLButtonDown(UINT flags, CPoint point) {
    BeginDrag(point);
    // A click in the shop rectangle opens the bean shop link; the drag is started either way.
    if (CRect(kShopRect).PtInRect(point)) {
        OpenWebLink(kLinkBeanShop);
    } else {
        CRect edit = ControlRect(IDC_BET_AMOUNT);
        InvalidateRect(&edit, FALSE);
    }
    CDialog::OnLButtonDown(flags, point);
}

void CTakeChanceDlg::OnMouseMove(UINT flags, CPoint point) {
    if (CRect(kShopRect).PtInRect(point))
        SetCursor(LoadCursor(nullptr, IDC_HAND));
    CDialog::OnMouseMove(flags, point);
}

HBRUSH CTakeChanceDlg::OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) {
    if (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_STATIC || ctlColor == CTLCOLOR_BTN) {
        dc->SelectObject(&m_fontLarge);
        dc->SetTextColor(kEditColour);
        // The edit keeps its own background mode; static text and buttons go transparent, and all
        // three get the null brush.
        if (ctlColor != CTLCOLOR_EDIT)
            dc->SetBkMode(TRANSPARENT);
        return HBRUSH(GetStockObject(NULL_BRUSH));
    }
    return CDialog::OnCtlColor(dc, control, ctlColor);
}
