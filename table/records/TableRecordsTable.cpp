// The records that describe the whole table: the table info, the snapshot
// of a running game, and the rebuild after a seat change.

#include "platform/system/Clock.h"
#include "table/client/ClientShell.h"
#include "table/client/GameNetClient.h"
#include "table/common/TableAppLink.h"
#include "table/records/TableRecords.h"
#include "table/records/TableView.h"

#include <algorithm>
#include <cstring>

// Membership of my seat's user picks the pair: a member takes nField29 and nMaxMultiple, anyone
// else takes nField30 and nBaseMultiple. A viewpoint seat outside the table counts as not a
// member.
void CTableRecords::TakeMultiplesFromHead() {
    const tagTABLEHEAD& head = m_board.GetTableHead();
    const int me = m_viewpoint.nMySeat;
    const bool member = IsSeat(me) && m_board.GetUserInfo(me).bMember != 0;
    m_nMultiple = member ? head.nField29 : head.nField30;
    m_nOfferedMultiple = member ? head.nMaxMultiple : head.nBaseMultiple;
}

void CTableRecords::OnTableInfo(const tagTABLEINFO& msg) {
    // Everything left from the previous table (game data, trust words, table cards, my hand,
    // returns due, history) goes before the new seats are copied in, so nothing from the old table
    // stays behind.
    m_board.ResetGameData();
    for (int seat = 0; seat < kSeatCount; ++seat)
        m_board.SetTrustWord(seat, 0);
    m_view.ClearTableCards();
    m_view.ClearMyHand();
    ClearReturnsDue();
    m_board.ClearHistory();
    // Marks when this table record arrived.
    m_dwTableStartTick = GetTickCount();
    for (int seat = 0; seat < kSeatCount; ++seat) {
        m_board.SetUserInfo(seat, msg.users[seat]);
        m_board.SetStartFlag(seat, msg.nStartFlags[seat]);
    }
    // The head is copied whole before the rule flags are taken from it, because every rule test
    // below reads the flags of this record, not those of the last table.
    m_board.GetTableHead() = msg.head;
    m_board.SetRuleFlags(uint32_t(msg.head.nRuleFlags));
    // Chips are offered only above a maximum of one: a maximum of 1 turns them off, 2 turns them
    // on.
    m_game.bMultiples = msg.head.nMaxMultiple > 1;
    ShowStartWait();

    const bool watchTarget = (m_board.GetRuleFlags() & kRuleChatWatchTarget) != 0;
    const int me = m_viewpoint.nMySeat;
    const bool first = m_bFirstTableRecord != 0;
    // Only the first table record sets the multiples and the sound player. Clearing the flag here
    // also means a later snapshot adds its history itself instead of fully redrawing.
    if (first) {
        m_bFirstTableRecord = 0;
        TakeMultiplesFromHead();
        if (IsSeat(me))
            m_view.SetSoundPlayer(me, VoiceOf(me) == 0);
    }
    // On a chat-watch-target table the start pane comes only for a seated player who has not
    // started, with no games played, before chat is entered, and only while the panes allow it.
    // Without that rule the pane always shows.
    const bool mayStart = IsSeat(me) && m_board.GetStartFlag(me) == 0 &&
                          m_board.GetGamesPlayed() == 0 && m_panes.MayOfferStartPane() &&
                          IsPlayer() && !m_bChatEntered;
    if (!watchTarget || mayStart)
        m_panes.ShowStartPane(TRUE, m_nMultiple);
    // Watchers are let see my cards on every record without the watch-target rule, and only on the
    // first record with it.
    if ((!watchTarget || first) && IsPlayer() && TableApp().IsWatchAllowed() && m_client)
        m_actions.LetWatchersSee(true);
    // Chat is entered once per session. A player enters with zero beans and score, and the flag
    // stops later table records from entering again.
    if (!m_bChatEntered && m_client != nullptr) {
        m_client->EnterChat(0, 0);
        m_bChatEntered = 1;
    }
    m_view.RepaintPlates();
    if (IsSeat(me))
        m_view.ShowSeatMark(me, TRUE);
    ShowCoinButtonsWhereAllowed();
    if (watchTarget) {
        for (int seat = 0; seat < kSeatCount; ++seat)
            m_marks.ShowTrustMark(seat, m_board.GetTrustWord(seat));
        HideFreeSeatMarks();
        // A watcher who has a valid seat starts following that seat's player.
        if (!IsPlayer() && IsSeat(me))
            FollowWatchedSeat(me);
    }
    // The plates are repainted for 2000 ms and the info timers restart.
    m_view.RestartInfoTimers(2000);
}

void CTableRecords::ShowCoinButtonsWhereAllowed() {
    // Coin buttons appear only when the room-mode rule bit is clear.
    if (!(m_board.GetRuleFlags() & kRuleRoomMode))
        m_view.ShowCoinButtons();
}

// An empty name marks the watched seat as empty. The chat field is rewritten only when an empty
// seat is taken again, so repeated calls for the same player change nothing.
void CTableRecords::FollowWatchedSeat(int seat) {
    const tagUSERINFO& user = m_board.GetUserInfo(seat);
    if (user.szUserName[0] == '\0') {
        m_bWatchedSeatEmpty = 1;
        return;
    }
    if (!m_bWatchedSeatEmpty)
        return;
    // The watched seat is taken again: the chat row follows the new player.
    m_bWatchedSeatEmpty = 0;
    if (m_client == nullptr)
        return;
    if (CClientShell* shell = m_client->GetShell()) {
        // strnlen is bounded by the array size, so a name that fills the buffer without a
        // terminator is still read within bounds.
        const CString name(user.szUserName, int(strnlen(user.szUserName, sizeof user.szUserName)));
        const CString mine(m_client->m_szUserName,
                           int(strnlen(m_client->m_szUserName, sizeof m_client->m_szUserName)));
        shell->SetChatUserField(mine, "旁观对象", name);
    }
    // Runs whenever a client exists, even when it has no shell.
    m_client->UpdateChatField(m_nWatcherBeans, m_nWatcherScore);
}

void CTableRecords::OnSnapshot(const tagSNAPSHOTMSG& msg) {
    m_board.ResetGameData();
    m_panes.ClearReel();
    m_board.ClearHistory();

    const int me = m_viewpoint.nMySeat;
    for (int seat = 0; seat < kSeatCount; ++seat) {
        m_board.SetUserInfo(seat, msg.users[seat]);
        m_board.SetStartFlag(seat, msg.nStartFlags[seat]);
        // Hand counts are clamped: -3 becomes 0, and anything above kHandSize becomes kHandSize.
        m_board.SetSeatHandCount(seat, std::clamp(int(msg.nHandCount[seat]), 0, int(kHandSize)));
        m_board.SetTrustWord(seat, msg.nTrustWords[seat]);
        m_board.SetPointAnswer(1, seat, msg.nPointAnswers1[seat]);
        m_board.SetPointAnswer(2, seat, msg.nPointAnswers2[seat]);
        m_board.SetOpenedPoint(seat, msg.nOpenedPoint[seat]);
        m_board.SetSeatStatus(seat, msg.nSeatStatus[seat], 0);
        m_board.SetSeatActionMask(seat, msg.nActionMask[seat]);
        m_board.SetGousijiAnswer(seat, msg.nGousijiAnswers[seat]);
    }
    m_board.SetPlaces(msg.nPlaces);
    // The clamped history count also becomes the games played, which RedrawFromSnapshot reads back
    // as its loop bound.
    const int historyCount = std::clamp(int(msg.nHistoryCount), 0, int(kHistoryRoom));
    m_board.SetGamesPlayed(historyCount);
    // On the first record, a seated viewer's hand goes straight into the seat. Otherwise it is
    // parked as the spare hand until TakeParkedHand moves it in.
    if (m_bFirstTableRecord && IsSeat(me)) {
        m_board.SetHand(me, msg.hand, kHandSize);
        m_board.SetWatcherSees(me, msg.bWatcherMaySee != 0);
    } else {
        m_board.SetSpareHand(msg.hand, msg.bWatcherMaySee != 0);
    }

    m_nWatcherBeans = msg.nWatcherBeans;
    m_nWatcherScore = msg.nWatcherScore;
    // A watcher's snapshot carries no play (zeros): only a real play of a
    // seat is the round's play to beat.
    const tagPLAYENTRY& last = msg.lastPlay;
    // A play is added only while the board's play list is empty, so it is not listed twice.
    if (IsSeat(last.nSeat) && last.type != 0 && m_board.GetPlayList().empty())
        m_board.AddPlay(last.nSeat, last.type);
    // The message's counter is taken only when the board's counter is still zero.
    if (m_board.GetPlayCounter() == 0)
        m_board.SetPlayCounter(msg.nPlayCounter);
    m_board.SetGameState(msg.nGameState);
    m_board.GetTableHead() = msg.tableHead;
    m_board.SetRuleFlags(uint32_t(msg.tableHead.nRuleFlags));
    // The guesses made before I came count against the game's chances.
    m_board.TakeGuessCountsFromHead();
    // The chips are offered only where there is more than one multiple.
    m_game.bMultiples = msg.tableHead.nMaxMultiple > 1;

    // My seat comes back in trusteeship when the table kept playing it while
    // I was away, whether or not the launch record's flag says so.
    if (IsPlayer() && IsSeat(me) && (msg.nTrustWords[me] != 0 || m_client->m_bOption))
        KeepMyTrusteeship(msg.nTrustCount);

    // The cipher key is derived from the message's hand itself, so it is the same whichever branch
    // above stored that hand.
    int digits[CTripleDes::kDigitCount];
    CGameLogic::GetKeyDigits(msg.hand, digits);
    m_board.m_Cipher.SetKeyFromDigits(digits, CTripleDes::SeedFromDigits(digits));

    if (m_bFirstTableRecord) {
        m_bFirstTableRecord = 0;
        RedrawFromSnapshot(msg);
    } else {
        // History is added newest-index first: with a count of 3 it adds history[2], then [1],
        // then [0].
        for (int k = 0; k < historyCount; ++k)
            m_board.AddHistory(msg.history[historyCount - 1 - k]);
        // A watcher is sent a snapshot only for the seat he watches now,
        // which follows the answer to his seat change.
        if (!IsPlayer())
            TakeParkedHand();
    }

    if (!m_bChatEntered && m_client != nullptr) {
        // A player enters chat with zeros, a watcher with his own beans and score.
        if (IsPlayer())
            m_client->EnterChat(0, 0);
        else
            m_client->EnterChat(m_nWatcherBeans, m_nWatcherScore);
        m_bChatEntered = 1;
    }
    m_view.RestartInfoTimers(2000);
}

// Runs only for the first snapshot, after OnSnapshot has filled the board; state and rules are
// read from the board, seat data from the message.
void CTableRecords::RedrawFromSnapshot(const tagSNAPSHOTMSG& msg) {
    const int me = m_viewpoint.nMySeat;
    const uint32_t rules = m_board.GetRuleFlags();
    const int state = m_board.GetGameState();
    if (IsPlayer() && IsSeat(me)) {
        m_view.SetSoundPlayer(me, VoiceOf(me) == 0);
        if (TableApp().IsWatchAllowed())
            m_actions.LetWatchersSee(true);
    }
    UpdateSeatStateMarks(msg.nSeatStatus, TRUE);
    for (int seat = 0; seat < kSeatCount; ++seat) {
        const tagUSERINFO& user = msg.users[seat];
        m_view.SetSeatLevel(seat, user.nLevel);
        if (seat == me) {
            TakeMultiplesFromHead();
            // TakeMultiplesFromHead still sets the offered multiple, but my seat's multiple is
            // then replaced by the head's entry for my seat.
            m_nMultiple = msg.tableHead.nMultiple[seat];
        }
        // Passing FALSE while waiting to start hides every multiple pane.
        m_panes.ShowMultiplePane(seat, msg.tableHead.nMultiple[seat], state != kStateWaitStart);
        m_view.RedrawSeatPlate(seat);
        // My own seat's word may have become my trusteeship above.
        m_marks.ShowTrustMark(seat, m_board.GetTrustWord(seat));
        // The point marks stand as the point records left them, whether or
        // not partners' cards lie open.
        m_marks.MarkOpenPoint(seat, msg.nOpenedPoint[seat] != 0);
        m_marks.MarkPrePoint(seat, msg.nPointAnswers1[seat] != 0);
        m_marks.MarkNowPoint(seat, msg.nPointAnswers2[seat] != 0);
        if (msg.nSeatStatus[seat] & kStatusOut1)
            m_marks.MarkRevolution(seat, TRUE);
        const int answer = msg.nGousijiAnswers[seat];
        // Answers 0, 1 and 2 map to pane values 3, 2 and 1; any other answer shows no pane.
        if (answer >= 0 && answer <= 2)
            m_panes.ShowGousjPane(seat, 3 - answer);
        // While waiting to start, each seat that already pressed start shows its ready mark.
        if (state == kStateWaitStart && msg.nStartFlags[seat] != 0)
            m_marks.ShowReadyMark(seat, FALSE);
    }
    const int historyCount = m_board.GetGamesPlayed();
    for (int k = 0; k < historyCount; ++k)
        m_board.AddHistory(msg.history[historyCount - 1 - k]);
    // A seat that finished, or sits the game out after its revolution, has
    // no hand on the table.
    if (IsSeat(me) && !(m_board.GetSeatStatus(me) & (kStatusOut1 | kStatusOut2)))
        m_view.ShowMyHand();
    for (int seat = 0; seat < kSeatCount; ++seat) {
        if (!(rules & kRuleThrees)) {
            const bool ownHand = seat == me && !IsBlindWatcher();
            const int count = ownHand ? m_board.GetHandCardCount(me) : msg.nHandCount[seat];
            if (count >= 1 && count <= 10)
                m_panes.ShowRemnantPane(seat, count);
        }
    }
    MarkPlaces(msg.nPlaces, -1);
    if (!IsPlayer())
        m_view.EnableSeatButtons(FALSE);
    ShowCoinButtonsWhereAllowed();
    // During play only the first seat whose mask holds take-out or shao is considered. Its wait
    // mark shows unless it is my own seat as a player, and the loop ends there either way.
    if (state == kStatePlay) {
        for (int seat = 0; seat < kSeatCount; ++seat) {
            if (!(msg.nActionMask[seat] & (kActionTakeOut | kActionShao)))
                continue;
            if (!(seat == me && IsPlayer()))
                m_marks.ShowWaitMark(seat, FALSE);
            break;
        }
    }
}

// Moves the parked spare hand into my seat. A blind watcher's drawn hand is cleared, but the board
// still holds the cards.
void CTableRecords::TakeParkedHand() {
    const int me = m_viewpoint.nMySeat;
    if (!IsSeat(me))
        return;
    m_board.SetHand(me, m_board.GetSpareHand(), kHandSize);
    m_board.SetWatcherSees(me, m_board.GetSpareWatcherSees());
    // Taken once: a later seat change must not find this seat's hand.
    const tagCARD none[kHandSize] = {};
    m_board.SetSpareHand(none, false);
    if (IsBlindWatcher())
        m_view.ClearMyHand();
    UpdateSeatCards(me); // draws it when it may be seen
}

void CTableRecords::ResetTable() {
    m_view.HideSeatTips();
    m_view.ClearTableCards();
    m_view.ClearMyHand();
    ClearReturnsDue();
    m_marks.StopTableAnimations();
    ClearSeats();
    // Shown hands exist only under the cards-left notice rule.
    if (m_board.GetRuleFlags() & kRuleCardsLeftNotice)
        m_view.ClearShownHands();
}

void CTableRecords::ClearSeats() {
    // Every seat's round marks restart at zero.
    for (int& marks : m_nRoundMarks)
        marks = 0;
    m_marks.ClearAllSeats();
}

void CTableRecords::HideFreeSeatMarks() {
    for (int seat = 0; seat < kSeatCount; ++seat)
        if (m_board.GetUserInfo(seat).szUserName[0] == '\0') {
            m_marks.ShowWaitMark(seat, TRUE);
            m_marks.ShowReadyMark(seat, FALSE);
            m_marks.ShowTrustMark(seat, 0);
        }
}

void CTableRecords::UpdateSeatCards(int seat) {
    if (!IsSeat(seat))
        return;
    if (seat == m_viewpoint.nMySeat && !IsBlindWatcher())
        m_view.ShowMyHand();
    if (!(m_board.GetRuleFlags() & kRuleThrees)) {
        const int count = m_board.GetSeatHandCount(seat);
        // A count above 10 is passed as 0, which hides the pane: 12 shows nothing, 7 shows 7.
        m_panes.ShowRemnantPane(seat, count <= 10 ? count : 0);
    }
}

void CTableRecords::OnChangeSeatScene() {
    // The panes are reset and the start pane hidden first; the pane is shown again only while the
    // game is still waiting to start.
    m_panes.ResetPanes();
    m_panes.ShowStartPane(FALSE, 0);
    // A seat changed while a game runs shows that game, not the start pane.
    const bool waiting = m_board.GetGameState() == kStateWaitStart;
    if (waiting)
        m_panes.ShowStartPane(TRUE, m_nMultiple);
    ResetTable();
    const int me = m_viewpoint.nMySeat;
    if (!IsPlayer()) {
        // The parked hand is taken before the seat loop, so UpdateSeatCards below can draw it.
        TakeParkedHand();
        for (int seat = 0; seat < kSeatCount; ++seat) {
            m_panes.ShowMultiplePane(seat, m_board.GetTableHead().nMultiple[seat], TRUE);
            m_view.RedrawSeatPlate(seat);
            m_marks.ShowTrustMark(seat, m_board.GetTrustWord(seat));
            m_marks.MarkPrePoint(seat, m_board.GetPointAnswer(1, seat) != 0);
            m_marks.MarkNowPoint(seat, m_board.GetPointAnswer(2, seat) != 0);
            m_marks.MarkOpenPoint(seat, m_board.GetOpenedPoint(seat) != 0);
            m_marks.MarkRevolution(seat, (m_board.GetSeatStatus(seat) & kStatusOut1) != 0);
            const int answer = m_board.GetGousijiAnswer(seat);
            if (answer >= 0 && answer <= 2)
                m_panes.ShowGousjPane(seat, 3 - answer);
            UpdateSeatCards(seat);
        }
        // With the seats placed last for a burn in vain.
        MarkPlaces(m_board.GetPublishedPlaces(), -1);
        // As in a snapshot redraw, only the first seat able to take out or shao shows its wait
        // mark, with no exception for my seat.
        for (int seat = 0; seat < kSeatCount; ++seat)
            if (m_board.GetSeatActionMask(seat) & (kActionTakeOut | kActionShao)) {
                m_marks.ShowWaitMark(seat, FALSE);
                break;
            }
        // Mask 0 with show FALSE leaves a watcher with no action buttons.
        m_view.UpdateActionButtons(m_board.GetGameState(), 0, FALSE);
        if (m_client != nullptr)
            m_client->EnterChat(m_nWatcherBeans, m_nWatcherScore);
    } else {
        // A player's multiples are taken again from the head, because membership may differ at the
        // new seat.
        TakeMultiplesFromHead();
        if (IsSeat(me))
            m_view.ShowSeatMark(me, TRUE);
        for (int seat = 0; seat < kSeatCount; ++seat) {
            m_panes.ShowMultiplePane(seat, m_board.GetTableHead().nMultiple[seat], TRUE);
            if (m_board.GetRuleFlags() & kRuleChatWatchTarget)
                m_marks.ShowTrustMark(seat, m_board.GetTrustWord(seat));
        }
        if (waiting)
            m_panes.ShowStartPane(TRUE, m_nMultiple);
        // A watcher who sat down presses the seat's own buttons again.
        m_view.EnableSeatButtons(TRUE);
        if (m_client != nullptr) {
            m_client->EnterChat(0, 0);
            if (IsSeat(me))
                m_view.SetSoundPlayer(me, VoiceOf(me) == 0);
            if (TableApp().IsWatchAllowed())
                m_actions.LetWatchersSee(true);
        }
    }
    ShowCoinButtonsWhereAllowed();
    // Set after both branches, so a later snapshot does not enter chat again.
    m_bChatEntered = 1;
    m_view.RepaintPlates();
    // The title switches between watcher and player to match the new viewpoint.
    m_view.UpdateTitle(!IsPlayer());
}
