/*
 * Builds hostile conversations for a table client out of recorded genuine tables. A seed picks a
 * table and drives a random stream that reorders, damages, floods and splits its records into
 * timed writes, then adds a probe and an ending. Maker first copies a run of genuine records and
 * then applies the damage steps chosen by the bits of one draw. It then encodes each frame, writes
 * an outline line and counts the records the receive check should refuse. LoginMaker builds the
 * login exchange from a second stream seeded from the same seed, so choosing another login phase
 * leaves the conversation body unchanged. MakeConversation joins the two.
 */
#include "Conversation.h"

#include "game/GameLogic.h"
#include "game/GameRecords.h"
#include "game/TableRecords.h"
#include "table/client/ReceivedRecords.h"
#include "tools/tablehost/HostFrames.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>

using namespace tablehost;

namespace hostile {

namespace {

// One host frame before encoding: its type, its payload and the result word handed to the encoder,
// and whether it goes compressed or split over several writes.
struct Frame {
    DWORD type = kFrameGameRecord;
    std::vector<uint8_t> payload;
    DWORD result = 0;
    bool compress = false;
    bool inPieces = false;
};

class Maker {
public:
    // The table is tables[seed % tables.size()], the same one MakeConversation gives LoginMaker.
    // tables must hold at least one table for the modulo.
    Maker(uint32_t seed, const std::vector<GenuineTable>& tables)
        : m_Random(seed), m_Table(tables[seed % tables.size()]) {}

    Conversation Make(uint32_t seed);

private:
    // Both ends are included, as with std::uniform_int_distribution: Pick(0, 99) < percent holds
    // for exactly percent of the 100 values.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }
    bool Chance(int percent) { return Pick(0, 99) < percent; }
    uint8_t Byte() { return uint8_t(Pick(0, 255)); }
    // items must not be empty, since Pick(0, -1) has no value to give.
    template <class T> T& OneOf(std::vector<T>& items) {
        return items[size_t(Pick(0, int(items.size()) - 1))];
    }
    // A value a field was never meant to hold, or one at its edge.
    int32_t Boundary();
    std::vector<uint8_t> Bytes(size_t count);
    // A text that never ends: no NUL in it.
    std::vector<uint8_t> EndlessText(size_t count);
    const Record& GenuineOf(int id);
    // Never index 0, so inserts and damage never touch the table record at the front. It needs at
    // least two frames, which StartFromGenuine ensures.
    size_t RandomBodyIndex() { return size_t(Pick(1, int(m_Frames.size()) - 1)); }

    void StartFromGenuine(bool withGameOver);
    void Reorder();
    void DamageFields();
    void LieAboutLengths();
    void AddEndlessTexts();
    void AddRandomFrames();
    void FloodAnimation();
    void CutIntoPieces();
    std::vector<uint8_t> Probe(int* markerLength, uint32_t seed);
    std::vector<uint8_t> EndingBytes(Ending ending);

    std::mt19937 m_Random;
    const GenuineTable& m_Table;
    std::vector<Frame> m_Frames;
    std::string m_Plan;
};

// 15 percent of the time it returns a raw 32-bit draw from the engine; otherwise it returns one of
// the listed values with equal odds.
int32_t Maker::Boundary() {
    static const int32_t kValues[] = {-1,  0,   1,    5,      6,          7,       12,
                                      13,  35,  36,   52,     53,         54,      215,
                                      216, 255, 256,  0xFFFF, 0x10000,    INT_MAX, INT_MIN,
                                      -6,  -36, 1000, 100000, 0x7FFFFFF0, -255};
    if (Chance(15))
        return int32_t(m_Random());
    return kValues[Pick(0, int(sizeof kValues / sizeof kValues[0]) - 1)];
}

std::vector<uint8_t> Maker::Bytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes)
        byte = Byte();
    return bytes;
}

// The kind is drawn once, so the whole text is of one kind: all 'A', all 0xB0, or bytes drawn from
// 1 to 255.
std::vector<uint8_t> Maker::EndlessText(size_t count) {
    // Plain letters, GBK lead bytes with no trail, or any byte but NUL.
    const int kind = Pick(0, 2);
    std::vector<uint8_t> text(count);
    for (uint8_t& byte : text)
        byte = kind == 0 ? 'A' : kind == 1 ? 0xB0 : uint8_t(Pick(1, 255));
    return text;
}

// Scans every record of the table for the id and picks uniformly among all that match.
const Record& Maker::GenuineOf(int id) {
    std::vector<const Record*> found;
    for (const Record& record : m_Table.records) {
        int recordId = 0;
        if (PeekGameRecordId(record.data(), int(record.size()), &recordId) && recordId == id)
            found.push_back(&record);
    }
    if (found.empty()) // a record of no table's, such as a seat's own: the table record
        return m_Table.records[0];
    return *found[size_t(Pick(0, int(found.size()) - 1))];
}

void Maker::StartFromGenuine(bool withGameOver) {
    const std::vector<Record>& records = m_Table.records;
    const int count = int(records.size());
    // The table record first, as every real table begins; then the game from
    // its start or from anywhere in it.
    m_Frames.push_back(Frame{kFrameGameRecord, records[0]});
    // Half the time the run starts at record 1. Otherwise it starts anywhere that leaves room for
    // the length: with 40 records and length 10, the start falls in 1 to 30.
    const int length = Pick(6, 30);
    const int first = Chance(50) ? 1 : Pick(1, std::max(1, count - length));
    for (int i = first; i < std::min(count, first + length); ++i) {
        int id = 0;
        PeekGameRecordId(records[size_t(i)].data(), int(records[size_t(i)].size()), &id);
        // The unattended program leaves at game over: most conversations go on.
        if (id == kMsgGameOver && !withGameOver)
            continue;
        m_Frames.push_back(Frame{kFrameGameRecord, records[size_t(i)]});
    }
    // Skipped game overs can leave only one or two frames. Adding a deal gives at least two, so
    // RandomBodyIndex and the later steps have a body frame to work on.
    if (m_Frames.size() < 3)
        m_Frames.push_back(Frame{kFrameGameRecord, GenuineOf(kMsgDeal)});
}

void Maker::Reorder() {
    m_Plan += " order";
    // a and b are drawn once per operation, before the kind of operation is chosen.
    for (int op = Pick(1, 4); op > 0; --op) {
        const size_t a = RandomBodyIndex(), b = RandomBodyIndex();
        switch (Pick(0, 6)) {
        case 0:
            std::swap(m_Frames[a], m_Frames[b]);
            break;
        case 1: { // twice, such as two deals
            const Frame copy = m_Frames[a];
            // The copy of frame a goes in at the later of the two indices, so the duplicate never
            // lands in front of the table record.
            m_Frames.insert(m_Frames.begin() + std::ptrdiff_t(std::max(a, b)), copy);
            break;
        }
        case 2:
            // Erasing only above three frames keeps at least three in place for later draws.
            if (m_Frames.size() > 3)
                m_Frames.erase(m_Frames.begin() + std::ptrdiff_t(a));
            break;
        case 3:
            // The range is half-open, so when a equals b nothing moves.
            std::reverse(m_Frames.begin() + std::ptrdiff_t(std::min(a, b)),
                         m_Frames.begin() + std::ptrdiff_t(std::max(a, b)));
            break;
        case 4: { // a record of another moment: a play before the deal, a tribute mid-trick
            static const int kIds[] = {kMsgPlay,   kMsgDeal,    kMsgTribute,    kMsgReturnTribute,
                                       kMsgBuy3,   kMsgPoint,   kMsgRevolution, kMsgGousiji,
                                       kMsgPlaces, kMsgGameEnd, kMsgTableInfo,  kMsgCardList};
            m_Frames.insert(m_Frames.begin() + std::ptrdiff_t(a),
                            Frame{kFrameGameRecord, GenuineOf(kIds[Pick(0, 11)])});
            break;
        }
        case 5:
            if (!m_Table.snapshot.empty())
                m_Frames.insert(m_Frames.begin() + std::ptrdiff_t(a),
                                Frame{kFrameGameRecord, m_Table.snapshot});
            break;
        default: // a game over in the middle of a trick (the program leaves then)
            if (Chance(70))
                break;
            m_Plan += "+gameover";
            m_Frames.insert(m_Frames.begin() + std::ptrdiff_t(a),
                            Frame{kFrameGameRecord, GenuineOf(kMsgGameOver)});
            break;
        }
    }
}

void Maker::DamageFields() {
    m_Plan += " fields";
    for (int n = Pick(1, 6); n > 0; --n) {
        Frame& frame = m_Frames[RandomBodyIndex()];
        std::vector<uint8_t>& record = frame.payload;
        // Only game records of at least 12 bytes are damaged: a word is needed past the 8 bytes of
        // id and length.
        if (frame.type != kFrameGameRecord || record.size() < 12)
            continue;
        for (int m = Pick(1, 4); m > 0; --m) {
            if (Chance(70)) {
                // Offsets are 4-aligned from 8 and leave a whole word inside the record. A 20-byte
                // record gives offsets 8, 12 or 16.
                const size_t offset = 8 + 4 * size_t(Pick(0, int(record.size() - 12) / 4));
                const int32_t value = Boundary();
                memcpy(&record[offset], &value, sizeof value);
            } else {
                // Cards and names: any byte anywhere in the body.
                record[size_t(Pick(8, int(record.size()) - 1))] = Byte();
            }
        }
    }
}

void Maker::LieAboutLengths() {
    m_Plan += " lengths";
    for (int n = Pick(1, 4); n > 0; --n) {
        std::vector<uint8_t>& record = m_Frames[RandomBodyIndex()].payload;
        // Records under 8 bytes have no length word to lie in.
        if (record.size() < 8)
            continue;
        switch (Pick(0, 2)) {
        case 0: {
            // The true body length, such as 40 for a 48-byte record, and values near and far from
            // it are candidates for the length word at bytes 4 to 7.
            const int32_t body = int32_t(record.size()) - 8;
            const int32_t lies[] = {body + 1, body - 1, body + Pick(2, 100000), 0, -1, INT_MIN,
                                    INT_MAX,  -8};
            const int32_t lie = lies[Pick(0, 7)];
            memcpy(&record[4], &lie, sizeof lie);
            break;
        }
        case 1:
            // Cuts the record to any shorter size, empty included. The size is at least 8 here, so
            // the range is never empty.
            record.resize(size_t(Pick(0, int(record.size()) - 1)));
            break;
        default: { // padded up to the largest frame
            // The payload grows by at most room bytes, so it never passes kMaxFrameSize - 8.
            const int room = int(kMaxFrameSize - 8) - int(record.size());
            if (room < 1)
                break;
            const std::vector<uint8_t> tail = Bytes(size_t(Pick(1, room)));
            record.insert(record.end(), tail.begin(), tail.end());
            break;
        }
        }
    }
}

void Maker::AddEndlessTexts() {
    m_Plan += " texts";
    static const size_t kSizes[] = {20, 40, 300, 4096, kMaxFrameSize - 40};
    for (int n = Pick(1, 3); n > 0; --n) {
        const std::vector<uint8_t> text = EndlessText(kSizes[Pick(0, 4)]);
        // Each value is laid down as four bytes in native order, followed by the endless text.
        auto words = [&](std::initializer_list<int32_t> values) {
            std::vector<uint8_t> payload;
            for (int32_t value : values) {
                const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
                payload.insert(payload.end(), bytes, bytes + 4);
            }
            payload.insert(payload.end(), text.begin(), text.end());
            return payload;
        };
        Frame frame;
        switch (Pick(0, 9)) {
        case 0:
            frame = Frame{kFramePlayerBreak, text};
            break;
        case 1:
            frame = Frame{kFramePlayerBack, text};
            break;
        case 2:
            frame = Frame{0x234, words({Chance(50) ? 0 : Boundary(), Boundary(), Boundary()})};
            break;
        case 3: // a notice that neither closes nor opens a page
            frame = Frame{0x225, words({Chance(50) ? 0 : Boundary(), Boundary(), Boundary(), -1, 0,
                                        0, Boundary()})};
            break;
        case 4:
            frame = Frame{0x23B, words({Boundary(), Boundary()})};
            break;
        case 5:
            frame = Frame{0x241, words({Boundary(), Boundary(), Boundary(), Boundary()})};
            break;
        case 6:
            frame = Frame{kFrameServerValue, words({Boundary()})};
            break;
        case 7: { // my seat and watching from the server's answer
            std::vector<uint8_t> payload = words({0, Boundary()});
            // The first byte is overwritten, half the time with 0 to 5, otherwise with any byte.
            payload[0] = Chance(50) ? uint8_t(Pick(0, 5)) : Byte();
            frame = Frame{kFrameSeatChangeReply, payload, DWORD(Boundary())};
            break;
        }
        case 8:
            frame = Frame{Chance(50) ? kFrameExchangeReply : kFrameChargeReply,
                          Chance(50) ? text : Bytes(size_t(Pick(0, 44))), DWORD(Boundary())};
            break;
        default: { // names without an end in the table record
            // A copy, so the genuine table record that later draws may return is left as it was.
            Record table = GenuineOf(kMsgTableInfo);
            if (table.size() >= sizeof(tagTABLEINFO)) {
                for (int seat = 0; seat < kSeatCount; ++seat) {
                    const size_t user = offsetof(tagTABLEINFO, users) + seat * sizeof(tagUSERINFO);
                    // Every seat's user name and nickname are filled to the full field width,
                    // leaving no NUL inside either.
                    memset(&table[user + offsetof(tagUSERINFO, szUserName)], 0xB0,
                           sizeof(tagUSERINFO::szUserName));
                    memset(&table[user + offsetof(tagUSERINFO, szNickName)], 'N',
                           sizeof(tagUSERINFO::szNickName));
                }
            }
            frame = Frame{kFrameGameRecord, table};
            break;
        }
        }
        m_Frames.insert(m_Frames.begin() + std::ptrdiff_t(RandomBodyIndex()), frame);
    }
}

void Maker::AddRandomFrames() {
    m_Plan += " random";
    // kFrameGameRecord appears three times in the 26 entries, so about three draws in 26 make a
    // game record.
    static const DWORD kTypes[] = {kFrameGameRecord,
                                   kFrameGameRecord,
                                   kFrameGameRecord,
                                   kFramePlayerBreak,
                                   kFramePlayerBack,
                                   0x22D,
                                   0x230,
                                   0x231,
                                   0x234,
                                   0x23B,
                                   kFrameServerValue,
                                   0x241,
                                   kFrameSeatLeft,
                                   0x160,
                                   0x249,
                                   0x80000219,
                                   0x8000021A,
                                   0x8000021B,
                                   0x8000021C,
                                   0x80000233,
                                   kFrameExchangeReply,
                                   kFrameChargeReply,
                                   kFrameSeatChangeReply,
                                   kFrameLoginReply,
                                   0x7777,
                                   0x3FFFFFFF};
    static const size_t kLengths[] = {0, 4, 8, 16, 64, 512, 8192, kMaxFrameSize - 12};
    for (int n = Pick(1, 8); n > 0; --n) {
        Frame frame;
        frame.type = kTypes[Pick(0, int(sizeof kTypes / sizeof kTypes[0]) - 1)];
        const size_t length = kLengths[Pick(0, 7)];
        // Lengths under 16 are used as they stand. Larger ones become a size between half and all
        // of the entry: 512 gives 256 to 512.
        frame.payload = Bytes(length < 16 ? length : size_t(Pick(int(length / 2), int(length))));
        frame.result = DWORD(Boundary());
        if (frame.type == kFrameGameRecord && frame.payload.size() >= 8) {
            // A real record's id, and a body length that is often true.
            const int32_t id = Chance(90) ? Pick(kMsgFirst - 1, kMsgLast + 1) : Boundary();
            const int32_t body = Chance(60) ? int32_t(frame.payload.size() - 8) : Boundary();
            memcpy(&frame.payload[0], &id, 4);
            memcpy(&frame.payload[4], &body, 4);
        }
        frame.compress = Chance(20);
        m_Frames.insert(m_Frames.begin() + std::ptrdiff_t(RandomBodyIndex()), frame);
    }
}

void Maker::FloodAnimation() {
    m_Plan += " flood";
    // Right behind a deal, while its cards fly, hundreds of records at once:
    // mostly small ones, with a few that animate in turn.
    size_t at = RandomBodyIndex();
    m_Frames.insert(m_Frames.begin() + std::ptrdiff_t(at),
                    Frame{kFrameGameRecord, GenuineOf(kMsgDeal)});
    std::vector<const Record*> quiet;
    for (const Record& record : m_Table.records) {
        int id = 0;
        PeekGameRecordId(record.data(), int(record.size()), &id);
        if (id == kMsgStart || id == kMsgTrust || id == kMsgPlaces || id == kMsgUserRecord ||
            id == kMsgTrustWords || id == kMsgBeanLock || id == kMsgCardList || id == kMsgPoint ||
            id == kMsgGousiji || id == kMsgTimeTick)
            quiet.push_back(&record);
    }
    // An 8-byte record: the kMsgEmpty id and a body length of 0.
    const int32_t empty[2] = {kMsgEmpty, 0};
    const Record nothing(reinterpret_cast<const uint8_t*>(empty),
                         reinterpret_cast<const uint8_t*>(empty) + sizeof empty);
    std::vector<Frame> flood;
    for (int n = Pick(100, 400); n > 0; --n) {
        // 3 percent a genuine play. Otherwise 70 percent the empty record, or, when the table has
        // no quiet records, always the empty one. The rest are a random quiet record.
        const Record& record = Chance(3)                     ? GenuineOf(kMsgPlay)
                               : quiet.empty() || Chance(70) ? nothing
                                                             : *OneOf(quiet);
        flood.push_back(Frame{kFrameGameRecord, record});
    }
    m_Frames.insert(m_Frames.begin() + std::ptrdiff_t(at + 1), flood.begin(), flood.end());
}

void Maker::CutIntoPieces() {
    m_Plan += " pieces";
    for (Frame& frame : m_Frames)
        frame.inPieces = Chance(25);
}

std::vector<uint8_t> Maker::Probe(int* markerLength, uint32_t seed) {
    std::vector<uint8_t> bytes;
    auto add = [&](const std::vector<uint8_t>& wire) {
        bytes.insert(bytes.end(), wire.begin(), wire.end());
    };
    // My seat back, as a player: what the body did to it is undone.
    std::vector<uint8_t> seat(48, 0);
    memcpy(&seat[8], "room", 4);
    add(EncodeHostFrame(kFrameSeatChangeReply, seat.data(), seat.size(), 1));
    // A table record: the program answers it with the watchers' view of my
    // cards (the chat's watch target is off, so every one is answered).
    Record table = m_Table.records[0];
    int32_t flags = LoadRecordInt(table.data(), offsetof(tagTABLEINFO, head.nRuleFlags));
    flags &= ~int32_t(kRuleChatWatchTarget);
    memcpy(&table[offsetof(tagTABLEINFO, head.nRuleFlags)], &flags, sizeof flags);
    add(EncodeHostFrame(kFrameGameRecord, table.data(), table.size()));
    // The marker: a length no other record claims, which the program logs
    // as it takes the record.
    *markerLength = -int(7000000 + seed % 1000000);
    const int32_t marker[2] = {kMsgEmpty, *markerLength};
    add(EncodeHostFrame(kFrameGameRecord, marker, sizeof marker));
    return bytes;
}

std::vector<uint8_t> Maker::EndingBytes(Ending ending) {
    switch (ending) {
    case Ending::kClose:
        return {};
    case Ending::kCloseMidFrame: {
        const Record& record = GenuineOf(kMsgPlay);
        std::vector<uint8_t> wire = EncodeHostFrame(kFrameGameRecord, record.data(), record.size());
        // Cut to between 1 byte and one short of the whole frame, so the stream always ends inside
        // the frame.
        wire.resize(size_t(Pick(1, int(wire.size()) - 1)));
        return wire;
    }
    case Ending::kOversizedFrame: {
        std::vector<uint8_t> wire = EncodeHostFrame(kFrameGameRecord, nullptr, 0);
        // The stated length starts at kMaxFrameSize - 7 and is doubled half the time. Even INT_MAX
        // * 2 fits in 32 unsigned bits.
        const DWORD length = DWORD(Pick(int(kMaxFrameSize - 7), INT_MAX)) * (Chance(50) ? 1u : 2u);
        // Overwrites the length word of the encoded header, bytes 4 to 7.
        memcpy(&wire[4], &length, 4);
        const std::vector<uint8_t> some = Bytes(size_t(Pick(0, 5000)));
        wire.insert(wire.end(), some.begin(), some.end());
        return wire;
    }
    case Ending::kLinkEvent: {
        static const DWORD kCodes[] = {1, 2, 3, 4, 8, 0, 0xFFFFFFFF};
        const std::vector<uint8_t> text = TextPayload("adversary");
        return EncodeHostFrame(kFrameLinkEvent, text.data(), text.size(), kCodes[Pick(0, 6)]);
    }
    case Ending::kLeaveReply: {
        const std::vector<uint8_t> text = TextPayload("dissolved");
        return EncodeHostFrame(kFrameTableDissolved, text.data(), text.size());
    }
    case Ending::kBadCompression: {
        std::vector<uint8_t> payload = Bytes(size_t(Pick(0, 2000)));
        // Half the time, a payload of at least 4 bytes gets a size word up front, claiming up to
        // INT_MAX.
        if (payload.size() >= 4 && Chance(50)) {
            const DWORD stated = DWORD(Pick(0, INT_MAX));
            memcpy(payload.data(), &stated, 4);
        }
        return EncodeHostFrame(kFrameGameRecord | kFrameCompressed, payload.data(), payload.size());
    }
    }
    return {};
}

Conversation Maker::Make(uint32_t seed) {
    Conversation conversation;
    conversation.seed = seed;
    // Seven bits, one per damage step, so every mix of steps is equally likely. A draw of 0 leaves
    // the genuine run as it is, and the plan reads "genuine".
    const int damages = Pick(0, 127);
    StartFromGenuine(Chance(10));
    if (damages & 1)
        Reorder();
    if (damages & 2)
        DamageFields();
    if (damages & 4)
        LieAboutLengths();
    if (damages & 8)
        AddEndlessTexts();
    if (damages & 16)
        AddRandomFrames();
    if (damages & 32)
        FloodAnimation();
    if (damages & 64)
        CutIntoPieces();
    // Each step adds its word with a leading space, and substr(1) drops the first.
    conversation.plan = m_Plan.empty() ? "genuine" : m_Plan.substr(1);

    // Mostly back to back (records wait in the socket while the table
    // animates), with a few pauses that let animations start between them.
    for (const Frame& frame : m_Frames) {
        // When compression gives back nothing, the frame goes out plain instead.
        std::vector<uint8_t> wire = frame.compress
                                        ? EncodeCompressedFrame(frame.type, frame.payload.data(),
                                                                frame.payload.size(), frame.result)
                                        : std::vector<uint8_t>{};
        if (wire.empty())
            wire = EncodeHostFrame(frame.type, frame.payload.data(), frame.payload.size(),
                                   frame.result);
        const uint32_t pause = Chance(8) ? uint32_t(Pick(5, 200)) : 0;
        // Pieces are 1 to 64 bytes. Only the first piece carries the frame's pause; the rest wait
        // 0 to 3 each.
        if (frame.inPieces && wire.size() > 1) {
            size_t done = 0;
            while (done < wire.size()) {
                const size_t piece = std::min(wire.size() - done, size_t(Pick(1, 64)));
                conversation.body.push_back(
                    Write{std::vector<uint8_t>(wire.begin() + std::ptrdiff_t(done),
                                               wire.begin() + std::ptrdiff_t(done + piece)),
                          done == 0 ? pause : uint32_t(Pick(0, 3))});
                done += piece;
            }
        } else {
            conversation.body.push_back(Write{std::move(wire), pause});
        }
        char line[160];
        // Ids and claimed lengths are read from the payload as it is, damage included; payloads
        // too short to hold them show 0.
        const int32_t id = frame.payload.size() >= 4 ? LoadRecordInt(frame.payload.data(), 0) : 0;
        const int32_t claimed =
            frame.payload.size() >= 8 ? LoadRecordInt(frame.payload.data(), 4) : 0;
        snprintf(line, sizeof line, "frame %#x%s of %zu bytes: id %#x, body length %d",
                 unsigned(frame.type), frame.compress ? " (compressed)" : "", frame.payload.size(),
                 unsigned(id), claimed);
        conversation.outline.push_back(line);
        // Refusals are counted by the same receive check the client runs, on game records long
        // enough to have a head.
        if (frame.type == kFrameGameRecord && frame.payload.size() >= kGameMsgHeadSize &&
            CheckReceivedRecord(frame.payload.data(), int(frame.payload.size())).fault !=
                kReceivedOk)
            ++conversation.refusalsDue;
    }
    conversation.probe = Probe(&conversation.markerLength, seed);
    const int32_t marker[2] = {kMsgEmpty, conversation.markerLength};
    // The marker record goes through the same check; if it is refused, one more refusal is due.
    if (CheckReceivedRecord(marker, sizeof marker).fault != kReceivedOk)
        ++conversation.refusalsDue;
    static const Ending kEndings[] = {Ending::kClose,          Ending::kCloseMidFrame,
                                      Ending::kOversizedFrame, Ending::kLinkEvent,
                                      Ending::kLeaveReply,     Ending::kBadCompression};
    // 60 percent end with a plain close. The other 40 percent split evenly over the five other
    // endings.
    conversation.ending = Chance(60) ? Ending::kClose : kEndings[Pick(1, 5)];
    conversation.endingBytes = EndingBytes(conversation.ending);
    return conversation;
}

// The texts the program shows (UTF-8, as its unattended run prints them).
const char kKeepWaiting[] = "服务器长时间没有响应，是否继续等待?";
const char kIllegalName[] = "发现非法用户名企图登录！";
const char kNotNow[] = "现在无法进入游戏通道，请过一会儿再试试";
const char kEntryFailed[] = "进入游戏通道失败!";
// The failure box of a server that closed the connection, with its reason.
const char kEntryFailedClosed[] = "进入游戏通道失败!\n服务器断开了连接！";
// The failure box of a server that sent what cannot be read, with its reason.
const char kEntryFailedUnreadable[] =
    "进入游戏通道失败!\n服务器发来了本程序无法读取的数据，连接已断开！";

// The login's answers, from a random stream of their own: the body of a seed
// does not change with them.
class LoginMaker {
public:
    LoginMaker(uint32_t seed, const GenuineTable& table)
        : m_Random(seed * 2654435761u + 0x9E37u), m_Table(table) {}

    LoginPlan Make(LoginPhase phase);

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }
    // The reply a real host gives: six seats of bots.
    static std::vector<BYTE> TablePayload() {
        std::vector<PlayerRecord> players;
        for (int seat = 0; seat < kSeatCount; ++seat)
            players.push_back(PlayerRecord{"bot" + std::to_string(seat)});
        return BuildLoginReply(1, players);
    }
    static std::vector<uint8_t> Accepted() {
        const std::vector<BYTE> reply = TablePayload();
        return EncodeHostFrame(kFrameLoginReply, reply.data(), reply.size(), kLoginAccepted);
    }
    void Refuse(LoginPlan& plan);
    void Lie(LoginPlan& plan);
    void FramesFirst(LoginPlan& plan);

    std::mt19937 m_Random;
    const GenuineTable& m_Table;
};

void LoginMaker::Refuse(LoginPlan& plan) {
    // Only the low byte counts: 1 accepts, 4 names an illegal user, any
    // other refuses for now.
    static const DWORD kResults[] = {4, 0x104, 0x80000004, 0, 2, 3, 0xFF, 0x202, 0xFFFFFF00};
    const DWORD result = kResults[Pick(0, int(std::size(kResults)) - 1)];
    plan.reply = EncodeHostFrame(kFrameLoginReply, nullptr, 0, result);
    // Results are compared by their low byte only: 0x104 and 0x80000004 bring the illegal-name
    // text as 4 does.
    const char* reason = (result & 0xFF) == kLoginIllegalName ? kIllegalName : kNotNow;
    plan.told = {reason, kEntryFailed};
    plan.reason = std::string("the player was told: ") + reason;
    char line[64];
    snprintf(line, sizeof line, "refused with %#x", unsigned(result));
    plan.outline = line;
}

void LoginMaker::Lie(LoginPlan& plan) {
    std::vector<BYTE> payload = TablePayload();
    // The first block's length word sits after 4 bytes of counts and six fixed-size player
    // records.
    const size_t firstLengthAt = 4 + size_t(kSeatCount) * size_t(kPlayerRecordSize);
    switch (Pick(0, 6)) {
    case 0: // more players than it holds
        PutHalf(payload, 0, uint16_t(Pick(kSeatCount + 1, 0xFFFF)));
        plan.outline = "a reply that counts more players than it holds";
        break;
    case 1: // a first block longer than what follows
        PutWord(payload, firstLengthAt, DWORD(Pick(1, INT_MAX)));
        plan.outline = "a reply whose first block runs past its end";
        break;
    case 2: // a second value cut short
        // One to three 0x5A bytes are added after the genuine payload.
        payload.resize(payload.size() + size_t(Pick(1, 3)), 0x5A);
        plan.outline = "a reply whose second value is cut short";
        break;
    case 3: // not even the counts
        payload.resize(size_t(Pick(0, 3)));
        plan.outline = "a reply without its counts";
        break;
    case 4: { // more than any frame: the stream cannot be read on
        plan.reply = EncodeHostFrame(kFrameLoginReply, nullptr, 0, kLoginAccepted);
        const DWORD length = DWORD(Pick(int(kMaxFrameSize), INT_MAX));
        memcpy(&plan.reply[4], &length, 4);
        plan.told = {kEntryFailedUnreadable};
        plan.reason = "larger than any frame";
        plan.outline = "a reply that announces more than any frame";
        return;
    }
    case 5: { // a compressed reply that does not inflate
        std::vector<BYTE> junk(size_t(Pick(4, 64)), BYTE(Pick(0, 255)));
        PutWord(junk, 0, DWORD(Pick(1, 1 << 20)));
        plan.reply = EncodeHostFrame(kFrameLoginReply | kFrameCompressed, junk.data(), junk.size(),
                                     kLoginAccepted);
        plan.told = {kEntryFailedUnreadable};
        plan.reason = "does not inflate";
        plan.outline = "a compressed reply that does not inflate";
        return;
    }
    default: { // noise in place of the reply, its first word a length past any frame's
        plan.reply.resize(4096);
        for (uint8_t& byte : plan.reply)
            byte = uint8_t(Pick(0, 255));
        const DWORD length = DWORD(Pick(int(kMaxFrameSize), INT_MAX));
        memcpy(&plan.reply[4], &length, 4);
        plan.told = {kEntryFailedUnreadable};
        plan.reason = "larger than any frame";
        plan.outline = "4096 bytes of noise in place of the reply";
        return;
    }
    }
    // Only cases 0 to 3 reach here. Their damaged payload goes out as an accepted reply, and the
    // player is told to try again later.
    plan.reply = EncodeHostFrame(kFrameLoginReply, payload.data(), payload.size(), kLoginAccepted);
    plan.told = {kNotNow, kEntryFailed};
    plan.reason = std::string("the player was told: ") + kNotNow;
}

void LoginMaker::FramesFirst(LoginPlan& plan) {
    plan.reply = Accepted();
    plan.outline = "frames first:";
    for (int frame = Pick(1, 5); frame > 0; --frame) {
        std::vector<uint8_t> wire;
        const std::string text = "notice " + std::to_string(Pick(1, 9999));
        switch (Pick(0, 4)) {
        case 0: { // a notice by text: the player reads it
            std::vector<uint8_t> payload(12, 0);
            const std::vector<uint8_t> words = TextPayload(text);
            payload.insert(payload.end(), words.begin(), words.end());
            wire = EncodeHostFrame(0x234, payload.data(), payload.size());
            plan.told.push_back(text);
            plan.outline += " a notice";
            break;
        }
        case 1: { // a server notice without a page: read too
            std::vector<uint8_t> payload(28, 0);
            PutWord(payload, 12, 0xFFFFFFFF); // no page to open
            const std::vector<uint8_t> words = TextPayload(text);
            payload.insert(payload.end(), words.begin(), words.end());
            payload.push_back(0); // an empty page address
            // The length word at 24 counts the text and its terminating NUL.
            PutWord(payload, 24, DWORD(words.size() + 1));
            wire = EncodeHostFrame(0x225, payload.data(), payload.size());
            plan.told.push_back(text);
            plan.outline += " a server notice";
            break;
        }
        case 2: { // a game record before there is a table
            const Record& record =
                m_Table.records[size_t(Pick(0, int(m_Table.records.size()) - 1))];
            wire = EncodeHostFrame(kFrameGameRecord, record.data(), record.size());
            plan.outline += " a game record";
            break;
        }
        case 3: { // a player dropped, before there is a table to say it on
            const std::vector<uint8_t> name = TextPayload("bot" + std::to_string(Pick(0, 5)));
            wire = EncodeHostFrame(kFramePlayerBreak, name.data(), name.size());
            plan.outline += " a dropped player";
            break;
        }
        default: { // a frame no one reads
            const std::vector<uint8_t> noise(size_t(Pick(0, 64)), uint8_t(Pick(0, 255)));
            wire = EncodeHostFrame(DWORD(Pick(0x300, 0x3FF)), noise.data(), noise.size());
            plan.outline += " an unknown frame";
            break;
        }
        }
        // Some of them in pieces, with pauses between.
        const size_t pieces = Pick(0, 3) == 0 ? size_t(Pick(2, 4)) : 1;
        const size_t step = (wire.size() + pieces - 1) / pieces;
        for (size_t at = 0; at < wire.size(); at += step)
            plan.before.push_back(
                Write{std::vector<uint8_t>(wire.begin() + std::ptrdiff_t(at),
                                           wire.begin() +
                                               std::ptrdiff_t(std::min(wire.size(), at + step))),
                      uint32_t(Pick(0, 300))});
    }
}

LoginPlan LoginMaker::Make(LoginPhase phase) {
    LoginPlan plan;
    switch (phase) {
    case LoginPhase::kSilent:
        plan.phase = LoginPhase::kSilent;
        // Silent and dropped phases keep their delay in plan.delayMs; the slow phase does too and
        // shows it in its outline.
        plan.delayMs = uint32_t(Pick(200, 3000));
        plan.reply = Accepted();
        plan.told = {kKeepWaiting};
        plan.outline = "silent until asked";
        break;
    case LoginPhase::kSlow:
        plan.phase = LoginPhase::kSlow;
        plan.delayMs = uint32_t(Pick(1000, 20000));
        plan.reply = Accepted();
        plan.outline = "answered after " + std::to_string(plan.delayMs) + " ms";
        break;
    case LoginPhase::kRefused:
        plan.phase = LoginPhase::kRefused;
        plan.entryFails = true;
        Refuse(plan);
        break;
    case LoginPhase::kLyingReply:
        plan.phase = LoginPhase::kLyingReply;
        plan.entryFails = true;
        Lie(plan);
        break;
    case LoginPhase::kFramesFirst:
        plan.phase = LoginPhase::kFramesFirst;
        FramesFirst(plan);
        break;
    case LoginPhase::kThroughSocks:
        plan.phase = LoginPhase::kThroughSocks;
        plan.reply = Accepted();
        plan.outline = "through microsocks";
        break;
    case LoginPhase::kDropped:
        plan.phase = LoginPhase::kDropped;
        plan.entryFails = true;
        plan.delayMs = uint32_t(Pick(0, 5000));
        plan.told = {kEntryFailedClosed};
        plan.reason = "the game server closed the connection";
        plan.outline = "closed after " + std::to_string(plan.delayMs) + " ms";
        break;
    case LoginPhase::kPrompt:
        plan.reply = Accepted();
        plan.outline = "answered at once";
        break;
    }
    return plan;
}

} // namespace

// One word each, in the order of the phases.
const char* const kLoginPhaseNames[] = {"prompt",      "slow",         "silent", "refused",
                                        "lying-reply", "frames-first", "socks",  "dropped"};
// Keeps the names in step with the enum: every phase up to kDropped has exactly one name.
static_assert(std::size(kLoginPhaseNames) == size_t(LoginPhase::kDropped) + 1);

const char* LoginPhaseName(LoginPhase phase) {
    const size_t at = size_t(phase);
    // Phases past the table read as "?".
    return at < std::size(kLoginPhaseNames) ? kLoginPhaseNames[at] : "?";
}

const char* EndingName(Ending ending) {
    switch (ending) {
    case Ending::kClose:
        return "close";
    case Ending::kCloseMidFrame:
        return "close mid-frame";
    case Ending::kOversizedFrame:
        return "oversized frame";
    case Ending::kLinkEvent:
        return "link event";
    case Ending::kLeaveReply:
        return "table dissolved";
    case Ending::kBadCompression:
        return "bad compression";
    }
    return "?";
}

LoginPhase LoginPhaseOfSeed(uint32_t seed) {
    // Residues 0 and 8 to 15 give kPrompt, half of all seeds. Residues 1 to 7 give one other phase
    // each, so seed 21 (21 % 16 = 5) gives kFramesFirst.
    static const LoginPhase kPhases[16] = {
        LoginPhase::kPrompt,       LoginPhase::kSilent,     LoginPhase::kSlow,
        LoginPhase::kRefused,      LoginPhase::kLyingReply, LoginPhase::kFramesFirst,
        LoginPhase::kThroughSocks, LoginPhase::kDropped,    LoginPhase::kPrompt,
        LoginPhase::kPrompt,       LoginPhase::kPrompt,     LoginPhase::kPrompt,
        LoginPhase::kPrompt,       LoginPhase::kPrompt,     LoginPhase::kPrompt,
        LoginPhase::kPrompt};
    return kPhases[seed % 16];
}

bool ReadLoginPhase(const std::string& name, LoginPhase* phase) {
    // Matches name against each phase's word in turn; on no match, phase is left untouched and
    // false is returned.
    for (int value = 0; value <= int(LoginPhase::kDropped); ++value) {
        if (name == LoginPhaseName(LoginPhase(value))) {
            *phase = LoginPhase(value);
            return true;
        }
    }
    return false;
}

Conversation MakeConversation(uint32_t seed, const std::vector<GenuineTable>& tables,
                              LoginPhase login) {
    // Both makers choose the table as seed % tables.size(), so the login and the body come from
    // the same genuine table.
    Conversation conversation = Maker(seed, tables).Make(seed);
    conversation.login = LoginMaker(seed, tables[seed % tables.size()]).Make(login);
    return conversation;
}

} // namespace hostile
