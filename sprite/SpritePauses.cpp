// The window's pauses: what follows a presentation that waits a while,
// held with the timer that ends the wait.

#include "sprite/SpriteWnd.h"

#include <utility>

void CSpriteWnd::RunAfter(int nPause, UINT ms, CCompletion then) {
    const UINT_PTR timer = PauseTimerId(nPause);
    m_pauses[timer].push_back(std::move(then));
    SetTimer(timer, ms);
}

void CSpriteWnd::EndPause(UINT_PTR nId) {
    KillTimer(nId);
    const auto found = m_pauses.find(nId);
    if (found == m_pauses.end())
        return;
    // Out of the window first: an end may start the next pause of this id.
    std::vector<CCompletion> ends = std::move(found->second);
    m_pauses.erase(found);
    for (CCompletion& then : ends)
        then();
}
