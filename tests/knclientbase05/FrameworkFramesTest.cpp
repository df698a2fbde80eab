// The framing socket's own framework frames, on a plain subclass against a
// loopback peer: the answers it writes (read back byte for byte), the
// notices it shows (through recording tip callbacks), the prompt texts, the
// registry value and the windows it posts to.

#include "tests/knclientUI05/BoxFixture.h"
#include "tests/knclientbase05/ProcessArguments.h"

#include "tests/support/SocketTestKit.h"
#include "tests/support/TempFolder.h"

#include "knclientbase05/ChatSetup.h"
#include "knclientbase05/KNChat.h"
#include "knclientbase05/KNSocket.h"
#include "knclientbase05/LaunchInfo.h"
#include "knclientbase05/PromptTarget.h"
#include "knclientbase05/WebPopupTarget.h"
#include "outside/ChatControls.h"
#include "outside/CrtArguments.h"
#include "platform/system/Registry.h"
#include "platform/system/Shell.h"

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform_test::PumpUntil;
using platform_test::RecordingWnd;
using platform_test::Script;
using platform_test::Settle;

// Four bytes, low byte first: 0x231 becomes 31 02 00 00.
std::string Word(DWORD value) {
    return std::string{char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}
// Reads four bytes low byte first, the reverse of Word; bytes.at throws std::out_of_range past the
// end, so callers check the length first.
DWORD WordAt(const std::string& bytes, size_t at) {
    DWORD value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | BYTE(bytes.at(at + size_t(i)));
    return value;
}
// Header of type and payload size, plus a result word only for reply types; Frame(0x231, "") is 8
// bytes, and a reply with an 8-byte payload is 12 + 8 = 20.
std::string Frame(DWORD type, const std::string& payload, DWORD result = 0) {
    return Word(type) + Word(DWORD(payload.size())) + ((type & kFrameReply) ? Word(result) : "") +
           payload;
}
std::string Field(const std::string& text, size_t width) {
    // Pads with NULs or cuts to width: Field("Alice", 20) is 5 letters and 15 NULs, and a text of
    // 20 or more bytes keeps no terminator.
    return (text + std::string(width, '\0')).substr(0, width);
}

// One recorded tip call: text tips leave id at 0, id tips leave text empty; == compares all four
// fields.
struct Tip {
    std::string text;
    UINT id, style, extra;
    bool operator==(const Tip&) const = default;
};
// Globals because the tip callbacks are plain function pointers; SetUp resets both for each test.
std::vector<Tip> g_tips;
std::function<int(const Tip&)> g_answer;

int Answer() {
    // Passes the tip just recorded; with no g_answer set, every tip answers IDOK.
    return g_answer ? g_answer(g_tips.back()) : IDOK;
}
int TextTip(LPCSTR text, UINT style, UINT extra) {
    g_tips.push_back({text, 0, style, extra});
    return Answer();
}
int IdTip(UINT id, UINT style, UINT extra) {
    g_tips.push_back({"", id, style, extra});
    return Answer();
}

class Prompts : public CPromptTarget {
public:
    std::vector<std::string> texts;
    // Records every prompt text and always reports success.
    BOOL ShowPrompt(LPCSTR text) override {
        texts.push_back(text);
        return TRUE;
    }
};

class TestSocket : public CKNSocket {
public:
    using CKNSocket::OnClose;
};

// Sleeping spends the stepped time, so a reply wait runs out at once.
class SteppingClock : public platform::ManualClock {
public:
    // Instead of blocking, each sleep moves the manual clock forward by the same amount.
    void SleepMs(uint32_t ms) override { Advance(ms); }
};

class FrameworkFramesTest : public ui_test::BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        // Each test gets a fresh, empty configuration folder.
        setenv("PELLOR_CONFIG_DIR", config.Path().c_str(), 1);
        g_tips.clear();
        g_answer = nullptr;
        // The global launch info is saved and restored in TearDown; "Alice" is the own name that
        // the name-matching frames compare against.
        savedLaunch = theLaunchInfo;
        strcpy(theLaunchInfo.szUserName, "Alice");
        socket.SetTipCallbacks(TextTip, IdTip);
        socket.SetPromptWindow(&prompts);
        // No program is ever launched; each request is recorded as "verb file show", and 42, being
        // above 32, reads as success to ShellExecute callers.
        platform::SetShellExecuteHook([this](LPCSTR verb, LPCSTR file, int show) {
            opened.push_back(std::string(verb) + " " + file + " " + std::to_string(show));
            return INT_PTR(42);
        });
        // Done last, so every test starts with the socket connected to an accepted peer.
        Reconnect();
    }
    void TearDown() override {
        // The hook is removed and the socket closed before the main window is unset and destroyed.
        platform::SetShellExecuteHook({});
        socket.Close();
        AfxSetMainWnd(nullptr);
        if (mainWnd.m_hWnd != nullptr)
            mainWnd.DestroyWindow();
        theLaunchInfo = savedLaunch;
        unsetenv("PELLOR_CONFIG_DIR");
        BoxTest::TearDown();
    }
    // Closing the old peer first lets a test reconnect after the socket has closed; received is
    // cleared after Settle, so nothing sent while connecting is counted.
    void Reconnect() {
        peer.Close();
        ASSERT_TRUE(socket.Connect("127.0.0.1", listener.port, 0));
        peer.fd = listener.Accept();
        ASSERT_GE(peer.fd, 0);
        Settle();
        received.clear();
    }
    bool Open() const { return socket.m_hSocket != INVALID_SOCKET; }
    // Everything the peer got until it holds a frame of the type.
    bool ReadUntil(DWORD type) {
        // Walks the frames from the start, sizing each by its header (12 bytes for replies,
        // otherwise 8) plus its payload length; a frame of the type counts only once all its bytes
        // are in, otherwise the pump goes on.
        return PumpUntil([&] {
            received += peer.ReadAvailable();
            for (size_t at = 0; at + 8 <= received.size();) {
                const DWORD t = WordAt(received, at);
                const size_t size = ((t & kFrameReply) ? 12 : 8) + WordAt(received, at + 4);
                if (t == type && at + size <= received.size())
                    return true;
                at += size;
            }
            return false;
        });
    }
    // The frames go first, then an address query: once its answer is back,
    // the frames before it have all been handled.
    void Deliver(const std::string& frames) {
        // Cleared first, so afterwards received holds exactly the answers to these frames followed
        // by the 20-byte address answer.
        received.clear();
        peer.Write(frames + Frame(0x231, ""));
        ASSERT_TRUE(ReadUntil(0x80000231));
    }
    void CreateMainWindow(bool visible) {
        // The hook counts WM_CLOSE and returns 0, so the window survives and each close the socket
        // causes can be counted.
        mainWnd.hooks[WM_CLOSE] = [this](WPARAM, LPARAM) { return ++mainCloses, LRESULT(0); };
        ASSERT_TRUE(mainWnd.CreateTop(nullptr));
        mainWnd.ShowWindow(visible ? SW_SHOW : SW_HIDE);
        // Made the main window so the socket's posts and closes reach it.
        AfxSetMainWnd(&mainWnd);
    }
    // The resource string with the argument in its "%s".
    static std::string Notice(UINT id, const std::string& argument = "") {
        std::string text = StringOf(id);
        const size_t at = text.find("%s");
        // Only the first "%s" is replaced; a string without one comes back unchanged.
        return at == std::string::npos ? text : text.replace(at, 2, argument);
    }

    TempFolder config;
    platform_test::LoopbackListener listener;
    platform_test::Peer peer;
    TestSocket socket;
    Prompts prompts;
    std::vector<std::string> opened;
    std::string received;
    RecordingWnd mainWnd;
    int mainCloses = 0;
    tagLAUNCHINFO savedLaunch{};
};

TEST_F(FrameworkFramesTest, AddressQueryIsAnsweredWithTheRealLocalAddressAndPort) {
    // An empty delivery still brings the address answer, which is then the whole of received.
    Deliver("");
    sockaddr_in client{};
    socklen_t length = sizeof client;
    // The peer's view of the client address is the socket's own local address and port.
    ASSERT_EQ(getpeername(peer.fd, reinterpret_cast<sockaddr*>(&client), &length), 0);
    std::string address(4, '\0');
    memcpy(address.data(), &client.sin_addr, 4);
    // Payload: the 4 address bytes as they lie in sockaddr_in, then the port converted to host
    // order as a word, 8 bytes in all.
    EXPECT_EQ(received, Frame(0x80000231, address + Word(ntohs(client.sin_port)), 0));
}

TEST_F(FrameworkFramesTest, QuestionIsAnsweredWithItsIdTheButtonAndTheTypedText) {
    std::string shown;
    // The first step reads the question text and types the answer into the input box; the second
    // clicks the first button.
    Script::Run({[&] {
                     shown = TextOf(Item(GetActiveWindow(), IDC_KN_MSG_TEXT));
                     ::SetFocus(Item(GetActiveWindow(), IDC_KN_INPUT1));
                     Type("牌友");
                 },
                 [&] { Click(Item(GetActiveWindow(), IDC_KN_BUTTON1)); }});
    // Question payload: an id, a box style, two more words, then the text, here without a
    // terminator.
    peer.Write(Frame(0x230, Word(77) + Word(MB_OKCANCEL) + Word(0) + Word(1) + "名字?"));
    ASSERT_TRUE(ReadUntil(0x80000230));
    EXPECT_EQ(shown, "名字?");
    // The answer carries the question's id, the button pressed and the typed text with its NUL.
    EXPECT_EQ(received, Frame(0x80000230, Word(77) + Word(IDOK) + std::string("牌友") + '\0', 0));

    // Without a typed answer and left alone, the countdown answers.
    received.clear();
    peer.Write(Frame(0x230, Word(78) + Word(MB_OKCANCEL | MB_DEFBUTTON2) + Word(2) + Word(0) +
                                std::string("继续?") + '\0'));
    ASSERT_TRUE(ReadUntil(0x80000230));
    // With MB_DEFBUTTON2 the countdown picks the second button, IDCANCEL, and the empty text is a
    // single NUL.
    EXPECT_EQ(received, Frame(0x80000230, Word(78) + Word(IDCANCEL) + std::string(1, '\0'), 0));
}

TEST_F(FrameworkFramesTest, QuestionWithoutTextAndShortFramesGetNothing) {
    const std::string name = Field("Alice", 20);
    // Beyond the 16-byte question without text, each frame is one byte shorter than the payload
    // its type takes elsewhere in these tests (28, 12, 44, 648, a 20-byte name, and a name plus
    // one word); all are dropped without an answer.
    Deliver(Frame(0x230, std::string(16, '\1')) + Frame(0x230, std::string(15, '\1')) +
            Frame(0x225, std::string(27, '\0')) + Frame(0x234, std::string(11, '\0')) +
            Frame(0x244, name + std::string(23, 'r')) + Frame(0x249, std::string(647, 'h')) +
            Frame(0x8000021A, name.substr(0, 19), 1) + Frame(0x8000021B, name + "\1\0\0", 1));
    EXPECT_EQ(received.size(), 20u); // the address answer alone
    EXPECT_TRUE(g_tips.empty());
    EXPECT_TRUE(opened.empty());
    // No switch record was kept, so its first byte is still 0.
    EXPECT_EQ(socket.GetSwitchRecord()[0], 0);
    EXPECT_TRUE(Open());
}

// Whatever the bytes, every handled type ends without a fault (the
// sanitizer build reads along).
TEST_F(FrameworkFramesTest, HostilePayloadsOfEveryTypeAreHandledSafely) {
    const DWORD types[] = {0x160,      0x1A1,      0x225,      0x229,      0x22A,      0x22D,
                           0x234,      0x244,      0x249,      0x80000202, 0x80000219, 0x8000021A,
                           0x8000021B, 0x8000021C, 0x80000233, 0xFFFFFFFF};
    // A visible main window, so handlers that act on it run too.
    CreateMainWindow(true);
    for (DWORD type : types) {
        // Lengths sit on and around the payload sizes the handlers expect, such as 27/28 and
        // 647/648, filled with 0xFF or letters.
        for (size_t length : {0, 1, 20, 27, 28, 44, 647, 648, 1000}) {
            for (char fill : {'\xFF', 'A'}) {
                // A frame may close the socket; the next payload then starts from a fresh
                // connection.
                if (!Open())
                    Reconnect();
                received.clear();
                peer.Write(Frame(type, std::string(length, fill), 1) + Frame(0x231, ""));
                // Handled means either the socket closed or the address query after the frame got
                // its answer.
                ASSERT_TRUE(PumpUntil([&] {
                    received += peer.ReadAvailable();
                    return !Open() || received.find(Word(0x80000231)) != std::string::npos;
                })) << std::hex
                    << type << " " << length;
            }
        }
    }
    EXPECT_TRUE(opened.empty()); // none of it was a web address
}

TEST_F(FrameworkFramesTest, CloseErrorsBringTheirNoticesExceptForMinusOneAndCancel) {
    // A stream the program cannot read (a frame past any frame's size, one
    // that does not inflate) has its own notice: the server did not close.
    const std::pair<int, UINT> table[] = {
        {0, 29900},     {10054, 29900}, {10061, 29901}, {10052, 29902}, {10053, 29903},
        {10201, 29904}, {10202, 29905}, {10060, 29907}, {11001, 29909}, {10040, 29911},
        {10204, 29911}, {10065, 29906}, {-1, 0},        {10200, 0}};
    // Each error closes the socket; -1 and 10200 close it without a notice, and the others show
    // their id with MB_ICONEXCLAMATION.
    for (const auto& [error, id] : table) {
        g_tips.clear();
        if (!Open())
            Reconnect();
        socket.OnClose(error);
        EXPECT_FALSE(Open()) << error;
        const std::vector<Tip> expected =
            id ? std::vector<Tip>{{"", id, MB_ICONEXCLAMATION, UINT(-1)}} : std::vector<Tip>{};
        EXPECT_EQ(g_tips, expected) << error;
    }
    g_tips.clear();
    // With asking turned off, even a refused connection closes silently.
    socket.SetAskOnTimeout(0);
    socket.OnClose(10061);
    EXPECT_TRUE(g_tips.empty());
}

TEST_F(FrameworkFramesTest, WaitGivenUpByTheUserBringsNoSecondNotice) {
    SteppingClock clock;
    // The stepping clock makes the reply wait run out at once, and IDNO gives up waiting.
    platform::ScopedClock useClock(clock);
    socket.SetAskOnTimeout(1);
    g_answer = [](const Tip&) { return IDNO; };
    const tagMSGHEADER request{0x300, 0, 0};
    tagMSGHEADER* reply = nullptr;
    // Giving up returns 0 and closes the socket; only the question was shown, not a close notice
    // as well.
    EXPECT_EQ(socket.SendMessage(&request, &reply, 0), 0);
    EXPECT_EQ(g_tips, (std::vector<Tip>{{"", 29910, MB_YESNO | MB_ICONQUESTION, UINT(-1)}}));
    EXPECT_FALSE(Open());
}

TEST_F(FrameworkFramesTest, LinkEventsCloseWithTheNoticeOfTheirSubCode) {
    struct Case {
        DWORD subCode;
        std::string text, notice;
    };
    // The frame's result word is the sub-code; with 4 the own name in any case ("aLICE") brings
    // 29918, while another name brings 29935 with that name.
    const Case cases[] = {{1, "维护", Notice(29920, "维护")}, {2, "", Notice(29917)},
                          {4, "aLICE", Notice(29918)},        {4, "Bob", Notice(29935, "Bob")},
                          {8, "慢", Notice(29921, "慢")},     {3, "", Notice(29922)}};
    for (const Case& c : cases) {
        Reconnect();
        g_tips.clear();
        peer.Write(Frame(0xFFFFFFFF, c.text, c.subCode));
        // Each link event closes the socket with a single MB_ICONSTOP notice.
        ASSERT_TRUE(PumpUntil([&] { return !Open(); })) << c.subCode;
        EXPECT_EQ(g_tips, (std::vector<Tip>{{c.notice, 0, MB_ICONSTOP, UINT(-1)}})) << c.subCode;
    }
    Reconnect();
    g_tips.clear();
    socket.SetAskOnTimeout(0);
    peer.Write(Frame(0xFFFFFFFF, "Bob", 4));
    ASSERT_TRUE(PumpUntil([&] { return !Open(); }));
    // With asking off the event still closes the socket, but shows nothing.
    EXPECT_TRUE(g_tips.empty());
}

TEST_F(FrameworkFramesTest, LeaveReplyAndGameOver) {
    CreateMainWindow(true);
    // The leave reply shows 29934, then closes the main window; the close is posted, so it is
    // counted only after Settle.
    Deliver(Frame(0x80000219, "", 0));
    EXPECT_EQ(g_tips, (std::vector<Tip>{{"", 29934, MB_ICONINFORMATION, UINT(-1)}}));
    Settle();
    EXPECT_EQ(mainCloses, 1);

    // Without asking, the game still ends, only silently.
    g_tips.clear();
    socket.SetAskOnTimeout(0);
    Deliver(Frame(0x80000219, "", 0));
    Settle();
    EXPECT_TRUE(g_tips.empty());
    EXPECT_EQ(mainCloses, 2);
    socket.SetAskOnTimeout(1);

    // 0x80000202 closes the socket with a notice carrying its text.
    peer.Write(Frame(0x80000202, "散桌", 0));
    ASSERT_TRUE(PumpUntil([&] { return !Open(); }));
    EXPECT_EQ(g_tips, (std::vector<Tip>{{Notice(29919, "散桌"), 0, MB_ICONINFORMATION, UINT(-1)}}));
}

TEST_F(FrameworkFramesTest, RegisterProcessWritesTheValueAndTheCloseDeletesIt) {
    std::vector<platform_test::Delivered> switchLog;
    RecordingWnd switchWnd;
    switchWnd.log = &switchLog;
    // The window created here receives the 0x1212 posts that the registration and the close send.
    ASSERT_TRUE(
        switchWnd.CreateEx(0, nullptr, "switch window", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const auto registered = [] {
        HKEY key = nullptr;
        DWORD value = 0, size = sizeof value, type = 0;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Quillane\\Game\\Share\\Settings\\MPID", 0,
                         KEY_READ, &key) != ERROR_SUCCESS)
            return DWORD(0);
        const LSTATUS read = RegQueryValueEx(key, "knclientbase05_tests", nullptr, &type,
                                             reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        return read == ERROR_SUCCESS && type == REG_DWORD ? value : DWORD(0);
    };
    const auto posted = [&] {
        std::vector<WPARAM> values;
        for (const auto& d : switchLog)
            if (d.message == 0x1212)
                values.push_back(d.wParam);
        return values;
    };
    // The registration frame stores this process's id in the shared registry value and posts 1.
    Deliver(Frame(0x1A1, ""));
    Settle();
    EXPECT_EQ(registered(), DWORD(getpid()));
    EXPECT_EQ(posted(), std::vector<WPARAM>{1});

    peer.Close(); // the server ends the connection: one close, reported twice
    ASSERT_TRUE(PumpUntil([&] { return !Open(); }));
    // The second report of the same close neither posts nor notifies again: the log ends with one
    // post of 0.
    socket.OnClose(0);
    Settle();
    EXPECT_EQ(registered(), 0u);
    EXPECT_EQ(posted(), (std::vector<WPARAM>{1, 0}));
    EXPECT_EQ(g_tips.front(), (Tip{"", 29900, MB_ICONEXCLAMATION, UINT(-1)}));
    switchWnd.DestroyWindow();
}

TEST_F(FrameworkFramesTest, SwitchRecordIsKeptOnlyForItsOwnName) {
    // A record is a 20-byte name and 24 more bytes, 44 in all, the size of the kept copy.
    const auto record = [](const std::string& name, char fill) {
        return Field(name, 20) + std::string(24, fill);
    };
    const auto kept = [&] {
        return std::string(reinterpret_cast<const char*>(socket.GetSwitchRecord()),
                           CKNSocket::kSwitchRecordSize);
    };
    Deliver(Frame(0x244, record("Bob", 'b')));
    // Another player's record is not kept, so the copy stays all zero.
    EXPECT_EQ(kept(), std::string(44, '\0'));
    Deliver(Frame(0x244, record("aLiCe", 'a')));
    // The own name matches in any letter case, and the whole record is copied.
    EXPECT_EQ(kept(), record("aLiCe", 'a'));

    // A double-byte character whose second byte is a letter matches only
    // itself, not its "other case".
    socket.SetSwitchName("\xB0\x41x");
    Deliver(Frame(0x244, record("\xB0\x61x", 'c')) + Frame(0x244, record("alice", 'd')));
    EXPECT_EQ(kept(), record("aLiCe", 'a'));
    Deliver(Frame(0x244, record("\xB0\x41X", 'e')));
    EXPECT_EQ(kept(), record("\xB0\x41X", 'e'));
}

TEST_F(FrameworkFramesTest, PlayerDropsGoToThePromptAndAsTipsWithBoundedNames) {
    const std::string longName(300, 'x'); // no terminator in the frame
    // 0x229 reports a drop and 0x22A a return; the 300-byte name has no terminator, yet only 255
    // characters of it are used.
    Deliver(Frame(0x229, "Bob") + Frame(0x22A, std::string("Bob") + '\0') + Frame(0x229, longName));
    EXPECT_EQ(prompts.texts,
              (std::vector<std::string>{"[Bob] 断线了...", "[Bob] 断线后回来了",
                                        "[" + longName.substr(0, 255) + "] 断线了..."}));
    // Each also comes as a text notice with extra 5 and no style.
    EXPECT_EQ(g_tips, (std::vector<Tip>{{Notice(29929, "Bob"), 0, 0, 5},
                                        {Notice(29930, "Bob"), 0, 0, 5},
                                        {Notice(29929, longName.substr(0, 255)), 0, 0, 5}}));
}

TEST_F(FrameworkFramesTest, NoticeHoldsReceivingWhileItIsOpen) {
    int depth = 0, deepest = 0;
    // The answer pumps messages while the first notice is open; deepest stays 1 only if the second
    // frame waits until the notice returns.
    g_answer = [&](const Tip&) {
        deepest = std::max(deepest, ++depth);
        Settle(); // the next frame has arrived by now, but must wait
        --depth;
        return IDOK;
    };
    // Payload: an id, a style, an extra value and a text; id 0 gives a text notice, a nonzero id
    // an id notice with no text.
    Deliver(Frame(0x234, Word(0) + Word(MB_OK) + Word(9) + "one") +
            Frame(0x234, Word(29705) + Word(MB_YESNO) + Word(3)));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(g_tips, (std::vector<Tip>{{"one", 0, MB_OK, 9}, {"", 29705, MB_YESNO, 3}}));
}

TEST_F(FrameworkFramesTest, ServerNoticeOpensOnlyWebPagesAndOnlyOnTheExpectedAnswer) {
    // Payload: id, style, the answer that opens the page, page, close flag, end flag, stated area
    // size, then the area holding the text and the address, each ending in NUL.
    const auto notice = [](int id, int page, const std::string& area, DWORD close, DWORD end,
                           DWORD stated) {
        return Frame(0x225, Word(DWORD(id)) + Word(MB_OKCANCEL) + Word(IDOK) + Word(DWORD(page)) +
                                Word(close) + Word(end) + Word(stated) + area);
    };
    const std::string area = std::string("去看看\0http://shop.example/a\0", 28);
    Deliver(notice(0, 0, area, 0, 0, DWORD(area.size())));
    g_answer = [](const Tip&) { return IDCANCEL; };
    // The answer IDCANCEL is not the expected IDOK, so this notice opens nothing.
    Deliver(notice(0, 0, area, 0, 0, DWORD(area.size())));
    g_answer = nullptr;
    // The file address is never opened, and a stated size far beyond the area is still handled;
    // the "1" in each record is the show value.
    Deliver(notice(-1, 0, std::string("https://x.example\0", 18), 0, 0, 18) +
            notice(0, 0, std::string("看\0file:///etc/passwd\0", 22), 0, 0, 22) +
            notice(0, -1, area, 0, 0, DWORD(area.size())) + notice(0, 0, area, 0, 0, 0xFFFFFFF0));
    EXPECT_EQ(opened,
              (std::vector<std::string>{"open http://shop.example/a 1", "open https://x.example 1",
                                        "open http://shop.example/a 1"}));
    EXPECT_EQ(g_tips.size(), 5u);
    EXPECT_EQ(g_tips[0], (Tip{"去看看", 0, MB_OKCANCEL, 0}));

    // A close flag of 1 closes the socket.
    peer.Write(notice(-1, -1, "", 1, 0, 0));
    ASSERT_TRUE(PumpUntil([&] { return !Open(); }));
    Reconnect();
    g_tips.clear();
    // An end flag also closes it, and that close brings no notice.
    peer.Write(notice(-1, -1, "", 0, 1, 0));
    ASSERT_TRUE(PumpUntil([&] { return !Open(); }));
    EXPECT_TRUE(g_tips.empty()); // closed for a reason: no notice
}

namespace {

// A pop-up that writes down what the socket asks of it.
struct RecordingPopup : CWebPopupTarget {
    // A function-local static, so the log outlives every popup, including the one deleted when the
    // socket closes.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    RecordingPopup() { Calls().push_back("made"); }
    ~RecordingPopup() override { Calls().push_back("deleted"); }
    BOOL CreatePopup(int cx, int cy) override {
        Calls().push_back("create " + std::to_string(cx) + "x" + std::to_string(cy));
        return TRUE;
    }
    void SetPageTitle(LPCSTR title) override { Calls().push_back(std::string("title ") + title); }
    BOOL Navigate(LPCSTR address) override {
        Calls().push_back(std::string("go ") + address);
        return TRUE;
    }
};

} // namespace

TEST_F(FrameworkFramesTest, WebPopupShowsOnlyAllowedWebAddresses) {
    // The global maker is swapped for the test and restored at its end.
    const WebPopupMaker saved = GetWebPopupMaker();
    SetWebPopupMaker([](CWnd*) -> CWebPopupTarget* { return new RecordingPopup; });
    RecordingPopup::Calls().clear();
    const auto popup = [](const std::string& address, DWORD width = 640) {
        // Payload: a 128-byte title, a 512-byte address, then width and height, 648 bytes in all.
        return Frame(0x249, Field("充值", 128) + Field(address, 512) + Word(width) + Word(480));
    };
    // 7 + 505 = 512 bytes, so the address fills its field with no NUL after it.
    const std::string longest = "http://" + std::string(505, 'p'); // fills the field, no NUL
    // "calc.exe" and the empty address show nothing; a width of 0xFFFFFFFF becomes 2147483647.
    Deliver(popup("https://pay.example/q?a=1") + popup("calc.exe") + popup("") +
            popup(longest, 0xFFFFFFFF));
    // Once popups are disallowed, no page is shown, and nothing falls back to the shell.
    socket.SetWebPopupAllowed(0);
    Deliver(popup("https://pay.example/again"));
    EXPECT_TRUE(opened.empty()); // never the desktop's browser
    // One pop-up, re-created for each page; sizes past int are held.
    EXPECT_EQ(RecordingPopup::Calls(),
              (std::vector<std::string>{"made", "create 640x480", "title 充值",
                                        "go https://pay.example/q?a=1", "create 2147483647x480",
                                        "title 充值", "go " + longest}));
    socket.Close();
    // Closing the socket deletes the single popup.
    EXPECT_EQ(RecordingPopup::Calls().back(), "deleted");
    SetWebPopupMaker(saved);
}

TEST_F(FrameworkFramesTest, TrustExitAndTrusteeshipResults) {
    CreateMainWindow(true);
    const auto result = [](DWORD type, const std::string& name, DWORD kind, DWORD code) {
        // Payload: a 20-byte name and a kind; the result word is the code.
        return Frame(type, Field(name, 20) + Word(kind), code);
    };
    // Frames about Bob go to the prompt and, for some, also as text notices; frames about the own
    // name, in any case, come as id notices; several of these frames bring neither.
    Deliver(result(0x8000021A, "Bob", 0, 1) + result(0x8000021A, "alice", 0, 0) +
            result(0x8000021B, "Bob", 1, 0) + result(0x8000021B, "Bob", 3, 0) +
            result(0x8000021B, "Bob", 7, 2) + result(0x8000021B, "ALICE", 1, 1) +
            result(0x8000021B, "Alice", 2, 1) + result(0x8000021B, "Alice", 3, 1) +
            result(0x8000021B, "Bob", 1, 1) + result(0x8000021B, "Bob", 2, 1) +
            result(0x8000021B, "Bob", 3, 1));
    EXPECT_EQ(g_tips, (std::vector<Tip>{{"", 29944, 0, 5},
                                        {Notice(29940, "Bob"), 0, 0, 5},
                                        {Notice(29941, "Bob"), 0, 0, 5},
                                        {Notice(29942, "Bob"), 0, 0, 5},
                                        {"", 29943, MB_ICONINFORMATION, 5},
                                        {"", 29946, MB_ICONINFORMATION, 5},
                                        {"", 29947, MB_ICONINFORMATION, 5}}));
    EXPECT_EQ(prompts.texts,
              (std::vector<std::string>{"[Bob] 托管退出了游戏",
                                        "[Bob] 进入了托管状态，现在由服务器暂时代他玩...",
                                        "[Bob] 因为超时进入了托管状态，现在由服务器暂时代他玩...",
                                        "[Bob] 解除了托管状态"}));
    // Hidden main window: no notice of the own trusteeship.
    mainWnd.ShowWindow(SW_HIDE);
    g_tips.clear();
    Deliver(result(0x8000021B, "Alice", 1, 1));
    EXPECT_TRUE(g_tips.empty());

    // The own trust exit with code 1 closes the socket and then closes the main window exactly
    // once.
    peer.Write(result(0x8000021A, "Alice", 0, 1));
    ASSERT_TRUE(PumpUntil([&] { return !Open(); }));
    Settle();
    EXPECT_EQ(mainCloses, 1);
}

TEST_F(FrameworkFramesTest, RoundListGoesToTheChatAndToOneBoundedNotice) {
    CreateMainWindow(true);
    RegisterChatControls();
    CKNChat chat;
    ASSERT_TRUE(
        chat.Create(nullptr, "chat", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, &mainWnd, 1));
    socket.SetChatWindow(&chat);
    // A record is a 20-byte name, a value and a signed score, 28 bytes.
    const auto record = [](const std::string& name, DWORD value, DWORD score) {
        return Field(name, 20) + Word(value) + Word(score);
    };
    // The trailing "partial" is shorter than a record and is ignored; the score DWORD(-3) shows as
    // -3.
    Deliver(Frame(0x80000233, record("Ann", 5, 12) + record("Bob", 6, DWORD(-3)) + "partial", 1));
    EXPECT_EQ(g_tips, (std::vector<Tip>{{StringOf(29945) + "[Ann] : 12\n[Bob] : -3\n", 0,
                                         MB_ICONINFORMATION, 30}}));
    const ChatControlState* state = ChatControlStateOf(chat.m_hWnd);
    ASSERT_NE(state, nullptr);
    // The chat receives each name with its value, not its score.
    EXPECT_EQ(state->userValues,
              (std::vector<std::pair<std::string, LONG>>{{"Ann", 5}, {"Bob", 6}}));

    // Result 0: the chat only. Many records: whole lines up to the bound.
    g_tips.clear();
    Deliver(Frame(0x80000233, record("Cy", 7, 1), 0));
    EXPECT_TRUE(g_tips.empty());
    std::string many;
    for (int i = 0; i < 2000; ++i)
        many += record("P" + std::to_string(i), 0, DWORD(i));
    // 2000 records exceed the bound, so the one notice stays under 4096 bytes and ends on a whole
    // line.
    Deliver(Frame(0x80000233, many, 1));
    ASSERT_EQ(g_tips.size(), 1u);
    EXPECT_LT(g_tips[0].text.size(), 4096u);
    EXPECT_EQ(g_tips[0].text.back(), '\n');
    socket.SetChatWindow(nullptr);
}

TEST_F(FrameworkFramesTest, StatusFrameAndTrustExitWithItsConfirmation) {
    for (int kind = 0; kind <= 4; ++kind) {
        received.clear();
        ASSERT_EQ(socket.SendStatusFrame(0x1234, kind), 1);
        ASSERT_TRUE(ReadUntil(0x174));
        // A 28-byte payload: the id word and 24 zero bytes.
        std::string payload = Word(0x1234) + std::string(24, '\0');
        // Kind k sets the word at at[k] to 1: kind 2 writes 1 into bytes 12 to 15, and kind 0 sets
        // nothing.
        const size_t at[] = {0, 8, 12, 16, 24};
        if (kind > 0)
            payload.replace(at[kind], 4, Word(1));
        EXPECT_EQ(received, Frame(0x174, payload)) << kind;
    }
    CreateMainWindow(true);
    received.clear();
    // Written before the call, because TrustExitAndConfirm waits for it.
    peer.Write(Frame(0x8000021A, Field("Alice", 20), 1)); // the answer is on its way
    EXPECT_EQ(socket.TrustExitAndConfirm(), 1);
    ASSERT_TRUE(ReadUntil(0x21A));
    // The socket sends 0x21A with the own name, returns 1 and ends closed.
    EXPECT_EQ(received, Frame(0x21A, Field("Alice", 20)));
    EXPECT_FALSE(Open());
    // Once the socket is closed, sending a status frame returns 0.
    EXPECT_EQ(socket.SendStatusFrame(1, 1), 0);
}

TEST_F(FrameworkFramesTest, PartialFrameAndConfirmedSend) {
    DWORD total = 99;
    // Five bytes do not yet hold the size word, so the total reads 0.
    peer.Write(Frame(0x300, "0123456789").substr(0, 5));
    ASSERT_TRUE(PumpUntil([&] { return socket.GetPartialFrame(&total) == 5; }));
    EXPECT_EQ(total, 0u);
    peer.Write(Frame(0x300, "0123456789").substr(5, 3));
    ASSERT_TRUE(PumpUntil([&] { return socket.GetPartialFrame(&total) == 8; }));
    // With 8 bytes the header is complete: 8 + 10 payload bytes give 18.
    EXPECT_EQ(total, 18u);

    peer.Write(Frame(0x300, "0123456789").substr(8));
    // Once the rest arrives the whole frame is handled and nothing stays buffered.
    ASSERT_TRUE(PumpUntil([&] { return socket.GetPartialFrame(&total) == 0; }));

    // The confirmation is waited for and still handled: here it is a
    // question of the address, which gets its answer.
    peer.Write(Frame(0x231, ""));
    const tagMSGHEADER request{0x300, 0, 0};
    EXPECT_EQ(socket.SendAndConfirm(&request, 0x231), 0);
    EXPECT_TRUE(ReadUntil(0x80000231));
    EXPECT_EQ(socket.StopConnect(), 1); // no connect runs

    // The framework tests the result for failure: a closed socket is one.
    socket.Close();
    EXPECT_EQ(socket.SendAndConfirm(&request, 0x231), 1);
}

TEST_F(FrameworkFramesTest, ConnectAndLoginSendsTheLoginAndKeepsTheTableNumber) {
    // The fake command line supplies the name, the room, the ticket and the port of the local
    // listener.
    ProcessArguments args({"pellor", "3", "Dora", "朵拉", "ticket", "513", "大厅", "127.0.0.1",
                           std::to_string(listener.port), "extra", "127.0.0.1", "6100", "s", "9"});
    peer.Close();
    platform_test::Peer server;
    std::thread serverThread;
    // The thread takes serverThread and received by reference, so each answer is joined before
    // received is read or the thread is started again.
    const auto answer = [&](DWORD result) {
        // The server accepts, reads the login and answers it.
        serverThread = std::thread([&, result] {
            server.fd = listener.Accept();
            std::string login;
            char buffer[256];
            // The login is 8 header bytes plus a 108-byte payload (20 + 40 + 40 + 8), 116 in all.
            while (login.size() < 116) {
                const ssize_t n = ::recv(server.fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    return;
                login.append(buffer, size_t(n));
            }
            received = login;
            // Result 0x101 is success, and the first word 0x00070000 yields table number 7.
            server.Write(Frame(0x80000200, Word(0x00070000) + Word(0), result));
        });
    };
    answer(0x101);
    EXPECT_EQ(socket.ConnectAndLogin(), 1);
    serverThread.join();
    EXPECT_EQ(GetFrameworkTableNumber(), 7);
    EXPECT_EQ(received.substr(0, 8), Word(0x200) + Word(108));
    const std::string tail = {char(1), char(2), char(2), '\0', char(3), '\0', '\0', '\0'};
    EXPECT_EQ(received.substr(8),
              Field("Dora", 20) + Field("大厅", 40) + Field("ticket", 40) + tail);
    // A successful login also replaces the launch info's user name.
    EXPECT_STREQ(theLaunchInfo.szUserName, "Dora");

    socket.Close();
    server.Close();
    g_tips.clear();
    // Result 4 has its own notice, 29914, and the socket is left closed.
    answer(4);
    EXPECT_EQ(socket.ConnectAndLogin(), 0);
    serverThread.join();
    EXPECT_EQ(g_tips, (std::vector<Tip>{{"", 29914, MB_ICONHAND, 0}}));
    EXPECT_FALSE(Open());

    // Any other refusal has its own notice.
    server.Close();
    g_tips.clear();
    answer(2);
    EXPECT_EQ(socket.ConnectAndLogin(), 0);
    serverThread.join();
    EXPECT_EQ(g_tips, (std::vector<Tip>{{"", 29915, MB_ICONHAND, 0}}));
    EXPECT_FALSE(Open());

    // With too few arguments the socket shows 29912 and returns 0 without connecting.
    ProcessArguments tooFew({"pellor", "3"});
    g_tips.clear();
    EXPECT_EQ(socket.ConnectAndLogin(), 0);
    EXPECT_EQ(g_tips, (std::vector<Tip>{{"", 29912, MB_ICONHAND, 0}}));
}

TEST_F(FrameworkFramesTest, IdleSecondsComeFromTheSharedSettings) {
    // 120 seconds when the shared settings hold no value.
    EXPECT_EQ(socket.GetIdleSeconds(), 120);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Quillane\\Game\\Share", &key),
              ERROR_SUCCESS);
    const DWORD seconds = 45;
    RegSetValueEx(key, "IdleSecond", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seconds), 4);
    RegCloseKey(key);
    // The value is read anew on each call, so a newly written 45 shows at once.
    EXPECT_EQ(socket.GetIdleSeconds(), 45);
}

} // namespace
