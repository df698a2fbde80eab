/*
 * Cuts card sheets into the window's image list and lays out my hand as a fan of card sprites.
 * CutSheet gives each of the 54 faces and the back an image with its own id, kept alive by a
 * reference the layout holds in m_faces or m_littleFaces and their back positions. GetCardImage
 * maps any card code onto those 54. MyHandFan turns the window width, my plate and the hand size
 * into slots, which DisplayCard, DealCard, DealBack, CalcLayout and RebuildHand pass to the fan
 * routines. New sprites come from AddCardFlight, which starts each on a straight line.
 */
#include "table/cards/CardLayout.h"

#include "game/Cards.h"
#include "game/GameLogic.h"
#include "services/ProgramLog.h"
#include "sprite/FrameImage.h"
#include "sprite/GameLayout.h"
#include "sprite/SpriteWnd.h"
#include "table/common/TableWndFields.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

const char kMyCardName[] = "MYCARD";
const char kLeftShownName[] = "MYCARDLEFT";
const char kRightShownName[] = "MYCARDRIGHT";
const char kCueCardName[] = "ALLIANCECUECARD";
const char kHiddenBackName[] = "mycard";

namespace {

// Card codes 0..215 wrap onto these faces, so code 60 draws face 6.
constexpr int kFaceCount = 54;
constexpr int kFrameDelay = 10;

// Forgets every image of the list with the id: an image no sprite shows is
// deleted now, one still shown goes with its last sprite. `ours` holds the
// layout's own reference, which is given back.
void DropImagesWithId(CSpriteImageList& images, int id, POSITION ours) {
    CSpriteImage* image = nullptr;
    // Clearing m_nId before the next Find stops the loop from finding the same image again, so it
    // ends once no image carries the id.
    while (POSITION pos = images.Find(id, &image)) {
        image->m_nId = -1;
        if (pos == ours || image->m_nRef == 0)
            images.Release(pos);
    }
}

// One image cut from the sheet's cell with the shared mask, kept alive by
// the layout's own reference.
POSITION AddCardImage(CSpriteImageList& images, CFrameImage* image, HBITMAP sheet, const RECT& cell,
                      const RECT& mask, int id) {
    image->AddFrame(sheet, &cell, kFrameDelay);
    image->SetMask(sheet, &mask);
    image->m_nId = id;
    POSITION pos = images.Add(image);
    // This extra reference is the layout's own, given back by DropImagesWithId when a sheet is cut
    // again.
    images.AddRef(pos);
    return pos;
}

BOOL CutSheet(CSpriteWnd* wnd, CBitmap* sheet, int cx, int cy, int firstId, int backId,
              POSITION* faces, POSITION& back) {
    if (!wnd || !sheet || !sheet->GetSafeHandle() || cx <= 0 || cy <= 0) {
        WriteLog("Card sheet refused: no bitmap or cells of %dx%d", cx, cy);
        return FALSE;
    }
    BITMAP info{};
    sheet->GetBitmap(&info);
    // A sheet 13 cells wide gives perRow 13 and rows (54 + 12) / 13 = 5, so faces 52 and 53 sit in
    // row 4, columns 0 and 1, beside the back in column 2 and the mask in column 3.
    const int perRow = info.bmWidth / cx;
    const int rows = perRow > 0 ? (kFaceCount + perRow - 1) / perRow : 0;
    // The back and the mask lie in row 4, columns 2 and 3, whatever the width.
    if (perRow < 4 || info.bmHeight < std::max(rows, 5) * cy) {
        // perRow of at least 4 lets column 3 fit the width, and a height of five rows, or more
        // when a narrow sheet needs more rows for its faces, keeps every cell inside the bitmap.
        WriteLog("Card sheet refused: %dx%d cannot hold cells of %dx%d", int(info.bmWidth),
                 int(info.bmHeight), cx, cy);
        return FALSE;
    }
    CSpriteImageList& images = wnd->GetImageList();
    const HBITMAP bitmap = *sheet;
    const RECT mask{3 * cx, 4 * cy, 4 * cx, 5 * cy};
    for (int i = 0; i < kFaceCount; ++i) {
        // The old image with this id is dropped first, so after the cut only one image carries
        // each id.
        DropImagesWithId(images, firstId + i, faces[i]);
        const int col = i % perRow, row = i / perRow;
        const RECT cell{col * cx, row * cy, (col + 1) * cx, (row + 1) * cy};
        faces[i] = AddCardImage(images, new CAlphaFrameImage, bitmap, cell, mask, firstId + i);
    }
    DropImagesWithId(images, backId, back);
    const RECT backCell{2 * cx, 4 * cy, 3 * cx, 5 * cy};
    back = AddCardImage(images, new CCardFaceImage, bitmap, backCell, mask, backId);
    return TRUE;
}

int Rank(int card) {
    return CGameLogic::CheckedCardFromIndex(card).rank;
}

} // namespace

// ---- images ----

BOOL CCardLayout::LoadCardFaces(CBitmap* sheet, int cx, int cy) {
    return CutSheet(&m_wnd, sheet, cx, cy, kCardFaceImageId, kCardBackImageId, m_faces,
                    m_backImage);
}

BOOL CCardLayout::LoadLittleCardFaces(CBitmap* sheet, int cx, int cy) {
    return CutSheet(&m_wnd, sheet, cx, cy, kLittleFaceImageId, kLittleBackImageId, m_littleFaces,
                    m_littleBackImage);
}

POSITION CCardLayout::GetCardImage(int card) const {
    // Card 215 gives face 215 % 54 = 53, while a negative code gives no image; a position stays
    // null until a sheet has been cut.
    return card >= 0 ? m_faces[card % kFaceCount] : nullptr;
}

POSITION CCardLayout::GetLittleCardImage(int card) const {
    return card >= 0 ? m_littleFaces[card % kFaceCount] : nullptr;
}

// ---- places ----

int CCardLayout::HandBaseY() const {
    // Minus the card height and the border: the y that MyHandFan pairs with anchor 7.
    return -int(m_fields.CardSize().cy) - m_fields.Border();
}

int CCardLayout::HandRoom(bool clearOfPlate) const {
    CRect client;
    // With no window or an empty client area the room is 0, which MyHandFan treats as fitting, so
    // the layout spacing is kept.
    if (!m_wnd.m_hWnd)
        return 0;
    m_wnd.GetClientRect(&client);
    if (client.Width() <= 0)
        return 0;
    const int centre = client.Width() / 2;
    // half is the width each side of the centre may take: a 1000-pixel client gives centre 500 and
    // half 492.
    int half = centre - kHandMargin;
    // My plate, with its name lines below it, where it shares the rows of the
    // hand and its raised cards: the hand keeps clear of it on either side.
    const CGameLayout* layout = m_fields.pLayout;
    if (layout != nullptr && clearOfPlate) {
        const POINT corner = ResolvePos(m_fields.AvatarPoint(0));
        const CRect plate(corner.x, corner.y, corner.x + layout->m_sizeAvatar.cx + 1,
                          corner.y + layout->m_sizeAvatar.cy + kNameLinesHeight);
        CSpritePos line(0, HandBaseY());
        line.anchor = 7;
        const POINT base = ResolvePos(line);
        const int top = base.y - kHandRaise, bottom = base.y + m_fields.CardSize().cy;
        // The plate counts only when its rows, name lines included, overlap the span from a raised
        // card's top to the hand's bottom. A plate wholly left or right of the centre then caps
        // half, so a right edge at 300 gives 500 - 300 - 8 = 192. A plate straddling the centre
        // caps nothing.
        if (plate.top < bottom && plate.bottom > top) {
            if (plate.right <= centre)
                half = std::min(half, centre - plate.right - kHandMargin);
            else if (plate.left >= centre)
                half = std::min(half, plate.left - centre - kHandMargin);
        }
    }
    return std::max(0, 2 * half);
}

CCardLayout::FanPlace CCardLayout::MyHandFan(int n) const {
    int step = m_fields.CardInterval();
    const int cardWidth = m_fields.CardSize().cx;
    // A long hand closes up to fit the table beside my plate. A plate that
    // stands so near the centre that the cards would close up to less than
    // half their spacing is not kept clear: the hand keeps a fan one can
    // read, closed up only where the window is too narrow for it (never to
    // less than a pixel a card).
    const auto fits = [&](int room) {
        return n < 2 || room <= 0 || (n - 1) * step + cardWidth <= room;
    };
    // Used only after fits failed, which needs n of at least 2, so n - 1 is never 0: 20 cards 70
    // wide in 384 pixels close to (384 - 70) / 19 = 16.
    const auto closedStep = [&](int room) { return (room - cardWidth) / (n - 1); };
    int room = HandRoom(true);
    // With a layout step of 20, that 16 is at least 10, so the plate stays clear; 200 pixels would
    // give 6, and the room that ignores the plate is tried instead.
    if (!fits(room) && closedStep(room) < step / 2)
        room = HandRoom(false);
    if (!fits(room))
        step = std::max(1, closedStep(room));
    // width runs from the first slot to the last card's right edge, and x0 = -width / 2 centres
    // it: 19 * 16 + 70 = 374 gives -187. The same formula at n = 0 gives cardWidth - step.
    const int width = n > 0 ? (n - 1) * step + cardWidth : cardWidth - step;
    return FanPlace{-width / 2, step, HandBaseY(), 7, kHandRaise, kFirstDepth};
}

BOOL CCardLayout::FitHandToWindow() {
    if (m_hand.size() < 2)
        return FALSE;
    SPRITEINFO* first = m_wnd.GetSpriteAt(m_hand.front().pos);
    SPRITEINFO* second = m_wnd.GetSpriteAt(std::next(m_hand.begin())->pos);
    if (!first || !second || !first->pLine || !second->pLine)
        return FALSE;
    // The spacing laid now is the distance between the line ends of the first two cards; only a
    // change from the fan's current step re-lays the hand.
    const int laid = second->pLine->EndPos().x - first->pLine->EndPos().x;
    if (laid == MyHandFan(int(m_hand.size())).step)
        return FALSE;
    CalcLayout();
    return TRUE;
}

// ---- my hand ----

BOOL CCardLayout::DisplayCard(int card) {
    const int count = int(m_hand.size());
    if (card == kNoCard) {
        // A back joins at the right end; raised cards come down.
        for (const HANDENTRY& entry : m_hand)
            SetFlags(entry.pos, Flags(entry.pos) & ~kCardSelectedFlag);
        return AppendBack(m_hand, MyHandFan(count + 1), false, m_backImage, nullptr, 255, kNoCard,
                          kMyCardName, kNoNotify);
    }
    if (!IsCardCode(card)) {
        WriteLog("Display card fail! nOldWhat = %d", card);
        return FALSE;
    }
    const POSITION image = GetCardImage(card);
    // The fan is sized for count + 1 cards, the new one included; the card appears at its own slot
    // (from equals to), fading in from alpha 100 over kFadeTicks.
    return InsertByCardOrder(m_hand, card, MyHandFan(count + 1), kMoveTicks,
                             [&](const CSpritePos& slot, int z) {
                                 return AddMovingSprite(image, slot, slot, kFadeTicks, 100, z, card,
                                                        kMyCardName, FALSE, kNoNotify);
                             });
}

BOOL CCardLayout::DealCard(int card, POSITION flying, int notifyEvent) {
    if (!IsCardCode(card)) {
        WriteLog("Display card fail! nOldWhat = %d", card);
        return FALSE;
    }
    const bool hasFlying = m_wnd.GetSpriteAt(flying) != nullptr;
    // With no live flying sprite the card simply appears at its slot; otherwise it flies from the
    // point where that sprite stands now.
    const CSpritePos from = hasFlying ? SpritePlace(flying) : CSpritePos{};
    const POSITION image = GetCardImage(card);
    constexpr int kDealTicks = 2;
    return InsertByCardOrder(m_hand, card, MyHandFan(int(m_hand.size()) + 1), kDealTicks,
                             [&](const CSpritePos& slot, int z) {
                                 return AddMovingSprite(image, hasFlying ? from : slot, slot,
                                                        kDealTicks, 100, z, card, kMyCardName,
                                                        FALSE, notifyEvent);
                             });
}

// Unlike DealCard, the code is not checked, because every card added here is drawn with the back
// image.
BOOL CCardLayout::DealBack(int card, POSITION flying, int notifyEvent) {
    const bool hasFlying = m_wnd.GetSpriteAt(flying) != nullptr;
    const CSpritePos from = hasFlying ? SpritePlace(flying) : CSpritePos{};
    return AppendBack(m_hand, MyHandFan(int(m_hand.size()) + 1), true, m_backImage,
                      hasFlying ? &from : nullptr, 255, card, kHiddenBackName, notifyEvent);
}

void CCardLayout::ClearHand() {
    ClearList(m_hand);
}

void CCardLayout::CalcLayout() {
    for (const HANDENTRY& entry : m_hand)
        m_wnd.FinishAnimation(entry.pos);
    if (!LayFan(m_hand, MyHandFan(int(m_hand.size())), kMoveTicks, true))
        WriteLog("CalcLayout::NULL==pLine");
}

void CCardLayout::SortCardbyWeight(BOOL byWeight) {
    if (!m_fields.MayShowMyHand()) {
        WriteLog("theClient.m_bWatcher&& !theBoard.m_bWatcher[theClient.m_nMySeat]");
        return;
    }
    try {
        CHandList copy;
        for (const HANDENTRY& entry : m_hand) {
            if (!IsCardCode(entry.nCard)) {
                WriteLog("card.nValue == 0xff");
                return;
            }
            m_wnd.FinishAnimation(entry.pos);
            // Each copy starts unweighed (-1) and without a sprite; RebuildHand matches sprites
            // again by card code.
            copy.push_back(HANDENTRY{entry.nCard, -1, nullptr});
        }
        CHandList ordered;
        if (byWeight) {
            const bool threesLast = (m_fields.board.GetRuleFlags() & kRuleThrees) != 0;
            for (HANDENTRY& entry : copy) {
                if (entry.nWeight != -1)
                    continue;
                const int rank = Rank(entry.nCard);
                // Jokers and twos get fixed weights above any held count, and under kRuleThrees a
                // three weighs 0.
                if (rank == kRankBigJoker)
                    entry.nWeight = 19;
                else if (rank == kRankSmallJoker)
                    entry.nWeight = 18;
                else if (rank == kRankTwo)
                    entry.nWeight = 17;
                else if (threesLast && rank == kRankThree)
                    entry.nWeight = 0;
                else {
                    // A rank weighs as many as the hand holds of it.
                    const int held = int(std::count_if(copy.begin(), copy.end(), [&](auto& e) {
                        return e.nWeight == -1 && Rank(e.nCard) == rank;
                    }));
                    // The whole rank is weighed at once, so the -1 test skips its later cards:
                    // three 7s and one 9 weigh 3, 3, 3 and 1.
                    for (HANDENTRY& same : copy)
                        if (same.nWeight == -1 && Rank(same.nCard) == rank)
                            same.nWeight = held;
                }
            }
            // Insertion sort: each card goes before the first placed card that CompareCardWeight
            // does not rank below it, so a card equal to placed ones lands ahead of them.
            for (const HANDENTRY& entry : copy) {
                const tagHANDENTRY weighed{entry.nCard, entry.nWeight, 0};
                auto at = std::find_if(ordered.begin(), ordered.end(), [&](const HANDENTRY& e) {
                    return CompareCardWeight(tagHANDENTRY{e.nCard, e.nWeight, 0}, weighed) >= 0;
                });
                ordered.insert(at, entry);
            }
        } else {
            for (const HANDENTRY& entry : copy) {
                auto at = std::find_if(ordered.begin(), ordered.end(), [&](const HANDENTRY& e) {
                    return CompareCard(e.nCard, entry.nCard) >= 0;
                });
                ordered.insert(at, entry);
            }
        }
        RebuildHand(ordered);
    } catch (const std::exception&) {
        WriteLog("SortCardbyWeight, line:%d", 2314);
    }
}

// The re-sorted hand appears at once at its final slots, each card fading in,
// which is where inserting the cards one by one would leave them. Each card
// keeps its sprite: it is put at its new slot and depth as a new one would be.
void CCardLayout::RebuildHand(const CHandList& ordered) {
    // The swap empties m_hand, which is refilled in the new order; whatever remains in old at the
    // end is removed.
    CHandList old;
    old.swap(m_hand);
    const FanPlace fan = MyHandFan(int(ordered.size()));
    int i = 0;
    for (const HANDENTRY& entry : ordered) {
        // The first remaining entry with the code is taken and then erased, so duplicate codes
        // each keep a different sprite.
        auto held = std::find_if(old.begin(), old.end(),
                                 [&](const HANDENTRY& e) { return e.nCard == entry.nCard; });
        SPRITEINFO* s = held != old.end() ? m_wnd.GetSpriteAt(held->pos) : nullptr;
        CSpriteLine* line = s ? new (std::nothrow) CStraightLine : nullptr;
        // A missing sprite or a failed allocation stops the rebuild: cards not yet placed stay in
        // old and are removed by ClearList.
        if (!line) {
            WriteLog("Insert card fail! nOldWhat = %d", entry.nCard);
            break;
        }
        // The line runs from slot i to the same slot, so the card does not move and only fades
        // from alpha 100 to 255.
        line->Init(fan.x0 + i * fan.step, fan.y, fan.anchor, fan.x0 + i * fan.step, fan.y,
                   fan.anchor, kFadeTicks, -1, 100, 255);
        // The second and third caller words, the drag mark and the flags, are cleared, so every
        // re-sorted card is unmarked and lowered.
        s->nUser[1] = s->nUser[2] = 0;
        m_wnd.SetSpriteLine(held->pos, line, FALSE, 0, fan.z0 + i, 1, TRUE);
        m_hand.push_back(HANDENTRY{entry.nCard, entry.nWeight, held->pos});
        old.erase(held);
        ++i;
    }
    ClearList(old);
}

void CCardLayout::RefaceHand() {
    CSpriteImageList& images = m_wnd.GetImageList();
    for (const HANDENTRY& entry : m_hand) {
        SPRITEINFO* s = m_wnd.GetSpriteAt(entry.pos);
        // A card whose face is unknown takes the back, and a sprite already showing the right
        // image is left alone.
        const POSITION image = IsCardCode(entry.nCard) ? GetCardImage(entry.nCard) : m_backImage;
        if (!s || !image || s->posImage == image)
            continue;
        images.AddRef(image);
        const POSITION old = s->posImage;
        s->posImage = image;
        images.Release(old);
        m_wnd.InvalidateSprite(entry.pos);
    }
}

// ---- sprites ----

POSITION AddCardFlight(CSpriteWnd* wnd, POSITION image, const CSpritePos& from,
                       const CSpritePos& to, int ticks, BYTE alphaFrom, BYTE alphaTo, int z,
                       int card, LPCSTR name, BOOL autoRemove, int notifyEvent,
                       CCompletion onLanded) {
    if (!wnd || !image)
        return nullptr;
    CSpriteLine* line = new (std::nothrow) CStraightLine;
    if (!line)
        return nullptr;
    // A card that stays keeps its channel at the end; one the engine removes lets it go.
    line->Init(from.x, from.y, from.anchor, to.x, to.y, to.anchor, ticks, autoRemove ? 0 : -1,
               alphaFrom, alphaTo);
    POSITION pos = wnd->AddSprite(image, line, 0, z, 1, card, name, autoRemove);
    // kNoNotify plays without notification and passes event 0.
    const BOOL notify = notifyEvent != CCardLayout::kNoNotify;
    if (!wnd->PlaySprite(pos, notify, notify ? notifyEvent : 0, z, 1, TRUE, std::move(onLanded))) {
        WriteLog("Card sprite %d finds no free channel", card);
        // A sprite that cannot play is removed again rather than left on the window unplayed.
        wnd->RemoveSprite(pos);
        return nullptr;
    }
    return pos;
}

CSpritePos SpritePlaceOf(CSpriteWnd* wnd, POSITION sprite) {
    SPRITEINFO* s = wnd ? wnd->GetSpriteAt(sprite) : nullptr;
    if (!s)
        return CSpritePos{};
    // A sprite still moving on a line that is not fixed reports the client point it has reached,
    // with anchor 0; otherwise the line's end is used, or the sprite's own x and y when it has no
    // line.
    if (s->nChannel >= 0 && s->pLine && !s->pLine->IsFixed()) {
        CSpritePos here(s->x, s->y);
        here.anchor = 0;
        return here;
    }
    return s->pLine ? s->pLine->EndPos() : CSpritePos(s->x, s->y);
}

POSITION CCardLayout::AddMovingSprite(POSITION image, const CSpritePos& from, const CSpritePos& to,
                                      int ticks, BYTE alphaFrom, int z, int card, LPCSTR name,
                                      BOOL autoRemove, int notifyEvent, CCompletion onLanded) {
    return AddCardFlight(&m_wnd, image, from, to, ticks, alphaFrom, 255, z, card, name, autoRemove,
                         notifyEvent, std::move(onLanded));
}

CSpritePos CCardLayout::SpritePlace(POSITION sprite) const {
    return SpritePlaceOf(&m_wnd, sprite);
}
