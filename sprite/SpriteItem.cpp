/*
 * An item that lives on a CSpriteWnd and reaches it only through m_pOwner. Attach sets the
 * position, size, id, name and layer and registers the item; from then on redraws, capture, hover
 * and timers all go through the owner, and each of them does nothing while there is no owner. Show
 * and Enable repaint the item and, when it stops showing or taking input, release capture and
 * hover through DropFocus. The input and drawing hooks here are empty defaults.
 */
#include "sprite/SpriteItem.h"

#include "sprite/SpriteWnd.h"

// The FindItem check keeps an item from removing another item that now holds the same id.
CSpriteItem::~CSpriteItem() {
    if (m_pOwner && m_pOwner->FindItem(m_nId) == this)
        m_pOwner->RemoveItem(m_nId);
}

void CSpriteItem::OnTimer(UINT) {}

void CSpriteItem::DropFocus() {
    if (!m_pOwner)
        return;
    if (m_pOwner->GetCapturedItem() == this)
        m_pOwner->SetCapturedItem(nullptr);
    if (m_pOwner->GetHoverItem() == this) {
        m_pOwner->SetHoverItem(nullptr);
        // Gone from under the mouse, or no longer taking it: the hover ends
        // as if the mouse had moved off (and a tip shown for it goes).
        OnMouseLeave();
    }
}

// Only hidden to hidden skips the repaint. Visible to hidden repaints the old area, and hidden to
// visible paints the new one.
void CSpriteItem::Show(BOOL bShow) {
    // Hiding what is hidden changes nothing on the screen.
    const bool shows = m_bVisible || bShow;
    m_bVisible = bShow;
    if (shows)
        Invalidate();
    if (!bShow)
        DropFocus();
}

void CSpriteItem::Enable(BOOL bEnable) {
    m_bEnabled = bEnable;
    if (m_bVisible)
        Invalidate();
    if (!bEnable)
        DropFocus();
}

// The old rect is taken before the move so that both the vacated area and the new area are
// repainted. With kMoveByAnchor the move is relative: an item at (10,20) given (5,-3) ends at
// (15,17) and keeps its anchor.
void CSpriteItem::SetPos(int x, int y, int anchor, BOOL bRedraw) {
    const CRect old = GetRect();
    if (anchor == kMoveByAnchor) {
        m_pos.x += x;
        m_pos.y += y;
    } else {
        m_pos.Set(x, y, anchor);
    }
    if (m_pOwner && m_bVisible && bRedraw) {
        m_pOwner->InvalidateRect(old);
        Invalidate();
        m_pOwner->FlushDirty();
    }
}

// On failure the owner is cleared so that later calls do nothing, but the other fields stay set.
BOOL CSpriteItem::Attach(CSpriteWnd* pOwner, int x, int y, int anchor, int cx, int cy, int nId,
                         LPCSTR name, int nLayer) {
    m_pOwner = pOwner;
    m_pos.Set(x, y, anchor);
    m_cx = cx;
    m_cy = cy;
    m_nId = nId;
    if (name)
        m_strName = name;
    m_nLayer = nLayer;
    if (!pOwner || !pOwner->AddItem(this)) {
        m_pOwner = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL CSpriteItem::OnKeyDown(UINT, UINT, UINT) {
    return TRUE;
}
BOOL CSpriteItem::OnKeyUp(UINT, UINT, UINT) {
    return TRUE;
}
void CSpriteItem::OnMouseMove(UINT, int, int) {}
void CSpriteItem::OnMouseEnter() {}
void CSpriteItem::OnMouseLeave() {}
void CSpriteItem::OnLButtonDown(UINT, int, int) {}
void CSpriteItem::OnLButtonUp(UINT, int, int) {}
void CSpriteItem::OnRButtonDown(UINT, int, int) {}
void CSpriteItem::OnRButtonUp(UINT, int, int) {}
CString CSpriteItem::GetName() {
    return m_strName;
}
void CSpriteItem::Draw(CDC*) {}

CRect CSpriteItem::GetRect() const {
    const POINT p = ResolvePos(m_pos);
    return CRect(p.x, p.y, p.x + m_cx, p.y + m_cy);
}

void CSpriteItem::Invalidate() {
    if (m_pOwner)
        m_pOwner->InvalidateRect(GetRect());
}

// The previously captured item is returned so the caller can give capture back to it later.
CSpriteItem* CSpriteItem::SetCapture() {
    if (!m_pOwner)
        return nullptr;
    CSpriteItem* previous = m_pOwner->GetCapturedItem();
    m_pOwner->SetCapturedItem(this);
    return previous;
}

void CSpriteItem::ReleaseCapture() {
    if (m_pOwner && m_pOwner->GetCapturedItem() == this)
        m_pOwner->SetCapturedItem(nullptr);
}

// The kind goes in bits 16 to 23 and the id in the low 16 bits: kind 2 with id 7 gives
// kItemTimerBase + 131072 + 7. Ids that agree in their low 16 bits give the same timer id.
UINT_PTR CSpriteItem::TimerId(int nKind) const {
    return kItemTimerBase + (UINT_PTR(nKind & 0xFF) << 16) + UINT_PTR(m_nId & 0xFFFF);
}

BOOL CSpriteItem::SetTimer(int nKind, UINT nElapseMs) {
    return m_pOwner && m_pOwner->SetTimer(TimerId(nKind), nElapseMs) != 0;
}

BOOL CSpriteItem::KillTimer(int nKind) {
    return m_pOwner && m_pOwner->KillTimer(TimerId(nKind));
}
