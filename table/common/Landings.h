#pragma once

// The card flights of one presentation, ending one completion together: each
// flight that should tell of its landing carries a Landing(); once the
// caller knows how many of them started (Expect), the last of those to land
// runs the completion: at once when none started.

#include "services/Completion.h"

#include <memory>

class CLandings {
public:
    explicit CLandings(CCompletion done);

    // The end of one flight. A flight that never starts drops its landing
    // (Expect counts only those that started): no loss of its own, as the
    // completion they share is traced when it is lost.
    CCompletion Landing() const;
    // That many of the flights given a landing have started.
    void Expect(int flights) const;

private:
    struct State {
        CCompletion done;
        int expected = -1; // unknown until Expect
        int landed = 0;
        void EndWhenAllLanded();
    };
    std::shared_ptr<State> m_state;
};
