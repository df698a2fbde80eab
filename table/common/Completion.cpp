#include "table/common/Completion.h"

CCompletion& CCompletion::operator=(CCompletion&& other) noexcept {
    m_end = std::move(other.m_end);
    other.m_end = {};
    return *this;
}

void CCompletion::operator()() {
    // Taken out first: the end may release the gate, and a record dispatched
    // from there must find this completion spent.
    std::function<void()> end = std::move(m_end);
    m_end = {};
    if (end)
        end();
}

CLandings::CLandings(CCompletion done) : m_state(std::make_shared<State>()) {
    m_state->done = std::move(done);
}

SpriteDone CLandings::Landing() const {
    std::shared_ptr<State> state = m_state;
    return [state] {
        ++state->landed;
        state->EndWhenAllLanded();
    };
}

void CLandings::Expect(int flights) const {
    m_state->expected = flights;
    m_state->EndWhenAllLanded();
}

void CLandings::State::EndWhenAllLanded() {
    if (expected >= 0 && landed >= expected)
        done();
}
