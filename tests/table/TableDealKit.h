#pragma once

// A deal as the table meets it, for the window's tests: my deal record
// handed over through the client, the shuffle played on the stepped clock
// until the deck lies on the table and input waits (the window kit's
// RunUntilReceiving runs the deal out). The shuffle's end starts the deal,
// so the table must run its sprites' end events (a window made without kept
// ends).

#include "RecordsForWindowAndView.h"
#include "TableWindowKit.h"

namespace table_test {

template <class Fixture> class WithDeal : public Fixture {
protected:
    // The table made to run its sprites' end events (not to keep them).
    bool CreateDealingTable() { return this->CreateTable(new TestTableWnd(this->board)); }
    // My deal of 36 cards (every sixth code) as the referee sends it, and the
    // shuffle played out: true once the deal is under way, before its first
    // card.
    bool StartDealRecord() {
        this->Deliver(*DealOf36());
        const auto shuffling = [this] {
            const SPRITEINFO* shuffle = this->Sprite(kShuffleSprite);
            return shuffle != nullptr && shuffle->nChannel >= 0;
        };
        for (int t = 0; t < 1000 && shuffling(); ++t)
            this->Tick();
        return !shuffling() && this->wnd->ReceiveGate().IsHeld();
    }
};

} // namespace table_test
