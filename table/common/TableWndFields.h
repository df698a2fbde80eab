#pragma once

// The few values of the table window that the card layout and the played
// cards read and write. The table window owns one record, keeps its
// viewpoint, and reads back the transfer counts, the re-sort flag and the
// last cards; the board the table shows comes with it, so the cards read
// the table's rules where they lie.

#include "game/Cards.h"
#include "platform/Geometry.h"
#include "platform/Types.h"
#include "sprite/SpriteInfo.h"
#include "sprite/SpritePos.h"
#include "table/common/TableViewpoint.h"

class CGameLayout;
class CGameLogic;

struct CTableWndFields {
    explicit CTableWndFields(const CGameLogic& table) : board(table) {}

    // The board the table shows: its rules and the seats' watcher flags.
    const CGameLogic& board;
    // The table's layout values (card sizes, border, reference points); not owned.
    CGameLayout* pLayout = nullptr;

    // My seat, watcher state, seat direction and card order.
    TableViewpoint viewpoint;

    // The card size and spacing the window's faces are cut at now (0: the
    // layout's "SIZE" and "INTERVAL"); the window switches them with its width.
    SIZE sizeCardNow{0, 0};
    int nIntervalNow = 0;

    // Set while my hand waits for a re-sort after cards arrived.
    BOOL bResortPending = FALSE;
    // A drag over the hand is in progress.
    BOOL bDragging = FALSE;

    // The last cards each view position played, for the last-card pane.
    tagCARD lastCards[kSeatCount][kHandSize] = {};
    int nLastCards[kSeatCount] = {};

    // Empties the last cards of one view position.
    void ClearLastCards(int view);
    // Appends a card to the last cards of a view; FALSE (nothing stored) when
    // the block is full or the code is not a card.
    BOOL AddLastCard(int view, int card);
    // Whether my own hand's faces may be shown: always to a player, to a
    // watcher only when my seat lets watchers see it.
    BOOL MayShowMyHand() const;

    // Layout values, with the defaults when no layout is set.
    SIZE CardSize() const;
    int CardInterval() const;
    SIZE LittleCardSize() const;
    int LittleInterval() const;
    int Border() const;
    CSpritePos AvatarPoint(int view) const;
    // The place of a seat's plate, by its view position.
    CSpritePos SeatPlace(int seat) const { return AvatarPoint(viewpoint.ViewOf(seat)); }
    CSpritePos OutCardPoint(int view) const;
    // Where the i-th of n cards a view lays on the table stands: at the
    // layout's place, moved clear of the seat's own plate where it would
    // lie over it.
    CSpritePos TableCardPos(int view, int i, int n) const;
    // The spacing of the n cards a view lays: the layout's, closed up where
    // a seat beside the table lays more than its side of the table holds.
    int TableCardStep(int view, int n) const;
    // How much nearer its own seat's place a played card keeps than another's.
    static constexpr int kNearerBy = 4;
    // A view's plate: the avatar's place, in client points.
    CRect PlateFace(int view) const;
    // A view's plate with the lines of its names below, in client points.
    CRect PlateArea(int view) const;
    // The gap kept between a plate and the cards moved clear of it.
    static constexpr int kClearOfPlate = 2;
    // Width of a fan of n cards: (n - 1) spacings and one card.
    int CardsWidth(int n) const { return (n - 1) * CardInterval() + CardSize().cx; }
    int LittleCardsWidth(int n) const { return (n - 1) * LittleInterval() + LittleCardSize().cx; }
};
