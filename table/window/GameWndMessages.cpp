// The table window's messages: the leave request, the deal window's cards,
// the network client's records, button hovers and chat lines, and the
// commands of the buttons, the start buttons and the chips.

#include "table/common/TableAppLink.h"
#include "table/window/GameWnd.h"

// Each message this window handles sets *result and returns TRUE, so the base window never sees
// it; any other message goes to CSpriteWnd unchanged.
BOOL CGameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_TABLE_LEAVE:
        // The panes are cleared first, whether or not a main window exists. The close is posted,
        // not sent, so the main window closes only after this handler has returned.
        m_panes.ClearAllPanes();
        if (HWND main = TableApp().GetMainHwnd())
            ::PostMessage(main, WM_CLOSE, 0, 0);
        *result = 0;
        return TRUE;
    case WM_DEAL_CARD:
        // The two parameters are narrowed to int before they reach the deal handler.
        OnDealCard(int(wParam), int(lParam));
        *result = 0;
        return TRUE;
    case WM_DEAL_DONE:
        OnDealEnd();
        *result = 0;
        return TRUE;
    case WM_GAME_RECORD:
        *result = OnGameMessage(wParam, lParam);
        return TRUE;
    case WM_SPRITEBUTTON_HOVER:
        // lParam 0 enter, 1 leave.
        m_info.OnButtonHover(int(wParam), lParam != 0);
        *result = 0;
        return TRUE;
    case WM_CHAT_OWN_LINE:
        // lParam carries the address of the line's text, read as a narrow string.
        m_info.OnOwnChatLine(reinterpret_cast<LPCSTR>(lParam));
        *result = 0;
        return TRUE;
    case WM_CHAT_RECEIVED:
        m_info.OnReceivedChatLine(reinterpret_cast<LPCSTR>(lParam));
        *result = 0;
        return TRUE;
    default:
        return CSpriteWnd::OnWndMsg(message, wParam, lParam, result);
    }
}

namespace {

// The player's command each button's id runs; the chips run theirs by id.
struct CommandRoute {
    UINT id;
    // The run members are captureless lambdas, which convert to plain function pointers; that is
    // what lets the table below be constexpr.
    void (*run)(CTableCommands& commands);
};
// The table is searched in order and the first matching id wins. Several ids share a method: both
// start buttons run OnStartCmd, and each revolution or gousiji pair passes TRUE or FALSE.
constexpr CommandRoute kCommandRoutes[] = {
    {kCmdTrust, [](CTableCommands& c) { c.OnTrust(); }},
    {kCmdTrustExit, [](CTableCommands& c) { c.OnTrustExit(); }},
    {kCmdHistory, [](CTableCommands& c) { c.OnHistory(); }},
    {kCmdPrevturn, [](CTableCommands& c) { c.OnPrevturn(); }},
    {kCmdSound, [](CTableCommands& c) { c.OnSound(); }},
    {kCmdExchange, [](CTableCommands& c) { c.OnExchange(); }},
    {kCmdReel, [](CTableCommands& c) { c.OnReel(); }},
    {kCmdReelOpen, [](CTableCommands& c) { c.OnReelOpen(); }},
    {kCmdMagnif, [](CTableCommands& c) { c.OnMagnif(); }},
    {kCmdMagnifOpen, [](CTableCommands& c) { c.OnMagnifOpen(); }},
    {kCmdTakeOut, [](CTableCommands& c) { c.OnTakeOut(); }},
    {kCmdShaoPai, [](CTableCommands& c) { c.OnShaoPai(); }},
    {kCmdPass, [](CTableCommands& c) { c.OnPass(); }},
    {kCmdGaveUp, [](CTableCommands& c) { c.OnGaveUp(); }},
    {kCmdRangpai, [](CTableCommands& c) { c.OnRangpai(); }},
    {kCmdSearch, [](CTableCommands& c) { c.OnSearch(); }},
    {kCmdDeclPoint, [](CTableCommands& c) { c.OnDeclPoint(); }},
    {kCmdDeclPointOpen, [](CTableCommands& c) { c.OnDeclPointOpen(); }},
    {kCmdDeclNoPoint, [](CTableCommands& c) { c.OnDeclNoPoint(); }},
    {kCmdReturnTribute, [](CTableCommands& c) { c.OnReturnTributeCmd(); }},
    {kCmdRevolution, [](CTableCommands& c) { c.OnRevolutionCmd(TRUE); }},
    {kCmdNoRevolution, [](CTableCommands& c) { c.OnRevolutionCmd(FALSE); }},
    {kCmdGousiji, [](CTableCommands& c) { c.OnGousijiCmd(TRUE); }},
    {kCmdNoGousiji, [](CTableCommands& c) { c.OnGousijiCmd(FALSE); }},
    {kCmdBuyThree, [](CTableCommands& c) { c.OnBuyThree(); }},
    {kCmdPayTribute, [](CTableCommands& c) { c.OnPayTribute(); }},
    {kCmdLeftCue, [](CTableCommands& c) { c.OnLeftCue(); }},
    {kCmdRightCue, [](CTableCommands& c) { c.OnRightCue(); }},
    {kCmdTakeChance, [](CTableCommands& c) { c.OnTakeChance(); }},
    {kCmdStart, [](CTableCommands& c) { c.OnStartCmd(); }},
    {kCmdRStart, [](CTableCommands& c) { c.OnStartCmd(); }},
};

} // namespace

BOOL CGameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // The chip range is inclusive and is tested before the table, so an id inside it runs OnChip
    // even if the table also lists it.
    if (id >= kCmdChipFirst && id <= kCmdChipLast) {
        m_commands.OnChip(id);
        return TRUE;
    }
    for (const CommandRoute& route : kCommandRoutes) {
        if (route.id == id) {
            route.run(m_commands);
            return TRUE;
        }
    }
    // An id that is neither a chip nor in the table goes on to the base window.
    return CSpriteWnd::OnCommand(wParam, lParam);
}
