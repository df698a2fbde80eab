// Over seeded deals and random runs of plays, gatherings and transfers, the
// sprites on the table always show exactly the cards the rule book's model
// says each seat holds (my hand) and has just played (every seat).

#include "game/RefereeRandom.h"
#include "tests/table/TableWindowKit.h"

#include <map>
#include <numeric>

namespace table_test {
namespace {

class TablePropertyTest : public CardTableTest {
protected:
    // Walks only the used slots of the seat's hand and keeps counting cards, in hand order, so the
    // result can be compared with the sprites.
    std::vector<int> ModelHand(int seat) const {
        std::vector<int> codes;
        const tagCARD* hand = model.GetHand(seat);
        for (int i = 0; i < model.GetHandUsedCount(seat); ++i)
            if (IsCountingCard(hand[i]))
                codes.push_back(hand[i].code);
        return codes;
    }
    // Removes the card before adding it. A failed ASSERT returns from this method, so the add is
    // never tried after a failed delete. The message shows the receiver's count to tell when its
    // hand was full.
    void MoveInModel(int from, int to, int code) {
        ASSERT_TRUE(model.DeleteHandCard(from, code));
        ASSERT_TRUE(model.AddHandCard(to, CGameLogic::CheckedCardFromIndex(code)))
            << from << " " << to << " " << code << " " << model.GetHandUsedCount(to);
    }
    static std::vector<int> Sorted(std::vector<int> codes) {
        std::sort(codes.begin(), codes.end());
        return codes;
    }
    // Needs a non-empty list; every caller checks for empty first.
    int Pick(const std::vector<int>& codes) {
        return codes[size_t(random->Below(int(codes.size())))];
    }
    // Adds an offset from 1 to kSeatCount-1 to my seat, wrapping around, so the result is never my
    // own seat.
    int OtherSeat() { return (me + 1 + random->Below(kSeatCount - 1)) % kSeatCount; }

    // Shuffles every card code with a Fisher–Yates pass driven by the seeded random, then gives
    // each seat a contiguous slice of perSeat codes. The same random object drives every later
    // step, so a seed replays the whole run. Integer division leaves any remainder undealt.
    void DealSeeded(uint32_t seed) {
        std::vector<int> codes(kCardCodeCount);
        std::iota(codes.begin(), codes.end(), 0);
        random = std::make_unique<CSeededRandom>(seed);
        for (int i = kCardCodeCount - 1; i > 0; --i)
            std::swap(codes[size_t(i)], codes[size_t(random->Below(i + 1))]);
        const int perSeat = kCardCodeCount / kSeatCount;
        for (int seat = 0; seat < kSeatCount; ++seat) {
            std::vector<tagCARD> hand;
            for (int i = 0; i < perSeat; ++i)
                hand.push_back(CGameLogic::CardFromIndex(codes[size_t(seat * perSeat + i)]));
            model.SetHand(seat, hand.data(), perSeat);
        }
    }

    // Changes the table first and then the model. Below(6) makes plays (cases 0 and 1) twice as
    // likely as each other kind. A step whose precondition fails returns early and changes
    // nothing.
    void OneStep() {
        switch (random->Below(6)) {
        case 0:
        case 1: { // a play of one to four cards by any seat that has some
            const int seat = random->Below(kSeatCount);
            std::vector<int> hand = ModelHand(seat);
            if (hand.empty())
                return;
            std::vector<int> play;
            // Draws between one and min(4, hand size) cards, erasing each pick so the play holds
            // no code twice.
            const int n = 1 + random->Below(std::min<int>(4, int(hand.size())));
            for (int i = 0; i < n; ++i) {
                const size_t at = size_t(random->Below(int(hand.size())));
                play.push_back(hand[at]);
                hand.erase(hand.begin() + long(at));
            }
            ASSERT_TRUE(table.PutCard(&hands, seat, play.data(), n, 1));
            for (int code : play)
                ASSERT_TRUE(model.DeleteHandCard(seat, code));
            // A seat's new play replaces its old one, matching what the table lays over that seat.
            played[seat] = play;
            break;
        }
        case 2:
            if (random->Below(2)) {
                table.CollectToCentre(0, random->Below(2));
                // Gathering to the centre empties every seat, so all expected plays go. ClearSeat
                // below drops only one seat's play.
                played.clear();
            } else {
                const int seat = random->Below(kSeatCount);
                table.ClearSeat(seat);
                played.erase(seat);
            }
            break;
        case 3: { // a tribute out of my hand or into it
            const int other = OtherSeat();
            const bool out = random->Below(2) != 0;
            const std::vector<int> giver = ModelHand(out ? me : other);
            // Skips when the giver has nothing, or when the receiver already holds kHandSize cards
            // and the model's AddHandCard would fail.
            if (giver.empty() || model.GetHandUsedCount(out ? other : me) >= kHandSize)
                return;
            const int code = Pick(giver);
            ASSERT_TRUE(table.GiveCard(&hands, out ? me : other, out ? other : me, code, 500));
            MoveInModel(out ? me : other, out ? other : me, code);
            break;
        }
        case 4: { // several cards into my hand
            const int other = OtherSeat();
            std::vector<int> given = ModelHand(other);
            // Takes the first one to three codes of the other seat's hand. The resize never grows
            // the list, and the step is skipped if they would overfill my hand.
            given.resize(std::min<size_t>(given.size(), size_t(1 + random->Below(3))));
            if (given.empty() || model.GetHandUsedCount(me) + given.size() > size_t(kHandSize))
                return;
            ASSERT_TRUE(hands.ReceiveCards(given.data(), int(given.size()), other, me,
                                           CLandings(CCompletion())));
            for (int code : given)
                MoveInModel(other, me, code);
            break;
        }
        default: { // a return tribute: one out, one in
            const int other = OtherSeat();
            const std::vector<int> mine = ModelHand(me), theirs = ModelHand(other);
            if (mine.empty() || theirs.empty())
                return;
            const int out = Pick(mine), in = Pick(theirs);
            ASSERT_TRUE(table.ExchangeCard(&hands, me, out, other, in, 502));
            MoveInModel(me, other, out);
            MoveInModel(other, me, in);
            break;
        }
        }
    }

    // Compares sorted codes, so the order of the hand after sorting or layout does not matter.
    // Each sprite must then exist, carry its card code in nUser[0], and show that card's image.
    void ExpectTableMatchesModel(const std::string& when) {
        EXPECT_EQ(Sorted(Codes(hands.GetHand())), Sorted(ModelHand(me))) << when;
        for (const HANDENTRY& e : hands.GetHand()) {
            SPRITEINFO* s = Info(e.pos);
            ASSERT_NE(s, nullptr) << when;
            EXPECT_EQ(s->nUser[0], e.nCard) << when;
            EXPECT_STREQ(s->szName, "MYCARD") << when;
            EXPECT_EQ(s->posImage, hands.GetCardImage(e.nCard)) << when;
        }
        for (int seat = 0; seat < kSeatCount; ++seat) {
            auto it = played.find(seat);
            const std::vector<int> want = it == played.end() ? std::vector<int>{} : it->second;
            EXPECT_EQ(Sorted(Codes(table.GetSeatCards(seat))), Sorted(want)) << when << seat;
            for (const HANDENTRY& e : table.GetSeatCards(seat)) {
                ASSERT_NE(Info(e.pos), nullptr) << when;
                EXPECT_EQ(Info(e.pos)->nUser[0], e.nCard) << when;
            }
        }
    }

    CGameLogic model;
    std::unique_ptr<CSeededRandom> random;
    // Maps a seat to the cards it played that still lie on the table; a seat with no key shows
    // nothing.
    std::map<int, std::vector<int>> played;
    int me = 0;
};

TEST_F(TablePropertyTest, TheSpritesAlwaysShowWhatTheModelHolds) {
    // With me = seed % kSeatCount, the clock order follows seed % 2 and the card order follows
    // (seed / 2) % 2. Both repeat every four seeds, so each of the four combinations runs three
    // times.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        DealSeeded(seed);
        played.clear();
        hands.ClearHand();
        table.CollectToCentre(0, FALSE);
        Settle();
        me = int(seed % kSeatCount);
        fields.viewpoint.nMySeat = me;
        fields.viewpoint.nClockOrder = int(seed % 2);
        fields.viewpoint.nCardOrder = int((seed / 2) % 2);
        for (int code : ModelHand(me))
            ASSERT_TRUE(hands.DisplayCard(code));
        if (fields.viewpoint.nCardOrder)
            hands.SortCardbyWeight(TRUE);
        for (int step = 0; step < 40; ++step) {
            OneStep();
            // A failed ASSERT inside OneStep only leaves OneStep, so the test must stop here
            // itself.
            if (HasFatalFailure())
                return;
            // Runs a random 0–199 so the checks also land while cards are still in flight.
            Run(random->Below(200));
            ExpectTableMatchesModel("seed " + std::to_string(seed) + " step " +
                                    std::to_string(step) + " ");
        }
        Settle();
        // At rest: only the hand and the table cards are drawn, my hand
        // lies on its slots.
        size_t onTable = 0;
        for (int seat = 0; seat < kSeatCount; ++seat)
            onTable += table.GetSeatCards(seat).size();
        // Once settled, no other sprite should remain: the count equals the hand plus the cards on
        // the seats.
        EXPECT_EQ(size_t(PlayingSprites()), hands.GetHand().size() + onTable) << seed;
        hands.CalcLayout();
        Settle();
        const int n = int(hands.GetHand().size());
        // A long hand closes up to keep clear of my plate.
        const int step = hands.MyHandFan(n).step;
        EXPECT_LE(step, Interval());
        // For example, n = 3 and step 20 with a card width of 71 gives width 111. The first card
        // then sits at kTableWidth/2 - 55, and the cards stack to the right with z rising from 55.
        const int width = (n - 1) * step + CardW();
        int i = 0;
        for (const HANDENTRY& e : hands.GetHand()) {
            EXPECT_EQ(Info(e.pos)->x, kTableWidth / 2 - width / 2 + i * step) << seed;
            EXPECT_EQ(Info(e.pos)->z, 55 + i) << seed;
            ++i;
        }
    }
}

} // namespace
} // namespace table_test
