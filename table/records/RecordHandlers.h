#pragma once

// What the table does with each game record: the handler map, by id, and
// the dispatch that runs a checked record's handler. The dispatch owns the
// release of a record the client held: it hands the handler the record's
// completion, which the handler passes on to the view call that presents
// the record (the call runs it when its animation ends) or leaves; the
// dispatch runs a completion left to it when the handler returns.

class CReceiveGate;
class CTableRecords;

// A checked record handed to its handler.
struct RecordDispatch {
    int id = 0;
    bool headed = false;  // the record has a head to read its id from
    bool handled = false; // a handler ran
    bool read = false;    // the handler could read the record
};

// Runs the handler of a record the client checked. When the gate holds for
// the record, its release goes with the handler, as its completion.
RecordDispatch DispatchRecord(CTableRecords& records, const void* record, int length,
                              CReceiveGate& gate);
