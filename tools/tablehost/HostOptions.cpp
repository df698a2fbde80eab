/*
 * Turns the tablehost command line into a HostCommandLine. Every option but --help takes the next
 * argument as its value, and numbers are checked against fixed ranges. The first malformed option
 * stops parsing with a message in error. Defaults are set before the loop, so options only
 * override them, and --time-limits is held back and applied to whatever rules text stands once all
 * options are read.
 */
#include "tools/tablehost/HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

// The game as it is usually played. By field: the eleven time limits; no
// escape penalty; 1; the 3 rule with buying a 3; the point rounds; tribute;
// every seat asked; teammates answer first; the gousiji question; leaving is
// free; cards-left notices; return tribute of any rank; shao; the burned
// seat leads after a failed burn; point factor 1; no minimum beans; no
// value asked of the host; multiples 1, 1, highest 16, base 8; no guessing
// bets or fees; score multipliers 1 and 1. The tail (guessing-bet odds and
// bases, statistics off) makes the referee copy the rule flags into the
// table record, where the clients read them.
const char* const kDefaultRulesText = "10 10 10 10 10 10 30 30 5 30 5 0 1"
                                      " 1 1 1 0 1 1 0 0 1 1 1 0 1 0 0"
                                      " 1 1 16 8 0 0 0 0 0 0 1 1"
                                      " 1 1 1 1 1 10 10 0 0 0 1000";

// Each option listed here has a branch in ParseHostCommandLine; --help and -h take no value.
const char* const kHostUsage =
    "usage: tablehost [options]\n"
    "  --port N            game port on 127.0.0.1 (default 7100; 0 any free port)\n"
    "  --p80-port N        also listen for P80 clients, which ask for the game port first\n"
    "  --human-seats N     players to wait for before bots take the other seats (0-6, default 1)\n"
    "  --rules TEXT        the table's rules text\n"
    "  --time-limits LIST  the first time limits of the rules text, seconds, e.g. \"10 10 10\"\n"
    "  --seed N            seed of the deals and the bots (default 1)\n"
    "  --bot-pause MS      how long a bot thinks before it acts, give or take a third\n"
    "                      (default 1000; 0 acts at once)\n"
    "  --bot-burns WHICH   the burns a bot takes: going-out (default), those its later\n"
    "                      leads, a joker each, can keep; any, every burn the rules take\n"
    "  --table-number N    table number of the login reply (default 1)\n"
    "  --login-delay MS    answer each login only after MS milliseconds (a slow server)\n"
    "  --server-value N    the exchange rate sent (0x23D) after each login: beans a\n"
    "                      point of wealth buys, times 100 (default 1000)\n"
    "  --nickname USER=NICK  the nickname of the player USER, as the game server's\n"
    "                      accounts hold it (repeatable; without one a player has none)\n"
    "  --log FILE          write a log line per event (\"-\": standard error)\n";

namespace {

// Accepts only a whole decimal number. It fails on empty text, on trailing characters (strtol
// leaves end on them), on overflow (errno set) and on a value outside low..high. For "12x", end
// stops at 'x' and the check fails.
bool ReadNumber(const std::string& text, long low, long high, long& value) {
    if (text.empty())
        return false;
    // errno is cleared first, because strtol sets it only on failure.
    errno = 0;
    char* end = nullptr;
    value = strtol(text.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0' && value >= low && value <= high;
}

// Splits on any run of whitespace, so extra spaces or newlines in a rules text disappear.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

} // namespace

std::string ApplyTimeLimits(const std::string& rulesText, const std::string& limits,
                            std::string& error) {
    // Example: rules "10 10 10 30" with limits "20 25" become "20 25 10 30". Limits beyond the end
    // of the rules text are appended.
    std::vector<std::string> fields = Words(rulesText);
    const std::vector<std::string> given = Words(limits);
    // On any error the rules text comes back unchanged, with error set.
    if (given.empty() || given.size() > kTimeLimitCount) {
        error = "--time-limits takes 1 to 11 numbers";
        return rulesText;
    }
    for (size_t i = 0; i < given.size(); ++i) {
        long seconds = 0;
        if (!ReadNumber(given[i], 0, 3600, seconds)) {
            error = "time limit '" + given[i] + "' is not a number of seconds (0-3600)";
            return rulesText;
        }
        if (i < fields.size())
            fields[i] = std::to_string(seconds);
        else
            fields.push_back(std::to_string(seconds));
    }
    // The fields are rejoined with single spaces, so the returned text loses its original spacing
    // even where no field changed.
    std::string text;
    for (const std::string& field : fields)
        text += (text.empty() ? "" : " ") + field;
    return text;
}

bool ParseHostCommandLine(int argc, const char* const* argv, HostCommandLine& out,
                          std::string& error) {
    // out is reset first, so nothing from an earlier call survives. Port 7100 and the header's
    // defaults are then set.
    out = HostCommandLine{};
    out.host.port = 7100;
    out.host.table.rulesText = kDefaultRulesText;
    out.host.table.botPauseMs = kDefaultBotPauseMs;
    out.host.serverValue = kDefaultServerValue;
    std::string timeLimits;
    bool timeLimitsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i] ? argv[i] : "";
        // Help takes no value and parsing goes on, so a later bad option still fails.
        if (option == "--help" || option == "-h") {
            out.help = true;
            continue;
        }
        // Every other argument needs a value after it. A trailing --option is reported as missing
        // its value; a bare word without -- is reported as an unknown argument.
        if (i + 1 >= argc || argv[i + 1] == nullptr) {
            error = option.rfind("--", 0) == 0 ? option + " needs a value"
                                               : "unknown argument '" + option + "'";
            return false;
        }
        // The value is consumed here, so the loop skips past it.
        const std::string value = argv[++i];
        long number = 0;
        // Reads value into number within low..high, or writes the range into error, e.g. "--port
        // takes a number from 0 to 65535, not 'x'".
        auto numberIn = [&](long low, long high) {
            if (ReadNumber(value, low, high, number))
                return true;
            error = option + " takes a number from " + std::to_string(low) + " to " +
                    std::to_string(high) + ", not '" + value + "'";
            return false;
        };
        if (option == "--port") {
            if (!numberIn(0, 65535))
                return false;
            out.host.port = UINT(number);
        } else if (option == "--p80-port") {
            if (!numberIn(0, 65535))
                return false;
            // Giving a P80 port also turns the P80 listener on; 0 is accepted as it is for --port.
            out.host.listenP80 = true;
            out.host.p80Port = UINT(number);
        } else if (option == "--human-seats") {
            if (!numberIn(0, kSeatCount))
                return false;
            out.host.table.humanSeats = int(number);
        } else if (option == "--rules") {
            out.host.table.rulesText = value;
        } else if (option == "--time-limits") {
            timeLimits = value;
            timeLimitsGiven = true;
        } else if (option == "--seed") {
            if (!numberIn(0, 0x7FFFFFFF))
                return false;
            out.host.table.seed = uint32_t(number);
        } else if (option == "--bot-pause") {
            if (!numberIn(0, 60000))
                return false;
            out.host.table.botPauseMs = int(number);
        } else if (option == "--bot-burns") {
            if (value != "going-out" && value != "any") {
                error = "--bot-burns takes going-out or any, not '" + value + "'";
                return false;
            }
            out.host.table.style.burnsOnlyWhatGoesOut = value == "going-out";
        } else if (option == "--table-number") {
            if (!numberIn(0, 0xFFFF))
                return false;
            out.host.tableNumber = uint16_t(number);
        } else if (option == "--login-delay") {
            if (!numberIn(0, 600000))
                return false;
            out.host.loginDelayMs = UINT(number);
        } else if (option == "--server-value") {
            if (!numberIn(0, 0x7FFFFFFF))
                return false;
            out.host.serverValue = int(number);
        } else if (option == "--nickname") {
            const size_t equals = value.find('=');
            // An empty USER ("=nick") or a missing '=' is refused; an empty NICK after '=' is
            // accepted. A repeated USER replaces the earlier nickname.
            if (equals == 0 || equals == std::string::npos) {
                error = "--nickname takes USER=NICK, not '" + value + "'";
                return false;
            }
            out.host.table.nicknames[value.substr(0, equals)] = value.substr(equals + 1);
        } else if (option == "--log") {
            out.logPath = value;
        } else {
            error = "unknown option '" + option + "'";
            return false;
        }
    }
    // Applied last, so --time-limits edits the --rules text even when it comes before --rules.
    // Failure is read from error being non-empty, so error must come in empty.
    if (timeLimitsGiven) {
        out.host.table.rulesText = ApplyTimeLimits(out.host.table.rulesText, timeLimits, error);
        if (!error.empty())
            return false;
    }
    return true;
}
