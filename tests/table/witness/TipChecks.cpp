// Checks 18 (a hint tip with its button, in the table) and 19 (the saved
// picture's balloon over no button).
// Holds: each balloon stands in the table, clear of the buttons a person may
// press and of my hand; a hint tip only beside its shown button.
// Reads: the tips' lines and bodies; the shown buttons; my drawn hand.
// Reports: checks[check::kHintTip], checks[check::kSavedPictureBalloon].

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {

// 18. The buttons' hint tip says what the button it belongs to does now,
// stands only while that button is shown, and inside the table, clear
// of the other buttons a person may press and of my hand.
void PersonWitness::CheckHintTip() {
    CBalloonTipWnd& tip = wnd->Info().Tip(kHintTip);
    if (!tip.IsShown() || !tip.IsWindowVisible())
        return;
    ++phase["a hint tip looked at"];
    std::string text;
    for (const std::string& line : tip.GetLines())
        text += line;
    // The button each text belongs to, with the state it says.
    int button = -1;
    int multiple = 0;
    if (text == "使用放大镜")
        button = kCmdMagnif;
    else if (text == "关闭放大镜")
        button = kCmdMagnifOpen;
    else if (text == (app.historyShown ? "关闭记录" : "查看记录"))
        button = kCmdHistory;
    else if (text.starts_with("使用预点功能"))
        button = kCmdDeclPoint;
    else if (sscanf(text.c_str(), "非会员选择%d倍", &multiple) == 1)
        button = 400 + multiple;
    const std::set<int> shown = wnd->ShownButtons();
    if (button == -1 || !shown.count(button))
        Fault(checks[check::kHintTip], At(Seen()) + "the tip \"" + platform::GbkToUtf8(text) +
                                           "\" stands without its button (" +
                                           std::to_string(button) + ") shown in that state");
    const CRect table = TableOnScreen();
    const CRect body = tip.GetBodyRect();
    if ((body & table) != body)
        Fault(checks[check::kHintTip], At(Seen()) + "the tip \"" + platform::GbkToUtf8(text) +
                                           "\" drawn at " + FrameChecks::Box(body) +
                                           " outside the table " + FrameChecks::Box(table));
    const std::string over = WhatTipCovers(body, button);
    if (!over.empty())
        Fault(checks[check::kHintTip], At(Seen()) + "the tip \"" + platform::GbkToUtf8(text) +
                                           "\" at " + FrameChecks::Box(body) + " covers " + over);
}
// The table window's client area in screen points, where a balloon stands.
CRect PersonWitness::TableOnScreen() {
    CRect table;
    wnd->GetClientRect(&table);
    wnd->ClientToScreen(&table);
    return table;
}
// The shown, enabled buttons but `own` and the cards of my hand that a
// balloon's body (screen points) lies over, in words; empty for none.
std::string PersonWitness::WhatTipCovers(const CRect& body, int own) {
    std::string over;
    for (const auto& [id, rect] : wnd->ShownEnabledButtons()) {
        CRect button = rect;
        wnd->ClientToScreen(&button);
        if (id != own && !(button & body).IsRectEmpty())
            over += " button " + std::to_string(id) + " at " + FrameChecks::Box(button);
    }
    for (const DrawnCard& c : wnd->DrawnHand()) {
        CRect card = c.rect;
        card.top -= CCardLayout::kHandRaise; // where a raised card stands
        wnd->ClientToScreen(&card);
        if (!(card & body).IsRectEmpty()) {
            over += " my hand's card " + std::to_string(c.face) + " at " + FrameChecks::Box(card);
            break;
        }
    }
    return over;
}
// 19. The balloon of a saved picture (Ctrl+S) stands in the table, over
// none of its shown, enabled buttons and not over my hand.
void PersonWitness::CheckStatusTip() {
    if (wnd->ShownEnabledButtons().empty())
        return;
    wnd->ShowStatusTip("图片已保存到 /tmp/shots/table.png");
    CBalloonTipWnd& tip = wnd->Info().Tip(kStatusTip);
    const CRect table = TableOnScreen();
    const CRect body = tip.GetBodyRect();
    if (!tip.IsShown() || (body & table) != body)
        Fault(checks[check::kSavedPictureBalloon],
              At(Seen()) + "the balloon drawn at " + FrameChecks::Box(body) +
                  (tip.IsShown() ? "" : " (hidden)") + " outside the table " +
                  FrameChecks::Box(table));
    const std::string over = WhatTipCovers(body, -1);
    if (!over.empty())
        Fault(checks[check::kSavedPictureBalloon],
              At(Seen()) + "the balloon at " + FrameChecks::Box(body) + " covers" + over);
    ++phase["the balloon of a saved picture"];
    tip.Hide();
}

} // namespace table_test::witness
