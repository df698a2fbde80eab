/*
 * Converts seats to screen views and back through the shared seat helpers, where any non-zero
 * clock order reverses the direction. It also reads my seat's action mask from the board.
 */
#include "table/common/TableViewpoint.h"

#include "game/GameLogic.h"
#include "game/Seats.h"

int TableViewpoint::ViewOf(int seat) const {
    return ::SeatToView(seat, nMySeat, nClockOrder != 0);
}

int TableViewpoint::SeatOfView(int view) const {
    return ::ViewToSeat(view, nMySeat, nClockOrder != 0);
}

int TableViewpoint::MyMask(const CGameLogic& board) const {
    return board.GetSeatActionMask(nMySeat);
}
