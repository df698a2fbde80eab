#pragma once

// What the table does with each game record: the handler map, by id, and
// the dispatch that runs a checked record's handler. The dispatch owns the
// release of a record the client held: it hands the handler the record's
// completion, which the handler passes on to the view call that presents
// the record (the call runs it when its animation ends) or leaves; the
// dispatch runs a completion left to it when the handler returns.

#include <span>

class CReceiveGate;
class CTableRecords;

// A checked record handed to its handler.
struct RecordDispatch {
    int id = 0;
    bool headed = false;  // the record has a head to read its id from
    bool handled = false; // a handler ran
    bool read = false;    // the handler could read the record
};

// What the handler map says of a handler, for the check that it agrees with
// the record kinds.
struct RecordHandlerShape {
    int id = 0;
    // The handler is handed the record's completion.
    bool takesCompletion = false;
    // Why a held record's handler takes none: what it shows is whole when it
    // returns, and the dispatch's release then is its end. Null otherwise.
    const char* endsOnReturn = nullptr;
};

// Every handler of the map, in the map's order.
std::span<const RecordHandlerShape> RecordHandlerShapes();

// Runs the handler of a record the client checked. When the gate holds for
// the record, its release goes with the handler, as its completion: a
// handler that takes it owns it (by value) and ends it on every way out,
// handing it to a presentation or running it itself.
RecordDispatch DispatchRecord(CTableRecords& records, const void* record, int length,
                              CReceiveGate& gate);
