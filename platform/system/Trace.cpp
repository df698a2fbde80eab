/*
 * Holds one process-wide set of trace settings, read from the environment on first use and guarded
 * by one mutex. Each line goes through Emit to the listener, to every capture that keeps it, and
 * to standard error when its level is within its channel's. Trace formats a line only after
 * IsTraced says someone will see it. Failed asserts always abort; caught failures abort only while
 * asserts are live.
 */
#include "platform/system/Trace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace {

// Indexed by the TraceChannel value, so the names and the default levels follow the enum's order.
constexpr int kChannelCount = 6;
const char* const kChannelNames[kChannelCount] = {"network", "records", "referee",
                                                  "sprites", "sound",   "files"};

struct Settings {
    bool read = false;
    // Network and files trace their errors by default; the other four channels are off.
    int levels[kChannelCount] = {kTraceError, kTraceOff, kTraceOff,
                                 kTraceOff,   kTraceOff, kTraceError};
    bool assertsLive = false;
    TraceListener listener = nullptr;
    std::vector<TraceCapture*> captures;
};

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

Settings& TheSettings() {
    static Settings settings;
    return settings;
}

// "name=level" or "name"; all names every channel. Unknown names are passed over.
void ApplyEntry(Settings& settings, const std::string& entry) {
    const size_t equals = entry.find('=');
    const std::string name = entry.substr(0, equals);
    // A bare name means info; a level that is not a number reads as 0, which turns the channel
    // off.
    const int level =
        equals == std::string::npos ? kTraceInfo : std::atoi(entry.c_str() + equals + 1);
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (name == "all" || name == kChannelNames[channel])
            settings.levels[channel] = level;
}

void Read(Settings& settings) {
    const TraceListener listener = settings.listener;
    // A re-read starts from the defaults but keeps the listener and the live captures, whose
    // destructors still expect to find themselves in the list.
    std::vector<TraceCapture*> captures = std::move(settings.captures);
    settings = Settings{};
    settings.listener = listener;
    settings.captures = std::move(captures);
    settings.read = true;
    if (const char* text = std::getenv("PELLOR_TRACE")) {
        std::string list = text;
        size_t start = 0;
        // Splits at commas; empty entries, as in "a,,b" or after a trailing comma, are skipped.
        while (start <= list.size()) {
            const size_t comma = list.find(',', start);
            const std::string entry =
                list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!entry.empty())
                ApplyEntry(settings, entry);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    const char* asserts = std::getenv("PELLOR_ASSERTS");
    settings.assertsLive = asserts != nullptr && *asserts != '\0' && std::strcmp(asserts, "0") != 0;
}

Settings& Current() {
    Settings& settings = TheSettings();
    // Settings are read lazily on first use; every caller already holds Lock().
    if (!settings.read)
        Read(settings);
    return settings;
}

int Index(TraceChannel channel) {
    return int(channel);
}

// A capture keeps the error lines of its channel.
bool Keeps(const TraceCapture& capture, TraceChannel channel, int level) {
    return level == kTraceError && capture.Channel() == channel;
}

bool Captured(const Settings& settings, TraceChannel channel, int level) {
    return std::any_of(
        settings.captures.begin(), settings.captures.end(),
        [&](const TraceCapture* capture) { return Keeps(*capture, channel, level); });
}

void Emit(TraceChannel channel, int level, const char* text) {
    TraceListener listener = nullptr;
    bool traced = false;
    {
        std::lock_guard<std::mutex> guard(Lock());
        Settings& settings = Current();
        listener = settings.listener;
        traced = level <= settings.levels[Index(channel)];
        for (TraceCapture* capture : settings.captures)
            if (Keeps(*capture, channel, level))
                KeepTraceLine(*capture, text);
    }
    if (listener != nullptr)
        listener(channel, level, text);
    if (!traced)
        return;
    std::fprintf(stderr, "[%s] %s", kChannelNames[Index(channel)], text);
    const size_t length = std::strlen(text);
    // A newline is added only when the text lacks one, so "x\n" and "x" print alike.
    if (length == 0 || text[length - 1] != '\n')
        std::fputc('\n', stderr);
}

} // namespace

bool IsTraced(TraceChannel channel, int level) {
    std::lock_guard<std::mutex> guard(Lock());
    const Settings& settings = Current();
    // Any listener makes every line traced, so tests see lines of channels that are off.
    return settings.listener != nullptr || level <= settings.levels[Index(channel)] ||
           Captured(settings, channel, level);
}

void TraceV(TraceChannel channel, int level, LPCSTR format, va_list args) {
    if (format == nullptr || !IsTraced(channel, level))
        return;
    char text[1024];
    // Longer lines are cut to 1023 bytes plus the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    Emit(channel, level, text);
}

void Trace(TraceChannel channel, int level, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    TraceV(channel, level, format, args);
    va_end(args);
}

TraceListener SetTraceListener(TraceListener listener) {
    std::lock_guard<std::mutex> guard(Lock());
    Settings& settings = Current();
    TraceListener previous = settings.listener;
    settings.listener = listener;
    return previous;
}

void KeepTraceLine(TraceCapture& capture, LPCSTR text) {
    // Called from Emit with the lock held; trailing CR and LF are stripped, so "done\r\n" is kept
    // as "done".
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    capture.m_lines.push_back(std::move(line));
}

TraceCapture::TraceCapture(TraceChannel channel) : m_channel(channel) {
    std::lock_guard<std::mutex> guard(Lock());
    Current().captures.push_back(this);
}

TraceCapture::~TraceCapture() {
    std::lock_guard<std::mutex> guard(Lock());
    // Removes only this capture, so nested captures of the same channel keep theirs.
    std::erase(Current().captures, this);
}

std::vector<std::string> TraceCapture::Lines() const {
    std::lock_guard<std::mutex> guard(Lock());
    // Returned as a copy under the lock, since Emit may append from another thread.
    return m_lines;
}

void ReadTraceSettings() {
    std::lock_guard<std::mutex> guard(Lock());
    Read(TheSettings());
}

bool AreAssertsLive() {
    std::lock_guard<std::mutex> guard(Lock());
    return Current().assertsLive;
}

void AssertFailed(TraceChannel channel, LPCSTR file, int line, LPCSTR text) {
    char where[1200];
    std::snprintf(where, sizeof where, "assert failed at %s:%d: %s", file, line, text);
    Emit(channel, kTraceError, where);
    // Whatever the channel's level, the failure is seen before the end.
    std::fprintf(stderr, "%s\n", where);
    std::abort();
}

void ReportCaughtFailure(TraceChannel channel, LPCSTR text) {
    Emit(channel, kTraceError, text);
    if (!AreAssertsLive())
        return;
    std::fprintf(stderr, "a caught failure ends the test run: %s\n", text);
    std::abort();
}

} // namespace platform
