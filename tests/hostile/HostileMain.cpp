// hostile_host: the program against a hostile server. Each conversation
// starts Pellor (built with AddressSanitizer and UndefinedBehaviorSanitizer)
// headless against this host, logs it in, plays one adversarial
// conversation made from its seed, probes it and lets it go; see --help.
// The summary gives the conversations, their time, the failures by kind and
// the program's peak memory; the folders of failed conversations are kept.

#include "Conversation.h"
#include "GenuineGames.h"
#include "ProgramRun.h"

#include "game/GameRecords.h"
#include "tools/tablehost/HostOptions.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace hostile;

namespace {

const char kUsage[] =
    "usage: hostile_host --program PELLOR [options]\n"
    "  --conversations N  conversations to play (default: as many as --seconds allows)\n"
    "  --seconds S        start no conversation after S seconds (default 60)\n"
    "  --jobs J           programs at a time (default 2)\n"
    "  --seed N           seed of the first conversation (default 1); the next add 1\n"
    "  --seeds FILE       seeds to play first, one a line with the login it meets (prompt\n"
    "                     when none is named: silent, slow, refused, lying-reply,\n"
    "                     frames-first, socks, dropped); '#' starts a comment\n"
    "  --memory-mb M      the bound on the program's peak memory (default 1024)\n"
    "  --patience P       how many times the usual waits count as no hang yet (default 1:\n"
    "                     a minute to the login and to the marker, 30 s to the end)\n"
    "  --outline SEED     print the frames of the conversation of this seed and end\n"
    "  --work DIR         the programs' folders; failed conversations are kept\n"
    "                     in DIR/failed (default hostile-work)\n";

struct Options {
    std::string program;
    long conversations = -1;
    double seconds = 60;
    int jobs = 2;
    uint32_t seed = 1;
    std::string seedsFile;
    long memoryMb = 1024;
    long patience = 1;
    long outline = -1;
    std::string work = "hostile-work";
};

// Each option takes the next word as its value, so a name with no value fails the whole read.
// Numeric options must be whole, non-negative decimals: "-5", "" and "12a" are refused. "--jobs 0"
// and "--patience 0" are raised to 1.
bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        char* end = nullptr;
        const long number = strtol(value.c_str(), &end, 10);
        // strtol stops at the first non-digit, so "12a" leaves end on 'a' and is not a number; a
        // negative result is refused here as well.
        const bool isNumber = end != nullptr && *end == '\0' && !value.empty() && number >= 0;
        // The three text options are matched before the number test, so their values may be any
        // word.
        if (name == "--program")
            options.program = value;
        else if (name == "--work")
            options.work = value;
        else if (name == "--seeds")
            options.seedsFile = value;
        else if (!isNumber)
            return false;
        else if (name == "--conversations")
            options.conversations = number;
        else if (name == "--seconds")
            options.seconds = double(number);
        else if (name == "--jobs")
            options.jobs = int(std::max(1L, number));
        else if (name == "--seed")
            options.seed = uint32_t(number);
        else if (name == "--memory-mb")
            options.memoryMb = number;
        else if (name == "--outline")
            options.outline = number;
        else if (name == "--patience")
            options.patience = std::max(1L, number);
        else
            return false;
    }
    // An outline alone is enough, because it only prints frames and never starts the program.
    return !options.program.empty() || options.outline >= 0;
}

// A seed to play and the login it meets.
struct Seed {
    uint32_t seed;
    LoginPhase login;
};

// "SEED [LOGIN]" a line; a kept seed without its login met a prompt one, as
// every conversation did before the logins varied.
bool ReadSeeds(const std::string& path, std::vector<Seed>& seeds) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // With no '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        unsigned long seed = 0;
        // Blank lines, comment-only lines and lines that do not begin with a number are skipped.
        if (!(words >> seed))
            continue;
        Seed kept{uint32_t(seed), LoginPhase::kPrompt};
        std::string login;
        // An unknown login name rejects the whole file and main returns 2. Words after the login
        // are ignored.
        if (words >> login && !ReadLoginPhase(login, &kept.login)) {
            fprintf(stderr, "hostile_host: %s: no login is called \"%s\"\n", path.c_str(),
                    login.c_str());
            return false;
        }
        seeds.push_back(kept);
    }
    return true;
}

// Tables to cut conversations from: the usual rules and the plain ones,
// each over two games, so that tribute and its return come too.
std::vector<GenuineTable> GenuineTables() {
    // Thirteen fields are written out, and the loop adds 27 zeros for fields 14 to 40, forty
    // fields in all.
    std::string plain = "10 10 10 10 10 10 30 30 5 30 5 0 1";
    for (int field = 14; field <= 40; ++field)
        plain += " 0";
    std::vector<GenuineTable> tables;
    // The odd seeds 3, 5 and 13 play under kDefaultRulesText, and seed 8 plays under the plain
    // text.
    for (uint32_t seed : {3u, 5u, 8u, 13u}) {
        tables.push_back(PlayGenuineTable(seed, seed % 2 ? kDefaultRulesText : plain, 2));
        const std::vector<Record>& records = tables.back().records;
        int id = 0;
        // Every table is checked before any conversation starts, so a table whose first record is
        // not kMsgTableInfo ends the run with status 2.
        if (records.empty() || !PeekGameRecordId(records[0].data(), int(records[0].size()), &id) ||
            id != kMsgTableInfo) {
            fprintf(stderr, "hostile_host: the table of seed %u does not begin with its record\n",
                    seed);
            exit(2);
        }
    }
    return tables;
}

// Set by an interrupt: no conversation starts after it, and the summary
// still comes.
std::atomic<bool> g_stopping{false};

// Only the atomic flag is set here. Workers read it before drawing the next index, so a
// conversation already running plays to its end.
void Stop(int) {
    g_stopping = true;
}

// Shared by all workers. Every field is read and written under lock.
struct Tally {
    std::mutex lock;
    long played = 0;
    std::map<Verdict, long> verdicts;
    std::map<LoginPhase, long> logins;
    long peakKb = 0;
    double longest = 0;
    double totalSeconds = 0;
    double totalLoginSeconds = 0;
};

} // namespace

// Reads the options and builds the genuine tables. It then either prints one outline, or runs the
// worker threads, which play the seeds, and prints the summary once all have joined.
int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        fputs(kUsage, stderr);
        return 2;
    }
    // With SIGPIPE ignored, a write to a program that has closed its end returns an error instead
    // of ending the host.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGINT, Stop);
    signal(SIGTERM, Stop);
    const std::vector<GenuineTable> tables = GenuineTables();
    if (options.outline >= 0) {
        const uint32_t seed = uint32_t(options.outline);
        // An outline takes its login from the seed's bits, never from a seeds file.
        const Conversation conversation = MakeConversation(seed, tables, LoginPhaseOfSeed(seed));
        printf("seed %ld: login %s (%s); %s; ends: %s; %d refusals due\n", options.outline,
               LoginPhaseName(conversation.login.phase), conversation.login.outline.c_str(),
               conversation.plan.c_str(), EndingName(conversation.ending),
               conversation.refusalsDue);
        for (const std::string& line : conversation.outline)
            printf("  %s\n", line.c_str());
        return 0;
    }
    std::vector<Seed> seeds;
    if (!options.seedsFile.empty() && !ReadSeeds(options.seedsFile, seeds))
        return 2;
    const size_t regressions = seeds.size();
    // For example, 3 regression seeds and --conversations 10 give a total of 13. A total of -1
    // leaves the count to the time limit.
    const long total = options.conversations >= 0 ? long(regressions) + options.conversations : -1;

    RunSettings base;
    base.program = fs::absolute(options.program).string();
    // The option is given in MiB and the bound is kept in KiB.
    base.memoryBoundKb = options.memoryMb * 1024;
    // Every wait is scaled alike. For example, patience 3 turns the minute to the login into three
    // minutes.
    for (uint32_t* wait : {&base.loginMs, &base.probeMs, &base.probeMsPerFrame, &base.answerMs,
                           &base.exitMs, &base.questionLateMs})
        *wait *= uint32_t(options.patience);
    // Each worker draws the next index from this counter, so every index is played by exactly one
    // worker.
    std::atomic<long> next{0};
    Tally tally;
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    auto worker = [&](int job) {
        RunSettings settings = base;
        // Each job has its own folder (job0, job1, ...), reused by each of its conversations in
        // turn.
        settings.folder = fs::absolute(options.work + "/job" + std::to_string(job)).string();
        std::string error;
        // A folder that cannot be prepared ends only this worker; the others go on.
        if (!PrepareFolder(settings.program, settings.folder, error)) {
            fprintf(stderr, "hostile_host: %s\n", error.c_str());
            return;
        }
        for (;;) {
            if (g_stopping)
                break;
            const long index = next++;
            // The regression seeds always play; new ones while there is time.
            if (total >= 0 ? index >= total
                           : index >= long(regressions) && elapsed() > options.seconds)
                break;
            // New seeds count up from --seed. For example, with 2 regression seeds and --seed 1,
            // index 2 plays seed 1 and index 3 plays seed 2. The login left empty here is replaced
            // just below.
            const Seed played = size_t(index) < regressions
                                    ? seeds[size_t(index)]
                                    : Seed{options.seed + uint32_t(index - long(regressions)), {}};
            const uint32_t seed = played.seed;
            const LoginPhase login =
                size_t(index) < regressions ? played.login : LoginPhaseOfSeed(seed);
            const Conversation conversation = MakeConversation(seed, tables, login);
            const Outcome outcome = RunConversation(settings, conversation);
            // The lock is held through the tally, the progress line and the copying of a failed
            // folder, so the lines of two workers never interleave.
            std::lock_guard<std::mutex> guard(tally.lock);
            ++tally.played;
            ++tally.verdicts[outcome.verdict];
            // A progress line is printed every hundredth conversation, counting every verdict that
            // IsFailure marks.
            if (tally.played % 100 == 0) {
                long failed = 0;
                for (const auto& [verdict, count] : tally.verdicts)
                    failed += IsFailure(verdict) ? count : 0;
                printf("hostile_host: %ld conversations so far in %.0f s, %ld failed\n",
                       tally.played, elapsed(), failed);
                fflush(stdout);
            }
            ++tally.logins[conversation.login.phase];
            tally.peakKb = std::max(tally.peakKb, outcome.peakKb);
            tally.longest = std::max(tally.longest, outcome.seconds);
            tally.totalSeconds += outcome.seconds;
            tally.totalLoginSeconds += outcome.loginSeconds;
            if (!IsFailure(outcome.verdict))
                continue;
            // The folder is emptied first, so a seed that fails again leaves only its latest
            // files. Errors are ignored throughout, so a file the run did not leave is simply not
            // copied.
            const std::string kept = options.work + "/failed/seed-" + std::to_string(seed);
            std::error_code ignored;
            fs::remove_all(kept, ignored);
            fs::create_directories(kept, ignored);
            // The files are copied now, before this worker's next conversation reuses its folder.
            for (const char* name : {"Pellor2.log", "stderr.txt", "stdout.txt", "stacks.txt"})
                fs::copy_file(settings.folder + "/" + name, kept + "/" + name, ignored);
            printf("seed %u (login %s: %s; %s; ends: %s): %s: %s; kept in %s\n", seed,
                   LoginPhaseName(conversation.login.phase), conversation.login.outline.c_str(),
                   conversation.plan.c_str(), EndingName(conversation.ending),
                   VerdictName(outcome.verdict), outcome.detail.c_str(), kept.c_str());
            fflush(stdout);
        }
    };
    std::vector<std::thread> jobs;
    for (int job = 0; job < options.jobs; ++job)
        jobs.emplace_back(worker, job);
    for (std::thread& job : jobs)
        job.join();

    long failures = 0;
    for (const auto& [verdict, count] : tally.verdicts)
        failures += IsFailure(verdict) ? count : 0;
    // Verdicts never seen count as 0, and the map gets no new entries from this.
    const auto count = [&](Verdict verdict) {
        return tally.verdicts.count(verdict) ? tally.verdicts.at(verdict) : 0L;
    };
    // The averages divide by at least 1, so a run that played nothing prints zeros instead of
    // dividing by zero.
    printf("hostile_host: %ld conversations (%zu regression seeds) in %.0f s, %d at a time: "
           "%ld passed, %ld left the table by themselves; sanitizer reports %ld, "
           "crashes %ld, hangs %ld, no login %ld, over the memory bound %ld, refusals not "
           "logged once %ld, the player not told the truth %ld; peak memory %ld MiB (bound "
           "%ld MiB); a conversation took %.1f s on average (%.1f s of it to the login), the "
           "longest %.1f s\n",
           tally.played, regressions, elapsed(), options.jobs, count(Verdict::kPassed),
           count(Verdict::kLeftEarly), count(Verdict::kSanitizer), count(Verdict::kCrash),
           count(Verdict::kHang), count(Verdict::kNoLogin), count(Verdict::kMemory),
           count(Verdict::kRefusals), count(Verdict::kUntold), tally.peakKb / 1024,
           options.memoryMb, tally.totalSeconds / double(std::max(1L, tally.played)),
           tally.totalLoginSeconds / double(std::max(1L, tally.played)), tally.longest);
    std::string logins;
    // The map is ordered by the enum's values, so the login names always appear in the order they
    // are declared.
    for (const auto& [phase, played] : tally.logins)
        logins += std::string(logins.empty() ? "" : ", ") + std::to_string(played) + " " +
                  LoginPhaseName(phase);
    printf("hostile_host: logins met: %s\n", logins.c_str());
    // The status is 0 only when at least one conversation played and none failed. An interrupt
    // before the first conversation ends gives 1.
    return failures == 0 && tally.played > 0 ? 0 : 1;
}
