/*
 * Helpers for the wire tests. They put a launch record into the process's C runtime arguments,
 * build game records, payloads and fixed-width fields, and run a fixture that starts a table host.
 * The host's log lines and received frames are recorded so tests can count them, search them or
 * wait on them. The clock is installed after the path fixture's SetUp and released before its
 * TearDown. The host is torn down first, while that clock still stands.
 */
#include "WireFixture.h"

#include "HostTestKit.h"
#include "outside/CrtArguments.h"

#include <cstring>

namespace wire_test {

using platform_test::PumpUntil;

// The C runtime's argument count and vector are saved here, and the destructor puts them back.
LaunchArguments::LaunchArguments() : m_nSavedCount(__argc), m_pSavedVector(__argv) {}

LaunchArguments::~LaunchArguments() {
    __argc = m_nSavedCount;
    __argv = m_pSavedVector;
}

void LaunchArguments::Set(const LaunchFields& fields) {
    // The first text stands as the program's name, like argv[0], and the thirteen fields follow.
    // The port goes in as decimal text.
    m_texts = {"pellor",        fields.seat,       fields.userName,
               fields.nickName, fields.loginText,  fields.loginValue,
               fields.room,     fields.gameServer, std::to_string(fields.gameServerPort),
               fields.extra,    fields.chatServer, fields.chatServerPort,
               fields.level,    fields.numberValue};
    // A fourteenth field is added only when an option is given.
    if (!fields.option.empty())
        m_texts.push_back(fields.option);
    m_pointers.clear();
    // The pointers point into m_texts' own strings, so m_texts must stay unchanged while __argv
    // uses them.
    for (std::string& text : m_texts)
        m_pointers.push_back(text.data());
    // A null pointer ends the vector, as in a real argv, but is not counted in __argc.
    m_pointers.push_back(nullptr);
    __argc = int(m_texts.size());
    __argv = m_pointers.data();
}

std::vector<BYTE> NumberedRecord(int id, size_t length, uint32_t sequence) {
    // A record is at least 12 bytes long: an 8-byte head followed by the 4-byte sequence.
    std::vector<BYTE> record(std::max<size_t>(length, 12), 0);
    // The head holds the id and the length of everything after it. For a requested length of 5 the
    // record is 12 bytes and the head says 4.
    const int32_t head[2] = {id, int32_t(record.size() - 8)};
    memcpy(record.data(), head, sizeof head);
    memcpy(record.data() + 8, &sequence, sizeof sequence);
    for (size_t i = 12; i < record.size(); ++i)
        record[i] = BYTE(sequence * 7 + i);
    return record;
}

uint32_t SequenceOf(const std::vector<BYTE>& record) {
    // UINT32_MAX is returned for a record too short to hold a sequence.
    uint32_t sequence = UINT32_MAX;
    if (record.size() >= 12)
        memcpy(&sequence, record.data() + 8, sizeof sequence);
    return sequence;
}

Payload& Payload::Word(DWORD value) {
    // Each word is written least significant byte first: 0x11223344 becomes 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(BYTE(value >> (8 * i)));
    return *this;
}

Payload& Payload::Half(WORD value) {
    m_bytes.push_back(BYTE(value));
    m_bytes.push_back(BYTE(value >> 8));
    return *this;
}

Payload& Payload::Text(const std::string& text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    m_bytes.push_back(0);
    return *this;
}

Payload& Payload::PadTo(size_t offset) {
    // Padding only grows the payload. An offset already passed leaves it unchanged.
    if (m_bytes.size() < offset)
        m_bytes.resize(offset, 0);
    return *this;
}

std::string Field(const std::string& text, size_t width) {
    // A text longer than the width is cut and gets no NUL. "bob" in a width of 5 becomes "bob"
    // followed by two NULs.
    std::string field = text.substr(0, width);
    field.resize(width, '\0');
    return field;
}

void WireTest::SetUp() {
    PathFixture::SetUp();
    scopedClock.emplace(clock);
}

void WireTest::TearDown() {
    // The host is released before Settle, so anything its going posts is dealt with while the
    // manual clock is still in place.
    host.reset();
    // What the host's going left for the loop is dealt with under this clock.
    platform_test::Settle();
    scopedClock.reset();
    PathFixture::TearDown();
}

CTableHost::Options WireTest::HostOptions(int humanSeats) {
    CTableHost::Options options;
    options.table.humanSeats = humanSeats;
    options.table.rulesText = tools_test::PlainRules();
    options.table.seed = 11;
    options.tableNumber = 42;
    // A tick period of one day, so the clock never reaches a tick unless the test steps it that
    // far.
    options.tickMs = 24 * 3600 * 1000;
    return options;
}

void WireTest::StartHost(CTableHost::Options options) {
    // The log line handler is set before the host is made, so its log is recorded from Start on.
    options.log = [this](const std::string& line) { hostLog.push_back(line); };
    host = std::make_unique<CTableHost>(options);
    ASSERT_TRUE(host->Start());
    ASSERT_NE(host->Port(), 0u);
    host->onFrame = [this](int client, const tagMSGHEADER& header, const BYTE* payload) {
        // The payload is copied with header.length bytes. A null payload is recorded as empty.
        received.push_back(HostFrame{client, header.type,
                                     std::string(reinterpret_cast<const char*>(payload),
                                                 payload != nullptr ? header.length : 0)});
    };
}

void WireTest::SetLaunch(LaunchFields fields) {
    // The host's port is filled in only when no port is given and a host is already running.
    if (fields.gameServerPort == 0 && host)
        fields.gameServerPort = host->Port();
    launch.Set(fields);
}

bool WireTest::HostHasEntered(const std::string& name) {
    const int id = IdOf(name);
    // The host must have received a frame of type 0x208 from the client, the type EnterRaw sends
    // after login.
    return id >= 0 && HostGets(id, 0x208);
}

void WireTest::EnterRaw(tools_test::WireClient& raw, const std::string& name, uint16_t seat) {
    ASSERT_TRUE(raw.Login(host->Port(), name, seat)) << name;
    raw.Send(0x208);
    ASSERT_TRUE(PumpUntil([&] { return host->FindClient(name) >= 0; }));
}

void WireTest::SeatBobForWatchers(tools_test::WireClient& bob) {
    EnterRaw(bob, "bob", 0);
    ASSERT_TRUE(PumpUntil([&] { return host->Table().IsSeated(); }));
}

void WireAloneTest::SetUp() {
    WireTest::SetUp();
    StartHost(HostOptions(2));
    ASSERT_TRUE(Enter(client)) << client.Describe();
    id = IdOf("alice");
}

int WireTest::IdOf(const std::string& name) {
    // PumpUntil's result is ignored. The second lookup gives -1 if the host never knew the name.
    PumpUntil([&] { return host->FindClient(name) >= 0; });
    return host->FindClient(name);
}

int WireTest::CountReceived(int client, DWORD type) const {
    int count = 0;
    for (const HostFrame& frame : received)
        count += frame.client == client && frame.type == type;
    return count;
}

std::string WireTest::LastReceived(int client, DWORD type) const {
    for (auto it = received.rbegin(); it != received.rend(); ++it) {
        if (it->client == client && it->type == type)
            return it->payload;
    }
    return "";
}

bool WireTest::HostGets(int client, DWORD type, int count) {
    return PumpUntil([&] { return CountReceived(client, type) >= count; });
}

bool WireTest::Deliver(CRecordingClient& client, int clientId, DWORD type,
                       const std::vector<BYTE>& payload, const std::string& call, DWORD result,
                       bool compress) {
    // The count is taken before sending, so calls the client made earlier cannot satisfy the wait.
    const int before = client.Count(call);
    if (!host->SendFrameTo(clientId, type, payload, result, compress))
        return false;
    return PumpUntil([&] { return client.Count(call) > before; });
}

bool WireTest::Logged(const std::string& words) const {
    for (const std::string& line : hostLog) {
        if (line.find(words) != std::string::npos)
            return true;
    }
    return false;
}

bool WireTest::PumpWhileFlowing(const std::function<bool()>& done,
                                const std::function<size_t()>& progress) {
    for (;;) {
        // Each round counts as progress only if the value changed across its PumpUntil. A round
        // that times out with no change ends the loop with false.
        const size_t before = progress();
        if (PumpUntil(done))
            return true;
        if (progress() == before)
            return false;
    }
}

} // namespace wire_test
