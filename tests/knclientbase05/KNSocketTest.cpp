// The framing socket against a plain loopback peer: frames written and read
// byte for byte as the peer sees them, reassembly at every split, inflating,
// reply waits under a stepped clock, and a hostile peer's frames.

#include "knclientbase05/KNSocket.h"
#include "outside/OutsideModules.h"
#include "platform/controls/MessageBox.h"
#include "platform/resources/ResourceStyles.h"
#include "platform/system/Clock.h"
#include "platform/system/Module.h"
#include "tests/knclientbase05/CompressedPayload.h"
#include "tests/support/SocketTestKit.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using platform_test::LoopbackListener;
using platform_test::Peer;
using platform_test::PumpUntil;
using platform_test::Settle;

// Builds the four bytes of value with the low byte first, so Word(0x300) is the bytes 00 03 00 00.
std::string Word(DWORD value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (8 * i));
    return bytes;
}

// A frame as the peer writes it, encoded here independently of the socket.
std::string WireFrame(DWORD type, const std::string& payload, DWORD result = 0) {
    // The header is the type word and then the length word; only a type with the kFrameReply bit
    // set gets a third word, the result. So WireFrame(0x80000300, "ok", 7) is a 12-byte header
    // followed by 2 payload bytes, while WireFrame(0x300, "seat 3") is an 8-byte header followed
    // by 6 payload bytes.
    std::string bytes = Word(type) + Word(DWORD(payload.size()));
    if (type & kFrameReply)
        bytes += Word(result);
    return bytes + payload;
}

// A frame received, as header words and payload.
struct Received {
    // The defaulted == compares all four members, so a test fails on any difference in a header
    // word or in a single payload byte.
    DWORD type, length, result;
    std::string payload;
    bool operator==(const Received&) const = default;
};

// The header size comes from the socket's own FrameHeaderSize. A 12-byte header holds a result
// word; any other size reports result 0, which is why expected plain frames list 0 there. The
// payload is copied from just past the header for length bytes, so the frame must hold that many.
Received Unpack(const tagMSGHEADER* frame) {
    const size_t headerSize = FrameHeaderSize(frame->type);
    const char* payload = reinterpret_cast<const char*>(frame) + headerSize;
    return {frame->type, frame->length, headerSize == 12 ? frame->result : 0,
            std::string(payload, frame->length)};
}

// Records each dispatched frame and each close code in arrival order. onMessage runs after the
// frame is stored, so a test can act in the middle of a stream.
class FrameSocket : public CKNSocket {
public:
    std::vector<Received> messages;
    std::vector<int> closes;
    std::function<void()> onMessage;

protected:
    int OnMessage(tagMSGHEADER* frame) override {
        messages.push_back(Unpack(frame));
        if (onMessage)
            onMessage();
        return 0;
    }
    void OnClose(int error) override { closes.push_back(error); }
};

// The tip callback is a plain function, so its state lives in globals. SetUp resets the counter
// and the record of ids but not g_answers.
int g_asked = 0;
std::vector<UINT> g_tips;
int g_answers[4] = {};

// Records the id asked and returns the next canned answer, cycling through g_answers by g_asked %
// 4, so a fifth question gets g_answers[0] again.
int AnswerTip(UINT id, UINT, UINT) {
    g_tips.push_back(id);
    return g_answers[g_asked++ % 4];
}

// Sleeping spends the stepped time, so a wait's period runs out in a moment.
class SteppingClock : public platform::ManualClock {
public:
    void SleepMs(uint32_t ms) override { Advance(ms); }
};

class KNSocketTest : public ::testing::Test {
protected:
    // KNZip is registered so compressed frames can be inflated. The globals are reset because they
    // outlive each test. Connect runs against the listener, then the peer end is accepted, and
    // Settle lets the link finish before the test body runs.
    void SetUp() override {
        RegisterBuiltinModule(KNZipModule());
        g_asked = 0;
        g_tips.clear();
        socket.SetTipCallbacks(nullptr, AnswerTip);
        ASSERT_TRUE(socket.Connect("127.0.0.1", listener.port, 0));
        peer.fd = listener.Accept();
        ASSERT_GE(peer.fd, 0);
        Settle();
    }

    // Also stops on a close, so a broken stream ends the pump at once instead of waiting for
    // frames that will never arrive; the caller then compares what did arrive.
    bool PumpUntilMessages(size_t count) {
        return PumpUntil([&] { return socket.messages.size() >= count || !socket.closes.empty(); });
    }
    bool PumpUntilClosed() {
        return PumpUntil([&] { return !socket.closes.empty(); });
    }

    LoopbackListener listener;
    FrameSocket socket;
    Peer peer;
};

TEST_F(KNSocketTest, RequestGoesOutByteForByteAndItsReplyIsHandedToTheWaiter) {
    const std::string payload = "seat 3";
    // The request is built in one raw buffer: an 8-byte header with no result word, since 0x300 is
    // not a reply type, followed by the payload.
    std::vector<BYTE> request(8 + payload.size());
    auto* header = reinterpret_cast<tagMSGHEADER*>(request.data());
    header->type = 0x300;
    header->length = DWORD(payload.size());
    std::copy(payload.begin(), payload.end(), request.begin() + 8);
    // The reply is already on its way when the wait begins.
    peer.Write(WireFrame(0x80000300, "ok", 7));

    // SendMessage returns 1 and points reply at the matching reply frame. The peer then sees
    // exactly the bytes that WireFrame encodes without the socket, and the wait depth is back to
    // 0.
    tagMSGHEADER* reply = nullptr;
    ASSERT_EQ(socket.SendMessage(header, &reply, 0), 1);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(Unpack(reply), (Received{0x80000300, 2, 7, "ok"}));
    EXPECT_TRUE(socket.messages.empty()); // the waiter took it
    EXPECT_EQ(peer.ReadAvailable(), WireFrame(0x300, payload));
    EXPECT_EQ(socket.GetWaitDepth(), 0);
}

TEST_F(KNSocketTest, WaitOnlyReleasesTheWaiterAndStillDispatches) {
    const tagMSGHEADER idle{0x201, 0, 0};
    peer.Write(WireFrame(0x80000201, "", 1));
    // KN_WAIT_ONLY stands in the reply slot: the call still waits for the reply, but the reply is
    // also dispatched to OnMessage, unlike a wait that takes the frame.
    EXPECT_EQ(socket.SendMessage(&idle, KN_WAIT_ONLY, 0), 1);
    ASSERT_EQ(socket.messages.size(), 1u);
    EXPECT_EQ(socket.messages[0].type, 0x80000201u);
}

TEST_F(KNSocketTest, FrameSizeLimitIsKeptOnSending) {
    // This frame is exactly kMaxFrameSize bytes in all, 8 header bytes plus kMaxFrameSize - 8
    // payload bytes, and it goes out. The reads are gathered in a loop because a write this large
    // can reach the peer in pieces.
    std::vector<BYTE> largest(kMaxFrameSize, 'x');
    auto* header = reinterpret_cast<tagMSGHEADER*>(largest.data());
    *header = {0x300, DWORD(kMaxFrameSize - 8), 0};
    EXPECT_EQ(socket.SendMessage(header, nullptr, 0), 1);
    std::string got;
    ASSERT_TRUE(PumpUntil([&] {
        got += peer.ReadAvailable();
        return got.size() >= kMaxFrameSize;
    }));
    EXPECT_EQ(got.size(), kMaxFrameSize);

    // A frame one byte larger, declaring length kMaxFrameSize - 7, is refused with 0. It asks tip
    // 29674 once and writes nothing; Settle gives any stray bytes time to arrive before the peer
    // is checked.
    std::vector<BYTE> tooLarge(kMaxFrameSize + 1, 'x');
    header = reinterpret_cast<tagMSGHEADER*>(tooLarge.data());
    *header = {0x300, DWORD(kMaxFrameSize - 7), 0};
    EXPECT_EQ(socket.SendMessage(header, nullptr, 0), 0);
    EXPECT_EQ(g_tips, std::vector<UINT>{29674});
    Settle();
    EXPECT_EQ(peer.ReadAvailable(), "");
}

// Plain, reply, compressed, and a link event whose bit 30 is not compression.
std::string MixedStream(std::vector<Received>& expected) {
    // The compressed frame is expected as its inflated 300-byte text under type 0x303, without the
    // compressed flag. 0xFFFFFFFF has every bit set, so it carries result word 5 and its payload
    // "ev" is taken as it stands.
    const std::string text(300, 'q');
    expected = {{0x301, 4, 0, "abcd"},
                {0x80000302, 3, 99, "xyz"},
                {0x303, DWORD(text.size()), 0, text},
                {0xFFFFFFFF, 2, 5, "ev"}};
    return WireFrame(0x301, "abcd") + WireFrame(0x80000302, "xyz", 99) +
           WireFrame(0x303 | kFrameCompressed, CompressedPayload(text)) +
           WireFrame(0xFFFFFFFF, "ev", 5);
}

TEST_F(KNSocketTest, StreamSplitAtEveryByteReassemblesToTheSameFrames) {
    std::vector<Received> expected;
    const std::string stream = MixedStream(expected);
    // Each cut from 1 to size - 1 writes a prefix and lets the socket take it as a partial frame,
    // then writes the rest. A split inside a header, a length word or a compressed payload must
    // still give the same four frames and no close. Only messages is cleared between rounds, so
    // any leftover partial state would show up as a mismatch.
    for (size_t cut = 1; cut < stream.size(); ++cut) {
        socket.messages.clear();
        peer.Write(stream.substr(0, cut));
        Settle();
        peer.Write(stream.substr(cut));
        ASSERT_TRUE(PumpUntilMessages(expected.size())) << "cut at " << cut;
        ASSERT_EQ(socket.messages, expected) << "cut at " << cut;
        ASSERT_TRUE(socket.closes.empty());
    }
}

TEST_F(KNSocketTest, ReadingStopsAtTheFrameEndAndResumesWhenEnabled) {
    std::vector<Received> expected;
    const std::string stream = MixedStream(expected);
    // Receiving is disabled from inside the first dispatch.
    socket.onMessage = [&] { socket.DisableReceive(); };
    peer.Write(stream);
    ASSERT_TRUE(PumpUntilMessages(1));
    Settle();
    ASSERT_EQ(socket.messages.size(), 1u);
    // The next frames' bytes are still in the socket, not in our buffer.
    EXPECT_EQ(socket.GetBytesAvailable(), stream.size() - 12);
    socket.onMessage = nullptr;
    socket.EnableReceive();
    ASSERT_TRUE(PumpUntilMessages(expected.size()));
    EXPECT_EQ(socket.messages, expected);
}

TEST_F(KNSocketTest, TenThousandFramesArriveInOrder) {
    // 20 batches of 500 frames, each carrying its own index as payload, so a loss, duplicate or
    // reorder shows as a wrong payload at that index.
    constexpr int kFrames = 10000, kBatch = 500;
    for (int first = 0; first < kFrames; first += kBatch) {
        std::string batch;
        for (int i = first; i < first + kBatch; ++i)
            batch += WireFrame(0x400, Word(DWORD(i)));
        peer.Write(batch);
        ASSERT_TRUE(PumpUntilMessages(size_t(first + kBatch)));
    }
    ASSERT_EQ(socket.messages.size(), size_t(kFrames));
    for (int i = 0; i < kFrames; ++i)
        ASSERT_EQ(socket.messages[size_t(i)].payload, Word(DWORD(i)));
    EXPECT_TRUE(socket.closes.empty());
}

TEST_F(KNSocketTest, ReplyWaitAsksAfterItsPeriodAndGivesUpOnNo) {
    // ScopedClock installs the stepping clock for this scope, so the reply wait's sleeps advance
    // manual time instead of real time.
    SteppingClock clock;
    platform::ScopedClock useClock(clock);
    // Asking on timeout is turned on. The peer never replies, so each period ends in a question:
    // the first answer, IDYES, waits again, and the second, IDNO, gives up.
    socket.SetAskOnTimeout(1);
    g_answers[0] = IDYES;
    g_answers[1] = IDNO;
    const uint64_t began = clock.NowMs();
    const tagMSGHEADER request{0x300, 0, 0};
    tagMSGHEADER* reply = nullptr;
    // Giving up returns 0 with last error kErrorReplyWaitFailed, closes with WSAETIMEDOUT, marks
    // the wait stopped and unwinds its depth.
    EXPECT_EQ(socket.SendMessage(&request, &reply, 0), 0);
    EXPECT_EQ(WSAGetLastError(), kErrorReplyWaitFailed);
    EXPECT_EQ(g_tips, (std::vector<UINT>{29910, 29910}));
    EXPECT_GE(clock.NowMs() - began, 60000u); // IDYES restarted the period
    EXPECT_EQ(socket.closes, std::vector<int>{WSAETIMEDOUT});
    EXPECT_TRUE(socket.IsWaitStopped());
    EXPECT_EQ(socket.GetWaitDepth(), 0);
}

TEST_F(KNSocketTest, CancelFlagStopsTheWait) {
    int cancel = 0;
    // The flag is already set when the send begins, so the wait ends without any reply and closes
    // with kCloseWaitCancelled.
    socket.SetCancelFlag(&cancel);
    cancel = 1;
    const tagMSGHEADER request{0x300, 0, 0};
    tagMSGHEADER* reply = nullptr;
    EXPECT_EQ(socket.SendMessage(&request, &reply, 0), 0);
    EXPECT_EQ(socket.closes, std::vector<int>{kCloseWaitCancelled});
}

// A listener whose accept queue is full: the kernel drops the handshakes of
// further connects, so a connect to it keeps waiting.
class FullListener {
public:
    // Binding port 0 lets the kernel choose a port, which getsockname then reads back into
    // address. Backlog 0 and two nonblocking connects fill the accept queue. Their result is
    // ignored, since a nonblocking connect reports that it is in progress; Settle lets those
    // handshakes finish.
    FullListener() : m_listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(m_listener, 0), 0);
        EXPECT_EQ(getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port = ntohs(address.sin_port);
        for (int& filler : m_fillers) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        Settle();
    }
    ~FullListener() {
        for (int filler : m_fillers)
            ::close(filler);
        ::close(m_listener);
    }

    UINT port = 0;

private:
    int m_listener;
    int m_fillers[2] = {};
};

// The timer callback gets no user data, so its target socket is passed through this global, which
// must be set before the timer fires.
FrameSocket* g_closeDuringConnect = nullptr;

// The timer is killed first so it fires only once; Close then lands while Connect is still
// waiting.
void CALLBACK CloseTheConnectingSocket(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    g_closeDuringConnect->Close();
}

TEST_F(KNSocketTest, CloseDuringAConnectEndsItWithoutAConnection) {
    FullListener full;
    FrameSocket connecting;
    g_closeDuringConnect = &connecting;
    // The test relies on this 100 ms timer running while Connect waits on the full listener.
    ASSERT_NE(SetTimer(nullptr, 0, 100, CloseTheConnectingSocket), 0u);
    EXPECT_EQ(connecting.Connect("127.0.0.1", full.port, 0), 0);
    // After the close, no handle is left, one close with kCloseWaitCancelled is reported, the wait
    // is stopped and a later SendIdle fails with 0.
    EXPECT_EQ(connecting.m_hSocket, INVALID_SOCKET);
    EXPECT_EQ(connecting.closes, std::vector<int>{kCloseWaitCancelled});
    EXPECT_TRUE(connecting.IsWaitStopped());
    EXPECT_EQ(connecting.SendIdle(), 0);
}

TEST_F(KNSocketTest, FailedLoginWaitDoesNotBlockLaterSends) {
    SteppingClock clock;
    platform::ScopedClock useClock(clock);
    // With asking off, the login wait times out under the stepping clock and returns 0; a later
    // SendIdle must still return 1.
    socket.SetAskOnTimeout(0);
    const tagMSGHEADER login{0x200, 0, 0};
    tagMSGHEADER* reply = nullptr;
    EXPECT_EQ(socket.SendMessage(&login, &reply, 0), 0);
    EXPECT_EQ(socket.SendIdle(), 1);
}

// Each hostile stream ends in one OnClose and never reaches OnMessage; the
// close code names what could not be read, never a close by the server.
struct BadStream {
    // name labels the failure output, bytes is the hostile frame, and closeCode is the one close
    // expected.
    const char* name;
    std::string bytes;
    int closeCode;
};

std::vector<BadStream> BadStreams() {
    const DWORD zipped = 0x300 | kFrameCompressed;
    // The first stream keeps the type word and swaps the length for 0xFFFFFFFC, which is past the
    // limit. The others are compressed payloads, which start with a length word: "ab" is shorter
    // than that word, 0xFFFFFFF0 is absurd, 16 is followed by data that will not inflate, and 9999
    // replaces the real four-byte length of compressed "short".
    return {
        {"length over the limit", WireFrame(0x300, "").substr(0, 4) + Word(0xFFFFFFFC),
         WSAEMSGSIZE},
        {"compressed without its length word", WireFrame(zipped, "ab"), kCloseFrameNotInflated},
        {"absurd inflated length", WireFrame(zipped, Word(0xFFFFFFF0) + "junkjunk"),
         kCloseFrameNotInflated},
        {"data that does not inflate", WireFrame(zipped, Word(16) + "not zlib data"),
         kCloseFrameNotInflated},
        {"inflates to another length",
         WireFrame(zipped, Word(9999) + CompressedPayload("short").substr(4)),
         kCloseFrameNotInflated},
    };
}

TEST_F(KNSocketTest, HostileFramesEndInOnClose) {
    for (const BadStream& bad : BadStreams()) {
        FrameSocket fresh;
        LoopbackListener server;
        ASSERT_TRUE(fresh.Connect("127.0.0.1", server.port, 0));
        Peer hostile(server.Accept());
        // A valid frame follows each bad one. messages must stay empty, so the socket has to stop
        // reading at the bad frame rather than skip past it.
        hostile.Write(bad.bytes + WireFrame(0x301, "after"));
        ASSERT_TRUE(PumpUntil([&] { return !fresh.closes.empty(); })) << bad.name;
        Settle();
        EXPECT_TRUE(fresh.messages.empty()) << bad.name;
        EXPECT_EQ(fresh.closes, std::vector<int>{bad.closeCode}) << bad.name;
    }
}

TEST_F(KNSocketTest, PeerClosingMidFrameEndsInOnClose) {
    // The first 10 bytes are the 8-byte header and 2 of the 5 payload bytes; the peer then closes.
    peer.Write(WireFrame(0x301, "whole").substr(0, 10));
    peer.Close();
    ASSERT_TRUE(PumpUntilClosed());
    EXPECT_TRUE(socket.messages.empty());
}

TEST_F(KNSocketTest, MissingCompressionLibraryEndsInOnClose) {
    // With KNZip gone, even a well-formed compressed frame cannot inflate. The module is
    // registered again before the test returns.
    ASSERT_TRUE(UnregisterBuiltinModule("KNZip.dll"));
    peer.Write(WireFrame(0x300 | kFrameCompressed, Word(4) + "zzzz"));
    ASSERT_TRUE(PumpUntilClosed());
    EXPECT_TRUE(socket.messages.empty());
    EXPECT_EQ(socket.closes, std::vector<int>{kCloseFrameNotInflated});
    RegisterBuiltinModule(KNZipModule());
}

} // namespace
