// The login as the player meets it: the program and the library together
// against the local table host. A server that keeps the login waiting is
// asked about in the program's box and waited for or given up as the player
// answers; every refusal and failure reaches the player in words, and the
// log line of the failed entry says why.

#include "tests/app/StartupFixture.h"

#include "platform/controls/MessageBox.h"
#include "platform/window/Input.h"
#include "table/client/GameNetClient.h"
#include "tests/support/NameServerStandIn.h"

#include <poll.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace app_test {
namespace {

// Time moves only while the program waits: each of its sleeps is a tenth of
// a second, so a wait of a minute passes in a few hundred turns of its loop,
// and a modal box that waits for a timer jumps to it. Each sleep also gives
// the program's other threads (the name service's) a real millisecond.
class SteppingClock : public platform::ManualClock {
public:
    SteppingClock() { SetAutoAdvance(true); }
    void SleepMs(uint32_t) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Advance(100);
    }
};

const char kKeepWaiting[] = "服务器长时间没有响应，是否继续等待?";
const char kEntryFailed[] = "进入游戏通道失败!";

class StartupLoginTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        theApp.m_pfnUnattendedAnswer = &StartupLoginTest::Answer;
        answers() = {};
        askedAt().clear();
    }

    // The box's answers to the keep-waiting question in turn (OK when they
    // run out); every box is recorded with the time it came.
    static std::vector<int>& answers() {
        static std::vector<int> given;
        return given;
    }
    static std::vector<uint64_t>& askedAt() {
        static std::vector<uint64_t> times;
        return times;
    }
    static int Answer(const CString& text) {
        boxes().push_back((LPCSTR)text);
        askedAt().push_back(platform::GetClock().NowMs());
        if (text != kKeepWaiting || answers().empty())
            return IDOK;
        const int answer = answers().front();
        answers().erase(answers().begin());
        return answer;
    }

    // Starts the host and notes when the login frame reaches it.
    void StartHostNotingTheLogin(UINT loginDelayMs = 0) {
        StartHost(loginDelayMs);
        auto noteFrame = host->onFrame;
        host->onFrame = [this, noteFrame](int client, const tagMSGHEADER& header,
                                          const BYTE* payload) {
            if (header.type == 0x200)
                loginAt = platform::GetClock().NowMs();
            noteFrame(client, header, payload);
        };
    }

    // The last failed entry's line in the log, or "".
    std::string EntryFailureLine() const {
        const std::string log = Log();
        const size_t at = log.rfind(kEntryFailed);
        return at == std::string::npos ? std::string() : log.substr(at, log.find('\r', at) - at);
    }

    SteppingClock stepping;
    platform::ScopedClock useStepping{stepping};
    uint64_t loginAt = 0;
};

// The player at the screen: the program's own box asks, and a click on its
// OK button (which nothing covers, the splash included) says yes.
class BoxClicker {
public:
    BoxClicker() {
        Seen() = 0;
        Clicks() = 0;
        m_timer = SetTimer(nullptr, 0, 10, &BoxClicker::Look);
    }
    ~BoxClicker() { KillTimer(nullptr, m_timer); }
    // When the box was first seen (0: never), and the clicks it took.
    static uint64_t& Seen() {
        static uint64_t at = 0;
        return at;
    }
    static int& Clicks() {
        static int count = 0;
        return count;
    }

private:
    static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
        HWND box = FindWindow(nullptr, "提示");
        if (box == nullptr || !IsWindowVisible(box))
            return;
        if (Seen() == 0)
            Seen() = platform::GetClock().NowMs();
        // A click that does not reach the button is not clicked for ever.
        if (++Clicks() > 3) {
            PostMessage(box, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        RECT button{};
        GetWindowRect(GetDlgItem(box, IDOK), &button);
        const POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
        platform::InjectMouse(platform::MouseAction::Move, centre);
        platform::InjectMouse(platform::MouseAction::LeftDown, centre);
        platform::InjectMouse(platform::MouseAction::LeftUp, centre);
    }
    UINT_PTR m_timer = 0;
};

TEST_F(StartupLoginTest, ASlowServerIsAskedAboutAtThePeriodAndWaitedForWhenThePlayerSaysYes) {
    theApp.m_bUnattended = FALSE;
    StartHostNotingTheLogin(45000);
    Launch("1");
    BoxClicker player;
    ASSERT_TRUE(theApp.InitInstance()) << Log();
    // Asked once, within a second of the period, and answered with one click.
    ASSERT_NE(loginAt, 0u);
    ASSERT_NE(BoxClicker::Seen(), 0u) << "the question was not on the screen";
    EXPECT_GE(BoxClicker::Seen() - loginAt, 30000u);
    EXPECT_LT(BoxClicker::Seen() - loginAt, 31000u);
    EXPECT_EQ(BoxClicker::Clicks(), 1) << "the click did not reach the box's button";
    // It ended no game, and the late answer at 45 s entered the table.
    EXPECT_EQ(theClient.m_bTipShown, 0);
    EXPECT_GE(stepping.NowMs() - loginAt, 45000u);
    ASSERT_NE(theApp.m_pMainWnd, nullptr);
    EXPECT_GE(host->FindClient("alice"), 0);
    EXPECT_TRUE(platform_test::PumpUntil([&] { return CountReceived(0x208) == 1; }));
    EXPECT_TRUE(EntryFailureLine().empty()) << Log();
}

// A server on loopback that sends the bytes it was given to the one program
// that connects, then holds the connection until the program lets it go.
class RawServer {
public:
    explicit RawServer(std::string bytes) : m_bytes(std::move(bytes)) {
        m_thread = std::thread([this] {
            pollfd waiting{m_listener.fd, POLLIN, 0};
            if (::poll(&waiting, 1, 10000) != 1)
                return;
            platform_test::Peer peer(m_listener.Accept());
            peer.Write(m_bytes);
            pollfd held{peer.fd, POLLIN, 0};
            char sink[512];
            while (::poll(&held, 1, 10000) == 1 && ::recv(peer.fd, sink, sizeof sink, 0) > 0) {
            }
        });
    }
    ~RawServer() { m_thread.join(); }
    UINT Port() const { return m_listener.port; }

private:
    platform_test::LoopbackListener m_listener;
    std::string m_bytes;
    std::thread m_thread;
};

// 4096 bytes of noise: their first length word announces more than any frame.
std::string Noise() {
    std::mt19937 random(71);
    std::string bytes(4096, '\0');
    for (char& byte : bytes)
        byte = char(random());
    return bytes;
}

// The login's reply, compressed as no compression makes it.
std::string UninflatableReply() {
    const DWORD words[] = {0x80000200 | kFrameCompressed, 16, 1, 100};
    return std::string(reinterpret_cast<const char*>(words), sizeof words) + "not zlib data...";
}

const char kProxyKey[] = "Software\\Quillane\\Game\\Share\\Proxy";

// The SOCKS proxy the player's settings name, at a port of 127.0.0.1.
void UseProxy(UINT port) {
    HKEY proxy = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kProxyKey, &proxy), ERROR_SUCCESS);
    const DWORD values[] = {1, port, 5};
    const char* names[] = {"ProxyEnable", "SocksPort", "SocksVersion"};
    for (size_t i = 0; i < std::size(names); ++i)
        RegSetValueEx(proxy, names[i], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&values[i]),
                      sizeof(DWORD));
    RegSetValueEx(proxy, "SocksServer", 0, REG_SZ, reinterpret_cast<const BYTE*>("127.0.0.1"), 10);
    RegCloseKey(proxy);
}

// Every failed entry reaches the player in words and its log line says why:
// a silent server the player stops waiting for, the server's own reasons
// for a refusal, a connection that fails (no server on the port, a server
// name with no address, a proxy that cannot be reached), a server that sends
// what cannot be read (noise, a reply that does not inflate), a silent name
// server the player stops waiting for, a launch record that names no seat.
// A failed connection is told under the failure itself.
TEST_F(StartupLoginTest, AFailedEntryIsShownToThePlayerAndExplainedInTheLog) {
    using Answer = CTableHost::LoginAnswer;
    const char kIllegalName[] = "发现非法用户名企图登录！";
    const char kNotNow[] = "现在无法进入游戏通道，请过一会儿再试试";
    const std::string kFailedBecause = std::string(kEntryFailed) + "\n";
    const std::string kUnreadable =
        kFailedBecause + "服务器发来了本程序无法读取的数据，连接已断开！";
    const UINT nothingListens = platform_test::RefusingPort();
    const std::string noise = Noise();
    ASSERT_GT(*reinterpret_cast<const DWORD*>(&noise[4]), DWORD(kMaxFrameSize));
    // "silent.test" is a name the name server never answers for in time.
    platform_test::NameServerStandIn names({}, {"silent.test"});
    const struct {
        Answer answer;
        std::string seat;
        UINT port; // 0: the host's
        std::string server;
        UINT proxyPort; // 0: no proxy
        std::vector<std::string> told;
        std::string why;
        std::string sent = ""; // not empty: a server of these bytes stands at the port
    } cases[] = {
        {Answer::kNever,
         "1",
         0,
         "127.0.0.1",
         0,
         {kKeepWaiting, kEntryFailed},
         "did not answer within the wait, and the player stopped"},
        {Answer::kRefuseIllegalName,
         "1",
         0,
         "127.0.0.1",
         0,
         {kIllegalName, kEntryFailed},
         kIllegalName},
        {Answer::kRefuseNotNow, "1", 0, "127.0.0.1", 0, {kNotNow, kEntryFailed}, kNotNow},
        {Answer::kAccept,
         "1",
         nothingListens,
         "127.0.0.1",
         0,
         {kFailedBecause + "连接被拒绝：游戏服务器的地址和端口上没有服务在运行！"},
         "refused the connection (10061)"},
        {Answer::kAccept,
         "1",
         0,
         "no-such-host.invalid",
         0,
         {kFailedBecause + "找不到游戏服务器的地址！"},
         "name has no address (11001)"},
        {Answer::kAccept,
         "1",
         0,
         "127.0.0.1",
         nothingListens,
         {kFailedBecause + "无法连接到代理服务器！"},
         "the SOCKS proxy could not be reached"},
        {Answer::kAccept,
         "1",
         0,
         "silent.test",
         0,
         {kKeepWaiting, kEntryFailed},
         "did not answer within the wait, and the player stopped"},
        {Answer::kAccept,
         "1",
         0,
         "127.0.0.1",
         0,
         {kUnreadable},
         "larger than any frame (10040)",
         noise},
        {Answer::kAccept,
         "1",
         0,
         "127.0.0.1",
         0,
         {kUnreadable},
         "does not inflate (10204)",
         UninflatableReply()},
        {Answer::kAccept,
         "0",
         0,
         "127.0.0.1",
         0,
         {kEntryFailed},
         "launch record refused: seat 0 is not a seat"},
    };
    for (const auto& c : cases) {
        StartHostNotingTheLogin();
        host->SetLoginAnswer(c.answer);
        answers() = {IDCANCEL};
        boxes().clear();
        askedAt().clear();
        if (c.proxyPort != 0)
            UseProxy(c.proxyPort);
        std::unique_ptr<RawServer> raw;
        if (!c.sent.empty())
            raw = std::make_unique<RawServer>(c.sent);
        Launch(c.seat, raw ? raw->Port() : c.port, c.server);
        EXPECT_FALSE(theApp.InitInstance()) << c.why;
        EXPECT_EQ(boxes(), c.told) << c.why;
        if (c.answer == Answer::kNever) {
            ASSERT_FALSE(askedAt().empty());
            EXPECT_LT(askedAt()[0] - loginAt, 31000u) << "asked at the period";
        }
        EXPECT_NE(EntryFailureLine().find(c.why), std::string::npos) << Log();
        EXPECT_EQ(theApp.m_pMainWnd, nullptr) << c.why;
        EXPECT_EQ(host->FindClient("alice"), -1) << c.why;
        theApp.ExitInstance();
        host.reset();
        platform_test::Settle();
        RegDeleteKey(HKEY_CURRENT_USER, kProxyKey);
    }
}

} // namespace
} // namespace app_test
