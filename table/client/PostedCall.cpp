#include "table/client/PostedCall.h"

#include "platform/window/Messages.h"
#include "platform/window/Window.h"

#include <unordered_map>

namespace {

constexpr UINT kRunPostedCall = WM_USER + 1;
constexpr LPCSTR kPostedCallClass = "PellorPostedCalls";

// The live calls by serial, so that a message for one that is gone finds
// nothing. Never freed: a call owned by a static object may outlive any
// other static.
std::unordered_map<UINT_PTR, CPostedCall*>& LiveCalls() {
    static auto* calls = new std::unordered_map<UINT_PTR, CPostedCall*>;
    return *calls;
}

UINT_PTR s_nLastSerial = 0;

// Hidden and never shown, made on the thread that pumps the loop.
HWND PostedCallWindow() {
    static HWND window = nullptr;
    if (window != nullptr && IsWindow(window))
        return window;
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = CPostedCall::WindowProc;
        wc.lpszClassName = kPostedCallClass;
        registered = RegisterClass(&wc) != FALSE;
    }
    window = CreateWindowEx(0, kPostedCallClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                            nullptr, nullptr);
    return window;
}

} // namespace

LRESULT CPostedCall::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kRunPostedCall)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // A call gone since it was posted finds nothing.
    auto found = LiveCalls().find(UINT_PTR(wParam));
    if (found != LiveCalls().end()) {
        CPostedCall* call = found->second;
        call->m_bPosted = FALSE;
        call->m_call();
    }
    return 0;
}

CPostedCall::CPostedCall(std::function<void()> call)
    : m_call(std::move(call)), m_nSerial(++s_nLastSerial) {
    LiveCalls()[m_nSerial] = this;
}

CPostedCall::~CPostedCall() {
    LiveCalls().erase(m_nSerial);
}

void CPostedCall::Post() {
    if (m_bPosted)
        return;
    m_bPosted = PostMessage(PostedCallWindow(), kRunPostedCall, WPARAM(m_nSerial), 0);
    // Without a loop to post to, the call runs now rather than never.
    if (!m_bPosted)
        m_call();
}
