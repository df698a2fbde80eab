#pragma once

// Every game record the table takes, by id, in one table: how the client
// checks it where it takes it from the socket (its layout, its seat fields,
// its card fields, a play's codes put in clear) and whether the client holds
// the receive gate while it is presented. The client looks a record up here
// once; what the table does with it is the records' handler map
// (RecordHandlers.h).

#include "game/GameRecords.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CGameLogic;

// A seat field and the highest value it may hold: 5 for a seat the table
// indexes its per-seat state with, 6 where the record uses 6 for "history
// only".
struct RecordSeatField {
    size_t offset;
    int most;
};

struct RecordKind {
    int id;
    // The layout of the id: length, body length, counts within their arrays.
    GameRecordFault (*layout)(const void* record, int length);
    RecordSeatField seats[3];
    int seatCount;
    // Every card field within the decks; null when the record carries none.
    // On a refusal what names the field.
    bool (*cards)(const void* record, int length, const char** what);
    // Puts the card codes of a checked copy in clear for the table and
    // checks them (the play's ciphered codes); null when nothing is ciphered.
    bool (*clear)(std::vector<uint8_t>& record, CGameLogic& board, const char** what);
    // The client holds the receive gate before it hands the record over:
    // its presentation may take time, and its dispatch owns the release.
    bool held;
    // Only the client sends it: the table has no handler for it, and one
    // the server sends is named to the player.
    bool sentOnly;
};

// The kind of an id; null for an id that no record uses.
const RecordKind* FindRecordKind(int id);
// Every kind, for the check that the records' handler map agrees.
std::span<const RecordKind> AllRecordKinds();
