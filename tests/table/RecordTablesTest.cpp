// The two tables a record goes through agree: the client's record kinds
// (what it checks and whether it holds receiving) and the records' handler
// map (what the table does with it). A kind without its handler would be
// named to the player as unknown; a held record whose handler drops its
// completion would have its hold let go before its presentation ends.

#include "RecordsKit.h"
#include "table/client/RecordKinds.h"

#include <cstdio>
#include <map>
#include <set>

namespace table_test {
namespace {

std::string Hex(int id) {
    char text[16];
    snprintf(text, sizeof text, "%x", unsigned(id));
    return text;
}

std::map<int, RecordHandlerShape> HandlersById() {
    std::map<int, RecordHandlerShape> handlers;
    for (const RecordHandlerShape& shape : RecordHandlerShapes())
        EXPECT_TRUE(handlers.emplace(shape.id, shape).second)
            << "record " << Hex(shape.id) << " has two handlers";
    return handlers;
}

class RecordTables : public RecordsOnViewTest {};

TEST_F(RecordTables, EachIdHasOneKindAndTheTableTakesEveryKindTheServerSends) {
    std::set<int> kinds;
    for (const RecordKind& kind : AllRecordKinds()) {
        EXPECT_TRUE(kinds.insert(kind.id).second) << "record " << Hex(kind.id) << " has two kinds";
        EXPECT_EQ(FindRecordKind(kind.id), &kind) << "record " << Hex(kind.id);
    }
    const std::map<int, RecordHandlerShape> handlers = HandlersById();
    for (int id = kMsgFirst; id <= kMsgLast; ++id) {
        const RecordKind* kind = FindRecordKind(id);
        EXPECT_EQ(kind != nullptr, kinds.count(id) == 1) << "record " << Hex(id);
        const bool handled = handlers.count(id) == 1;
        if (kind == nullptr)
            EXPECT_FALSE(handled) << "record " << Hex(id) << " has a handler but no kind";
        else if (kind->sentOnly)
            EXPECT_FALSE(handled) << "record " << Hex(id) << " is sent only, yet has a handler";
        else
            EXPECT_TRUE(handled) << "record " << Hex(id) << " has a kind but no handler";

        // The shapes are the map's: a bare head reaches a handler exactly
        // where one is listed (it reads nothing).
        const tagGAMEMSG head{id, 0};
        const RecordDispatch dispatch =
            DispatchRecord(records, &head, sizeof head, client.ReceiveGate());
        EXPECT_EQ(dispatch.handled, handled) << "record " << Hex(id);
    }
}

TEST_F(RecordTables, AHeldRecordsHandlerTakesItsCompletionOrSaysWhyNot) {
    const std::map<int, RecordHandlerShape> handlers = HandlersById();
    int held = 0;
    for (const auto& [id, shape] : handlers) {
        const RecordKind* kind = FindRecordKind(id);
        ASSERT_NE(kind, nullptr) << "record " << Hex(id);
        const bool saysWhy = shape.endsOnReturn != nullptr && *shape.endsOnReturn != '\0';
        if (kind->held) {
            ++held;
            EXPECT_TRUE(shape.takesCompletion || saysWhy)
                << "held record " << Hex(id) << "'s handler drops its completion";
        } else {
            // Unheld, a record's completion is empty: what the handler hands
            // on would hold nothing while its presentation runs.
            EXPECT_FALSE(shape.takesCompletion)
                << "record " << Hex(id) << " takes a completion, yet receiving is not held";
            EXPECT_FALSE(saysWhy) << "record " << Hex(id) << " is not held";
        }
        EXPECT_FALSE(shape.takesCompletion && saysWhy) << "record " << Hex(id);
    }
    EXPECT_GT(held, 0) << "no record holds receiving";
}

} // namespace
} // namespace table_test
