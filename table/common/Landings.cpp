/*
 * Keeps one counted state shared by every landing and by Expect. Whichever comes last, a landing
 * or Expect, finds the count met and runs the completion.
 */
#include "table/common/Landings.h"

CLandings::CLandings(CCompletion done) : m_state(std::make_shared<State>()) {
    m_state->done = std::move(done);
}

CCompletion CLandings::Landing() const {
    // The lambda holds its own reference, so the state outlives this object.
    std::shared_ptr<State> state = m_state;
    return CCompletion::Unawaited([state] {
        ++state->landed;
        state->EndWhenAllLanded();
    });
}

void CLandings::Expect(int flights) const {
    m_state->expected = flights;
    m_state->EndWhenAllLanded();
}

void CLandings::State::EndWhenAllLanded() {
    if (expected >= 0 && landed >= expected)
        done();
}
