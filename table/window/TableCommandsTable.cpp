// The table's own commands: the dialogs the table opens (history, betting,
// exchange), the sound panel, and the reel, magnifier and last-card toggles.

#include "platform/window/SystemMetrics.h"
#include "sprite/GameLayout.h"
#include "sprite/SpriteButton.h"
#include "table/cards/CardLayout.h"
#include "table/client/GameNetClient.h"
#include "table/client/PlayerActions.h"
#include "table/common/GameWndActionRules.h"
#include "table/common/GameWndIds.h"
#include "table/common/TableAppLink.h"
#include "table/common/TableWndFields.h"
#include "table/panes/TablePanes.h"
#include "table/records/TableRecords.h"
#include "table/window/CommandView.h"
#include "table/window/TableCommands.h"

void CTableCommands::OnHistory() {
    CTableAppLink& app = TableApp();
    // There are three cases: a missing dialog is created and shown, a shown one is hidden, and a
    // hidden one is refreshed before it shows again.
    if (!app.HasHistoryDialog()) {
        // A failed creation returns with no focus change and no sound.
        if (!app.CreateHistoryDialog(m_view.DialogParent()))
            return;
        app.ShowHistoryDialog(TRUE);
    } else if (app.IsHistoryShown()) {
        app.ShowHistoryDialog(FALSE);
    } else {
        app.RefreshHistoryDialog();
        app.ShowHistoryDialog(TRUE);
    }
    if (app.IsHistoryShown() && m_view.HasWindow()) {
        // Centred on the table, but never over my play.
        const POINT line = m_view.ToScreen(POINT{0, m_view.MyPlayTop() - CTablePanes::kPlayGap});
        const POINT top = m_view.ToScreen(POINT{0, 0});
        app.KeepHistoryAbove(line.y, top.y);
    }
    m_view.TakeFocus();
    m_view.PlayGameSound("button.wav");
}

void CTableCommands::OnTakeChance() {
    if (m_actions.IsWatcher())
        return;
    CTableAppLink& app = TableApp();
    // The dialog is made on first use and is given the door of my actions. A watcher never opens
    // it.
    if (!app.HasTakeChanceDialog() && !app.CreateTakeChanceDialog(m_view.DialogParent(), m_actions))
        return;
    // Each press flips the dialog between shown and hidden.
    app.ShowTakeChanceDialog(!app.IsTakeChanceShown());
    m_view.TakeFocus();
    m_view.PlayGameSound("button.wav");
}

void CTableCommands::OnExchange() {
    // Without a client, the dialog opens with an amount of 0.
    const DWORD amount = m_client != nullptr ? DWORD(m_client->m_nExchangeAmount) : 0;
    TableApp().OpenExchangeDialog(m_view.DialogParent(), amount);
    m_view.PlayGameSound("button.wav");
}

void CTableCommands::OnSound() {
    if (m_actions.IsWatcher() || m_fields.pLayout == nullptr)
        return;
    const CSpritePos& at = m_fields.pLayout->m_gameWndButtons[CGameLayout::GB_SOUND].m_pos;
    POINT point = m_view.ToScreen(ResolvePos(at));
    // The panel opens 10 pixels left of and 390 pixels above the button's screen point. If x plus
    // 258 passes the work area's right edge, x moves to 268 left of that edge. For example, a
    // right edge of 1280 and an x of 1100 give an x of 1012.
    point.x -= 10;
    point.y -= 390;
    RECT work{};
    // If SystemParametersInfo fails, the position is left as it is.
    if (SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0) && work.right < point.x + 258)
        point.x = work.right - 268;
    m_view.OpenSoundPanel(point);
    m_view.PlayGameSound("button.wav");
}

void CTableCommands::SwapButtons(int hide, int show) {
    // The button that goes is disabled as well as hidden, and the one that comes is enabled before
    // it shows.
    m_view.Button(hide).Enable(FALSE);
    m_view.Button(hide).Show(FALSE);
    m_view.Button(show).Enable(TRUE);
    m_view.Button(show).Show(TRUE);
}

void CTableCommands::OnReel() {
    // kBtnReel stands while the pane is closed and kBtnReelOpen while it is open. Each handler
    // swaps to the other button as it changes the pane.
    SwapButtons(kBtnReel, kBtnReelOpen);
    m_panes.ShowReelPane(TRUE);
    m_view.PlayGameSound("button.wav");
}

void CTableCommands::OnReelOpen() {
    SwapButtons(kBtnReelOpen, kBtnReel);
    m_panes.ShowReelPane(FALSE);
    m_view.PlayGameSound("button.wav");
}

void CTableCommands::OnMagnif() {
    SwapButtons(kBtnMagnif, kBtnMagnifOpen);
    TableApp().ShowMagnifier(TRUE);
    m_view.TakeFocus();
    m_view.PlayGameSound("button.wav");
}

void CTableCommands::OnMagnifOpen() {
    SwapButtons(kBtnMagnifOpen, kBtnMagnif);
    TableApp().ShowMagnifier(FALSE);
    m_view.PlayGameSound("button.wav");
}

void CTableCommands::StepAsideForMyTurn() {
    // The reel's buttons are swapped back together with the pane so the pair keeps matching the
    // pane's state. The last-card pane and the history have no button pair to swap here.
    if (m_panes.IsReelPaneShown()) {
        SwapButtons(kBtnReelOpen, kBtnReel);
        m_panes.ShowReelPane(FALSE);
    }
    if (m_panes.IsLastCardPaneShown())
        m_panes.ShowLastCardPane(FALSE);
    if (TableApp().IsHistoryShown())
        TableApp().ShowHistoryDialog(FALSE);
}

void CTableCommands::OnPrevturn() {
    // This toggle changes no buttons, unlike the reel and the magnifier.
    m_panes.ShowLastCardPane(!m_panes.IsLastCardPaneShown());
    m_view.PlayGameSound("button.wav");
}
