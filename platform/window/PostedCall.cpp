#include "platform/window/PostedCall.h"

#include "platform/Errors.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <unordered_map>

namespace platform {

namespace {

// wParam the call's serial (0: nobody), lParam what it carries.
constexpr UINT kRunPostedCall = WM_USER + 1;
constexpr char kWindowClass[] = "PlatformPostedCalls";

// Never freed: a call owned by a static object may outlive any other static.
std::unordered_map<UINT_PTR, PostedCall*>& LiveCalls() {
    static auto* calls = new std::unordered_map<UINT_PTR, PostedCall*>;
    return *calls;
}

struct TimedRun {
    UINT_PTR serial;
    LPARAM carried;
};

// The runs that could not be posted, by the id of the timer that runs them.
std::unordered_map<UINT_PTR, TimedRun>& TimedRuns() {
    static auto* runs = new std::unordered_map<UINT_PTR, TimedRun>;
    return *runs;
}

UINT_PTR g_lastSerial = 0;
HWND g_window = nullptr;

} // namespace

PostedCall::PostedCall(TraceChannel channel, LPCSTR what, Call call)
    : m_channel(channel), m_what(what), m_call(std::move(call)), m_serial(++g_lastSerial) {
    LiveCalls()[m_serial] = this;
    Window(); // made now, on the thread that pumps
}

PostedCall::~PostedCall() {
    LiveCalls().erase(m_serial);
}

BOOL PostedCall::Post(LPARAM carried) {
    if (std::find(m_waiting.begin(), m_waiting.end(), carried) != m_waiting.end())
        return TRUE;
    m_waiting.push_back(carried);
    const HWND window = Window();
    if (window && PostMessage(window, kRunPostedCall, WPARAM(m_serial), carried))
        return TRUE;
    const DWORD error = window ? GetLastError() : DWORD(ERROR_INVALID_HANDLE);
    const UINT_PTR timer = SetTimer(nullptr, 0, 0, TimerProc);
    TimedRuns()[timer] = {m_serial, carried};
    Trace(m_channel, kTraceError, "%s could not be posted (error %lu): it runs from a timer",
          m_what, static_cast<unsigned long>(error));
    return FALSE;
}

BOOL PostedCall::PostWake() {
    const HWND window = Window();
    return window && PostMessage(window, kRunPostedCall, 0, 0);
}

HWND PostedCall::Window() {
    if (g_window && IsWindow(g_window))
        return g_window;
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = WindowProc;
        wc.lpszClassName = kWindowClass;
        registered = RegisterClass(&wc) != FALSE;
    }
    // Hidden and never shown: a display backend has nothing to draw for it.
    g_window = CreateWindowEx(0, kWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                              nullptr);
    return g_window;
}

LRESULT CALLBACK PostedCall::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kRunPostedCall)
        return DefWindowProc(hwnd, message, wParam, lParam);
    Run(UINT_PTR(wParam), lParam);
    return 0;
}

void CALLBACK PostedCall::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto found = TimedRuns().find(id);
    if (found == TimedRuns().end())
        return;
    const TimedRun run = found->second;
    TimedRuns().erase(found);
    Run(run.serial, run.carried);
}

void PostedCall::Run(UINT_PTR serial, LPARAM carried) {
    // A call gone since it was posted finds nothing.
    auto found = LiveCalls().find(serial);
    if (found == LiveCalls().end())
        return;
    PostedCall* posted = found->second;
    auto waiting = std::find(posted->m_waiting.begin(), posted->m_waiting.end(), carried);
    if (waiting != posted->m_waiting.end())
        posted->m_waiting.erase(waiting);
    // A copy: the call may destroy its owner, and this object with it.
    const Call call = posted->m_call;
    call(carried);
}

} // namespace platform
