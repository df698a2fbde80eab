// The table's background: the table picture through its mask onto black,
// the centre picture and the seat frames, from the layout values.

#include "platform/gdi/Dc.h"
#include "services/ProgramLog.h"
#include "sprite/GameLayout.h"
#include "table/window/GameWnd.h"
#include "table/window/TablePicture.h"

namespace {

// The magnifier sits in the middle of the table, a fifth of its size.
void MoveMagnifier(CWnd& table, CWnd* magnifier, int cx, int cy) {
    if (magnifier == nullptr || magnifier->m_hWnd == nullptr)
        return;
    const int w = cx / 4;
    const int h = cy / 5;
    POINT at{(cx - w) / 2, (cy - h) / 2};
    table.ClientToScreen(&at);
    magnifier->MoveWindow(at.x, at.y, w, h, TRUE);
}

} // namespace

void CGameWnd::DrawBackground(CDC* pDC, int cx, int cy) {
    pDC->FillSolidRect(0, 0, cx, cy, RGB(0, 0, 0));
    if (m_fields.pLayout == nullptr || cx <= 0 || cy <= 0)
        return;
    MoveMagnifier(*this, m_pMagnifier, cx, cy);
    if (!DrawTablePicture(pDC, *m_fields.pLayout, cx, cy))
        WriteLog("The table picture is missing; the table stays black");
    // The seat frames at the six seat places, and the plates over them.
    for (int view = 0; view < kSeatCount; ++view) {
        const POINT at = ResolvePos(m_fields.AvatarPoint(view));
        DrawMaskedStrip(pDC, m_fields.pLayout->m_bmpAvatarBack, at.x, at.y);
    }
    for (int seat = 0; seat < kSeatCount; ++seat)
        DrawSeatPlate(pDC, seat);
}
