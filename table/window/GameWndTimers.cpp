// The table window's timers: countdowns, automatic answers and the repaint
// of the name plates.

#include "table/client/GameNetClient.h"
#include "table/window/GameWnd.h"

namespace {

// Ticks of the plate repaint timer since the program started: only its
// first run also refreshes the user information.
int s_nPlateTicks = 0;

} // namespace

void CGameWnd::OnUserTimer(UINT_PTR id) {
    switch (id) {
    case kInfoTipTimer:
        m_info.OnInfoTipTick();
        break;
    case kResultCountdownTimer:
        m_panes.OnResultCountdownTick();
        break;
    case kTurnTimeoutTimer:
        KillTimer(kTurnTimeoutTimer);
        m_actions.TellTimeOver();
        break;
    case kAutoStartTimer:
        KillTimer(kAutoStartTimer);
        m_actions.StartForMe(m_records.GetMultiple());
        break;
    case kPlateRepaintTimer: {
        for (int seat = 0; seat < kSeatCount; ++seat)
            RedrawSeatPlate(seat);
        if (s_nPlateTicks <= 3)
            m_info.UpdateUserInfo(FALSE);
        const int before = s_nPlateTicks++;
        if (before >= 6)
            KillTimer(kPlateRepaintTimer);
        break;
    }
    case kHoverTimer:
        m_info.OnSeatHoverTick();
        break;
    case kPopupCheckTimer:
        m_info.OnSeatPopupCheckTick();
        break;
    case kNoticeWaitTimer:
        m_notices.ShowWaiting();
        break;
    case kGateWatchTimer:
        if (m_pClient != nullptr)
            ReceiveGate().CheckOverdue();
        break;
    default:
        CSpriteWnd::OnUserTimer(id);
        break;
    }
}
