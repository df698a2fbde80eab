// The player's commands (see TableCommands.h).

#include "table/window/TableCommands.h"
#include "assets/resource.h"
#include "platform/resources/Resource.h"
#include "services/ProgramLog.h"
#include "sprite/SpriteButton.h"
#include "table/cards/CardLayout.h"
#include "table/client/GameNetClient.h"
#include "table/client/PlayerActions.h"
#include "table/common/GameRecordWords.h"
#include "table/common/GameWndActionRules.h"
#include "table/common/GameWndIds.h"
#include "table/common/GameWndInfoText.h"
#include "table/common/TableWndFields.h"
#include "table/panes/TablePanes.h"
#include "table/records/TableRecords.h"
#include "table/window/CommandView.h"

#include <cstdio>
#include <cstring>

void CTableCommands::ShowStringNotice(UINT id) {
    char text[512] = {};
    if (AfxLoadString(id, text, sizeof text) == 0) {
        WriteLog("The table has no text %u for its notice", id);
        return;
    }
    m_view.ShowNotice(text);
}

int CTableCommands::SelectedCodes(int* codes) const {
    for (int i = 0; i < kHandSize; ++i)
        codes[i] = kNoCard;
    return m_hands.GetSelectedCards(codes, kHandSize);
}

void CTableCommands::PlaySelected(int kind) {
    // The rule asked before the cards are read: a refused play says nothing.
    if (!m_actions.MayPlay(kind))
        return;
    int codes[kHandSize];
    const int count = SelectedCodes(codes);
    if (count <= 0)
        return;
    const int seat = m_fields.viewpoint.nMySeat;
    if (kind == kActionTakeOut &&
        m_board.SelectionLeavesJoker(seat, codes, count, m_board.GetHand(seat), kHandSize) == 1) {
        ShowStringNotice(IDS_SHAO_NEEDS_JOKER);
        return;
    }
    const int result = m_actions.Play(kind, codes, count);
    if (result == kActionSent)
        return;
    // The cards stay raised so that the player can mend the choice.
    ShowStringNotice(PlayRefusalString(result));
    m_view.PlayGameSound("wrong.wav");
}

void CTableCommands::SendNoCardPlay(int kind) {
    // A right click by the leader of a round sends no pass the referee can
    // only refuse: the door's rule holds it back.
    if (m_actions.Play(kind, nullptr, 0) == kActionSent)
        m_hands.ClearSelection();
}

void CTableCommands::OnTakeOut() {
    PlaySelected(kActionTakeOut);
}

void CTableCommands::OnShaoPai() {
    PlaySelected(kActionShao);
}

void CTableCommands::OnPass() {
    SendNoCardPlay(kActionPass);
}

void CTableCommands::OnRangpai() {
    SendNoCardPlay(kActionLet);
}

void CTableCommands::OnGaveUp() {
    SendNoCardPlay(kActionGiveUp);
}

void CTableCommands::OnSearch() {
    if (!m_actions.MayAct())
        return;
    const int seat = m_fields.viewpoint.nMySeat;
    const std::vector<tagPLAYENTRY>& plays = m_board.GetPlayList();
    const CardType toBeat = plays.empty() ? 0 : plays.back().type;
    // A list found for another round's play would offer plays that no
    // longer beat anything.
    if (plays.size() != m_nHintPlays || toBeat != m_hintToBeat)
        m_nHintIndex = 0;
    const int mask = m_actions.MyMask();
    if (m_nHintIndex == 0) {
        m_hints.clear();
        m_board.Search(toBeat, seat, m_hints);
        // In the burn question the hint offers only burns that go out: a
        // burn my later leads would lose puts me last.
        if (IsBurnQuestion(mask))
            std::erase_if(m_hints, [&](CardType burn) { return !m_board.BurnGoesOut(seat, burn); });
        m_nHintPlays = plays.size();
        m_hintToBeat = toBeat;
    }
    if (!m_hints.empty()) {
        if (m_nHintIndex < 0 || m_nHintIndex >= int(m_hints.size()))
            m_nHintIndex = 0;
        m_hands.SelectPlay(m_hints[size_t(m_nHintIndex)], seat);
        // After the last one the list is built afresh on the next press.
        m_nHintIndex = (m_nHintIndex + 1) % int(m_hints.size());
    } else if (mask & kActionPass) {
        OnPass();
    } else if (mask & kActionGiveUp) {
        OnGaveUp();
    }
    m_view.UpdateActionButtons(m_board.GetGameState(), m_actions.MyMask(), TRUE);
    m_view.PlayGameSound("button.wav");
}

void CTableCommands::SendPoint(bool yes) {
    if (m_actions.Point(yes))
        m_view.StopCountdown();
}

void CTableCommands::OnDeclPoint() {
    SendPoint(true);
}

void CTableCommands::OnDeclPointOpen() {
    SendPoint(true);
}

void CTableCommands::OnDeclNoPoint() {
    SendPoint(false);
}

void CTableCommands::OnReturnTributeCmd() {
    // A watcher is told nothing of a return that is not his.
    if (m_actions.IsWatcher())
        return;
    int codes[kHandSize];
    const int count = SelectedCodes(codes);
    if (count <= 0) {
        ShowStringNotice(IDS_RETURN_NONE_SELECTED);
        return;
    }
    tagCARD cards[kHandSize];
    for (int i = 0; i < count; ++i) {
        cards[i] = CGameLogic::CardFromIndex(codes[i]);
        if ((m_board.GetRuleFlags() & kRuleThrees) && cards[i].rank == kRankThree) {
            ShowStringNotice(IDS_RETURN_NO_THREE);
            return;
        }
    }
    // A return of a later kind waits until the table takes it.
    if (!m_records.MyReturnIsTakenNow())
        return;
    const tagPENDINGTRIBUTE& entry = m_records.PendingTributes().front();
    if (ReturnCountFits(entry.nCount, count)) {
        m_actions.ReturnTribute(entry.nTargetSeat, cards, count, entry.nKind);
        return;
    }
    char format[512] = {};
    if (AfxLoadString(IDS_RETURN_COUNT_WRONG, format, sizeof format) == 0)
        return;
    // An entry without a count takes at most what the return record holds.
    const int wanted = entry.nCount >= 1 ? entry.nCount : kTributeMaxCards;
    char text[640] = {};
    snprintf(text, sizeof text, format, LPCSTR(SeatDisplayName(m_board, entry.nTargetSeat)), wanted,
             TributeKindWord(entry.nKind) != nullptr ? TributeKindWord(entry.nKind) : "");
    m_view.ShowNotice(text);
}

void CTableCommands::OnPayTribute() {
    m_view.StopCountdown();
    m_actions.PayTribute();
}

void CTableCommands::OnBuyThree() {
    m_actions.BuyThree();
}

void CTableCommands::OnRevolutionCmd(BOOL yes) {
    m_view.StopCountdown();
    m_actions.Revolution(yes != FALSE);
}

void CTableCommands::OnGousijiCmd(BOOL yes) {
    m_view.StopCountdown();
    m_actions.Gousiji(yes != FALSE);
}

void CTableCommands::SendCue(BOOL left) {
    int codes[kHandSize];
    const int count = left ? m_hands.GetSelectedLeft(codes, kHandSize)
                           : m_hands.GetSelectedRight(codes, kHandSize);
    // The right cue goes out even empty: its button is only enabled while
    // that hand has a selection.
    if (left && count <= 0)
        return;
    const int teammate = left ? CGameLogic::GetNextTeammate(m_fields.viewpoint.nMySeat)
                              : CGameLogic::GetPrevTeammate(m_fields.viewpoint.nMySeat);
    const int result = m_actions.Cue(teammate, codes, count);
    if (result == kActionNotNow)
        return;
    if (result == 0) {
        m_view.ShowNotice("您提示错误！");
        m_view.PlayGameSound("wrong.wav");
        return;
    }
    if (left)
        m_hands.DeselectLeft();
    else
        m_hands.DeselectRight();
    m_view.Button(left ? kBtnLeftCue : kBtnRightCue).Enable(FALSE);
    m_view.ShowNotice("提示成功！");
    m_view.PlayGameSound("prompt.wav");
}

void CTableCommands::OnLeftCue() {
    SendCue(TRUE);
}

void CTableCommands::OnRightCue() {
    SendCue(FALSE);
}

void CTableCommands::OnTrust() {
    if (m_board.GetGameState() == kStateWaitStart)
        return;
    m_view.Button(kBtnTrust).Enable(FALSE);
    m_actions.Trust(true);
}

void CTableCommands::OnTrustExit() {
    if (m_board.GetGameState() == kStateWaitStart)
        return;
    const int seat = m_fields.viewpoint.nMySeat;
    if (m_board.GetTrustCount(seat) > 3 && m_board.IsSeatTrusted(seat)) {
        ShowStringNotice(IDS_TRUST_LIMIT);
        return;
    }
    m_view.Button(kBtnTrustExit).Enable(FALSE);
    m_actions.Trust(false);
}

void CTableCommands::OnStartCmd() {
    m_actions.Start(m_records.GetMultiple());
}

void CTableCommands::OnChip(UINT id) {
    // A watcher's chips stay as they are.
    if (m_actions.IsWatcher())
        return;
    const int multiple = int(id) - kChipBaseId;
    // Only the five chips are multiples one may choose.
    if (MultipleLevel(multiple) == 0 || multiple > m_board.GetTableHead().nMaxMultiple)
        return;
    // The chip pressed stays down; the one chosen before comes up.
    const int chosen = m_records.GetMultiple();
    if (multiple != chosen)
        if (auto* old = m_view.PaneButton(kChipBaseId + chosen))
            old->SetCheck(FALSE, TRUE);
    m_records.SetMultiple(multiple);
    m_actions.Start(multiple);
}

void CTableCommands::AnswerClock(int event) {
    const int seat = m_fields.viewpoint.nMySeat;
    switch (ClockAnswerFor(event, m_actions.MyMask(), m_board.IsSeatTrusted(seat),
                           m_actions.IsWatcher())) {
    case ClockAnswer::kTrustOn:
        m_actions.HandOverTurn();
        break;
    case ClockAnswer::kPass:
        OnPass();
        break;
    case ClockAnswer::kGiveUp:
        OnGaveUp();
        break;
    case ClockAnswer::kNoPoint:
        OnDeclNoPoint();
        break;
    case ClockAnswer::kNoRevolution:
        OnRevolutionCmd(FALSE);
        break;
    case ClockAnswer::kNoGousiji:
        OnGousijiCmd(FALSE);
        break;
    case ClockAnswer::kNothing:
        break;
    }
}
