/*
 * Checks the window message queue: sent messages run their handler at once, while posted ones wait
 * for a pump, keep their order and parameters, fit under a quota and come before quit. It also
 * covers peeking with filters, WM_COPYDATA and messages crossing threads. Each test owns a
 * RecordingWnd top window that appends every message it handles to log. SetUp drains leftovers
 * before creating the window and clears the creation messages from the log. TearDown destroys the
 * window and drains again, so nothing spills into the next test.
 */
#include "tests/support/MessageLog.h"

#include "platform/Errors.h"
#include "platform/system/Thread.h"
#include "platform/window/WindowRecord.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

using namespace platform_test;

namespace {

// Arbitrary message numbers used only by these tests.
constexpr UINT kPrivate = 0x5524;
constexpr UINT kGameRecord = 0x1005;

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Messages left over from an earlier test must not land in this test's log.
        PumpPending();
        ASSERT_TRUE(wnd.CreateTop(&log));
        log.clear();
    }
    void TearDown() override {
        wnd.DestroyWindow();
        PumpPending();
    }
    std::vector<Delivered> log;
    // Declared after log, so it is destroyed first and never writes into a destroyed vector.
    RecordingWnd wnd;
};

TEST_F(MessageQueueTest, SendRunsAtOnceAndPostWaitsForThePump) {
    wnd.PostMessage(WM_USER + 1, 1, 0);
    // The hook answers with twice the wParam, so 21 becomes 42.
    wnd.hooks[kGameRecord] = [](WPARAM length, LPARAM) { return LRESULT(length * 2); };
    EXPECT_EQ(wnd.SendMessage(kGameRecord, 21, 0), 42);
    EXPECT_EQ(MessagesOf(log), std::vector<UINT>{kGameRecord});

    // The send ran outside the queue, so only the one post is left to dispatch.
    EXPECT_EQ(PumpPending(), 1);
    EXPECT_EQ(MessagesOf(log), (std::vector<UINT>{kGameRecord, WM_USER + 1}));
}

TEST_F(MessageQueueTest, PostedMessagesKeepTheirOrderAndParameters) {
    for (int i = 0; i < 5; ++i)
        wnd.PostMessage(kPrivate + (i % 2), WPARAM(i), LPARAM(-i));
    PumpPending();
    ASSERT_EQ(log.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(log[i].message, kPrivate + (i % 2));
        EXPECT_EQ(log[i].wParam, WPARAM(i));
        EXPECT_EQ(log[i].lParam, LPARAM(-i));
    }
}

TEST_F(MessageQueueTest, MessagePostedInsideASendHandlerRunsAfterItAndAfterEarlierPosts) {
    wnd.PostMessage(WM_USER + 1);
    wnd.hooks[kGameRecord] = [&](WPARAM, LPARAM) {
        // Queued behind WM_USER+1, which was posted before the send.
        wnd.PostMessage(WM_USER + 2);
        // A nested send runs at once, inside this handler.
        wnd.SendMessage(WM_USER + 3);
        return LRESULT(7);
    };
    EXPECT_EQ(wnd.SendMessage(kGameRecord), 7);
    PumpPending();
    EXPECT_EQ(MessagesOf(log),
              (std::vector<UINT>{kGameRecord, WM_USER + 3, WM_USER + 1, WM_USER + 2}));
}

TEST_F(MessageQueueTest, PostedMessagesToADestroyedWindowAreDropped) {
    RecordingWnd other;
    std::vector<Delivered> otherLog;
    ASSERT_TRUE(other.CreateTop(&otherLog));
    HWND gone = other.m_hWnd;
    // Posted before the window is destroyed; the pump must drop it rather than deliver it to a
    // dead window.
    other.PostMessage(kPrivate);
    other.DestroyWindow();
    // Clears the destroy messages, so that only a late delivery would show.
    otherLog.clear();
    PumpPending();
    EXPECT_TRUE(otherLog.empty());
    // Once the handle is gone, posting fails and sending returns 0.
    EXPECT_FALSE(PostMessage(gone, kPrivate, 0, 0));
    EXPECT_EQ(SendMessage(gone, kPrivate, 0, 0), 0);
}

TEST_F(MessageQueueTest, AFullQueueRefusesPostsButNotInputUntilThePumpTakesSome) {
    for (size_t i = 0; i < kPostedMessageQuota; ++i)
        ASSERT_TRUE(wnd.PostMessage(kPrivate, WPARAM(i)));
    SetLastError(0);
    EXPECT_FALSE(wnd.PostMessage(kPrivate + 1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_QUOTA));
    // Thread messages, with a null window, share the same quota.
    EXPECT_FALSE(PostMessage(nullptr, kPrivate + 1, 0, 0)) << "the thread's messages count too";
    // Input is accepted over the quota, but it still takes a place, as the later post shows.
    EXPECT_TRUE(platform::PostInputMessage(wnd.m_hWnd, WM_MOUSEMOVE, 0, 0, POINT{1, 1}));
    MSG msg;
    for (int taken = 0; taken < 2; ++taken) {
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        DispatchMessage(&msg);
    }
    // With one input message over the quota, taking two messages leaves room for exactly one more
    // post.
    EXPECT_TRUE(wnd.PostMessage(kPrivate + 2)) << "the input counts: two taken, one more fits";
    PumpPending();
    std::vector<UINT> posted = MessagesOf(log);
    // Keeps only kPrivate to kPrivate+2. Unsigned subtraction wraps for smaller numbers:
    // WM_MOUSEMOVE minus kPrivate becomes huge and is removed as well.
    posted.erase(std::remove_if(posted.begin(), posted.end(),
                                [](UINT message) { return message - kPrivate > 2; }),
                 posted.end());
    // The quota's worth of kPrivate posts plus the one kPrivate+2.
    ASSERT_EQ(posted.size(), kPostedMessageQuota + 1) << "nothing refused was queued";
    EXPECT_EQ(posted.back(), kPrivate + 2);
}

TEST_F(MessageQueueTest, QuitComesAfterEveryPostedMessage) {
    wnd.PostMessage(WM_USER + 1);
    // Quit is asked for between two posts, yet it is delivered after both.
    PostQuitMessage(3);
    wnd.PostMessage(WM_USER + 2);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER + 1));
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER + 2));
    // GetMessage returns false for WM_QUIT and carries the exit code in wParam.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    // Quit is delivered once, and the queue is then empty.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, PeekWithoutRemoveLeavesTheMessageAndFiltersSelect) {
    wnd.PostMessage(WM_USER + 1);
    wnd.PostMessage(WM_USER + 5);
    MSG msg;
    // PM_NOREMOVE leaves WM_USER+1 queued; PumpPending later dispatches it as the one remaining
    // message.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 1));
    // The range filter skips WM_USER+1 and takes WM_USER+5.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 5, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER + 5));
    // A handle that names no window matches nothing.
    EXPECT_FALSE(PeekMessage(&msg, HWND(0x1234), 0, 0, PM_REMOVE));
    EXPECT_EQ(PumpPending(), 1);
}

TEST_F(MessageQueueTest, CopyDataReachesTheHandlerWithTheSender) {
    struct Receiver : RecordingWnd {
        std::string text;
        CWnd* from = nullptr;
        BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* data) override {
            from = sender;
            text.assign(static_cast<const char*>(data->lpData), data->cbData);
            return data->dwData == 16;
        }
    } receiver;
    std::vector<Delivered> receiverLog;
    ASSERT_TRUE(receiver.CreateTop(&receiverLog));
    char file[] = "music\\song.mid";
    // cbData leaves out the terminating zero, 14 bytes. dwData 16 makes the handler return TRUE,
    // which the send passes back as 1.
    COPYDATASTRUCT data{16, DWORD(sizeof file - 1), file};
    EXPECT_EQ(::SendMessage(receiver.m_hWnd, WM_COPYDATA, WPARAM(wnd.m_hWnd), LPARAM(&data)), 1);
    EXPECT_EQ(receiver.text, "music\\song.mid");
    // The sender's handle in wParam comes back as the CWnd object of that window.
    EXPECT_EQ(receiver.from, &wnd);
}

TEST_F(MessageQueueTest, PostFromAnotherThreadWakesABlockedGetMessage) {
    std::thread poster([hwnd = wnd.m_hWnd] {
        // Give the main thread time to block; correctness does not depend on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessage(hwnd, kPrivate, 11, 0);
    });
    MSG msg;
    // Blocks until the other thread posts.
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    poster.join();
    EXPECT_EQ(msg.message, kPrivate);
    EXPECT_EQ(msg.wParam, 11u);
}

TEST_F(MessageQueueTest, SendFromAnotherThreadRunsOnTheWindowsThreadAndReturnsItsResult) {
    std::thread::id handledOn;
    // The hook answers with wParam plus one, so 41 becomes 42.
    wnd.hooks[0x4D4] = [&](WPARAM previous, LPARAM) {
        handledOn = std::this_thread::get_id();
        wnd.PostMessage(WM_NULL); // lets the waiting GetMessage return
        return LRESULT(previous + 1);
    };
    LRESULT result = 0;
    std::thread sender([&, hwnd = wnd.m_hWnd] { result = SendMessage(hwnd, 0x4D4, 41, 0); });
    // The send arrives while the pump waits; quit once it has been handled.
    while (handledOn == std::thread::id()) {
        MSG msg;
        if (GetMessage(&msg, nullptr, 0, 0))
            DispatchMessage(&msg);
    }
    sender.join();
    // The handler ran on the pumping main thread, not on the sender's thread.
    EXPECT_EQ(handledOn, std::this_thread::get_id());
    EXPECT_EQ(result, 42);
}

} // namespace
