// The smaller panes: each seat's remnant count, multiple and gousiji mark,
// the countdown beside the start or result pane, the reel of messages and
// the last cards.

#include "game/GameLogic.h"
#include "services/ProgramLog.h"
#include "sprite/GameLayout.h"
#include "sprite/SpriteWnd.h"
#include "sprite/TextImage.h"
#include "table/cards/SeatMarkPlaces.h"
#include "table/common/GameWndActionRules.h"
#include "table/common/TableWndFields.h"
#include "table/panes/CellPaneImages.h"
#include "table/panes/LastCardPaneImage.h"
#include "table/panes/ReelPaneImage.h"
#include "table/panes/TablePanes.h"
#include "table/records/TableRecords.h"

#include <algorithm>

namespace {

// Per-view ids are a base plus the view, with room for six views: remnant sprites 503–508 before
// gousj 509–514 before the countdown at 515, and remnant images 1014–1019 before gousj 1020. Each
// view has its own image, so each seat keeps its own value.
enum {
    kStartPaneSprite = 500,
    kResultPaneSprite = 501,
    kReelPaneSprite = 502,
    kRemnantSpriteBase = 503,
    kGousjSpriteBase = 509,
    kCountdownSprite = 515,
    kLastCardSprite = 516,
    kMultipleSpriteBase = 517,
    kReelImage = 1010,
    kRemnantImageBase = 1014,
    kGousjImageBase = 1020,
    kCountdownImage = 1033,
    kLastCardImage = 1055,
    kMultipleImageBase = 1056,
    kSeatPaneLayer = 500,
    kCountdownLayer = 501,
    // The page a person opened to read lies over everything on the table
    // but its buttons (700): no notice, text, mark or clock over it.
    kReelLayer = 690,
    kLastCardLayer = 601,
    // The multiple pane's layer (50) lies below the seat panes (500).
    kMultipleLayer = 50,
    // Larger counts are shown as this value.
    kCountdownMax = 99,
};

const char kEmptyReelLine[] = "暂无记录";
// The result's countdown runs to my next start, which comes by itself.
const char kCountdownWords[] = "秒后自动开始";
// Pixels between the countdown digits and the words right of them.
constexpr int kCountdownWordsGap = 4;

// Shifts a place by a point and keeps its anchor.
CSpritePos Offset(const CSpritePos& place, POINT by) {
    return PosAt(place.x + by.x, place.y + by.y, place.anchor);
}

} // namespace

void CTablePanes::ShowRemnantPane(int seat, int count) {
    if (!IsSeat(seat))
        return;
    const int view = m_fields.viewpoint.ViewOf(seat);
    // A count of 0 or less hides the seat's remnant. For example, view 2 uses sprite 505 and image
    // 1016.
    if (count <= 0) {
        HidePaneSprite(kRemnantSpriteBase + view);
        return;
    }
    const CString file = m_strLayoutFile;
    auto* pane = dynamic_cast<CRemnantPaneImage*>(
        FindOrMakePane(kRemnantImageBase + view, [&](int id) -> CPaneImage* {
            auto* made = new CRemnantPaneImage(id);
            made->LoadRemnantCardPane(file, "PANE_REMNANT", FALSE);
            return made;
        }));
    if (pane == nullptr)
        return;
    // The count goes on the shared image before placing, so the redraw in PlacePane shows it.
    pane->m_nValue = count;
    PlacePane(kRemnantSpriteBase + view, pane,
              ClearSeatPane(kRemnantSpriteBase + view, pane,
                            Offset(m_fields.AvatarPoint(view), RemnantOffset(view))),
              kSeatPaneLayer);
}

void CTablePanes::ShowMultiplePane(int seat, int multiple, BOOL flag) {
    // Coin rooms never show multiples.
    if (!IsSeat(seat) || (m_board.GetRuleFlags() & kRuleRoomMode))
        return;
    const int view = m_fields.viewpoint.ViewOf(seat);
    if (multiple == 0 || !flag) {
        HidePaneSprite(kMultipleSpriteBase + view);
        return;
    }
    const int level = MultipleLevel(multiple);
    // A multiple with no level returns without hiding, so a pane already up stays as it was.
    if (level == 0)
        return;
    const CString file = m_strLayoutFile;
    auto* pane = dynamic_cast<CRemnantPaneImage*>(
        FindOrMakePane(kMultipleImageBase + view, [&](int id) -> CPaneImage* {
            auto* made = new CRemnantPaneImage(id);
            made->LoadRemnantCardPane(file, "PANE_MULTIPLE", TRUE);
            return made;
        }));
    if (pane == nullptr)
        return;
    // The pane shows the multiple's level, not the multiple itself.
    pane->m_nValue = level;
    PlacePane(kMultipleSpriteBase + view, pane,
              ClearSeatPane(kMultipleSpriteBase + view, pane,
                            Offset(m_fields.AvatarPoint(view),
                                   MultipleOffset(view, m_records.HasMultiples()))),
              kMultipleLayer);
}

void CTablePanes::ShowGousjPane(int seat, int value) {
    if (!IsSeat(seat))
        return;
    const int view = m_fields.viewpoint.ViewOf(seat);
    // Only 0 hides; any other value, negative included, is shown.
    if (value == 0) {
        HidePaneSprite(kGousjSpriteBase + view);
        return;
    }
    const CString file = m_strLayoutFile;
    auto* pane = dynamic_cast<CGouSJPaneImage*>(
        FindOrMakePane(kGousjImageBase + view, [&](int id) -> CPaneImage* {
            auto* made = new CGouSJPaneImage(id);
            made->LoadGouSJPane(file, "PANE_GOUSJ");
            return made;
        }));
    if (pane == nullptr)
        return;
    pane->m_nValue = value;
    // Where the seat's shao mark stands, clear of its cards and of my hand.
    const POINT by{view >= 4 ? -43 : 107, 43};
    // The pane's size goes to SeatMarkPlace and to the clearing below.
    const SIZE size = pane->GetSize(nullptr);
    PlacePane(kGousjSpriteBase + view, pane,
              ClearSeatPane(kGousjSpriteBase + view, pane, SeatMarkPlace(m_fields, view, by, size)),
              kSeatPaneLayer);
}

// The host moves the pane out of the way of what it would cover, using the mark room kind.
CSpritePos CTablePanes::ClearSeatPane(int spriteId, CPaneImage* pane, const CSpritePos& at) {
    const SIZE size = pane->GetSize(nullptr);
    return m_host.ClearPlace(at, size, spriteId, TableRoomFor::kMark);
}

void CTablePanes::ShowCountdownPane(int seconds, int kind) {
    if (seconds <= 0) {
        HidePaneSprite(kCountdownSprite);
        HidePaneSprite(kCountdownWordsSprite);
        return;
    }
    // Kind 4 hangs the digits on the start pane and kind 5 on the result pane. Any other kind, or
    // an owner pane not up, is logged and shows nothing, so the owner pane must be placed first.
    const int owner = kind == kCountdownOnStart    ? kStartPaneSprite
                      : kind == kCountdownOnResult ? kResultPaneSprite
                                                   : 0;
    POSITION ownerPos = owner != 0 ? m_wnd.FindSpritePos(owner) : nullptr;
    if (ownerPos == nullptr) {
        WriteLog("The table has no pane for a countdown of kind %d", kind);
        return;
    }
    const CString file = m_strLayoutFile;
    auto* pane = dynamic_cast<CCountdownPaneImage*>(
        FindOrMakePane(kCountdownImage, [&](int id) -> CPaneImage* {
            auto* made = new CCountdownPaneImage(id);
            made->LoadCountDownPane(file, "PANE_COUNTDOWN");
            return made;
        }));
    if (pane == nullptr)
        return;
    // For example, 120 seconds is shown as 99.
    pane->m_nValue = seconds > kCountdownMax ? kCountdownMax : seconds;
    const SPRITEINFO* base = m_wnd.GetSpriteAt(ownerPos);
    const POINT by = CountdownOffset(kind, m_records.HasMultiples());
    // The digits stand at the owner sprite's stored x and y plus the offset, with anchor 0.
    const CSpritePos at = PosAt(base->x + by.x, base->y + by.y, 0);
    PlacePane(kCountdownSprite, pane, at, kCountdownLayer);
    // Only the result's countdown carries words; beside the start pane they are hidden.
    if (kind == kCountdownOnResult)
        ShowCountdownWords(at, pane->GetSize(nullptr));
    else
        HidePaneSprite(kCountdownWordsSprite);
}

void CTablePanes::ShowCountdownWords(const CSpritePos& digits, SIZE size) {
    POSITION pos = m_wnd.FindSpritePos(kCountdownWordsSprite);
    POSITION image = pos != nullptr ? m_wnd.GetSpriteAt(pos)->posImage : nullptr;
    // The text image is made only when no words sprite holds one; later calls reuse it and only
    // move it.
    const bool made = image == nullptr;
    if (made) {
        const CGameLayout* layout = m_fields.pLayout;
        if (layout == nullptr)
            return;
        // In the plates' font and the notices' colour, as the digits are.
        auto* words = new CTextImage;
        if (!words->SetText(kCountdownWords, layout->m_strFontName, layout->m_nFontSize,
                            layout->m_clrTextSprite)) {
            // A text that cannot be set is freed and nothing is shown.
            delete words;
            return;
        }
        image = m_wnd.GetImageList().Add(words);
    }
    // Right of the digits, on their line.
    const SIZE words = m_wnd.GetImageList().GetAt(image)->GetSize(nullptr);
    // For example, digits at (100,50) sized 30×20 with words 16 high put the words at (134,52): 4
    // past the digits, centred on their height.
    const CSpritePos at = PosAt(digits.x + size.cx + kCountdownWordsGap,
                                digits.y + (size.cy - words.cy) / 2, digits.anchor);
    // A reused image stays with its sprite; only one made here and left unplaced is released.
    if (PlaceSprite(kCountdownWordsSprite, image, at, kCountdownLayer) == nullptr && made)
        m_wnd.GetImageList().Release(image); // no sprite holds it: it goes
}

void CTablePanes::ShowReelPane(BOOL show) {
    // The flag follows the request even when the pane cannot be made.
    m_bReelPaneShown = show ? 1 : 0;
    if (!show) {
        HidePaneSprite(kReelPaneSprite);
        return;
    }
    const CString file = m_strLayoutFile;
    auto* pane =
        dynamic_cast<CReelPaneImage*>(FindOrMakePane(kReelImage, [&](int id) -> CPaneImage* {
            auto* made = new CReelPaneImage(id);
            made->LoadReelPane(file, "PANE_REEL");
            return made;
        }));
    if (pane == nullptr)
        return;
    // The pane is refilled from m_reelLines on every show, so lines added while it was hidden
    // appear when it opens.
    pane->ClearReel();
    for (const CString& line : m_reelLines)
        pane->AddReelLine(line);
    // An empty scroll would look broken: it says that nothing is there yet.
    if (m_reelLines.empty())
        pane->AddReelLine(kEmptyReelLine);
    pane->SetOpening(TRUE);
    // One pass of the zoom: the scroll opens once and stays open (an endless
    // play would fold it up and open it again, over and over).
    if (POSITION pos = PlacePane(kReelPaneSprite, pane, AboveMyPlay(pane), kReelLayer, TRUE))
        m_wnd.StartSprite(pos, kNotifyNone, 0, kReelLayer, 1, TRUE);
}

CSpritePos CTablePanes::AboveMyPlay(CPaneImage* pane) {
    // A table too low for the pane keeps its top inside; the buttons and my
    // clock are drawn over it then, and the theme's reel still ends above
    // my hand.
    const SIZE size = pane->GetSize(nullptr);
    CRect client;
    m_wnd.GetClientRect(&client);
    const int playTop = m_host.MyPlayTop();
    // For example, a client 600 high and a pane 200 high give top 200. If my play starts at 350,
    // top becomes 350-4-200=146. A playTop of 0 or less keeps the centred top, and top never goes
    // below 0.
    int top = (client.Height() - size.cy) / 2;
    if (playTop > 0)
        top = std::min(top, playTop - kPlayGap - size.cy);
    top = std::max(top, 0);
    const POINT centre = ResolvePos(PosAt(0, 0, 4));
    // The window top is turned into a centre-relative y: with the centre at 300, top 146 becomes
    // -154.
    return PosAt(-size.cx / 2, top - centre.y, 4);
}

void CTablePanes::PlaceOpenPanes() {
    for (int id : {int(kReelPaneSprite), int(kLastCardSprite)}) {
        const POSITION pos = m_wnd.FindSpritePos(id);
        SPRITEINFO* s = pos != nullptr ? m_wnd.GetSpriteAt(pos) : nullptr;
        // Only panes whose sprite is up and shown are moved; the others are placed afresh when
        // next opened.
        if (s == nullptr || s->nChannel < 0 || !s->bShown)
            continue;
        if (auto* pane = dynamic_cast<CPaneImage*>(m_wnd.GetImageList().GetAt(s->posImage))) {
            const CSpritePos at = AboveMyPlay(pane);
            m_wnd.MoveSprite(pos, at.x, at.y, at.anchor);
        }
    }
}

void CTablePanes::ShowLastCardPane(BOOL show) {
    m_bLastCardPaneShown = show ? 1 : 0;
    if (!show) {
        HidePaneSprite(kLastCardSprite);
        return;
    }
    const CString file = m_strLayoutFile;
    auto* pane = dynamic_cast<CLastCardPaneImage*>(
        FindOrMakePane(kLastCardImage, [&](int id) -> CPaneImage* {
            auto* made = new CLastCardPaneImage(id);
            made->LoadLastCardPane(file, "PANE_LASTCARD");
            return made;
        }));
    if (pane == nullptr)
        return;
    // The cards are copied from the fields on each show, so the pane shows the last round as it
    // stands.
    pane->SetLastCards(m_fields.lastCards, m_fields.nLastCards);
    // Layer 601 keeps the last cards under the reel (690).
    PlacePane(kLastCardSprite, pane, AboveMyPlay(pane), kLastCardLayer);
}

void CTablePanes::AddReelLine(LPCSTR text, BOOL clear) {
    // When clear is set the text is not read; otherwise a null text is stored as an empty line.
    if (clear)
        m_reelLines.clear();
    else
        m_reelLines.emplace_back(text != nullptr ? text : "");
}
