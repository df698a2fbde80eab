#pragma once

// One adversarial conversation of the hostile host, made from a seed: how
// the server meets the login, what it sends after it, in writes with pauses
// between them, and how it ends. It starts from genuine records of a real table and damages
// them: valid records in orders no referee sends, out-of-range fields,
// lying lengths and cut or padded records, huge unterminated texts, random
// frames, a flood while the deal animates, frames written in pieces. Every
// conversation ends with the liveness probe: my seat given back, a table
// record the program answers and a marker record it logs, and then one of
// the endings below.

#include "GenuineGames.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hostile {

struct Write {
    std::vector<uint8_t> bytes;
    uint32_t pauseBeforeMs = 0;
};

enum class Ending {
    kClose,          // the server closes between frames
    kCloseMidFrame,  // the server closes inside a frame
    kOversizedFrame, // a header that announces more than any frame holds
    kLinkEvent,      // the link event: escaped, kicked, room closed, time-out, other
    kLeaveReply,     // the table dissolved (0x80000202)
    kBadCompression, // a compressed frame that does not inflate
};
const char* EndingName(Ending ending);

// How the server meets the login before the body: as a real host does, or in
// one of the ways a slow, refusing or lying server does. A new seed's login
// follows from its last four bits, so that every sixteen seeds in a row meet
// each way; the body of a seed is the same whatever its login.
enum class LoginPhase {
    kPrompt,       // answered at once
    kSlow,         // answered within the wait: nothing is asked
    kSilent,       // answered only after the program asked whether to wait on
    kRefused,      // refused with a result code: the reason is shown, the entry fails
    kLyingReply,   // an accepted reply that does not hold what it announces
    kFramesFirst,  // notices and stray frames come before the reply
    kThroughSocks, // the way in goes through a SOCKS 5 proxy (microsocks)
    kDropped,      // the connection is closed while the program waits
};
// One word each, as the kept seeds' file names them.
const char* LoginPhaseName(LoginPhase phase);
bool ReadLoginPhase(const std::string& name, LoginPhase* phase);
LoginPhase LoginPhaseOfSeed(uint32_t seed);

struct LoginPlan {
    LoginPhase phase = LoginPhase::kPrompt;
    // Slow: before the reply; silent: after the question; dropped: before the close.
    uint32_t delayMs = 0;
    std::vector<Write> before;  // frames ahead of the reply
    std::vector<uint8_t> reply; // empty: none comes
    std::string outline;        // what was done, for the report
    // The truth the player must be told before the table (each box's text,
    // UTF-8, in order), whether the entry fails, and what the log line of
    // the failed entry must name.
    std::vector<std::string> told;
    bool entryFails = false;
    std::string reason;
};

struct Conversation {
    uint32_t seed = 0;
    LoginPlan login;
    std::string plan; // the damages done, for the report
    std::vector<Write> body;
    // A line a frame of the body: its type, its record's id and sizes.
    std::vector<std::string> outline;
    // Game records that the program must refuse whatever its table holds (a
    // layout, seat or card fault); it may refuse more (a play it cannot
    // decipher with its key), each once in its log.
    int refusalsDue = 0;
    // The probe: the marker's body length, as the program logs it.
    int markerLength = 0;
    std::vector<uint8_t> probe; // restore the seat, the table record, the marker
    Ending ending = Ending::kClose;
    std::vector<uint8_t> endingBytes;
};

Conversation MakeConversation(uint32_t seed, const std::vector<GenuineTable>& tables,
                              LoginPhase login);

} // namespace hostile
