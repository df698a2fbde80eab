#pragma once

// A call run from the message loop instead of on the stack that asks for it.
// Posted, it runs after what is queued now, once the poster's stack has
// unwound. A post carries a value (the sockets carry their event and error);
// posted again with the same value before it ran, it posts nothing more. It
// never runs once its owner is gone: the message names it by a serial that
// is never reused, looked up among the live calls when the message arrives.
//
// Where no post can be made (the queue is past its quota, or the hidden
// window that takes the messages cannot be made) the trace says so and the
// call runs from a timer instead: still from the loop, once the queue has
// drained. Run at once, it would run on the poster's stack, which may be
// deep inside what the call is meant to follow (a socket handler that
// deletes its socket under the code that posted its notification).
//
// The calls share one hidden window, made on the thread that pumps the loop;
// they are made, posted and destroyed on that thread.

#include "platform/Types.h"
#include "platform/system/Trace.h"
#include "platform/window/Messages.h"

#include <functional>
#include <vector>

namespace platform {

class PostedCall {
public:
    using Call = std::function<void(LPARAM carried)>;
    // what names the call in the trace ("the resume of reading").
    PostedCall(TraceChannel channel, LPCSTR what, Call call);
    ~PostedCall();
    PostedCall(const PostedCall&) = delete;
    PostedCall& operator=(const PostedCall&) = delete;

    // TRUE when posted or already waiting to run; FALSE when it could not be
    // posted and waits on a timer instead.
    BOOL Post(LPARAM carried = 0);
    BOOL IsPosted() const { return !m_waiting.empty(); }

    // A message that runs nothing: a loop that waits for one returns.
    static BOOL PostWake();

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void CALLBACK TimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
    static HWND Window();
    static void Run(UINT_PTR serial, LPARAM carried);

    TraceChannel m_channel;
    LPCSTR m_what;
    Call m_call;
    UINT_PTR m_serial;
    std::vector<LPARAM> m_waiting; // posted, not yet run
};

} // namespace platform
