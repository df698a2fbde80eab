// Checks 1 (my drawn hand) and 6 (the watcher's view).
// Holds: my drawn hand is the referee's, in the order my card order asks; a
// watcher sees the watched hand's faces only where its seat lets it.
// Reads: the truth's hands and watcher flags; the window's drawn hand and
// the cards in flight between two other seats.
// Reports: checks[check::kMyHand], checks[check::kWatcherView].

#include "tests/table/witness/PersonWitness.h"

namespace table_test::witness {
namespace {

// Whether the record moves cards between two seats other than the
// watched one: a tribute, its return or a bought three.
bool TransferBetweenOthers(const std::vector<BYTE>& bytes, int seat) {
    int a = seat, b = seat;
    switch (bytes.size() >= 4 ? LoadRecordInt(bytes.data(), 0) : 0) {
    case kMsgTribute: {
        tagTRIBUTEMSG m{};
        ReadRecord(bytes, m);
        a = m.nGiver, b = m.nReceiver;
        break;
    }
    case kMsgReturnTribute: {
        tagRETURNTRIBUTEMSG m{};
        ReadRecord(bytes, m);
        a = m.nReturner, b = m.nReceiver;
        break;
    }
    case kMsgBuy3: {
        tagBUY3MSG m{};
        ReadRecord(bytes, m);
        a = m.nSeller, b = m.nBuyer;
        break;
    }
    default:
        break;
    }
    return a != seat && b != seat;
}

} // namespace

// 1. My drawn hand; 6. the watched hand as its seat lets the watcher see it.
void PersonWitness::CheckMyHand(const Truth& t, int me, const std::vector<DrawnCard>& drawn) {
    std::multiset<int> faces;
    for (const DrawnCard& c : drawn)
        faces.insert(c.face);
    if (!client.m_bWatcher) {
        if (faces != t.hand[me])
            Fault(checks[check::kMyHand],
                  At(me) + "drawn " + Faces(faces) + ", referee " + Faces(t.hand[me]));
        else if (!InOrder(drawn))
            Fault(checks[check::kMyHand], At(me) + "drawn out of order " + Faces(faces) +
                                              " (card order " + std::to_string(app.cardOrder) +
                                              ")");
    } else if (t.watcherSees[me] ? faces != t.hand[me]
                                 : lastId == kMsgSnapshot && drawn.size() != t.hand[me].size()) {
        // A blind watcher's backs are counted anew by the snapshot of a
        // seat change (later plays redraw them only near the hand's end).
        Fault(checks[check::kWatcherView],
              At(me) + "watched hand drawn " + Faces(faces) + ", referee " + Faces(t.hand[me]));
    }
}
bool PersonWitness::InOrder(const std::vector<DrawnCard>& drawn) const {
    std::vector<tagHANDENTRY> weighed;
    for (const DrawnCard& c : drawn)
        weighed.push_back(tagHANDENTRY{c.face, -1, 0});
    if (app.cardOrder != 0) {
        const bool threesLast = (board.GetRuleFlags() & kRuleThrees) != 0;
        for (tagHANDENTRY& e : weighed) {
            const int rank = Rank(e.nCard);
            e.nWeight = rank == kRankBigJoker     ? 19
                        : rank == kRankSmallJoker ? 18
                        : rank == kRankTwo        ? 17
                        : threesLast && rank == kRankThree
                            ? 0
                            : int(std::count_if(drawn.begin(), drawn.end(),
                                                [&](auto& d) { return Rank(d.face) == rank; }));
        }
    }
    for (size_t i = 1; i < weighed.size(); ++i) {
        const int order = app.cardOrder != 0 ? CompareCardWeight(weighed[i - 1], weighed[i])
                                             : CompareCard(weighed[i - 1].nCard, weighed[i].nCard);
        if (order > 0)
            return false;
    }
    return true;
}
void PersonWitness::CheckWatcherFaces(const std::vector<BYTE>& record) {
    if (!truth)
        return;
    const int seat = Seen();
    // Cards flying between two other seats carry my hand's sprite name
    // but are no part of the watched hand: their faces are the record's,
    // told to every client, and they fly face up at every table.
    const bool othersFly = TransferBetweenOthers(record, seat);
    std::set<LONG> flying;
    for (SPRITEINFO* s : wnd->PlayingSprites())
        if (othersFly && s->nInterval != -1 && wnd->FaceOf(s) >= 0)
            flying.insert(wnd->RectOf(s).left);
    for (const DrawnCard& c : wnd->DrawnHand())
        if (c.face >= 0 && !truth->watcherSees[seat] && !flying.count(c.rect.left)) {
            Fault(checks[check::kWatcherView], At(seat) + "the watcher sees face " +
                                                   std::to_string(c.face) +
                                                   " of a hand it may not see");
            return;
        }
}

} // namespace table_test::witness
