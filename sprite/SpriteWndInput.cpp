// The sprite window's items and input: items listed by layer, hover and
// capture, mouse and keys routed to the items first and then to the hooks.

#include "sprite/SpriteItem.h"
#include "sprite/SpriteWnd.h"
#include "sprite/SystemProcs.h"

namespace {

// The key InsertByZ orders items by, so m_items stays in ascending layer and a tail walk meets the
// highest layer first.
int ItemLayer(void* value) {
    return static_cast<CSpriteItem*>(value)->GetLayer();
}

// Only an item both shown and enabled takes the mouse or keys; ItemAt and the key loops pass over
// any other.
bool Accepts(const CSpriteItem* item) {
    return item->IsVisible() && item->IsEnabled();
}

} // namespace

// A null item, or one whose id is already listed, is refused with null, so each id names at most
// one item for FindItem, RemoveItem and the item timers that OnTimer routes by the id's low 16
// bits.
POSITION CSpriteWnd::AddItem(CSpriteItem* pItem) {
    if (!pItem || FindItem(pItem->GetId()))
        return nullptr;
    POSITION pos = InsertByZ(m_items, pItem, pItem->GetLayer(), ItemLayer);
    // A new item shows at the next flush, as a removed one disappears.
    if (pItem->IsVisible())
        InvalidateRect(pItem->GetRect());
    return pos;
}

// A linear walk from the head; the first item with the id is returned.
CSpriteItem* CSpriteWnd::FindItem(int nId) {
    for (POSITION pos = m_items.GetHeadPosition(); pos;) {
        auto* item = static_cast<CSpriteItem*>(m_items.GetNext(pos));
        if (item->GetId() == nId)
            return item;
    }
    return nullptr;
}

CSpriteItem* CSpriteWnd::RemoveItem(int nId) {
    for (POSITION pos = m_items.GetHeadPosition(); pos;) {
        // GetNext moves pos past the node, so the node to unlink is kept before the call.
        POSITION here = pos;
        auto* item = static_cast<CSpriteItem*>(m_items.GetNext(pos));
        if (item->GetId() != nId)
            continue;
        m_items.RemoveAt(here);
        if (item->IsVisible())
            InvalidateRect(item->GetRect());
        // The item is unlinked, its shown area repainted at the next flush, its focus dropped and
        // its owner cleared before it is handed back.
        item->DropFocus();
        item->m_pOwner = nullptr;
        return item;
    }
    return nullptr;
}

POSITION CSpriteWnd::HitTest(int x, int y) {
    const POINT point{x, y};
    // From the tail, so the highest z is tried first; a sprite with no channel (nChannel < 0) is
    // not playing and is skipped.
    for (POSITION pos = m_sprites.GetTailPosition(); pos;) {
        auto* s = static_cast<SPRITEINFO*>(m_sprites.GetPrev(pos));
        if (s->nChannel < 0)
            continue;
        const CRect rect = GetSpriteRect(HandleOf(s));
        if (rect.PtInRect(point))
            return HandleOf(s);
    }
    return nullptr;
}

CSpriteItem* CSpriteWnd::ItemAt(int x, int y) const {
    const POINT point{x, y};
    // Highest layer first; the first accepting item whose rectangle holds the point is the one
    // returned.
    for (POSITION pos = m_items.GetTailPosition(); pos;) {
        auto* item = static_cast<CSpriteItem*>(m_items.GetPrev(pos));
        if (Accepts(item) && item->GetRect().PtInRect(point))
            return item;
    }
    return nullptr;
}

// A playing, shown sprite of a higher z than the item's layer over the point
// covers it.
bool CSpriteWnd::IsCovered(CSpriteItem* item, int x, int y) const {
    const POINT point{x, y};
    for (POSITION pos = m_sprites.GetTailPosition(); pos;) {
        auto* s = static_cast<SPRITEINFO*>(m_sprites.GetPrev(pos));
        // The list ascends by z, so once a sprite's z is at or below the item's layer, none after
        // it can cover. Example: layer 5 and sprites of z 7, 5, 2 checks only 7. For input, a
        // sprite of the same z does not cover the item.
        if (s->z <= item->GetLayer())
            break;
        if (s->nChannel < 0 || !s->bShown)
            continue;
        // GetSpriteRect is not const, hence the cast.
        if (const_cast<CSpriteWnd*>(this)->GetSpriteRect(HandleOf(s)).PtInRect(point))
            return true;
    }
    return false;
}

void CSpriteWnd::RouteMouseMove(UINT nFlags, int x, int y) {
    const POINT point{x, y};
    // While an item holds the capture, only it gets enter, leave and move notices, and
    // OnMouseMoveEx is not called.
    if (m_pCapturedItem) {
        CSpriteItem* captured = m_pCapturedItem;
        if (captured->GetRect().PtInRect(point)) {
            if (m_pHoverItem != captured) {
                m_pHoverItem = captured;
                captured->OnMouseEnter();
            }
            // OnMouseEnter may have released the capture; the move goes to the item only while it
            // still holds it.
            if (m_pCapturedItem == captured)
                captured->OnMouseMove(nFlags, x, y);
        } else if (m_pHoverItem == captured) {
            m_pHoverItem = nullptr;
            captured->OnMouseLeave();
        }
        return;
    }
    CSpriteItem* item = MouseItemAt(x, y);
    if (MoveHoverTo(item))
        item->OnMouseMove(nFlags, x, y);
    // The hook gets every move without a capture, whether or not an item took it.
    OnMouseMoveEx(nFlags, x, y);
}

CSpriteItem* CSpriteWnd::MouseItemAt(int x, int y) const {
    CSpriteItem* found = ItemAt(x, y);
    // A covered top item gives none; the item below it is not tried.
    return found && !IsCovered(found, x, y) ? found : nullptr;
}

bool CSpriteWnd::MoveHoverTo(CSpriteItem* item) {
    if (item == m_pHoverItem)
        return item != nullptr;
    CSpriteItem* old = m_pHoverItem;
    // The hover is cleared before OnMouseLeave, so a call the leave notice makes sees no hovered
    // item.
    m_pHoverItem = nullptr;
    if (old)
        old->OnMouseLeave();
    if (!item)
        return false;
    m_pHoverItem = item;
    item->OnMouseEnter();
    // The enter notice may have moved the hover on.
    return m_pHoverItem == item;
}

BOOL CSpriteWnd::AdoptHover(CSpriteItem* pItem) {
    POINT cursor;
    // No item, no window, or no cursor position: nothing is adopted.
    if (pItem == nullptr || m_hWnd == nullptr || !::GetCursorPos(&cursor))
        return FALSE;
    // A held press keeps the mouse where it is.
    if (m_pCapturedItem != nullptr)
        return m_pHoverItem == pItem;
    ::ScreenToClient(m_hWnd, &cursor);
    // The same rule a move uses decides what lies under the mouse.
    if (MouseItemAt(cursor.x, cursor.y) != pItem)
        return FALSE;
    // The old item gets its leave notice after the swap; the new one gets no enter notice.
    if (m_pHoverItem != pItem) {
        CSpriteItem* old = m_pHoverItem;
        m_pHoverItem = pItem;
        if (old)
            old->OnMouseLeave();
    }
    return m_pHoverItem == pItem;
}

void CSpriteWnd::OnMouseMove(UINT nFlags, CPoint point) {
    // Tracking is asked once per visit; OnMouseLeave clears the flag so the next move asks again,
    // and a failed request is retried on the next move.
    if (!m_bTrackingMouse) {
        // Without COMCTL32 there is no mouse-leave notice; hover then ends
        // only when the mouse moves over something else.
        if (TrackMouseEventProc track = FindTrackMouseEvent()) {
            TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            m_bTrackingMouse = track(&request);
        }
    }
    RouteMouseMove(nFlags, point.x, point.y);
}

void CSpriteWnd::OnMouseLeave() {
    // (-1, -1) lies outside the client, so no item is under it and the hover ends; OnMouseMoveEx
    // receives those coordinates too.
    RouteMouseMove(0, -1, -1);
    m_bTrackingMouse = FALSE;
}

UINT CSpriteWnd::OnGetDlgCode() {
    // In a dialog, Tab, arrows and Enter come to this window rather than to dialog navigation.
    return DLGC_WANTALLKEYS;
}

void CSpriteWnd::OnKeyDown(UINT nKey, UINT nRepeat, UINT nFlags) {
    // Items from the lowest layer up; an accepting item that returns zero ends the routing, and
    // the hook gets the key only when none did.
    for (POSITION pos = m_items.GetHeadPosition(); pos;) {
        auto* item = static_cast<CSpriteItem*>(m_items.GetNext(pos));
        if (Accepts(item) && !item->OnKeyDown(nKey, nRepeat, nFlags))
            return;
    }
    OnKeyDownEx(nKey, nRepeat, nFlags);
}

void CSpriteWnd::OnKeyUp(UINT nKey, UINT nRepeat, UINT nFlags) {
    for (POSITION pos = m_items.GetHeadPosition(); pos;) {
        auto* item = static_cast<CSpriteItem*>(m_items.GetNext(pos));
        if (Accepts(item) && !item->OnKeyUp(nKey, nRepeat, nFlags))
            return;
    }
    OnKeyUpEx(nKey, nRepeat, nFlags);
}

CSpriteItem* CSpriteWnd::ButtonTarget() const {
    // A captured item takes the buttons even when the mouse is off it.
    return m_pCapturedItem ? m_pCapturedItem : m_pHoverItem;
}

// An item shown or hidden under a mouse that stands still gets no move, so
// a press first finds what lies under it now: a button that took the place
// of another (trusteeship and its exit) takes the click.
void CSpriteWnd::HoverAtPress(CPoint point) {
    // During a capture the hover stays as it is.
    if (!m_pCapturedItem)
        MoveHoverTo(MouseItemAt(point.x, point.y));
}

void CSpriteWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    // Focus brings the keys here; the window's capture brings the release even when the mouse
    // leaves the window.
    SetFocus();
    HoverAtPress(point);
    SetCapture();
    if (CSpriteItem* item = ButtonTarget())
        item->OnLButtonDown(nFlags, point.x, point.y);
    else
        OnLButtonDownEx(nFlags, point.x, point.y);
}

void CSpriteWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    // Read before ReleaseCapture: a release without a press held here is dropped.
    const bool held = ::GetCapture() == m_hWnd;
    ::ReleaseCapture();
    if (!held)
        return;
    if (CSpriteItem* item = ButtonTarget())
        item->OnLButtonUp(nFlags, point.x, point.y);
    else
        OnLButtonUpEx(nFlags, point.x, point.y);
}

// No focus or capture is taken; the right release goes to whatever target is at hand then.
void CSpriteWnd::OnRButtonDown(UINT nFlags, CPoint point) {
    HoverAtPress(point);
    if (CSpriteItem* item = ButtonTarget())
        item->OnRButtonDown(nFlags, point.x, point.y);
    else
        OnRButtonDownEx(nFlags, point.x, point.y);
}

void CSpriteWnd::OnRButtonUp(UINT nFlags, CPoint point) {
    if (CSpriteItem* item = ButtonTarget())
        item->OnRButtonUp(nFlags, point.x, point.y);
    else
        OnRButtonUpEx(nFlags, point.x, point.y);
}

void CSpriteWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // Routed as a press; the release that follows comes as an ordinary button-up.
    OnLButtonDown(nFlags, point);
}

void CSpriteWnd::OnRButtonDblClk(UINT nFlags, CPoint point) {
    OnRButtonDown(nFlags, point);
}

// The hooks do nothing by default; the mouse ones get client coordinates.
void CSpriteWnd::OnMouseMoveEx(UINT, int, int) {}
void CSpriteWnd::OnKeyDownEx(UINT, UINT, UINT) {}
void CSpriteWnd::OnKeyUpEx(UINT, UINT, UINT) {}
void CSpriteWnd::OnLButtonDownEx(UINT, int, int) {}
void CSpriteWnd::OnLButtonUpEx(UINT, int, int) {}
void CSpriteWnd::OnRButtonDownEx(UINT, int, int) {}
void CSpriteWnd::OnRButtonUpEx(UINT, int, int) {}
