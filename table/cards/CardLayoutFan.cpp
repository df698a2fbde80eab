// Laying out a fan of cards: inserting one card at its place and moving the
// others to their slots.

#include "game/Cards.h"
#include "services/ProgramLog.h"
#include "sprite/SpriteWnd.h"
#include "table/cards/CardLayout.h"

#include <algorithm>
#include <new>
#include <utility>

// Rebuilds the fan in one pass: i walks the slots while the iterator walks the list. Each entry
// that sorts before the new card keeps slot i, the new card takes the first slot where sortsBefore
// fails (or the slot after the last entry), and every later entry shifts one slot right. With
// three entries of which two sort before, the new card gets slot 2 and the third entry moves to
// slot 3. On a failure, entries already moved stay moved.
BOOL CCardLayout::InsertIntoFan(CHandList& list, const HANDENTRY& entry, const FanPlace& fan,
                                const std::function<bool(const HANDENTRY&)>& sortsBefore,
                                int moveTicks, const MakeSprite& make) {
    bool inserted = false;
    int i = 0;
    // The loop runs until every entry is placed and the new card is inserted; the i increment also
    // runs after the continue below.
    for (auto it = list.begin(); it != list.end() || !inserted; ++i) {
        CSpritePos slot(fan.x0 + i * fan.step, fan.y);
        slot.anchor = fan.anchor;
        const int z = fan.z0 + i;
        // Once the new card is in, each remaining entry just moves one slot on, without asking
        // sortsBefore.
        if (it != list.end() && (inserted || sortsBefore(*it))) {
            if (IsSelected(it->pos))
                slot.y -= fan.raise;
            if (!MoveToSlot(it->pos, slot, z, moveTicks))
                return FALSE;
            ++it;
            continue;
        }
        // make creates the sprite at this slot and depth; a null answer leaves the list without
        // the new entry.
        POSITION pos = make(slot, z);
        if (!pos) {
            WriteLog("Insert card fail! nOldWhat = %d", entry.nCard);
            return FALSE;
        }
        HANDENTRY added = entry;
        added.pos = pos;
        // Inserting before it keeps it on the next old entry, so the loop carries on with that
        // entry at slot i + 1.
        list.insert(it, added);
        inserted = true;
    }
    return TRUE;
}

BOOL CCardLayout::InsertByCardOrder(CHandList& list, int card, const FanPlace& fan, int moveTicks,
                                    const MakeSprite& make) {
    return InsertIntoFan(
        list, HANDENTRY{card, -1, nullptr}, fan,
        [card](const HANDENTRY& e) {
            // Backs and other non-card entries never sort before, so the new card goes in front of
            // the first of them, and in front of the first card that does not compare lower, equal
            // ones included.
            return IsCardCode(e.nCard) && CompareCard(e.nCard, card) < 0;
        },
        moveTicks, make);
}

BOOL CCardLayout::AppendBack(CHandList& list, const FanPlace& fan, bool keepRaised, POSITION image,
                             const CSpritePos* from, BYTE alphaFrom, int card, LPCSTR name,
                             int notifyEvent) {
    // The existing cards are re-laid on this fan first; the new one then takes the slot after the
    // last, index count, at depth z0 + count.
    if (!LayFan(list, fan, kMoveTicks, keepRaised))
        return FALSE;
    const int count = int(list.size());
    CSpritePos slot(fan.x0 + count * fan.step, fan.y);
    slot.anchor = fan.anchor;
    // Without a from place the sprite starts on its slot and only fades in from alphaFrom; with
    // one it flies from there.
    POSITION pos = AddMovingSprite(image, from ? *from : slot, slot, kFadeTicks, alphaFrom,
                                   fan.z0 + count, card, name, FALSE, notifyEvent);
    if (!pos)
        return FALSE;
    // The entry is appended only when the sprite exists; a failure leaves the list as it was, but
    // re-laid.
    list.push_back(HANDENTRY{card, -1, pos});
    return TRUE;
}

BOOL CCardLayout::LayFan(CHandList& list, const FanPlace& fan, int ticks, bool keepRaised) {
    int i = 0;
    for (const HANDENTRY& entry : list) {
        CSpritePos slot(fan.x0 + i * fan.step, fan.y);
        slot.anchor = fan.anchor;
        if (keepRaised && IsSelected(entry.pos))
            slot.y -= fan.raise;
        // The first failing move stops the walk and leaves later entries where they were.
        if (!MoveToSlot(entry.pos, slot, fan.z0 + i, ticks))
            return FALSE;
        ++i;
    }
    return TRUE;
}

BOOL CCardLayout::MoveToSlot(POSITION sprite, const CSpritePos& target, int z, int ticks) {
    SPRITEINFO* s = m_wnd.GetSpriteAt(sprite);
    // A sprite that is gone or has no path counts as placed, so callers carry on.
    if (!s || !s->pLine)
        return TRUE;
    // Compared with where the path ends, not where the sprite is now: a card already heading for
    // the target only gets its depth fixed.
    if (s->pLine->EndPos().IsEqual(target.x, target.y, target.anchor)) {
        if (s->z != z)
            m_wnd.SetSpriteZ(sprite, z, TRUE);
        return TRUE;
    }
    // A card still flying in keeps its flight time and the notice of its
    // arrival, with what its landing does.
    int notifyEvent = kNoNotify;
    CCompletion onLanded;
    if (s->nChannel >= 0 && !s->pLine->IsFixed()) {
        const SPRITEWND_CHANNEL& channel = m_wnd.GetChannel(s->nChannel);
        if (channel.nNotifyMode == kNotifyWindow) {
            notifyEvent = channel.nNotifyParam;
            onLanded = m_wnd.TakeSpriteDone(sprite);
            // The new path lasts at least as long as the old one has left: with a duration of 40
            // and a step of 153, 40 * 102 / 255 = 16 ticks remain.
            ticks = std::max(ticks, s->pLine->m_nDuration * (255 - channel.step) / 255);
        }
    }
    const CSpritePos from = SpritePlace(sprite);
    // The new straight path starts at the sprite's present place and fades from its present alpha
    // up to 255.
    CSpriteLine* line = new (std::nothrow) CStraightLine;
    if (!line)
        return FALSE;
    line->Init(from.x, from.y, from.anchor, target.x, target.y, target.anchor, ticks, -1, s->alpha,
               255);
    // The arrival notice is asked for only when one was taken over from the old flight.
    m_wnd.SetSpriteLine(sprite, line, notifyEvent != kNoNotify, notifyEvent, z, 1, TRUE,
                        std::move(onLanded));
    return TRUE;
}

void CCardLayout::ClearList(CHandList& list) {
    // Each sprite is removed before the list is emptied, so no sprite of the list stays on the
    // window.
    for (const HANDENTRY& entry : list)
        m_wnd.RemoveSprite(entry.pos);
    list.clear();
}

int CCardLayout::Flags(POSITION sprite) const {
    SPRITEINFO* s = m_wnd.GetSpriteAt(sprite);
    // The flags live in the sprite's third user word; a missing sprite reads as no flags, and
    // SetFlags on it does nothing.
    return s ? s->nUser[2] : 0;
}

void CCardLayout::SetFlags(POSITION sprite, int flags) {
    if (SPRITEINFO* s = m_wnd.GetSpriteAt(sprite))
        s->nUser[2] = flags;
}

bool CCardLayout::IsSelected(POSITION sprite) const {
    return (Flags(sprite) & kCardSelectedFlag) != 0;
}

CHandList::iterator CCardLayout::FindEntry(CHandList& list, POSITION sprite) {
    // Returns the first entry holding that sprite, or end() when none does.
    return std::find_if(list.begin(), list.end(),
                        [sprite](const HANDENTRY& e) { return e.pos == sprite; });
}
