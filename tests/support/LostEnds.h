#pragma once

// The ends (completions) lost while they were still awaited, as the trace
// tells them: while a LostEnds lives, a lost end is kept here rather than
// ending the test run.

#include "platform/system/Trace.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace test_support {

class LostEnds {
public:
    LostEnds() : m_previous(platform::SetTraceListener(Keep)) {
        Lines().clear();
        setenv("PELLOR_ASSERTS", "0", 1);
        platform::ReadTraceSettings();
    }
    ~LostEnds() {
        platform::SetTraceListener(m_previous);
        setenv("PELLOR_ASSERTS", "1", 1);
        platform::ReadTraceSettings();
    }
    LostEnds(const LostEnds&) = delete;
    LostEnds& operator=(const LostEnds&) = delete;

    // The trace lines of the ends lost so far, oldest first.
    const std::vector<std::string>& Lost() const { return Lines(); }

private:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Keep(platform::TraceChannel, int level, LPCSTR line) {
        if (level == platform::kTraceError && std::strstr(line, "was lost") != nullptr)
            Lines().push_back(line);
    }

    platform::TraceListener m_previous;
};

} // namespace test_support
