/*
 * Builds one constant table of record kinds, each made by KindOf<T> and then chained builder calls
 * that add seat fields, a card checker, a clear step or flags. Each card checker reads the record
 * into a heap copy of its struct and tests that struct's card fields. ClearPlayCodes works on the
 * client's byte copy of a play: it deciphers the codes in a struct, checks them and writes them
 * back into the bytes. FindRecordKind and AllRecordKinds are the only ways into the table.
 */
#include "table/client/RecordKinds.h"

#include "game/GameLogic.h"
#include "game/PlayRecords.h"
#include "game/StateRecords.h"
#include "table/client/ReceivedCards.h"

#include <algorithm>
#include <memory>

namespace {

// The card fields of a record read as T pass the test; name says which they are.
template <class T, class Test>
bool CardsOf(const void* record, int length, const char** what, const char* name, Test test) {
    // make_unique value-initializes the struct before the read fills it.
    auto copy = std::make_unique<T>();
    *what = name;
    return ReadGameRecord(record, length, *copy) && test(*copy);
}

bool SnapshotCards(const void* record, int length, const char** what) {
    // Snapshot, dealt and watched hands check every one of the kHandSize slots, while tribute and
    // return check only their first nCount cards.
    return CardsOf<tagSNAPSHOTMSG>(record, length, what, "snapshot hand",
                                   [](const auto& m) { return CardsFit(m.hand, kHandSize, true); });
}

bool DealCards(const void* record, int length, const char** what) {
    return CardsOf<tagDEALMSG>(record, length, what, "dealt hand",
                               [](const auto& m) { return CardsFit(m.hand, kHandSize, true); });
}

bool ReturnCards(const void* record, int length, const char** what) {
    return CardsOf<tagRETURNTRIBUTEMSG>(record, length, what, "returned cards", [](const auto& m) {
        return CardsFit(m.cards, m.nCount, false);
    });
}

bool TributeCards(const void* record, int length, const char** what) {
    return CardsOf<tagTRIBUTEMSG>(record, length, what, "tribute cards",
                                  [](const auto& m) { return CardsFit(m.cards, m.nCount, false); });
}

bool BuyThreeCards(const void* record, int length, const char** what) {
    return CardsOf<tagBUY3MSG>(record, length, what, "bought three", [](const auto& m) {
        // A three bought without paying carries no paid card to read.
        const bool paid = (m.paidCard.flags & kCardHeld) != 0;
        // The paid card is checked only when its kCardHeld flag is set, but the bought three is
        // always checked.
        return (!paid || IsReceivedCard(m.paidCard, false)) && IsReceivedCard(m.boughtThree, true);
    });
}

bool WatchedCards(const void* record, int length, const char** what) {
    return CardsOf<tagWATCHERVIEWMSG>(record, length, what, "watched hand", [](const auto& m) {
        return CardsFit(m.hand, kHandSize, true);
    });
}

bool CueCards(const void* record, int length, const char** what) {
    return CardsOf<tagCARDLIST>(record, length, what, "card list",
                                [](const auto& m) { return CodesFit(m.nCodes, m.nCount, true); });
}

bool ClearPlayCodes(std::vector<uint8_t>& bytes, CGameLogic& board, const char** what) {
    auto play = std::make_unique<tagPLAYMSG>();
    // The play is read from the taken copy, not from the socket's buffer.
    if (!ReadGameRecord(bytes.data(), int(bytes.size()), *play))
        return false;
    *what = "played cards";
    // The table's rule flag decides whether the codes are read as sent or deciphered with the
    // board's cipher.
    const bool inClear = (board.GetRuleFlags() & kRuleCardsInClear) != 0;
    // An empty play skips deciphering, but its codes still go through CodesFit.
    if (play->nCount > 0 && !DecipherPlayCodes(*play, board.m_Cipher, inClear))
        return false;
    if (!CodesFit(play->nCodes, play->nCount, false))
        return false;
    // Within the delivered length: the cipher's blocks lie inside the body.
    const uint8_t* clear = reinterpret_cast<const uint8_t*>(play.get());
    // Only the bytes from kPlayCodesOffset up to the smaller of the delivered length and the
    // struct size are overwritten, so the copy keeps its delivered length.
    std::copy(clear + kPlayCodesOffset, clear + std::min(bytes.size(), sizeof(tagPLAYMSG)),
              bytes.begin() + kPlayCodesOffset);
    return true;
}

// A kind of record, built a property at a time.
struct Kind : RecordKind {
    // Each builder returns a changed copy, so whole chains stay constant expressions. Seat appends
    // at seatCount into three slots, so a kind takes at most three seat fields; tribute and return
    // use all three.
    constexpr Kind Seat(size_t offset, int most = 5) const {
        Kind kind = *this;
        kind.seats[kind.seatCount++] = {offset, most};
        return kind;
    }
    constexpr Kind Cards(bool (*check)(const void*, int, const char**)) const {
        Kind kind = *this;
        kind.cards = check;
        return kind;
    }
    constexpr Kind Clear(bool (*put)(std::vector<uint8_t>&, CGameLogic&, const char**)) const {
        Kind kind = *this;
        kind.clear = put;
        return kind;
    }
    // The client holds the receive gate before it hands the record over.
    constexpr Kind Held() const {
        Kind kind = *this;
        kind.held = true;
        return kind;
    }
    // Only the client sends it: the table has no handler.
    constexpr Kind SentOnly() const {
        Kind kind = *this;
        kind.sentOnly = true;
        return kind;
    }
};

// A value-initialized kind starts with no seats, null card and clear steps, and both flags false.
template <class T> constexpr Kind KindOf() {
    Kind kind{};
    kind.id = GameRecordTraits<T>::kId;
    kind.layout = &CheckGameRecord<T>;
    return kind;
}

// FindRecordKind returns the first entry with a given id.
const RecordKind kKinds[] = {
    KindOf<tagTABLEINFO>(),
    KindOf<tagSNAPSHOTMSG>().Cards(SnapshotCards).Held(),
    KindOf<tagSTARTMSG>().Seat(offsetof(tagSTARTMSG, nSeat)),
    KindOf<tagDEALMSG>().Seat(offsetof(tagDEALMSG, nSeat)).Cards(DealCards).Held(),
    KindOf<tagPLAYMSG>().Seat(offsetof(tagPLAYMSG, nSeat)).Clear(ClearPlayCodes).Held(),
    KindOf<tagGAMEOVERMSG>(),
    KindOf<tagRETURNTRIBUTEMSG>()
        .Seat(offsetof(tagRETURNTRIBUTEMSG, nSeat), 6)
        .Seat(offsetof(tagRETURNTRIBUTEMSG, nReceiver))
        .Seat(offsetof(tagRETURNTRIBUTEMSG, nReturner))
        .Cards(ReturnCards)
        .Held(),
    KindOf<tagPOINTMSG>().Seat(offsetof(tagPOINTMSG, nSeat)),
    KindOf<tagREVOLUTIONMSG>().Seat(offsetof(tagREVOLUTIONMSG, nSeat)),
    KindOf<tagGOUSIJIMSG>().Seat(offsetof(tagGOUSIJIMSG, nSeat)),
    KindOf<tagBUY3MSG>().Seat(offsetof(tagBUY3MSG, nSeat), 6).Cards(BuyThreeCards).Held(),
    KindOf<tagTRIBUTEMSG>()
        .Seat(offsetof(tagTRIBUTEMSG, nSeat), 6)
        .Seat(offsetof(tagTRIBUTEMSG, nGiver))
        .Seat(offsetof(tagTRIBUTEMSG, nReceiver))
        .Cards(TributeCards)
        .Held(),
    KindOf<tagTRUSTMSG>().Seat(offsetof(tagTRUSTMSG, nSeat)),
    KindOf<tagGAMEENDMSG>(),
    KindOf<tagTRUSTWORDSMSG>(),
    KindOf<tagWATCHERVIEWMSG>().Seat(offsetof(tagWATCHERVIEWMSG, nSeat)).Cards(WatchedCards),
    KindOf<tagPLACESMSG>(),
    KindOf<tagUSERRECORDMSG>().Seat(offsetof(tagUSERRECORDMSG, nSeat)),
    KindOf<tagPLUGINMSG>(),
    KindOf<tagSEATREQUESTMSG>().Seat(offsetof(tagSEATREQUESTMSG, nSeat)).SentOnly(),
    KindOf<tagCARDLIST>().Seat(offsetof(tagCARDLIST, nSeat)).Cards(CueCards),
    KindOf<tagSHAOBIEMSG>(),
    KindOf<tagGUESSMSG>().Seat(offsetof(tagGUESSMSG, nSeat)),
    KindOf<tagTIMETICKMSG>().SentOnly(),
    KindOf<tagTRIBUTESTOPPEDMSG>(),
    KindOf<tagBEANLOCKMSG>(),
    KindOf<tagEMPTYMSG>(),
};

} // namespace

std::span<const RecordKind> AllRecordKinds() {
    return kKinds;
}

// Linear scan over the table: the first kind with the id, or null when none has it.
const RecordKind* FindRecordKind(int id) {
    for (const RecordKind& kind : kKinds)
        if (kind.id == id)
            return &kind;
    return nullptr;
}
