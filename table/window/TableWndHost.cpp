#include "table/window/TableWndHost.h"

#include "table/window/GameWnd.h"

int CTableWndHost::MyPlayTop() {
    return m_wnd.MyPlayTop();
}

void CTableWndHost::ClearPlayMarks() {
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
    return m_wnd.PlateRect(view);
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
