/*
 * Places seat pictures by plain geometry: the functions resolve sprite positions to client
 * rectangles with PlacedRect, test or shift those rectangles, and return the position moved by the
 * difference with its anchor unchanged. InsideTable clamps into the client size that
 * TableClientSize resolves, RightOf and ClearOf step a picture off taken rectangles, and
 * SeatMarkPlace and BesidePlate use a seat's plate and card places from CTableWndFields. Nothing
 * is kept between calls, so results follow the anchors as they resolve at the moment of the call.
 */
#include "table/cards/SeatMarkPlaces.h"

#include "table/common/TableWndFields.h"

#include <algorithm>

namespace {

// Between a mark and the card it keeps clear of.
constexpr int kMarkGap = 2;

// Shifts only the offsets; the anchor is kept, so the result still follows the same table point.
CSpritePos Moved(const CSpritePos& at, int dx, int dy) {
    CSpritePos moved = at;
    moved.x += dx;
    moved.y += dy;
    return moved;
}

} // namespace

SIZE TableClientSize() {
    CSpritePos bottomRight;
    // The client point this position resolves to is read as the width and height.
    bottomRight.Set(0, 0, 8);
    const POINT corner = ResolvePos(bottomRight);
    return SIZE{corner.x, corner.y};
}

CRect PlacedRect(const CSpritePos& at, SIZE size) {
    const POINT p = ResolvePos(at);
    return CRect(p.x, p.y, p.x + size.cx, p.y + size.cy);
}

CSpritePos InsideTable(const CSpritePos& at, SIZE size) {
    const SIZE client = TableClientSize();
    const CRect r = PlacedRect(at, size);
    // The upper bound is applied first and 0 wins last: client width 800, size 100 and left 750
    // give min(750, 700) = 700, a move of -50; a picture wider than the table gets left 0.
    const int left = std::max(0, std::min(int(r.left), int(client.cx - size.cx)));
    const int top = std::max(0, std::min(int(r.top), int(client.cy - size.cy)));
    return Moved(at, left - r.left, top - r.top);
}

CSpritePos RightOf(const CSpritePos& at, SIZE size, const std::vector<CRect>& taken) {
    CSpritePos moved = at;
    // Each step clears one rectangle; there are no more steps than rectangles.
    for (size_t step = 0; step <= taken.size(); ++step) {
        const CRect r = PlacedRect(moved, size);
        CRect overlap;
        const auto met = std::find_if(taken.begin(), taken.end(), [&](const CRect& t) {
            return overlap.IntersectRect(&r, &t) != FALSE;
        });
        if (met == taken.end())
            break;
        // Puts the left edge kMarkGap past the met rectangle's right: left 100 against a right of
        // 150 moves by 52.
        moved = Moved(moved, met->right + kMarkGap - r.left, 0);
    }
    return moved;
}

CSpritePos ClearOf(const CSpritePos& at, SIZE size, const std::vector<CRect>& taken, int reach) {
    const CRect from = PlacedRect(at, size);
    const auto meets = [&](const CRect& r) {
        CRect overlap;
        return std::any_of(taken.begin(), taken.end(),
                           [&](const CRect& t) { return overlap.IntersectRect(&r, &t) != FALSE; });
    };
    if (!meets(from))
        return at;
    // The nearest clear place touches a rectangle or the table's edge on
    // each axis it moved along: only those lefts and tops need trying.
    const SIZE client = TableClientSize();
    const int maxLeft = std::max(0, int(client.cx - size.cx));
    const int maxTop = std::max(0, int(client.cy - size.cy));
    // The candidates are the current spot, both table edges, and the places that touch each taken
    // rectangle, kMarkGap away on either side.
    std::vector<int> lefts{int(from.left), 0, maxLeft};
    std::vector<int> tops{int(from.top), 0, maxTop};
    for (const CRect& t : taken) {
        lefts.push_back(t.right + kMarkGap);
        lefts.push_back(t.left - kMarkGap - size.cx);
        tops.push_back(t.bottom + kMarkGap);
        tops.push_back(t.top - kMarkGap - size.cy);
    }
    const auto keepInside = [](std::vector<int>& v, int most) {
        // Dropping candidates outside [0, most] keeps every result inside the table; sort and
        // unique remove repeats.
        std::erase_if(v, [&](int p) { return p < 0 || p > most; });
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    keepInside(lefts, maxLeft);
    keepInside(tops, maxTop);
    // Squared distances are kept in 64 bits so reach and offsets cannot overflow. Best starts just
    // past reach squared, so only a spot within reach is taken: reach 40 allows a cost up to 1600.
    const int64_t most = int64_t(reach) * reach;
    int64_t best = most + 1;
    POINT bestAt{0, 0};
    for (const int left : lefts) {
        const int64_t dx = left - from.left;
        // A column whose horizontal distance alone is no better cannot win on any top.
        if (dx * dx >= best)
            continue;
        for (const int top : tops) {
            const int64_t dy = top - from.top;
            const int64_t cost = dx * dx + dy * dy;
            if (cost >= best || meets(CRect(left, top, left + size.cx, top + size.cy)))
                continue;
            best = cost;
            bestAt = POINT{left, top};
        }
    }
    if (best > most)
        return at;
    return Moved(at, bestAt.x - from.left, bestAt.y - from.top);
}

CSpritePos SeatMarkPlace(const CTableWndFields& fields, int view, POINT offset, SIZE size) {
    const CSpritePos plate = fields.AvatarPoint(view);
    CSpritePos at = Moved(plate, offset.x, offset.y);
    const SIZE cardSize = fields.CardSize();
    // The cards of the seat opposite lie centred below its marks; mine
    // above my hand, which the table keeps my marks clear of.
    if (view == 0 || view == 3 || cardSize.cx <= 0 || cardSize.cy <= 0)
        return InsideTable(at, size);
    // The seat's single-card place, grown by kMarkGap, is the card the mark must clear.
    CRect card = PlacedRect(fields.TableCardPos(view, 0, 1), cardSize);
    card.InflateRect(kMarkGap, kMarkGap);
    const CRect mark = PlacedRect(at, size);
    CRect overlap;
    if (overlap.IntersectRect(&mark, &card)) {
        const bool cardsRightOfPlate = ResolvePos(plate).x < card.CenterPoint().x;
        // Shifts the mark sideways until it touches the grown card on the plate's side: a mark
        // right of 210 against a card left of 198 moves by -12.
        at = Moved(at, cardsRightOfPlate ? card.left - mark.right : card.right - mark.left, 0);
    }
    return InsideTable(at, size);
}

CSpritePos BesidePlate(const CTableWndFields& fields, int view, const CSpritePos& to, SIZE size) {
    const CRect plate = fields.PlateArea(view);
    const CRect landing = PlacedRect(to, size);
    CRect overlap;
    if (plate.IsRectEmpty() || overlap.IntersectRect(&landing, &plate))
        return to;
    const POINT way{plate.CenterPoint().x - landing.CenterPoint().x,
                    plate.CenterPoint().y - landing.CenterPoint().y};
    // The clear part of the way is one stretch from the landing: the
    // furthest point of it, in whole steps of 1/256 of the way.
    int clear = 0, met = 256;
    // Bisection: clear holds a step at which the landing misses the plate, and met starts at 256,
    // which puts the landing's centre on the plate's; about eight rounds leave the two adjacent.
    while (met - clear > 1) {
        const int step = (clear + met) / 2;
        CRect moved = landing;
        // Integer division truncates: way.x of -512 at step 128 moves by -256.
        moved.OffsetRect(way.x * step / 256, way.y * step / 256);
        (overlap.IntersectRect(&moved, &plate) ? met : clear) = step;
    }
    return Moved(to, way.x * clear / 256, way.y * clear / 256);
}
