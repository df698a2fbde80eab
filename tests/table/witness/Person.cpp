// The person's hand: a click as a quick hand gives it, a press on a shown,
// enabled button at its drawn rectangle, cards picked one click at a time,
// a drag over the hand, and the hand that does not keep still while cards
// fly. Every click must count (check "every click counts"): a press that
// sends nothing without its refusal, a raised card a click leaves up, a drag
// that turns no card.

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {
namespace {

// Where the cards stand, by their left edges.
std::set<long> Lefts(const std::vector<DrawnCard>& cards) {
    std::set<long> at;
    for (const DrawnCard& c : cards)
        at.insert(c.rect.left);
    return at;
}

} // namespace

// The cards drawn above my hand's base line (where the layout lays a
// card that is down), which holds when every card is raised.
std::vector<DrawnCard> PersonWitness::Raised(const std::vector<DrawnCard>& drawn) const {
    CSpritePos line;
    line.Set(0, wnd->Hands().HandBaseY(), 7);
    int base = ResolvePos(line).y;
    for (const DrawnCard& c : drawn)
        base = std::max(base, int(c.rect.top));
    std::vector<DrawnCard> up;
    for (const DrawnCard& c : drawn)
        if (c.rect.top <= base - CCardLayout::kHandRaise / 2)
            up.push_back(c);
    return up;
}
std::set<long> PersonWitness::RaisedAt() {
    return Lefts(Raised(wnd->DrawnHand()));
}
void PersonWitness::Mouse(platform::MouseAction action, POINT at) {
    wnd->ClientToScreen(&at);
    platform::InjectMouse(action, at);
    platform_test::PumpPending();
}
// A click as a quick hand gives it: a press and a release, then a short
// pause before the next. The mouse moves only when it goes somewhere
// else: two clicks at one place send no move between (an X server sends
// none).
void PersonWitness::Click(POINT at, bool right) {
    if (at.x != lastMouse.x || at.y != lastMouse.y)
        Mouse(platform::MouseAction::Move, at);
    lastMouse = at;
    Mouse(right ? platform::MouseAction::RightDown : platform::MouseAction::LeftDown, at);
    Mouse(right ? platform::MouseAction::RightUp : platform::MouseAction::LeftUp, at);
    Idle(150);
}
// The sprites drawn over a point, which take a click there.
std::string PersonWitness::SpritesOver(POINT at) {
    std::string over;
    for (SPRITEINFO* sprite : wnd->PlayingSprites())
        if (wnd->RectOf(sprite).PtInRect(at))
            over += " " + std::to_string(sprite->nId);
    return over.empty() ? "" : "; sprites over it:" + over;
}
// Where the button stands when it is shown and enabled; none when it is not.
std::optional<CRect> PersonWitness::ShownEnabled(int id) {
    const std::map<int, CRect> buttons = wnd->ShownEnabledButtons();
    auto found = buttons.find(id);
    return found == buttons.end() ? std::nullopt : std::optional<CRect>(found->second);
}
// Clicks the button when it is shown and enabled; false when it is not.
// A click that sends nothing must have shown the refusal's notice.
bool PersonWitness::Press(int id, const char* refusal) {
    const std::optional<CRect> button = ShownEnabled(id);
    if (!button)
        return false;
    const size_t sentBefore = client.sent.size();
    Click(button->CenterPoint());
    // Every button a person may press here answers the table, but the
    // hint, which only picks cards.
    const bool refused =
        refusal != nullptr && !wnd->notices.empty() && wnd->notices.back() == refusal;
    if (id != kCmdSearch && client.sent.size() == sentBefore && !refused)
        Fault(checks[check::kEveryClick], At(Seen()) + "a click on shown, enabled button " +
                                              std::to_string(id) + " sent nothing" +
                                              SpritesOver(button->CenterPoint()));
    return true;
}
// Raises the cards of these codes by clicking the drawn cards that stand
// wrong, one at a time (a click may raise a card's whole rank), until
// exactly those stand raised; every click must turn its own card.
bool PersonWitness::PickCards(const std::vector<int>& codes) {
    std::multiset<int> wanted;
    for (int code : codes)
        wanted.insert(code % 54);
    // A person picks only cards the window draws (a hand drawn wrong is
    // check 1's fault, counted there).
    std::multiset<int> shown;
    for (const DrawnCard& c : wnd->DrawnHand())
        shown.insert(c.face);
    if (!std::includes(shown.begin(), shown.end(), wanted.begin(), wanted.end()))
        return false;
    for (int clicks = 0; clicks < 2 * kHandSize; ++clicks) {
        const std::vector<DrawnCard> drawn = wnd->DrawnHand();
        const std::vector<DrawnCard> up = Raised(drawn);
        std::multiset<int> keep = wanted; // wanted cards not yet seen raised
        const DrawnCard* wrong = nullptr;
        for (const DrawnCard& c : up) {
            auto at = keep.find(c.face);
            if (at != keep.end())
                keep.erase(at);
            else if (wrong == nullptr)
                wrong = &c;
        }
        for (const DrawnCard& c : drawn) {
            if (wrong != nullptr)
                break;
            const bool isUp = std::any_of(up.begin(), up.end(), [&](const DrawnCard& r) {
                return r.rect.left == c.rect.left;
            });
            if (!isUp && keep.count(c.face))
                wrong = &c;
        }
        if (wrong == nullptr)
            return true;
        const DrawnCard target = *wrong;
        const std::set<long> before = Lefts(up);
        const bool wasUp = before.count(target.rect.left) != 0;
        Click(POINT{target.rect.left + 5, target.rect.top + 12});
        // A click may raise a card's whole rank, or refuse a rank that
        // cannot answer the play; a raised card always goes down.
        const std::set<long> after = RaisedAt();
        if (wasUp && after.count(target.rect.left))
            Fault(checks[check::kEveryClick], At(Seen()) + "a click on raised card " +
                                                  std::to_string(target.face) + " left it raised");
        if (after == before)
            return false;
    }
    return false;
}
// The mouse leaves the button and comes back to rest on it, as a hand
// that moved on a little does.
void PersonWitness::HoverOver(int id) {
    const std::optional<CRect> button = ShownEnabled(id);
    if (!button)
        return;
    const POINT at = button->CenterPoint();
    Mouse(platform::MouseAction::Move, POINT{at.x, button->bottom + 40});
    Mouse(platform::MouseAction::Move, at);
    lastMouse = at;
    Idle(50);
}
// Clicks a shown, enabled button that opens or closes something of the
// table; false when it is not there.
bool PersonWitness::PressToOpen(int id) {
    const std::optional<CRect> button = ShownEnabled(id);
    if (button)
        Click(button->CenterPoint());
    return button.has_value();
}
// A press on my first card, the mouse over the next three, a release:
// the cards swept turn.
void PersonWitness::DragOverHand() {
    const std::vector<DrawnCard> drawn = wnd->DrawnHand();
    if (drawn.size() < 5)
        return;
    const std::set<long> before = RaisedAt();
    const POINT from{drawn[0].rect.left + 4, drawn[0].rect.bottom - 20};
    Mouse(platform::MouseAction::Move, from);
    Mouse(platform::MouseAction::LeftDown, from);
    for (int k = 1; k <= 3; ++k)
        Mouse(platform::MouseAction::Move,
              POINT{drawn[size_t(k)].rect.left + 4, drawn[size_t(k)].rect.bottom - 20});
    Mouse(platform::MouseAction::LeftUp, POINT{drawn[3].rect.left + 4, drawn[3].rect.bottom - 20});
    lastMouse = POINT{drawn[3].rect.left + 4, drawn[3].rect.bottom - 20};
    Idle(150);
    if (RaisedAt() == before)
        Fault(checks[check::kEveryClick],
              At(kMe) + "a drag over four cards of my hand turned none");
    else
        ++phase["a drag over my hand"];
}
// While cards fly or the deal runs the person's hand is not still: a
// click on a card of the hand now and then, and once a table a drag of
// the window's edge.
void PersonWitness::WhilePresenting() {
    if (client.m_bWatcher || presentedAt == recordsSeen)
        return;
    presentedAt = recordsSeen;
    std::uniform_int_distribution<int> percent(0, 99);
    if (!resizedInFlight && gamesAtTable == 2) {
        resizedInFlight = true;
        ResizeNow();
        ++phase["a window resize while cards fly"];
        return;
    }
    const std::vector<DrawnCard> hand = wnd->DrawnHand();
    if (hand.empty() || percent(rng) >= 8)
        return;
    const DrawnCard& card = hand[size_t(percent(rng)) % hand.size()];
    const POINT at{card.rect.left + 4, card.rect.top + 12};
    Mouse(platform::MouseAction::Move, at);
    Mouse(platform::MouseAction::LeftDown, at);
    Mouse(platform::MouseAction::LeftUp, at);
    lastMouse = at;
    // The deal runs while the deck's last back, the last to go, lies there.
    ++phase[frames->Playing(kDeckSpriteBase) != nullptr ? "a click on my hand during the deal"
                                                        : "a click on my hand while cards fly"];
}

} // namespace table_test::witness
