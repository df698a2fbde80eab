/*
 * Passes the marks', panes' and information's requests on to the game window, its fields and its
 * marks, and turns the sound plug-in's events into seat tips or shared peer data. Only MyHandRect
 * and OnSinkEvent do work of their own; the other methods each make one call.
 */
#include "table/window/TableWndHost.h"

#include "services/ProgramLog.h"
#include "table/client/GameNetClient.h"
#include "table/window/GameWnd.h"

int CTableWndHost::MyPlayTop() {
    return m_wnd.MyPlayTop();
}

void CTableWndHost::ClearPlayMarks() {
    // Each seat's revolution and shao marks are turned off and its action mark is set to 0.
    for (int seat = 0; seat < kSeatCount; ++seat) {
        m_wnd.m_marks.MarkRevolution(seat, FALSE);
        m_wnd.m_marks.MarkShao(seat, FALSE, FALSE);
        m_wnd.m_marks.ShowActionMark(seat, 0);
    }
}

void CTableWndHost::ShowResultBanner(LPCSTR name, int spriteId, int paneTop) {
    m_wnd.m_marks.ShowResultBanner(name, spriteId, paneTop);
}

CRect CTableWndHost::PlateRect(int view) const {
    return m_wnd.m_fields.PlateFace(view);
}

CRect CTableWndHost::MyHandRect() {
    // Starts empty, so with no placed card in the hand the result stays (0, 0, 0, 0) and is not
    // raised.
    CRect hand(0, 0, 0, 0);
    // Cards with no position are skipped, so only cards standing on the table add to the union.
    for (const HANDENTRY& card : m_wnd.m_hands.GetHand())
        if (card.pos != nullptr) {
            const CRect at = m_wnd.GetSpriteRect(card.pos);
            hand.UnionRect(&hand, &at);
        }
    // The top is moved up by kHandRaise, so the rectangle also covers that height above the cards'
    // resting places.
    if (!hand.IsRectEmpty())
        hand.top -= CCardLayout::kHandRaise;
    return hand;
}

void CTableWndHost::ShowNotice(LPCSTR text) {
    m_wnd.ShowNotice(text);
}

void CTableWndHost::PlayGameSound(LPCSTR file) {
    m_wnd.PlayGameSound(file);
}

void CTableWndHost::PlayLevelUp(int seat) {
    m_wnd.m_marks.PlayUpgradeAnim(seat);
}

int CTableWndHost::OnSinkEvent(int type, int value, void* data, int size) {
    if (type == kSoundEventText && data != nullptr) {
        // The plug-in's words for a seat: its value names the seat.
        const auto* event = static_cast<const tagSOUNDTEXTEVENT*>(data);
        // The words are shown only when bit 1 of the flags is set, a text is given and the value
        // is below kSeatCount. The event counts as handled even when they are not shown.
        if ((event->dwFlags & 1) && event->pszText != nullptr && event->dwValue < kSeatCount)
            m_wnd.m_info.ShowSeatTip(event->pszText, int(event->dwValue));
        return 1;
    }
    // Peer data is shared only when it is at least kSoundPeerDataSize bytes and the window has a
    // client. Any other event is logged and answered with 0.
    if (type == kSoundEventPeerData && data != nullptr && size >= kSoundPeerDataSize &&
        m_wnd.m_pClient != nullptr) {
        m_wnd.m_actions.ShareSoundData(data);
        return 1;
    }
    WriteLog("The table ignored sound event %d (%d, %d bytes)", type, value, size);
    return 0;
}
