#pragma once

// A call run from the message loop instead of on the stack that asks for it:
// posted, it runs after what is queued now, once the caller's stack has
// unwound. Posting it again before it ran posts nothing more; it never runs
// once its owner is gone.

#include "platform/Types.h"

#include <functional>

class CPostedCall {
public:
    explicit CPostedCall(std::function<void()> call);
    ~CPostedCall();
    CPostedCall(const CPostedCall&) = delete;
    CPostedCall& operator=(const CPostedCall&) = delete;

    void Post();
    BOOL IsPosted() const { return m_bPosted; }

    // The hidden window's procedure that runs a posted call.
    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::function<void()> m_call;
    UINT_PTR m_nSerial;
    BOOL m_bPosted = FALSE;
};
