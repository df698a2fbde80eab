#include "services/Completion.h"

#include "platform/system/Trace.h"

#include <cstdio>

namespace {

// Inside Abandon: the completions its end holds go with it (the one
// user-interface thread).
int s_nAbandoning = 0;

} // namespace

CCompletion::CCompletion(CCompletion&& other) noexcept
    : m_end(std::move(other.m_end)), m_what(other.m_what) {}

CCompletion& CCompletion::operator=(CCompletion&& other) noexcept {
    if (this == &other)
        return *this;
    if (m_end)
        TellLost();
    m_end = std::move(other.m_end);
    m_what = other.m_what;
    return *this;
}

CCompletion::~CCompletion() {
    if (m_end)
        TellLost();
}

void CCompletion::operator()() {
    // Taken out first: the end may release the gate, and a record dispatched
    // from there must find this completion spent.
    const std::unique_ptr<Run> end = std::move(m_end);
    if (end)
        (*end)();
}

void CCompletion::Abandon() {
    ++s_nAbandoning;
    m_end.reset();
    --s_nAbandoning;
}

void CCompletion::TellLost() const {
    if (m_what == nullptr || s_nAbandoning > 0)
        return;
    char text[200];
    std::snprintf(
        text, sizeof text,
        "the end of %s was lost while it was still awaited: the table would wait for ever", m_what);
    platform::ReportCaughtFailure(platform::TraceChannel::kRecords, text);
}
