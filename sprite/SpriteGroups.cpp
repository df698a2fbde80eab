// The sprite window's group player: entries that move one sprite each and
// start after a delay, at once, or when other entries have started or ended.

#include "sprite/SpriteWnd.h"

#include <algorithm>
#include <utility>

namespace {

// Only the first waitCount bytes are searched, at most 30. With waitFor {2,5} and waitCount 2,
// entries 2 and 5 are listed and any other entry is not.
bool Lists(const SPRITEGROUPITEM& item, int entry) {
    const int count = std::min<int>(item.waitCount, 30);
    return std::find(item.waitFor, item.waitFor + count, BYTE(entry)) != item.waitFor + count;
}

// Every listed entry has reached at least the state.
bool AllListedReached(const SPRITEGROUPITEM& item, const std::vector<int>& states, int state) {
    // States run Idle < Delayed < Playing < Ended, so an ended entry also counts as started.
    // Indexes past the end of states, such as 0xFF, are skipped and so count as reached. With
    // states {3,2,0}, entries 0 and 1 listed and kEntryPlaying, the result is true.
    const int count = std::min<int>(item.waitCount, 30);
    for (int i = 0; i < count; ++i) {
        const size_t listed = item.waitFor[i];
        if (listed < states.size() && states[listed] < state)
            return false;
    }
    return true;
}

} // namespace

// The serial tells whether a callback freed this slot or reused it for a new group while a caller
// was still inside a call.
bool CSpriteWnd::IsSameGroup(int nSlot, uint64_t serial) const {
    return !m_groups[nSlot].bFree && m_groups[nSlot].serial == serial;
}

// Entries that wait on nothing start here. Every other entry is started later by StartGroupEntry
// or OnGroupEntryEnd as the entries it lists start or end.
BOOL CSpriteWnd::PlayGroup(SPRITEGROUPITEM* psgi, BYTE nCards, int uGroupID, BOOL bAnimate,
                           CCompletion onEnd) {
    if (nCards == 0) {
        CallGroupEnd(uGroupID, std::move(onEnd));
        return TRUE;
    }
    if (!psgi || m_nGroupsInUse >= kGroups) {
        // The entries' lines stay the caller's. The group never plays, so no
        // end of it will come: what waits on it goes on at once, as after an
        // empty group (the caller, told so, places the cards itself).
        onEnd();
        return FALSE;
    }
    // The in-use count is below kGroups, so a free slot exists.
    int slot = 0;
    while (!m_groups[slot].bFree)
        ++slot;
    SPRITEWND_GROUP& group = m_groups[slot];
    // From here the group owns the entries' lines: EndGroup deletes any line that no sprite has
    // taken.
    group.items.assign(psgi, psgi + nCards);
    group.states.assign(nCards, kEntryIdle);
    group.nCount = nCards;
    group.nGroupId = uGroupID;
    group.bFree = FALSE;
    group.serial = m_nextGroupSerial++;
    group.onEnd = std::move(onEnd);
    ++m_nGroupsInUse;
    const uint64_t serial = group.serial;
    if (!bAnimate) {
        ApplyGroupAtOnce(slot);
        return TRUE;
    }
    // IsSameGroup is re-checked on each pass because a started entry can end at once and end the
    // group with it.
    for (int entry = 0; entry < nCards && IsSameGroup(slot, serial); ++entry)
        if (group.items[size_t(entry)].waitCount == 0 && group.states[size_t(entry)] == kEntryIdle)
            StartGroupEntry(slot, entry);
    return TRUE;
}

void CSpriteWnd::StartGroupEntry(int nSlot, int nEntry) {
    SPRITEWND_GROUP& group = m_groups[nSlot];
    const uint64_t serial = group.serial;
    SPRITEGROUPITEM& item = group.items[size_t(nEntry)];
    if (item.nDelay != 0) {
        group.states[size_t(nEntry)] = kEntryDelayed;
        // A negative delay is not zero, so it still goes through the timer, with 0 ms.
        SetTimer(GroupTimerId(nSlot, nEntry), UINT(std::max(0, item.nDelay)) * kTickMs);
        return;
    }
    POSITION pos = item.posSprite;
    SPRITEINFO* s = Info(pos);
    // A null posSprite, set by ForgetGroupSprite, also lands here.
    if (!s) {
        delete item.pLine; // the sprite was removed: its line has no taker
    } else if (item.pLine && item.pLine != s->pLine) {
        // Stopping the sprite runs its end callbacks, which can end this group or remove the
        // sprite. The sprite's serial shows whether the record at pos is still the same one.
        const uint64_t spriteSerial = SerialOf(pos);
        StopSprite(pos, FALSE, FALSE);
        if (!IsSameGroup(nSlot, serial))
            return;
        if (IsLive(pos, spriteSerial)) {
            delete s->pLine;
            s->pLine = item.pLine;
        } else {
            delete item.pLine;
        }
    }
    // From here the line is the sprite's.
    item.pLine = nullptr;
    group.states[size_t(nEntry)] = kEntryPlaying;
    const BOOL started =
        Info(pos) && StartSprite(pos, kNotifyGroup, nSlot * 65536 + nEntry * 256, item.z, -1, TRUE);
    if (!IsSameGroup(nSlot, serial))
        return;
    if (!started) {
        // A sprite that is gone or finds no channel ends its entry at once,
        // so the group can still end.
        OnGroupEntryEnd(nSlot, nEntry);
        if (!IsSameGroup(nSlot, serial))
            return;
    }
    // Mode 3 starts on any listed start. Mode 2 waits until every listed entry is at least
    // playing; a delayed entry does not count yet. Each start can set off further starts.
    for (int other = 0; other < group.nCount && IsSameGroup(nSlot, serial); ++other) {
        const SPRITEGROUPITEM& waiting = group.items[size_t(other)];
        if (other == nEntry || group.states[size_t(other)] != kEntryIdle || !Lists(waiting, nEntry))
            continue;
        if (waiting.nWaitMode == 3 ||
            (waiting.nWaitMode == 2 && AllListedReached(waiting, group.states, kEntryPlaying)))
            StartGroupEntry(nSlot, other);
    }
}

void CSpriteWnd::OnGroupEntryEnd(int nSlot, int nEntry) {
    SPRITEWND_GROUP& group = m_groups[nSlot];
    // A second end report for the same entry is ignored.
    if (group.states[size_t(nEntry)] == kEntryEnded)
        return;
    const uint64_t serial = group.serial;
    // Marked before the hook, so that whatever the hook ends can end the group.
    group.states[size_t(nEntry)] = kEntryEnded;
    OnGroupItemEnd(group.nGroupId, group.items[size_t(nEntry)].nEndValue);
    for (int other = 0; other < group.nCount && IsSameGroup(nSlot, serial); ++other) {
        const SPRITEGROUPITEM& waiting = group.items[size_t(other)];
        if (group.states[size_t(other)] != kEntryIdle || !Lists(waiting, nEntry))
            continue;
        if (waiting.nWaitMode == 1 ||
            (waiting.nWaitMode == 0 && AllListedReached(waiting, group.states, kEntryEnded)))
            StartGroupEntry(nSlot, other);
    }
    if (!IsSameGroup(nSlot, serial))
        return;
    // The group ends only once every entry has ended; an idle or delayed entry keeps the slot in
    // use.
    if (std::all_of(group.states.begin(), group.states.end(),
                    [](int state) { return state == kEntryEnded; }))
        EndGroup(nSlot);
}

void CSpriteWnd::EndGroup(int nSlot) {
    SPRITEWND_GROUP& group = m_groups[nSlot];
    const int id = group.nGroupId;
    // The id and callback are taken out before the slot is reset. The slot is freed before the
    // hook runs, so the hook can play a new group in it.
    CCompletion done = std::move(group.onEnd);
    for (SPRITEGROUPITEM& item : group.items)
        delete item.pLine;
    group = SPRITEWND_GROUP{};
    --m_nGroupsInUse;
    CallGroupEnd(id, std::move(done));
}

// Without animation every sprite lands at once where its entries' lines end.
void CSpriteWnd::ApplyGroupAtOnce(int nSlot) {
    // Each sprite gets one landing. A later entry for the same sprite overwrites the point and
    // alpha, so the last entry's line end wins, and z comes from the last entry whose z is not -1.
    struct Landing {
        POSITION pos;
        uint64_t serial;
        CSpritePos at;
        BYTE alpha;
        int z;
    };
    std::vector<Landing> landings;
    SPRITEWND_GROUP& group = m_groups[nSlot];
    const uint64_t serial = group.serial;
    for (int entry = 0; entry < group.nCount && IsSameGroup(nSlot, serial); ++entry) {
        SPRITEGROUPITEM& item = group.items[size_t(entry)];
        SPRITEINFO* s = Info(item.posSprite);
        // The entry's own line is used if it has one, otherwise the sprite's current line.
        CSpriteLine* line = item.pLine ? item.pLine : s ? s->pLine : nullptr;
        if (s && line && (line->IsFixed() || line->m_nInterval == -1)) {
            auto landing = std::find_if(landings.begin(), landings.end(),
                                        [&](const Landing& l) { return l.pos == item.posSprite; });
            if (landing == landings.end())
                landing = landings.insert(
                    landings.end(), Landing{item.posSprite, SerialOf(item.posSprite), {}, 255, -1});
            landing->at = line->EndPos();
            landing->alpha = line->EndAlpha();
            if (item.z != -1)
                landing->z = item.z;
        }
        group.states[size_t(entry)] = kEntryEnded;
        // The sprite's own line is left alone; any other line of the entry is deleted here.
        if (s && item.pLine == s->pLine)
            item.pLine = nullptr;
        delete item.pLine;
        item.pLine = nullptr;
        OnGroupItemEnd(group.nGroupId, item.nEndValue);
    }
    // The landings are applied only after every hook has run; the serial check skips sprites that
    // a hook removed or replaced. Each sprite is repainted where it stood and restarted on a new
    // fixed line without notification.
    for (const Landing& landing : landings) {
        SPRITEINFO* s = Info(landing.pos);
        if (!IsLive(landing.pos, landing.serial))
            continue;
        AddDirty(nullptr, GetSpriteRect(landing.pos));
        CSpriteLine* fixed = new CFixedLine;
        fixed->SetFrom(landing.at.x, landing.at.y, landing.at.anchor, landing.alpha);
        if (s->nChannel >= 0)
            KillChannelTimers(s->nChannel);
        delete s->pLine;
        s->pLine = fixed;
        StartSprite(landing.pos, kNotifyNone, 0, landing.z, -1, TRUE);
    }
    if (IsSameGroup(nSlot, serial))
        EndGroup(nSlot);
}

// Once posSprite is cleared, Info returns null for the entry, so StartGroupEntry deletes its line
// instead of using the removed record.
void CSpriteWnd::ForgetGroupSprite(POSITION pos) {
    for (SPRITEWND_GROUP& group : m_groups)
        if (!group.bFree)
            for (SPRITEGROUPITEM& item : group.items)
                if (item.posSprite == pos)
                    item.posSprite = nullptr;
}
