#pragma once

// The deal's pace: an invisible child of the table window that deals one card
// per timer tick around the table, posting each to the table window, which
// animates it. Two timers deal, so two cards go out per timer period.

#include "platform/PtrList.h"
#include "platform/window/Wnd.h"
#include "services/Completion.h"

#include "sprite/WindowMessages.h"

class CDealPaceWnd : public CWnd {
public:
    enum { kControlId = 100, kDealTimer = 50, kSecondDealTimer = 51 };

    CDealPaceWnd();
    ~CDealPaceWnd() override;

    // A zero-size child of the table window.
    BOOL Create(CWnd* parent);
    // My cards for the coming deal, in deal order, and what follows the
    // deal: it runs at the deal's end (EndDeal).
    void AddDealCards(const int* codes, int count, CCompletion then = {});
    // The table has shown the deal's end (WM_DEAL_DONE, posted after the
    // last card): what follows the deal runs, once.
    void EndDeal();
    // The seat the listed cards are dealt to: my seat, which the table hands
    // on from its viewpoint before each deal; until set every card is a back.
    void SetCardsSeat(int seat) { m_nCardsSeat = seat; }
    void SetDealStart(int startSeat, int value);
    void StartDealTimers();
    // Empties the list and gives how many codes it held; with flag set the
    // deal also ends at once.
    int StopDeal(int flag);

protected:
    void OnTimer(UINT_PTR id) override;
    // A deal cut short by the table's end never ends.
    void OnDestroy() override;

private:
    void PostToParent(UINT message, WPARAM wParam, LPARAM lParam);

    CPtrList m_Cards;
    int m_bRunning;
    int m_nCurrentSeat;
    int m_nStartSeat;
    int m_nStartValue; // kept with the start
    int m_nCardsSeat = -1;
    CCompletion m_then;
};
