// The questions before play: the point rounds, the revolution and the
// gousiji, and each seat's answer.

#include "table/client/GameNetClient.h"
#include "table/common/GameWndInfoText.h"
#include "table/records/TableRecords.h"
#include "table/records/TableView.h"

#include <cstdio>
#include <cstdlib>

// A record with bAnswer zero opens a point round; any other is one seat's answer, whose nKind
// picks the pre-point (1), the now-point (2) or an opened point (any other value).
void CTableRecords::OnPointMsg(const tagPOINTMSG& msg) {
    const int me = m_viewpoint.nMySeat;
    if (msg.bAnswer == 0) {
        // Minus one stands for no place in every seat, so no places of the last game remain.
        const int32_t none[kSeatCount] = {-1, -1, -1, -1, -1, -1};
        m_board.SetPlaces(none);
        // Start flags and statuses go to zero for every seat; with my own flag cleared,
        // ShowStartWait below skips its search for a seat to wait for.
        for (int seat = 0; seat < kSeatCount; ++seat) {
            m_board.SetStartFlag(seat, 0);
            m_board.SetSeatStatus(seat, 0, 0);
        }
        ShowStartWait(); // no seat is waited for to start now
        m_board.SetGameState(msg.nKind);
        // Only kStatePointRound1 gives round 1; any other kind counts as round 2 for the answer
        // check and both time limits.
        const int round = msg.nKind == kStatePointRound1 ? 1 : 2;
        // The second round asks only the seats that declared no pre-point:
        // a yes of the first round answers both.
        const bool answered = m_board.GetPointAnswer(round, me) != 0 ||
                              (round == 2 && m_board.GetPointAnswer(1, me) != 0);
        // A watcher, a seat that has answered or a trusted seat gets no clock and no point
        // buttons, only the notice that the table waits.
        if (IsPlayer() && !answered && !m_board.IsSeatTrusted(me)) {
            // The same action mask serves both rounds; UpdateActionButtons below also receives the
            // game state set above.
            m_board.SetSeatActionMask(me, kActionPointRound1);
            m_view.ShowTurnClock(TimeLimit(round == 1 ? kLimitPointRound1 : kLimitPointRound2),
                                 kClockEventPoint);
        } else {
            m_view.ShowPhaseNotice("等待玩家宣点...");
            m_board.SetSeatActionMask(me, 0);
        }
        // The turn timeout starts for every viewer, watchers included, unlike the gousiji
        // question's.
        m_view.StartTurnTimeout(LimitWithGrace(round == 1 ? kLimitPointRound1 : kLimitPointRound2));
        m_view.UpdateActionButtons(m_board.GetGameState(), m_board.GetSeatActionMask(me), TRUE);
        return;
    }
    const int seat = msg.nSeat;
    if (msg.nKind == 1) {
        // The answer is stored as 1 or 0, so the GetPointAnswer test of a later question reads a
        // yes as nonzero.
        m_board.SetPointAnswer(1, seat, msg.bYes ? 1 : 0);
        m_marks.MarkPrePoint(seat, msg.bYes ? TRUE : FALSE);
        if (msg.bYes) {
            m_marks.ShowPrePointMark(seat);
            m_view.PlayGameSound("openpoint.wav");
            // A yes may cost a fee: a fee of 20 takes 20 beans off the seat, and a fee of zero or
            // less changes nothing.
            if (msg.nFee > 0) {
                ChangeBeans(seat, -int64_t(msg.nFee));
                m_view.RefreshSeat(seat);
            }
        }
    } else if (msg.nKind == 2) {
        m_board.SetPointAnswer(2, seat, msg.bYes ? 1 : 0);
        m_marks.MarkNowPoint(seat, msg.bYes ? TRUE : FALSE);
        if (msg.bYes) {
            m_marks.ShowOpenPointMark(seat);
            m_view.PlayGameSound("openpoint.wav");
        }
    } else {
        m_board.SetOpenedPoint(seat, 1);
        m_marks.MarkOpenPoint(seat, TRUE);
        if (IsMe(seat) && IsPlayer()) {
            m_view.ShowNotice("恭喜您开点了...");
        } else {
            CString text;
            text.Format("[%s]开点了...", LPCSTR(SeatDisplayName(m_board, seat)));
            m_view.ShowNotice(text);
        }
        m_view.PlayGameSound("openpoint.wav");
    }
    // My own answer is in: the question is no longer mine to answer.
    if (IsMe(seat))
        ClearMyQuestion();
}

// Removes my question's buttons but leaves the game state: my action mask goes to zero and the
// buttons are redrawn for the current state.
void CTableRecords::ClearMyQuestion() {
    m_board.SetSeatActionMask(m_viewpoint.nMySeat, 0);
    m_view.UpdateActionButtons(m_board.GetGameState(), 0, TRUE);
}

void CTableRecords::OnRevolution(const tagREVOLUTIONMSG& msg) {
    const int me = m_viewpoint.nMySeat;
    const int seat = msg.nSeat;
    // A nonzero bAnswer is one seat's answer; zero opens the question to the seats flagged in
    // bAsked.
    if (msg.bAnswer != 0) {
        // My own answer is in: its buttons go, as a point round's do.
        if (IsMe(seat))
            ClearMyQuestion();
        if (!msg.bYes)
            return;
        if (IsMe(seat) && IsPlayer()) {
            m_view.ShowNotice("您革命了...");
        } else {
            CString text;
            text.Format("[%s]革命了...", LPCSTR(SeatDisplayName(m_board, seat)));
            m_view.ShowNotice(text);
        }
        m_marks.MarkRevolution(seat, TRUE);
        m_marks.ShowRevolutionMark(seat);
        if (IsMe(seat))
            m_view.ClearMyHand();
        // An nCount above one restarts the game from the wait for starts instead of going on with
        // it.
        if (msg.nCount > 1) {
            // The table starts the game again from the wait for starts: each
            // player presses start anew.
            ResetTable();
            m_board.ResetGameData();
            m_view.StopCountdown();
            m_view.UpdateActionButtons(kStateWaitStart, 0, FALSE);
            if (IsPlayer())
                m_panes.ShowStartPane(TRUE, m_nMultiple);
            // The game's notices end with it: the start again is told at
            // once, not behind the lines of the game it ends.
            m_view.EndNotices();
            m_view.ShowNotice("由于两家革命，游戏重新开始！");
        }
        // One time in three the plain sound plays; otherwise the voice file carries the seat and
        // the pick, e.g. seat 3 with pick 2 gives gj3-revolution2.mp3.
        const int pick = rand() % 3;
        if (pick == 0)
            m_view.PlayGameSound("revolution.wav");
        else
            m_view.PlayVoice("gj%d-revolution%d.mp3", seat, pick);
        return;
    }
    m_board.SetGameState(kStateRevolution);
    // IsSeat guards the bAsked index, so a viewer without a valid seat is never asked.
    const bool asked = IsSeat(me) && msg.bAsked[me] != 0;
    if (asked && IsPlayer() && !m_board.IsSeatTrusted(me)) {
        m_board.SetSeatActionMask(me, kActionRevolution);
        m_view.ShowTurnClock(TimeLimit(kLimitRevolution), kClockEventRevolution);
        m_view.UpdateActionButtons(kStateRevolution, kActionRevolution, TRUE);
    }
    m_view.StartTurnTimeout(LimitWithGrace(kLimitRevolution));
}

void CTableRecords::OnGousiji(const tagGOUSIJIMSG& msg) {
    const int me = m_viewpoint.nMySeat;
    // Outside play the record moves the table into the gousiji state and clears every seat's mask;
    // during play both stay as they are.
    if (m_board.GetGameState() != kStatePlay) {
        m_board.SetGameState(kStateGousiji);
        for (int seat = 0; seat < kSeatCount; ++seat)
            m_board.SetSeatActionMask(seat, 0);
    }
    const int seat = msg.nSeat;
    if (msg.bFinal != 0) {
        if (IsMe(seat))
            ClearMyQuestion();
        // An unchanged final answer redraws nothing; a new one is stored and its pane gets 3 minus
        // the answer, e.g. answer 1 gives 2.
        if (msg.nAnswer != m_board.GetGousijiAnswer(seat)) {
            m_board.SetGousijiAnswer(seat, msg.nAnswer);
            m_panes.ShowGousjPane(seat, 3 - msg.nAnswer);
        }
        return;
    }
    if (IsMe(seat) && IsPlayer() && !m_board.IsSeatTrusted(me)) {
        m_board.SetSeatActionMask(me, kActionAnswer);
        m_view.ShowTurnClock(TimeLimit(kLimitGousiji), kClockEventGousiji);
        m_view.UpdateActionButtons(m_board.GetGameState(), kActionAnswer, TRUE);
    }
    if (IsPlayer())
        m_view.StartTurnTimeout(LimitWithGrace(kLimitGousiji));
}
