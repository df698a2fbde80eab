/*
 * Keeps, per seat, a list of the sprites of the cards that seat has played (m_seats), each entry
 * holding a card code and its sprite POSITION. PutCard and PutCardBlind first drop a seat's old
 * sprites, then either move my hand's own sprites or create face sprites through LayNewCards, and
 * play each batch as one group. RelayTable rebuilds the sprites in place, while CollectToCentre
 * and ClearSeat turn them into the seats' last cards and empty the lists. Places come from
 * m_fields through CalcTableCardPos.
 */
#include "table/cards/TableCards.h"

#include "game/GameLogic.h"
#include "services/ProgramLog.h"
#include "sprite/SpriteWnd.h"
#include "table/cards/SeatMarkPlaces.h"
#include "table/common/TableWndFields.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>
#include <vector>

namespace {

SPRITEGROUPITEM GroupEntry(POSITION sprite, CSpriteLine* line, int z) {
    SPRITEGROUPITEM item{};
    item.posSprite = sprite;
    item.pLine = line;
    item.z = z;
    std::fill(std::begin(item.waitFor), std::end(item.waitFor), BYTE(0xFF));
    return item;
}

// The lines of entries the group did not take stay ours.
void FreeLines(std::vector<SPRITEGROUPITEM>& items) {
    for (SPRITEGROUPITEM& item : items)
        delete item.pLine;
}

} // namespace

CSpritePos CTableCards::CalcTableCardPos(int view, int i, int n) const {
    return m_fields.TableCardPos(view, i, n);
}

// Sprites go without animation, and the list is emptied so that no entry names a removed sprite.
void CTableCards::RemoveSprites(CHandList& list) {
    for (const HANDENTRY& entry : list)
        m_wnd.RemoveSprite(entry.pos);
    list.clear();
}

BOOL CTableCards::PutCard(CCardLayout* hands, int seat, const int* cards, int n, UINT groupId) {
    if (!hands)
        return FALSE;
    if (!IsSeat(seat)) {
        WriteLog("PutCard refused: seat %d", seat);
        return FALSE;
    }
    if (!CheckCardRecord(cards, n, false, "PutCard"))
        return FALSE;
    try {
        // Cards still listed here were never gathered: they go now.
        RemoveSprites(m_seats[seat]);
        // Another seat's cards become new face sprites from beside its plate; only my own played
        // cards reuse the sprites already in my hand.
        if (m_fields.viewpoint.ViewOf(seat) != 0)
            return LayNewCards(hands, seat, cards, n, groupId, true);

        std::vector<int> wanted(cards, cards + n);
        CGameLogic::SortCards(wanted.data(), n);
        std::vector<SPRITEGROUPITEM> items;
        CHandList& hand = hands->GetHand();
        int k = 0;
        for (auto it = hand.begin(); it != hand.end() && k < n;) {
            // Walks my hand in its own order, so k follows hand order. Each matched wanted code is
            // crossed out with -1, so equal cards leave only as often as asked: wanted {7} against
            // a hand of 7, 7 moves one.
            auto match = std::find(wanted.begin(), wanted.end(), it->nCard);
            if (match == wanted.end()) {
                ++it;
                continue;
            }
            *match = -1;
            const CSpritePos from = SpritePlaceOf(&m_wnd, it->pos);
            const CSpritePos to = CalcTableCardPos(0, k, n);
            CSpriteLine* line = new (std::nothrow) CStraightLine;
            // On allocation failure the cards already moved still fly, and k falling short of n
            // makes the result FALSE.
            if (!line) {
                WriteLog("PutCard ::  NULL == pLine!");
                break;
            }
            line->Init(from.x, from.y, from.anchor, to.x, to.y, to.anchor, k + 3, -1, 255, 255);
            // The sprite itself is reused: its name and nUser[2] are cleared, and its new path
            // goes in the group entry.
            if (SPRITEINFO* s = m_wnd.GetSpriteAt(it->pos)) {
                s->szName[0] = '\0';
                s->nUser[2] = 0;
            }
            items.push_back(GroupEntry(it->pos, line, Depth(seat, k)));
            // The seat list takes the sprite's POSITION, and erase returns the next hand entry, so
            // the walk stays valid.
            m_seats[seat].push_back(HANDENTRY{it->nCard, -1, it->pos});
            it = hand.erase(it);
            ++k;
        }
        if (k != n)
            WriteLog("iCard=%d --- nCards=%d,card[0]=%d ,PutCard Erro!", k, n,
                     n > 0 ? cards[0] : -1);
        // My hand is laid out again without the cards that left.
        if (m_fields.viewpoint.nCardOrder)
            hands->SortCardbyWeight(TRUE);
        else
            hands->CalcLayout();
        if (!m_wnd.PlayGroup(items.data(), BYTE(items.size()), int(groupId), TRUE)) {
            WriteLog("PutCard:!m_wnd.PlayGroup(psgi,nCards,uGroupID)!");
            FreeLines(items);
            return FALSE;
        }
        // TRUE only when all n requested cards were found in my hand and the group played.
        return k == n;
    } catch (const std::exception&) {
        WriteLog("PutCard Erro Exception!");
        return FALSE;
    }
}

BOOL CTableCards::LayNewCards(CCardLayout* hands, int seat, const int* cards, int n, UINT groupId,
                              bool fromSeatPlace) {
    const int view = m_fields.viewpoint.ViewOf(seat);
    const CSpritePos avatar = m_fields.AvatarPoint(view);
    std::vector<SPRITEGROUPITEM> items;
    for (int k = 0; k < n; ++k) {
        const CSpritePos to = CalcTableCardPos(view, k, n);
        const POSITION image = hands->GetCardImage(cards[k]);
        // From the seat's place, the card leaves beside the plate: it never
        // stands on the player's face or names, not for one tick.
        CSpritePos from = BesidePlate(m_fields, view, to, m_fields.CardSize());
        if (!fromSeatPlace) // rises or drops from the height of the seat's place
            from.Set(to.x, avatar.y, to.anchor);
        // A card with no image or a failed allocation stops the loop; the cards before it are
        // still played, but the result is then FALSE.
        CSpriteLine* line = image ? new (std::nothrow) CStraightLine : nullptr;
        if (!line) {
            WriteLog("PutCard:NULL == pLine!");
            break;
        }
        line->Init(from.x, from.y, from.anchor, to.x, to.y, to.anchor, 3, -1, 255, 255);
        // The line is given to AddSprite, so the group entry carries none.
        const POSITION pos =
            m_wnd.AddSprite(image, line, 0, Depth(seat, k), 1, cards[k], nullptr, FALSE);
        items.push_back(GroupEntry(pos, nullptr, Depth(seat, k)));
        m_seats[seat].push_back(HANDENTRY{cards[k], -1, pos});
    }
    if (!m_wnd.PlayGroup(items.data(), BYTE(items.size()), int(groupId), TRUE)) {
        WriteLog("PutCard:!m_wnd.PlayGroup(psgi,nCards,uGroupID)!");
        return FALSE;
    }
    return int(items.size()) == n;
}

BOOL CTableCards::PutCardBlind(CCardLayout* hands, int seat, const int* cards, int n,
                               BOOL redrawBacks, int backs) {
    if (!hands)
        return FALSE;
    // backs is a count of entries for my hand's display, from 0 to kHandSize.
    if (!IsSeat(seat) || backs < 0 || backs > kHandSize) {
        WriteLog("PutCardBlind refused: seat %d, %d backs", seat, backs);
        return FALSE;
    }
    if (!CheckCardRecord(cards, n, false, "PutCardBlind"))
        return FALSE;
    // My hand's display is rebuilt as backs entries of kNoCard before the seat's cards are laid
    // from the height of its place.
    if (redrawBacks) {
        hands->ClearHand();
        for (int i = 0; i < backs; ++i)
            hands->DisplayCard(kNoCard);
    }
    RemoveSprites(m_seats[seat]);
    return LayNewCards(hands, seat, cards, n, kBlindGroupId, false);
}

BOOL CTableCards::RelayTable(CCardLayout* hands) {
    if (!hands)
        return FALSE;
    for (int seat = 0; seat < kSeatCount; ++seat) {
        CHandList& list = m_seats[seat];
        if (list.empty())
            continue;
        const int n = int(list.size());
        const int view = m_fields.viewpoint.ViewOf(seat);
        std::vector<SPRITEGROUPITEM> items;
        int k = 0;
        for (HANDENTRY& entry : list) {
            // Each sprite is finished, removed and added again on a fixed line at the place
            // computed now, and the entry takes the new POSITION, so the fan follows the current
            // layout and viewpoint.
            m_wnd.FinishAnimation(entry.pos);
            m_wnd.RemoveSprite(entry.pos);
            CSpriteLine* line = new (std::nothrow) CFixedLine;
            if (!line)
                return FALSE;
            const CSpritePos at = CalcTableCardPos(view, k, n);
            line->SetFrom(at.x, at.y, at.anchor, 255);
            entry.pos = m_wnd.AddSprite(hands->GetCardImage(entry.nCard), line, 0, Depth(seat, k),
                                        1, entry.nCard, nullptr, FALSE);
            items.push_back(GroupEntry(entry.pos, nullptr, Depth(seat, k)));
            ++k;
        }
        m_wnd.PlayGroup(items.data(), BYTE(items.size()), kRelayGroupId, TRUE);
    }
    return TRUE;
}

BOOL CTableCards::CollectToCentre(int seat, BOOL record, CCompletion onLanded) {
    (void)seat; // every seat's cards go
    CRect client;
    m_wnd.GetClientRect(&client);
    const SIZE card = m_fields.CardSize();
    // The top left of a card centred in the client: 800 by 600 with a 70 by 96 card gives (365,
    // 252).
    const CSpritePos centre(client.Width() / 2 - card.cx / 2, client.Height() / 2 - card.cy / 2);
    // Recording replaces every view's last cards with what lies on the table now.
    if (record)
        for (int view = 0; view < kSeatCount; ++view)
            m_fields.ClearLastCards(view);
    bool first = true;
    // The first card sent off tells of the landing: FALSE when it could not fly.
    bool told = false, handed = false;
    for (int s = 0; s < kSeatCount; ++s) {
        const int view = m_fields.viewpoint.ViewOf(s);
        int k = 0;
        for (const HANDENTRY& entry : m_seats[s]) {
            // The card is recorded before the sprite check, so a card whose sprite is gone is
            // still recorded and still leaves the list.
            if (record)
                m_fields.AddLastCard(view, entry.nCard);
            SPRITEINFO* old = m_wnd.GetSpriteAt(entry.pos);
            if (!old)
                continue;
            m_wnd.FinishAnimation(entry.pos);
            const CSpritePos from = SpritePlaceOf(&m_wnd, entry.pos);
            const POSITION image = old->posImage;
            // std::exchange returns the previous value, so only the first card with a live sprite
            // carries onLanded and kCardsLandedEnd; the rest fly with kNoNotify.
            const bool carries = !std::exchange(handed, true);
            const POSITION flight = AddCardFlight(
                &m_wnd, image, from, centre, 5, 255, 100, kFlightDepth + k, entry.nCard, nullptr,
                TRUE, carries ? kCardsLandedEnd : CCardLayout::kNoNotify,
                carries ? std::move(onLanded) : CCompletion());
            // told depends only on that carrying flight: if it fails, later flights do not carry
            // and the result is FALSE.
            told = told || (carries && flight);
            m_wnd.RemoveSprite(entry.pos);
            if (flight && first) {
                first = false;
                m_fields.bResortPending = FALSE;
            }
            ++k;
        }
        // Every seat's list is emptied, whatever seat was passed.
        m_seats[s].clear();
    }
    return told;
}

void CTableCards::ClearSeat(int seat) {
    if (!IsSeat(seat))
        return;
    const int view = m_fields.viewpoint.ViewOf(seat);
    // The seat's cards replace its view's last cards, and then their sprites are removed without a
    // flight.
    m_fields.ClearLastCards(view);
    for (const HANDENTRY& entry : m_seats[seat])
        m_fields.AddLastCard(view, entry.nCard);
    RemoveSprites(m_seats[seat]);
}
