// Room on the table: what a seat's mark or pane and what a text keep clear
// of where they stand, and the pictures that step aside when something
// they would hide comes up under them (a play laid, a mark shown, a pane
// that opens). Cards, my hand and the buttons never move for them.

#include "sprite/GameLayout.h"
#include "table/cards/SeatMarkPlaces.h"
#include "table/common/GameWndActionRules.h"
#include "table/window/GameWnd.h"
#include "table/window/TableWndHost.h"

#include <algorithm>
#include <cstring>

namespace {

// How far a mark or pane may stand from its own place, and a text from its.
constexpr int kMarkReach = 200;
constexpr int kTextReach = 640;
// Half the width kept for the notices rising through the table's middle.
constexpr int kNoticeHalfWidth = 180;
constexpr int kNoticeLineExtra = 6;
// The panes a person opens with a button over the table's middle: what lies
// below stays there while they look.
constexpr int kReelPane = 502, kLastCardPane = 516;
// The seats' marks and panes (the remnant, gousiji and multiple panes),
// which keep to their seats.
constexpr int kFirstSeatPane = kRemnantPaneSprite, kLastGousjPane = kGousjPaneSprite + 5;
constexpr int kFirstMultiplePane = 517, kLastSeatPane = kFirstMultiplePane + 5;
constexpr int kFirstMark = kTrustMark, kLastMark = kReadyMark + 5;
// How far a seat's mark or pane keeps from the plates of the other seats.
constexpr int kOtherPlateBerth = 16;

// The waiting mark, the flash, the theme's text animations, my question's
// line and the notices: the table's words, which give way to everything else.
bool IsTableText(int id) {
    switch (id) {
    case kWaitSprite:
    case kFlashSprite:
    case kShuffleSprite:
    case kExchangeSprite:
    case kRevolutionSprite:
    case kTributeSprite:
    case kOpenPointSprite:
    case kPrePointSprite:
    case kTouKeSprite:
    case kBurnOneSprite:
    case kBurnTwoSprite:
    case kBurnThreeSprite:
    case kChuanSanHuSprite:
    case kUpgradeSprite:
    case kWinSprite:
    case kLoseSprite:
    case kQuestionLineSprite:
        return true;
    default:
        return id >= kFirstNoticeId && id <= kLastNoticeId;
    }
}

bool IsReadyMark(int id) {
    return id >= kReadyMark && id < int(kReadyMark) + kSeatCount;
}

bool IsSeatPane(int id) {
    return (id >= kFirstSeatPane && id <= kLastGousjPane) ||
           (id >= kFirstMultiplePane && id <= kLastSeatPane);
}

// What plays on a seat's plate for a moment: the flash over the whole
// plate and the level-up over its face. Nothing else, the seat's own marks
// and panes neither, may hide the face or the names of a player: the
// exchange's banner, centred there, steps off them as every text does.
bool StandsOnPlate(int id, bool nameLines) {
    if (id == kFlashSprite)
        return true;
    return !nameLines && id == kUpgradeSprite;
}

// Whether the picture of the id keeps clear of a taken place. The ready
// marks stand only until a game starts: the panes that come with it do not
// step aside for them.
// takenBy: the sprite there, -1 for a place kept whatever stands there;
// plateView: the view of the plate there, -1 for none.
bool KeepsClearOf(int id, int takenBy, int plateView, bool nameLines) {
    if (plateView >= 0)
        return !StandsOnPlate(id, nameLines);
    return takenBy == -1 || (takenBy != id && !(IsSeatPane(id) && IsReadyMark(takenBy)));
}

bool IsSeatPicture(int id) {
    return (id >= kFirstMark && id <= kLastMark) || IsSeatPane(id);
}

// The view of a seat's mark (700 to 777) or pane, -1 for other pictures.
int ViewOfSeatPicture(int id) {
    if (id >= kFirstMark && id <= kLastMark)
        return (id - kFirstMark) % kSeatCount;
    if (id >= kFirstSeatPane && id <= kLastGousjPane)
        return (id - kFirstSeatPane) % kSeatCount;
    if (id >= kFirstMultiplePane && id <= kLastSeatPane)
        return id - kFirstMultiplePane;
    return -1;
}

// What the picture of the id keeps clear of at a taken place: a seat's
// mark or pane stands wider off another seat's plate than its own, so that
// it reads as its own seat's.
CRect KeptClear(int id, const CRect& rect, int plateView) {
    CRect kept = rect;
    const int view = ViewOfSeatPicture(id);
    if (plateView >= 0 && view >= 0 && plateView != view)
        kept.InflateRect(kOtherPlateBerth, kOtherPlateBerth);
    return kept;
}

bool Meets(const CRect& a, const CRect& b) {
    CRect overlap;
    return overlap.IntersectRect(&a, &b) != FALSE;
}

} // namespace

CRect CTableWndHost::StandingRect(SPRITEINFO* s, const CSpritePos& at) {
    CSpriteImage* image = m_wnd.GetImageList().GetAt(s->posImage);
    if (image == nullptr)
        return CRect();
    const int frame = s->nChannel >= 0 ? std::max(0, m_wnd.GetChannel(s->nChannel).nFrame) : 0;
    CRect rect = image->GetRect(s, frame);
    const POINT p = ResolvePos(at);
    rect.OffsetRect(p.x, p.y);
    return rect;
}

std::vector<CTableWndHost::TakenPlace> CTableWndHost::TakenPlaces(TableRoomFor what) {
    std::vector<TakenPlace> taken;
    for (POSITION p = m_wnd.m_sprites.GetHeadPosition(); p != nullptr;) {
        auto* s = static_cast<SPRITEINFO*>(m_wnd.m_sprites.GetNext(p));
        if (s == nullptr || s->nChannel < 0 || !s->bShown || s->pLine == nullptr ||
            s->nId == kReelPane || s->nId == kLastCardPane)
            continue;
        const bool text = IsTableText(s->nId);
        if (text && what == TableRoomFor::kMark)
            continue;
        CRect rect = StandingRect(s, CSpritePos(s->x, s->y));
        if (!s->pLine->IsFixed()) {
            const CRect end = StandingRect(s, s->pLine->EndPos());
            if (text)
                rect.UnionRect(rect, end); // a notice's way up, a text's slide
            else if (s->bAutoRemove)
                continue; // a flight that ends by going
            else
                rect = end; // a card on its way to its place
        }
        // A card of my hand, or of a partner's open hand I pick a cue from,
        // may be raised: what stands above it keeps clear of where it rises.
        if (strncmp(s->szName, kMyCardName, sizeof s->szName) == 0)
            rect.top -= CCardLayout::kHandRaise;
        else if (strncmp(s->szName, kLeftShownName, sizeof s->szName) == 0 ||
                 strncmp(s->szName, kRightShownName, sizeof s->szName) == 0)
            rect.top -= CCardLayout::kShownRaise;
        if (!rect.IsRectEmpty())
            taken.push_back({s->nId, rect});
    }
    // A mark keeps clear of the buttons shown, a text of every button's
    // place, shown or not: the buttons come up over it as a turn begins.
    for (POSITION p = m_wnd.m_items.GetHeadPosition(); p != nullptr;) {
        auto* item = static_cast<CSpriteItem*>(m_wnd.m_items.GetNext(p));
        if (item != nullptr && (item->IsVisible() || what == TableRoomFor::kText))
            taken.push_back({-1, item->GetRect()});
    }
    // Nor over a player's face or name.
    for (int seat = 0; seat < kSeatCount; ++seat) {
        if (m_wnd.m_board.GetUserInfo(seat).szUserName[0] == '\0')
            continue;
        const int view = m_wnd.m_fields.viewpoint.ViewOf(seat);
        const CRect face = m_wnd.m_fields.PlateFace(view);
        taken.push_back({-1, face, view, false});
        taken.push_back({-1, PlateNamesOf(face), view, true});
    }
    // Nor does anything stand in the notices' way up the table's middle.
    if (m_wnd.m_fields.pLayout != nullptr) {
        const CGameLayout& layout = *m_wnd.m_fields.pLayout;
        const POINT begin = ResolvePos(layout.m_posTextBegin);
        const POINT end = ResolvePos(layout.m_posTextEnd);
        const POINT centre = ResolvePos(PosAt(0, 0, 4));
        taken.push_back(
            {-1, CRect(centre.x - kNoticeHalfWidth, std::min(begin.y, end.y),
                       centre.x + kNoticeHalfWidth,
                       std::max(begin.y, end.y) + layout.m_nTextSpriteSize + kNoticeLineExtra)});
    }
    return taken;
}

CSpritePos CTableWndHost::ClearPlace(const CSpritePos& at, SIZE size, int spriteId,
                                     TableRoomFor what) {
    std::vector<CRect> others;
    for (const TakenPlace& t : TakenPlaces(what))
        if (KeepsClearOf(spriteId, t.spriteId, t.plateView, t.nameLines))
            others.push_back(KeptClear(spriteId, t.rect, t.plateView));
    return ClearOf(InsideTable(at, size), size, others,
                   what == TableRoomFor::kMark ? kMarkReach : kTextReach);
}

void CTableWndHost::SettleTablePictures() {
    // The marks and panes first: the texts then give way to where they stand.
    for (TableRoomFor what : {TableRoomFor::kMark, TableRoomFor::kText}) {
        const std::vector<TakenPlace> taken = TakenPlaces(what);
        for (POSITION p = m_wnd.m_sprites.GetHeadPosition(); p != nullptr;) {
            auto* s = static_cast<SPRITEINFO*>(m_wnd.m_sprites.GetNext(p));
            // What still moves is placed where it comes to rest; what rests
            // at the end of its way stands there as a fixed picture does.
            if (s == nullptr || s->nChannel < 0 || !s->bShown || s->pLine == nullptr ||
                (!s->pLine->IsFixed() && s->nInterval != -1))
                continue;
            const bool mine = what == TableRoomFor::kMark
                                  ? IsSeatPicture(s->nId)
                                  : IsTableText(s->nId) && s->nId != kQuestionLineSprite;
            if (!mine)
                continue;
            const CRect rect = StandingRect(s, CSpritePos(s->x, s->y));
            const bool meets = std::any_of(taken.begin(), taken.end(), [&](const TakenPlace& t) {
                return KeepsClearOf(s->nId, t.spriteId, t.plateView, t.nameLines) &&
                       Meets(rect, KeptClear(s->nId, t.rect, t.plateView));
            });
            if (!meets)
                continue;
            const CSpritePos from = s->pLine->EndPos();
            const CSpritePos to = ClearPlace(from, rect.Size(), s->nId, what);
            if (!to.IsEqual(from.x, from.y, from.anchor))
                m_wnd.MoveSprite(m_wnd.FindSpritePos(s->nId), to.x, to.y, to.anchor);
        }
    }
}
