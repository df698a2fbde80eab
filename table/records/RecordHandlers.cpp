#include "table/records/RecordHandlers.h"

#include "game/PlayRecords.h"
#include "game/StateRecords.h"
#include "platform/system/Trace.h"
#include "services/Completion.h"
#include "table/client/ReceiveGate.h"
#include "table/records/TableRecords.h"

#include <array>
#include <memory>

namespace {

// A handler: false when the record could not be read (it was not checked).
using RecordHandler = bool (*)(CTableRecords& records, const void* record, int length,
                               CCompletion& done);

// The record type a handler takes, and whether it takes the completion.
template <class Member> struct HandledRecord;
template <class T> struct HandledRecord<void (CTableRecords::*)(const T&)> {
    using Type = T;
    static constexpr bool kTakesDone = false;
};
template <class T> struct HandledRecord<void (CTableRecords::*)(const T&, CCompletion)> {
    using Type = T;
    static constexpr bool kTakesDone = true;
};

// Reads the checked record on the heap (the snapshot is 25 KB) and runs the
// handler with it.
template <auto Handle>
bool Run(CTableRecords& records, const void* record, int length, CCompletion& done) {
    using Handled = HandledRecord<decltype(Handle)>;
    auto copy = std::make_unique<typename Handled::Type>();
    if (!ReadGameRecord(record, length, *copy))
        return false;
    if constexpr (Handled::kTakesDone)
        (records.*Handle)(*copy, std::move(done));
    else
        (records.*Handle)(*copy);
    return true;
}

struct HandlerEntry {
    RecordHandlerShape shape;
    RecordHandler handle;
};

template <auto Handle> constexpr HandlerEntry Handled() {
    using Record = HandledRecord<decltype(Handle)>;
    return {{GameRecordTraits<typename Record::Type>::kId, Record::kTakesDone}, Run<Handle>};
}

// A held record whose handler takes no completion; why says why nothing of
// it is still being shown when the handler returns.
template <auto Handle> constexpr HandlerEntry EndsOnReturn(const char* why) {
    static_assert(!HandledRecord<decltype(Handle)>::kTakesDone);
    HandlerEntry entry = Handled<Handle>();
    entry.shape.endsOnReturn = why;
    return entry;
}

// A record the table takes and does nothing with.
template <class T> constexpr HandlerEntry Ignored() {
    return {{GameRecordTraits<T>::kId},
            [](CTableRecords&, const void*, int, CCompletion&) { return true; }};
}

// The records only the client sends (the kinds marked so: a seat's request,
// the time tick) have no handler: the window names them to the player.
constexpr HandlerEntry kHandlers[] = {
    Handled<&CTableRecords::OnTableInfo>(),
    EndsOnReturn<&CTableRecords::OnSnapshot>(
        "the table is redrawn at once; nothing of it animates"),
    Handled<&CTableRecords::OnStart>(),
    Handled<&CTableRecords::OnDeal>(),
    Handled<&CTableRecords::OnPlay>(),
    Handled<&CTableRecords::OnGameOver>(),
    Handled<&CTableRecords::OnReturnTribute>(),
    Handled<&CTableRecords::OnPointMsg>(),
    Handled<&CTableRecords::OnRevolution>(),
    Handled<&CTableRecords::OnGousiji>(),
    Handled<&CTableRecords::OnBuy3>(),
    Handled<&CTableRecords::OnTribute>(),
    Handled<&CTableRecords::OnTrust>(),
    Handled<&CTableRecords::OnTrustEnd>(),
    Handled<&CTableRecords::OnTrustWords>(),
    Handled<&CTableRecords::OnWatcherCards>(),
    Handled<&CTableRecords::OnPlaces>(),
    Handled<&CTableRecords::OnUserRecord>(),
    Handled<&CTableRecords::OnPluginData>(),
    Handled<&CTableRecords::OnCue>(),
    Handled<&CTableRecords::OnShaoBie>(),
    Handled<&CTableRecords::OnTakeChanceResult>(),
    Handled<&CTableRecords::OnTributeStopped>(),
    Handled<&CTableRecords::OnBeanLock>(),
    Ignored<tagEMPTYMSG>(),
};

// The handler of each id by its place from the first id: reached by index.
constexpr auto kHandlerMap = [] {
    std::array<RecordHandler, kMsgLast - kMsgFirst + 1> map{};
    for (const HandlerEntry& entry : kHandlers)
        map[size_t(entry.shape.id - kMsgFirst)] = entry.handle;
    return map;
}();

constexpr auto kHandlerShapes = [] {
    std::array<RecordHandlerShape, std::size(kHandlers)> shapes{};
    for (size_t i = 0; i < shapes.size(); ++i)
        shapes[i] = kHandlers[i].shape;
    return shapes;
}();

RecordHandler HandlerOf(int id) {
    return id >= kMsgFirst && id <= kMsgLast ? kHandlerMap[size_t(id - kMsgFirst)] : nullptr;
}

} // namespace

std::span<const RecordHandlerShape> RecordHandlerShapes() {
    return kHandlerShapes;
}

RecordDispatch DispatchRecord(CTableRecords& records, const void* record, int length,
                              CReceiveGate& gate) {
    // Only a record the client held before handing it over has a release.
    CCompletion release = gate.TakeRecordRelease();
    RecordDispatch dispatch;
    dispatch.headed = PeekGameRecordId(record, length, &dispatch.id);
    platform::Trace(platform::TraceChannel::kRecords, platform::kTraceInfo,
                    "record %x of %d bytes to its handler", unsigned(dispatch.id), length);
    const RecordHandler handle = dispatch.headed ? HandlerOf(dispatch.id) : nullptr;
    if (handle != nullptr) {
        dispatch.handled = true;
        dispatch.read = handle(records, record, length, release);
    }
    // A handler that takes the release owns it and ends it itself; one that
    // takes none shows nothing that outlasts it, nor does a record that could
    // not be read or has no handler.
    release();
    return dispatch;
}
