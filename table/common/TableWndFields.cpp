#include "table/common/TableWndFields.h"

#include "game/GameLogic.h"
#include "sprite/GameLayout.h"
#include "table/common/GameWndActionRules.h"

#include <algorithm>
#include <cstdint>

void CTableWndFields::ClearLastCards(int view) {
    if (view < 0 || view >= kSeatCount)
        return;
    nLastCards[view] = 0;
    for (tagCARD& card : lastCards[view])
        card = tagCARD{};
}

BOOL CTableWndFields::AddLastCard(int view, int card) {
    if (view < 0 || view >= kSeatCount || nLastCards[view] >= kHandSize || card < 0 ||
        card >= kCardCodeCount)
        return FALSE;
    // A card laid on the table is a real card: held, so the last-card pane
    // draws its face.
    lastCards[view][nLastCards[view]++] = CGameLogic::CardFromIndex(card);
    return TRUE;
}

BOOL CTableWndFields::MayShowMyHand() const {
    return !viewpoint.bWatcher || board.GetWatcherSees(viewpoint.nMySeat);
}

SIZE CTableWndFields::CardSize() const {
    if (sizeCardNow.cx > 0)
        return sizeCardNow;
    return pLayout ? pLayout->m_sizeCard : SIZE{0, 0};
}

int CTableWndFields::CardInterval() const {
    if (nIntervalNow > 0)
        return nIntervalNow;
    return pLayout ? pLayout->m_nInterval : 15;
}

SIZE CTableWndFields::LittleCardSize() const {
    return pLayout ? pLayout->m_sizeLittleCard : SIZE{0, 0};
}

int CTableWndFields::LittleInterval() const {
    return pLayout ? pLayout->m_nLittleInterval : 15;
}

int CTableWndFields::Border() const {
    return pLayout ? pLayout->m_nBorder : 40;
}

CSpritePos CTableWndFields::AvatarPoint(int view) const {
    if (!pLayout || view < 0 || view >= kSeatCount)
        return CSpritePos{};
    return pLayout->m_posAvatar[view];
}

CSpritePos CTableWndFields::OutCardPoint(int view) const {
    if (!pLayout || view < 0 || view >= kSeatCount)
        return CSpritePos{};
    return pLayout->m_posOutCard[view];
}

int CTableWndFields::TableCardStep(int view, int n) const {
    const int step = CardInterval();
    if (n <= 1 || view == 0 || view == 3 || view < 0 || view >= kSeatCount)
        return step;
    // A seat beside the table lays its play from its place towards the
    // middle. A long play closes up so that its innermost card still lies
    // nearer its own seat's place than any other seat's: it reads as that
    // seat's, and it stays off the seat across the table's corner.
    const SIZE card = CardSize();
    const auto centre = [&](int v) {
        const POINT at = ResolvePos(TableCardPos(v, 0, 1));
        return POINT{at.x + card.cx / 2, at.y + card.cy / 2};
    };
    const POINT own = centre(view);
    const int towards = view == 1 || view == 2 ? 1 : -1; // the way the fan grows
    int64_t reach = int64_t(n - 1) * step;
    for (int other = 0; other < kSeatCount; ++other) {
        const POINT at = centre(other);
        const int64_t ahead = int64_t(at.x - own.x) * towards;
        if (other == view || ahead <= 0)
            continue;
        // Along the fan's row a point is nearer its own place than the
        // other's while it is less than this far from its own.
        const int64_t across = at.y - own.y;
        const int64_t nearer = (ahead * ahead + across * across) / (2 * ahead) - kNearerBy;
        reach = std::min(reach, std::max<int64_t>(nearer, 0));
    }
    return std::max(1, int(reach / (n - 1)));
}

CSpritePos CTableWndFields::TableCardPos(int view, int i, int n) const {
    const int step = TableCardStep(view, n);
    const int w = (n - 1) * step + CardSize().cx;
    const int h = CardSize().cy;
    const CSpritePos out = OutCardPoint(view);
    CSpritePos pos;
    pos.anchor = out.anchor;
    switch (view) {
    case 0: // centred on the anchor whatever the point's x
        pos.x = -w / 2 + i * step, pos.y = out.y - h;
        break;
    case 1:
    case 2:
        pos.x = out.x + i * step, pos.y = out.y - h / 2;
        break;
    case 3:
        pos.x = -w / 2 + i * step, pos.y = out.y;
        break;
    default:
        pos.x = out.x - (w - i * step), pos.y = out.y - h / 2;
        break;
    }
    // A fan that would lie over its own seat's plate or names moves clear of
    // them, towards the table's middle; one that does not stays at its place.
    CSpritePos start = pos;
    start.x -= i * step;
    const POINT first = ResolvePos(start);
    const CRect fan(first.x, first.y, first.x + w, first.y + h);
    const CRect plate = PlateArea(view);
    CRect overlap;
    if (!overlap.IntersectRect(&fan, &plate))
        return pos;
    switch (view) {
    case 0:
        pos.y -= fan.bottom - plate.top + kClearOfPlate;
        break;
    case 3:
        pos.y += plate.bottom - fan.top + kClearOfPlate;
        break;
    case 1:
    case 2:
        pos.x += plate.right - fan.left + kClearOfPlate;
        break;
    default:
        pos.x -= fan.right - plate.left + kClearOfPlate;
        break;
    }
    return pos;
}

CRect CTableWndFields::PlateFace(int view) const {
    const POINT at = ResolvePos(AvatarPoint(view));
    const SIZE size = pLayout != nullptr ? pLayout->m_sizeAvatar : SIZE{0, 0};
    return CRect(at.x, at.y, at.x + size.cx, at.y + size.cy);
}

CRect CTableWndFields::PlateArea(int view) const {
    if (!pLayout || view < 0 || view >= kSeatCount)
        return CRect(0, 0, 0, 0);
    const CRect face = PlateFace(view);
    CRect area;
    const RECT names = PlateNamesOf(face);
    area.UnionRect(&face, &names);
    return area;
}
