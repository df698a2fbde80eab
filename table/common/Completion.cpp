/*
 * CCompletion holds a one-shot end callback. A move hands it over and empties the source;
 * destroying it, or overwriting it, while it still waits reports it as lost unless an Abandoning
 * scope is open. CLandings shares one state between its flights' landing callbacks and Expect, so
 * whichever of them comes last runs the completion.
 */
#include "table/common/Completion.h"

#include "platform/system/Trace.h"

#include <cstdio>

namespace {

// How many Abandoning scopes are open (the one user-interface thread).
int s_nAbandoning = 0;

} // namespace

CCompletion::CCompletion(CCompletion&& other) noexcept
    : m_end(std::move(other.m_end)), m_what(other.m_what) {
    // A moved-from std::function is left in an unspecified state, so it is emptied here
    // explicitly.
    other.m_end = {};
}

CCompletion& CCompletion::operator=(CCompletion&& other) noexcept {
    if (this == &other)
        return *this;
    // The end about to be overwritten is reported as lost before it is replaced.
    if (m_end)
        TellLost();
    m_end = std::move(other.m_end);
    m_what = other.m_what;
    other.m_end = {};
    return *this;
}

CCompletion::~CCompletion() {
    if (m_end)
        TellLost();
}

void CCompletion::operator()() {
    // Taken out first: the end may release the gate, and a record dispatched
    // from there must find this completion spent.
    std::function<void()> end = std::move(m_end);
    m_end = {};
    if (end)
        end();
}

void CCompletion::TellLost() const {
    if (s_nAbandoning > 0)
        return;
    // snprintf cuts an over-long name to fit the 200 bytes.
    char text[200];
    std::snprintf(
        text, sizeof text,
        "the end of %s was lost while it was still awaited: the table would wait for ever", m_what);
    platform::ReportCaughtFailure(platform::TraceChannel::kRecords, text);
}

CCompletion::Abandoning::Abandoning() {
    ++s_nAbandoning;
}

CCompletion::Abandoning::~Abandoning() {
    --s_nAbandoning;
}

CLandings::CLandings(CCompletion done) : m_state(std::make_shared<State>()) {
    m_state->done = std::move(done);
}

SpriteDone CLandings::Landing() const {
    std::shared_ptr<State> state = m_state;
    // Each callback holds the state by shared_ptr, so the state outlives the CLandings object.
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
    // expected stays -1 until Expect, so landings before that never end it, and Expect(0) ends it
    // at once. Once run, done is spent, so later landings do nothing.
    if (expected >= 0 && landed >= expected)
        done();
}
