/*
 * Runs one scripted conversation against the program under test and turns what happens into an
 * Outcome. RunConversation clears the per-run files, may start a local SOCKS proxy and write it
 * into the program's registry file, opens a loopback listener with Link and forks the program with
 * Program, passing it that port. PlayLogin drives the login as the plan describes; then the body
 * bytes are written, a probe is sent, and the run waits for a marker in the log and for a
 * watcher-view answer. Every ending goes through Judge, which looks at stderr, the exit status and
 * peak memory. PrepareFolder must have built the folder before any run.
 */
#include "ProgramRun.h"

#include "game/GameRecords.h"
#include "tools/tablehost/HostFrames.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// The parent's environment, copied into the child's in Program::Start and handed to posix_spawn
// for the proxy.
extern char** environ;

using namespace tablehost;
namespace fs = std::filesystem;

namespace hostile {

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed time as fractional seconds, used for the timings kept in an Outcome.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Strictly greater, so with ms of 0 it becomes true as soon as any time has passed.
bool Expired(Clock::time_point start, uint32_t ms) {
    return Clock::now() - start > std::chrono::milliseconds(ms);
}

// A file that cannot be opened reads as an empty string, so a missing log or stdout counts as
// having nothing in it.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The program under test, started and reaped.
class Program {
public:
    // The argument list is fixed apart from the folder and the listener's port at index 8. The
    // strings and the argv/envp pointer arrays are all built before fork, so the child only opens
    // files, duplicates descriptors and execs.
    bool Start(const RunSettings& settings, UINT port) {
        const std::string& folder = settings.folder;
        const std::vector<std::string> arguments = {
            folder + "/Pellor",   "1", "bot0",      "Bot0", "ticket", "0", "room", "127.0.0.1",
            std::to_string(port), "",  "127.0.0.1", "7002", "lv1",    "0"};
        std::vector<std::string> environment;
        // Inherited entries with these prefixes are dropped so the values pushed below replace
        // them instead of appearing twice.
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            static const char* const kOwn[] = {"PELLOR_",        "PATH=",    "ASAN_OPTIONS=",
                                               "UBSAN_OPTIONS=", "DISPLAY=", "WAYLAND_DISPLAY="};
            bool own = false;
            // rfind with position 0 only matches at the start, so this is a prefix test.
            for (const char* prefix : kOwn)
                own = own || text.rfind(prefix, 0) == 0;
            if (!own)
                environment.push_back(text);
        }
        const char* path = getenv("PATH");
        // The folder's bin comes first, so the no-op xdg-open made by PrepareFolder shadows any
        // system one.
        environment.push_back("PATH=" + folder + "/bin:" + (path ? path : "/usr/bin:/bin"));
        environment.push_back("PELLOR_DISPLAY=headless");
        environment.push_back("PELLOR_CONFIG_DIR=" + folder + "/config");
        environment.push_back("ASAN_OPTIONS=detect_leaks=1:exitcode=86:print_summary=1");
        environment.push_back("UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=87");
        std::vector<char*> argv, envp;
        for (const std::string& text : arguments)
            argv.push_back(const_cast<char*>(text.c_str()));
        argv.push_back(nullptr);
        for (const std::string& text : environment)
            envp.push_back(const_cast<char*>(text.c_str()));
        envp.push_back(nullptr);
        const std::string out = folder + "/stdout.txt", err = folder + "/stderr.txt";
        // On failure no child exists and m_pid stays negative, so Kill and the destructor do
        // nothing.
        m_pid = fork();
        if (m_pid < 0)
            return false;
        if (m_pid == 0) {
            // A process group of its own lets Kill signal the program and anything it started. The
            // parent calls setpgid as well, so the group exists whichever side runs first.
            setpgid(0, 0);
            const int in = open("/dev/null", O_RDONLY);
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Exit status 127 from setup or execve failure reaches Judge as a wrong exit code and
            // is reported as a crash.
            if (in < 0 || o < 0 || e < 0 || chdir(folder.c_str()) != 0)
                _exit(127);
            dup2(in, 0);
            dup2(o, 1);
            dup2(e, 2);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        // The matching parent-side setpgid call; see the child branch above.
        setpgid(m_pid, m_pid);
        return true;
    }

    // True once it has ended (then status and usage hold).
    bool Ended() {
        // The result is cached once the child is reaped, because wait4 must not be called again on
        // a reaped pid.
        if (m_ended)
            return true;
        // WNOHANG makes this a poll. The same call fills the exit status and the resource usage
        // that PeakKb reads.
        const pid_t done = wait4(m_pid, &m_status, WNOHANG, &m_usage);
        m_ended = done == m_pid;
        return m_ended;
    }

    // Polls every 5 ms. On timeout it returns false and leaves the program running, so the caller
    // still has to Kill it.
    bool WaitEnd(uint32_t ms) {
        const Clock::time_point start = Clock::now();
        while (!Ended()) {
            if (Expired(start, ms))
                return false;
            usleep(5000);
        }
        return true;
    }

    // Where every thread stood, for a hang's report.
    std::string Stacks() const {
        // Attaches gdb in batch mode to print every thread's backtrace, capped at 60 s by timeout.
        // It only works while the process lives, so fail calls it before Kill.
        const std::string command =
            "timeout 60 gdb -p " + std::to_string(m_pid) + " -batch -ex 'thread apply all bt' 2>&1";
        std::string text;
        // If popen fails, the report is empty.
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
                text.append(buffer, n);
            pclose(pipe);
        }
        return text;
    }

    void Kill() {
        if (m_pid > 0 && !m_ended) {
            // The negative pid sends SIGKILL to the whole process group. The loop then reaps the
            // child so Status and PeakKb hold.
            kill(-m_pid, SIGKILL);
            while (!Ended())
                usleep(1000);
        }
    }

    // Any early return from RunConversation therefore still kills and reaps the child.
    ~Program() { Kill(); }

    int Status() const { return m_status; }
    // ru_maxrss is in kilobytes on Linux; Judge compares it with memoryBoundKb.
    long PeakKb() const { return m_usage.ru_maxrss; }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
    rusage m_usage{};
};

// The connection to the program: frames in, bytes out, never blocking.
class Link {
public:
    ~Link() { Close(); }

    // The address is zeroed, so sin_port is 0 and the kernel picks a free loopback port;
    // getsockname then reads which one. The chain short-circuits at the first failing step, and a
    // port of 0 counts as failure.
    bool Listen() {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        return m_listener >= 0 &&
               bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
               listen(m_listener, 4) == 0 &&
               getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
               (m_port = ntohs(address.sin_port)) != 0;
    }
    UINT Port() const { return m_port; }

    // Waits up to waitMs for the program to connect. The accepted socket is non-blocking, so later
    // Read and Write calls never stall on it.
    bool Accept(uint32_t waitMs) {
        pollfd listening{m_listener, POLLIN, 0};
        if (poll(&listening, 1, int(waitMs)) != 1)
            return false;
        m_socket = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        return m_socket >= 0;
    }

    // Reads what has come, waiting up to waitMs for something. False once
    // the program closed its side.
    bool Read(int waitMs) {
        if (m_socket < 0 || m_closedByPeer)
            return false;
        pollfd socket{m_socket, POLLIN, 0};
        // A timeout or poll error returns true: nothing new arrived, but the connection is not
        // known to be closed.
        if (poll(&socket, 1, waitMs) <= 0)
            return true;
        char buffer[65536];
        // Drains the socket until it would block. A return of 0 is an orderly close; any other
        // error except EAGAIN, EWOULDBLOCK or EINTR is also treated as the peer going away.
        for (;;) {
            const ssize_t n = recv(m_socket, buffer, sizeof buffer, 0);
            if (n > 0) {
                m_in.append(buffer, size_t(n));
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                m_closedByPeer = true;
            break;
        }
        // Frames that arrived before a close are still parsed and counted.
        TakeFrames();
        return !m_closedByPeer;
    }

    // Writes all bytes, reading meanwhile; false when the program stopped
    // reading for longer than waitMs or went away (then ClosedByPeer).
    bool Write(const std::vector<uint8_t>& bytes, uint32_t waitMs) {
        // The waitMs deadline covers the whole write, measured from its start, not from the last
        // progress.
        size_t done = 0;
        const Clock::time_point start = Clock::now();
        while (done < bytes.size()) {
            // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE in the harness; the failure
            // comes back as an error instead.
            const ssize_t n =
                send(m_socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += size_t(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                // The program closed the connection (it may not have ended
                // yet): it went away, it did not stop reading.
                m_closedByPeer = true;
                return false;
            }
            if (Expired(start, waitMs))
                return false;
            pollfd socket{m_socket, POLLOUT, 0};
            // While the send buffer is full, it waits up to 10 ms for room and then drains the
            // program's output. Otherwise both sides could block on full buffers.
            poll(&socket, 1, 10);
            Read(0);
        }
        return true;
    }

    // Resets both descriptors to -1, so the destructor's Close after an explicit one closes
    // nothing twice.
    void Close() {
        for (int* fd : {&m_socket, &m_listener}) {
            if (*fd >= 0)
                close(*fd);
            *fd = -1;
        }
    }

    bool ClosedByPeer() const { return m_closedByPeer; }
    // The program said it leaves the table: leave, escape or trusteeship exit.
    bool Leaving() const {
        // A peer that closed the connection also counts as leaving, as do any of the three leave
        // frames.
        return m_closedByPeer ||
               Count(kFrameLeave) + Count(kFrameEscape) + Count(kFrameTrustExit) > 0;
    }
    // Frames the program sent, by type, and its answers to table records.
    int Count(DWORD type) const { return m_counts.count(type) ? m_counts.at(type) : 0; }
    // Counts only game-record frames whose id is kMsgWatcherView; RunConversation compares this
    // with a count taken before the probe.
    int Answers() const { return m_answers; }
    const std::vector<uint8_t>& Login() const { return m_login; }

private:
    // A frame starts with a 4-byte type and a 4-byte length, read in host byte order. The header
    // size depends on the type, and length counts the payload after it. Example: header 8 and
    // length 20 need 28 bytes; with 27 buffered the frame waits in m_in for the next Read.
    void TakeFrames() {
        while (m_in.size() >= 8) {
            DWORD type, length;
            memcpy(&type, m_in.data(), 4);
            memcpy(&length, m_in.data() + 4, 4);
            const size_t header = FrameHeaderSize(type);
            if (m_in.size() < header + size_t(length))
                return;
            const std::string payload = m_in.substr(header, length);
            ++m_counts[type];
            // A later login frame replaces the payload kept from an earlier one.
            if (type == kFrameLogin)
                m_login.assign(payload.begin(), payload.end());
            int id = 0;
            if (type == kFrameGameRecord &&
                PeekGameRecordId(payload.data(), int(payload.size()), &id) && id == kMsgWatcherView)
                ++m_answers;
            // Drops the consumed frame, so the next one starts at offset 0.
            m_in.erase(0, header + length);
        }
    }

    int m_listener = -1;
    int m_socket = -1;
    UINT m_port = 0;
    // Bytes received but not yet parsed into complete frames.
    std::string m_in;
    bool m_closedByPeer = false;
    // How many frames of each type arrived; Count reads it without inserting.
    std::map<DWORD, int> m_counts;
    int m_answers = 0;
    std::vector<uint8_t> m_login;
};

// The log's GBK text in UTF-8, as the plan's texts are written.
std::string Utf8OfGbk(const std::string& gbk) {
    // If no GBK converter is available, the bytes are returned unconverted.
    iconv_t convert = iconv_open("UTF-8", "GBK");
    if (convert == iconv_t(-1))
        return gbk;
    // A GBK character is one or two bytes and becomes at most three in UTF-8, so twice the input
    // length plus slack fits every output.
    std::string out(gbk.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(gbk.data());
    size_t inLeft = gbk.size();
    char* to = out.data();
    size_t toLeft = out.size();
    // On an invalid or truncated sequence, one byte is skipped and conversion resumes. Any other
    // error stops it, keeping what was converted so far.
    while (inLeft > 0 && iconv(convert, &in, &inLeft, &to, &toLeft) == size_t(-1)) {
        if (errno != EILSEQ && errno != EINVAL)
            break;
        ++in; // a byte GBK does not know is passed over
        --inLeft;
    }
    iconv_close(convert);
    // Trims the buffer to the bytes actually written.
    out.resize(out.size() - toLeft);
    return out;
}

// What the unattended program told the player so far: the text of each box
// it printed ("Pellor: text"), in order; a line without the sign goes on the
// box of the line before it (a box of more than one line).
std::vector<std::string> BoxesTold(const std::string& folder) {
    // Rereads stdout on each call, so repeated calls see the output so far. Example: lines
    // "<sign>A", "more", "<sign>B" give {"A\nmore", "B"}. Lines before the first sign are dropped.
    std::vector<std::string> told;
    std::istringstream lines(ReadFile(folder + "/stdout.txt"));
    const std::string sign = "Pellor: ";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(sign, 0) == 0)
            told.push_back(line.substr(sign.size()));
        else if (!told.empty())
            told.back() += "\n" + line;
    }
    return told;
}

// Quotes and joins the texts for messages: {"a", "b"} becomes ["a", "b"], and an empty list
// becomes [].
std::string Listed(const std::vector<std::string>& texts) {
    std::string list;
    for (const std::string& text : texts)
        list += (list.empty() ? "\"" : ", \"") + text + "\"";
    return "[" + list + "]";
}

// Reads from the program while time passes.
void ReadFor(Link& link, uint32_t ms) {
    // Reads in 5 ms polls, so frames keep being consumed and counted during a pause.
    const Clock::time_point start = Clock::now();
    while (!Expired(start, ms))
        link.Read(5);
}

// The login as the plan has it. True once the program has entered (sent
// 0x208) having been told what the plan says; false with the verdict when
// it did not enter, or was told something else. An entry that the plan
// refuses ends false with kPassed when the player was told why.
bool PlayLogin(Link& link, Program& program, const RunSettings& settings, const LoginPlan& plan,
               Outcome& outcome) {
    // The overall deadline, waitMs after start, covers waiting for the login frame and, extended
    // by delayMs, waiting for entry.
    const uint32_t waitMs = settings.loginMs;
    const Clock::time_point start = Clock::now();
    // Sets kUntold with the given detail and zero timings, and returns false so callers can return
    // it directly.
    const auto untold = [&](const std::string& detail) {
        outcome = Outcome{Verdict::kUntold, detail, 0, 0};
        return false;
    };
    // Read returns false once the peer has closed, which ends the wait as well.
    while (link.Count(kFrameLogin) == 0) {
        if (!link.Read(10) || program.Ended() || Expired(start, waitMs)) {
            outcome = Outcome{Verdict::kNoLogin, "the program did not log in", 0, 0};
            return false;
        }
    }
    // Timing for the keep-waiting question counts from the login frame, not from the connection.
    const Clock::time_point loginAt = Clock::now();
    LoginRequest request;
    // The parsed request is not used further; only a malformed frame matters here.
    if (ParseLoginRequest(link.Login().data(), link.Login().size(), request) != LoginFault::kNone) {
        outcome = Outcome{Verdict::kNoLogin, "the program's login frame is malformed", 0, 0};
        return false;
    }
    switch (plan.phase) {
    case LoginPhase::kSilent: {
        // The question comes once the wait's period has passed, and not much later.
        const uint32_t latest = settings.waitPeriodMs + settings.questionLateMs;
        while (BoxesTold(settings.folder).empty()) {
            if (Expired(loginAt, latest) || program.Ended())
                return untold("no keep-waiting question within " + std::to_string(latest) +
                              " ms of the login");
            link.Read(10);
        }
        const double askedAfter = SecondsSince(loginAt);
        if (askedAfter * 1000 < settings.waitPeriodMs - 500)
            return untold("asked whether to wait on after only " + std::to_string(askedAfter) +
                          " s");
        // The reply is held back for the plan's delay after the question.
        ReadFor(link, plan.delayMs);
        break;
    }
    case LoginPhase::kSlow:
    case LoginPhase::kDropped:
        ReadFor(link, plan.delayMs);
        break;
    case LoginPhase::kFramesFirst:
        // Each planned frame is sent after its pause. The first write that fails stops the
        // sequence, and the reply is still attempted below.
        for (const Write& write : plan.before) {
            ReadFor(link, write.pauseBeforeMs);
            if (!link.Write(write.bytes, waitMs))
                break;
        }
        break;
    // The other phases, the SOCKS one among them, go straight to the reply.
    default:
        break;
    }
    // An empty reply means the connection is dropped instead of answered.
    if (plan.reply.empty())
        link.Close();
    else
        link.Write(plan.reply, waitMs);
    // The program is expected to exit by itself; PlayLogin then returns false whatever happens,
    // and RunConversation tells the cases apart by the verdict.
    if (plan.entryFails) {
        // The program ends by itself once it has said why.
        link.Read(10);
        link.Close();
        if (!program.WaitEnd(settings.exitMs)) {
            outcome = Outcome{Verdict::kHang, "the program did not end after a failed entry", 0, 0};
            return false;
        }
        // kPassed is set before the checks so that only a mismatch below replaces it with kUntold.
        outcome = Outcome{Verdict::kPassed, {}, 0, 0};
        const std::vector<std::string> told = BoxesTold(settings.folder);
        // The boxes must match the plan exactly and in order; one extra box fails.
        if (told != plan.told)
            return untold("told " + Listed(told) + " where " + Listed(plan.told) + " is the truth");
        // The log is GBK, so it is converted before searching for the UTF-8 texts the plan holds.
        const std::string log = Utf8OfGbk(ReadFile(settings.folder + "/Pellor2.log"));
        const size_t line = log.find("进入游戏通道失败! (");
        // Only the first failed-entry line is searched, up to its newline or the end of the log,
        // and it must contain the plan's reason.
        if (line == std::string::npos ||
            log.substr(line, log.find('\n', line) - line).find(plan.reason) == std::string::npos)
            return untold("the log's failed entry does not name \"" + plan.reason + "\"");
        return false;
    }
    // Entry must arrive by the login deadline plus the plan's delay, both counted from the
    // connection.
    while (link.Count(kFrameEntered) == 0) {
        if (!link.Read(10) || program.Ended() || Expired(start, waitMs + plan.delayMs)) {
            outcome = Outcome{Verdict::kNoLogin, "the program did not enter after its login", 0, 0};
            return false;
        }
    }
    // Boxes are compared once entry is seen, so anything told before the table must already be on
    // stdout.
    const std::vector<std::string> told = BoxesTold(settings.folder);
    if (told != plan.told)
        return untold("told " + Listed(told) + " before the table where " + Listed(plan.told) +
                      " is the truth");
    return true;
}

// What is wrong with the refusals in the program's log, or empty: each
// refused record is logged once, with its reason, right after the line that
// took it in, and every record whose layout or fields the check refuses
// whatever the table holds (due of them) is.
std::string RefusalFault(const std::string& log, int due) {
    // The previous line is kept so each refusal can be matched against the line just before it.
    std::istringstream lines(log);
    std::string previous, line;
    int refused = 0;
    while (std::getline(lines, line)) {
        // Log lines may end in CRLF; the carriage return is stripped before matching.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string sign = "Refused game record ";
        const size_t at = line.find(sign);
        if (at != std::string::npos) {
            ++refused;
            // The id is the text from after the sign up to the next space. Example: "Refused game
            // record 17 x: bad" gives "17", and the previous line must contain " 17,".
            const std::string id = line.substr(at + sign.size(), line.find(' ', at + sign.size()) -
                                                                     (at + sign.size()));
            // A reason is text after ": " that is not empty.
            const size_t reason = line.find(": ", at);
            if (reason == std::string::npos || reason + 2 >= line.size())
                return "a refusal without its reason: " + line;
            if (previous.find(" " + id + ",") == std::string::npos)
                return "a refusal that does not follow its record: " + line;
        }
        previous = line;
    }
    // due is a lower bound: more logged refusals than due still pass.
    if (refused < due)
        return std::to_string(refused) + " refusals logged where " + std::to_string(due) +
               " are due";
    return {};
}

// The first line of a sanitizer's report, or empty when there is none.
std::string SanitizerReport(const std::string& errors) {
    // The signs are tried in this order, so an AddressSanitizer line is reported even when another
    // report appears earlier in the text. The whole line holding the first match is returned.
    for (const char* sign : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                             "runtime error:", "ERROR: UndefinedBehaviorSanitizer"}) {
        const size_t at = errors.find(sign);
        if (at == std::string::npos)
            continue;
        const size_t start = errors.rfind('\n', at);
        const size_t end = errors.find('\n', at);
        return errors.substr(start == std::string::npos ? 0 : start + 1,
                             end == std::string::npos
                                 ? std::string::npos
                                 : end - (start == std::string::npos ? 0 : start + 1));
    }
    return {};
}

// A SOCKS 5 proxy of Debian's (microsocks) on a free loopback port, for a
// login that goes through one; stopped with the conversation.
class SocksProxy {
public:
    // Stops the proxy with SIGTERM and reaps it, after the program has already been destroyed,
    // since the proxy is declared before it.
    ~SocksProxy() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // False when microsocks is not installed or does not take connections.
    bool Start() {
        const char* const kProgram = "/usr/bin/microsocks";
        if (access(kProgram, X_OK) != 0)
            return false;
        // Binding to port 0 makes the kernel choose a free port. The probe socket is closed right
        // after, so the proxy can bind that port.
        const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(probe, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        close(probe);
        const std::string port = std::to_string(m_port);
        const char* argv[] = {kProgram, "-i", "127.0.0.1", "-p", port.c_str(), nullptr};
        // It says a line per connection: not into the host's report.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        // Both stdout and stderr go to /dev/null.
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const int spawned =
            posix_spawn(&m_pid, kProgram, &quiet, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0) {
            m_pid = -1;
            return false;
        }
        // It takes connections a moment after it starts.
        for (int attempt = 0; attempt < 200; ++attempt) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            if (up)
                return true;
            usleep(10000);
        }
        return false;
    }
    unsigned Port() const { return m_port; }

private:
    pid_t m_pid = -1;
    unsigned m_port = 0;
};

// The program's registry with the way through a SOCKS 5 proxy.
void RecordProxy(const std::string& folder, unsigned port) {
    char portWord[16];
    // The port is written as eight hex digits, the form of a dword value: 1080 becomes 00000438.
    snprintf(portWord, sizeof portWord, "%08x", port);
    // Truncates and writes the registry file in the config folder, which Start passes to the
    // program through its config-folder variable.
    std::ofstream(folder + "/config/registry.txt")
        << "[HKEY_CURRENT_USER\\Software\\Quillane\\Game\\Share\\Proxy]\n"
        << "\"ProxyEnable\"=dword:00000001\n"
        << "\"SocksServer\"=sz:\"127.0.0.1\"\n"
        << "\"SocksPort\"=dword:" << portWord << "\n"
        << "\"SocksVersion\"=dword:00000005\n";
}

// Clears the files a previous run left and rebuilds the config folder empty. Filesystem errors are
// ignored.
void ResetFolder(const std::string& folder, const std::string& program) {
    std::error_code ignored;
    for (const char* name : {"Pellor2.log", "stdout.txt", "stderr.txt", "stacks.txt"})
        fs::remove(folder + "/" + name, ignored);
    fs::remove_all(folder + "/snapshot", ignored);
    fs::remove_all(folder + "/config", ignored);
    fs::create_directories(folder + "/config", ignored);
    // A fresh ini is copied from the program's own folder on each run, so the line appended below
    // never piles up across runs.
    fs::copy_file(fs::path(program).parent_path() / "pellor2.ini", folder + "/pellor2.ini",
                  fs::copy_options::overwrite_existing, ignored);
    // Watchers may see my cards: the program then answers every table record
    // with the watchers' view, which the probe waits for.
    std::ofstream(folder + "/pellor2.ini", std::ios::app) << "\r\n[Setting]\r\nAllowWatch=1\r\n";
}

// The checks run in order: sanitizer report, signal, exit code, memory. The first that applies
// replaces the verdict, and otherwise the given outcome is returned with its peak memory. Example:
// an ASan exit with code 86 and a report in stderr gives kSanitizer, not kCrash.
Outcome Judge(Program& program, const RunSettings& settings, Outcome outcome,
              int expectedExit = 0) {
    outcome.peakKb = program.PeakKb();
    const std::string errors = ReadFile(settings.folder + "/stderr.txt");
    const std::string report = SanitizerReport(errors);
    if (!report.empty())
        return Outcome{Verdict::kSanitizer, report, outcome.peakKb, outcome.seconds};
    const int status = program.Status();
    // A signal is checked first because WEXITSTATUS only holds for a normal exit.
    if (WIFSIGNALED(status))
        return Outcome{Verdict::kCrash, "killed by signal " + std::to_string(WTERMSIG(status)),
                       outcome.peakKb, outcome.seconds};
    if (WEXITSTATUS(status) != expectedExit)
        return Outcome{Verdict::kCrash, "exit code " + std::to_string(WEXITSTATUS(status)),
                       outcome.peakKb, outcome.seconds};
    if (outcome.peakKb > settings.memoryBoundKb)
        return Outcome{Verdict::kMemory, std::to_string(outcome.peakKb / 1024) + " MiB at its peak",
                       outcome.peakKb, outcome.seconds};
    return outcome;
}

} // namespace

// Values outside the enumeration fall through to "?".
const char* VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::kPassed:
        return "passed";
    case Verdict::kLeftEarly:
        return "left the table by itself";
    case Verdict::kNoLogin:
        return "no login";
    case Verdict::kSanitizer:
        return "sanitizer report";
    case Verdict::kCrash:
        return "crash";
    case Verdict::kHang:
        return "hang";
    case Verdict::kMemory:
        return "over the memory bound";
    case Verdict::kRefusals:
        return "refusals not logged once";
    case Verdict::kUntold:
        return "the player not told the truth";
    }
    return "?";
}

bool PrepareFolder(const std::string& program, const std::string& folder, std::string& error) {
    // One error code is shared by the steps; each call that takes it clears it on success.
    std::error_code failure;
    // Made afresh: a program of an earlier build would not match the
    // libraries it loads from the build.
    fs::remove_all(folder, failure);
    fs::create_directories(folder + "/bin", failure);
    const fs::path source = fs::path(program).parent_path();
    for (const fs::directory_entry& entry : fs::directory_iterator(source, failure)) {
        const std::string name = entry.path().filename().string();
        const fs::path target = fs::path(folder) / name;
        // The log, snapshot and ini are per-run state that ResetFolder handles, so they are not
        // linked here.
        if (name == "Pellor2.log" || name == "snapshot" || name == "pellor2.ini")
            continue;
        if (name == "Pellor") {
            // The program finds its folder from its own path: a link of its
            // own here, or a copy where a link cannot be made.
            fs::create_hard_link(entry.path(), target, failure);
            if (failure)
                fs::copy_file(entry.path(), target, failure);
        } else {
            // Everything else is a symbolic link, so the folder always sees the current build's
            // files.
            fs::create_symlink(entry.path(), target, failure);
        }
        if (failure) {
            error = "cannot place " + name + " in " + folder + ": " + failure.message();
            return false;
        }
    }
    // The stub exits 0 and sits in the bin folder that Start puts first on PATH, so xdg-open opens
    // nothing during a run.
    std::ofstream opener(folder + "/bin/xdg-open");
    opener << "#!/bin/sh\nexit 0\n";
    opener.close();
    // owner_all replaces the mode, making the script executable by its owner.
    fs::permissions(folder + "/bin/xdg-open", fs::perms::owner_all, failure);
    if (failure) {
        error = "cannot make the opener in " + folder;
        return false;
    }
    return true;
}

Outcome RunConversation(const RunSettings& settings, const Conversation& conversation) {
    const Clock::time_point start = Clock::now();
    Outcome outcome;
    ResetFolder(settings.folder, settings.program);
    const LoginPlan& plan = conversation.login;
    // Declared before link and program, so it is destroyed after both and outlives the program.
    SocksProxy proxy;
    // If Start fails, no registry entry is written and the login goes directly.
    if (plan.phase == LoginPhase::kThroughSocks) {
        // Without microsocks the login goes the direct way.
        if (proxy.Start())
            RecordProxy(settings.folder, proxy.Port());
    }
    Link link;
    Program program;
    if (!link.Listen() || !program.Start(settings, link.Port()))
        return Outcome{Verdict::kNoLogin, "cannot start the program", 0, 0};
    // A program that already ended is judged as it is. A live one first gets its stacks saved,
    // then is killed. Only a sanitizer verdict replaces the given one; the kill's signal would
    // otherwise read as a crash.
    const auto fail = [&](Verdict verdict, const std::string& detail) {
        outcome.seconds = SecondsSince(start);
        if (program.Ended())
            return Judge(program, settings, Outcome{verdict, detail, 0, outcome.seconds});
        std::ofstream(settings.folder + "/stacks.txt") << program.Stacks();
        program.Kill();
        Outcome judged = Judge(program, settings, Outcome{verdict, detail, 0, outcome.seconds});
        // A sanitizer's report says more than the kill that followed it.
        return judged.verdict == Verdict::kSanitizer
                   ? judged
                   : Outcome{verdict, detail, judged.peakKb, outcome.seconds};
    };
    if (!link.Accept(settings.loginMs))
        return fail(Verdict::kNoLogin, "the program did not connect");
    Outcome atLogin;
    // A planned entry failure that ended in kPassed or kUntold is judged with exit code 1
    // expected. Every other login failure goes through fail.
    if (!PlayLogin(link, program, settings, plan, atLogin)) {
        if (!plan.entryFails ||
            (atLogin.verdict != Verdict::kPassed && atLogin.verdict != Verdict::kUntold))
            return fail(atLogin.verdict, atLogin.detail);
        // The entry failed as planned and the program ended: cleanly, it
        // says so with 1.
        atLogin.seconds = SecondsSince(start);
        Outcome judged = Judge(program, settings, atLogin, 1);
        // For an entry that fails as planned, the whole run is the login.
        judged.loginSeconds = judged.seconds;
        return judged;
    }
    const double loginSeconds = SecondsSince(start);

    // The body; the program may leave by itself on the way (a game over).
    const std::string logPath = settings.folder + "/Pellor2.log";
    bool left = false;
    // Each pause reads in 1 ms polls. A failed write counts as leaving when the program closed or
    // ended, and as a hang when it stopped reading.
    for (const Write& write : conversation.body) {
        const Clock::time_point pause = Clock::now();
        while (!Expired(pause, write.pauseBeforeMs))
            link.Read(1);
        if (!link.Write(write.bytes, settings.probeMs)) {
            if (!link.ClosedByPeer() && !program.Ended())
                return fail(Verdict::kHang, "stopped reading in the body");
            left = true;
            break;
        }
    }
    // The baseline for the answer count, taken before the probe is sent.
    const int answersBefore = link.Answers();
    bool marked = false;
    if (!left && link.Write(conversation.probe, settings.probeMs)) {
        // The marker is searched as plain text in the log.
        const std::string marker = "91e," + std::to_string(conversation.markerLength);
        const Clock::time_point probe = Clock::now();
        // Two limits apply: probeMs without any log growth, and an overall cap. Example: a probeMs
        // of 2000, probeMsPerFrame of 100 and 50 outline entries give kProbeRounds × 2000 + 5000
        // ms.
        const uint32_t longestMs = RunSettings::kProbeRounds * settings.probeMs +
                                   settings.probeMsPerFrame * uint32_t(conversation.outline.size());
        Clock::time_point progress = probe;
        size_t logged = 0;
        while (!marked && !link.Leaving() && !program.Ended()) {
            if (Expired(progress, settings.probeMs))
                return fail(Verdict::kHang, "the marker was not taken, and nothing new logged");
            if (Expired(probe, longestMs))
                return fail(Verdict::kHang, "the marker was not taken in time");
            link.Read(20);
            const std::string log = ReadFile(logPath);
            // Any change in the log's size counts as progress and resets the no-progress watchdog.
            if (log.size() != logged) {
                logged = log.size();
                progress = Clock::now();
            }
            marked = log.find(marker) != std::string::npos;
        }
        const Clock::time_point answer = Clock::now();
        // Once the marker is logged, the answer count must rise within answerMs, unless the
        // program leaves or ends.
        while (marked && link.Answers() == answersBefore && !link.Leaving() && !program.Ended()) {
            if (Expired(answer, settings.answerMs))
                return fail(Verdict::kHang, "the probe's table record was not answered");
            link.Read(20);
        }
    }
    // A program that left the table on its way (a game over) is let go.
    left = left || !marked || link.Leaving() || program.Ended();
    // The ending bytes are only sent to a program still at the table.
    if (!left && !conversation.endingBytes.empty())
        link.Write(conversation.endingBytes, settings.exitMs);
    // Closing the connection is what the program should end on; no end within exitMs is a hang.
    link.Close();
    if (!program.WaitEnd(settings.exitMs))
        return fail(Verdict::kHang, "the program did not end after the close");
    outcome.seconds = SecondsSince(start);
    // kLeftEarly is set before Judge, so a sanitizer, crash or memory verdict still replaces it.
    if (left)
        outcome.verdict = Verdict::kLeftEarly;
    outcome = Judge(program, settings, outcome);
    outcome.loginSeconds = loginSeconds;
    // The log's refusals are only checked when nothing else failed.
    if (outcome.verdict == Verdict::kPassed) {
        const std::string fault = RefusalFault(ReadFile(logPath), conversation.refusalsDue);
        if (!fault.empty())
            outcome = Outcome{Verdict::kRefusals, fault, outcome.peakKb, outcome.seconds};
    }
    return outcome;
}

} // namespace hostile
