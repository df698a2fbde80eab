#pragma once

// Why entering the table failed, in words for the log line that goes with
// "进入游戏通道失败!". While the client enters it keeps the first thing it
// hears: what the player was told (the server's refusal), the wait given up,
// the end of the connection with its code, a link event. When it heard
// nothing, the library's own report on the network channel (a launch record
// it refused) is the reason. A failed connection is also told to the player:
// the library's notice for its close code goes into the failure box.

#include "platform/CString.h"

#include <string>
#include <vector>

class CEnterFault {
public:
    // Entering starts: nothing heard yet.
    void Begin();
    // Entering ended; reports are the library's error lines meanwhile.
    void End(BOOL entered, const std::vector<std::string>& reports);

    // Kept when it is the first thing heard while entering.
    void Heard(const CString& reason);
    // The end of the connection, by the library's close code.
    void HeardClose(int code);

    // Empty after a successful entry.
    const CString& Reason() const { return m_strReason; }
    // The player's words for a failed connection that no box has told yet;
    // empty otherwise.
    const CString& Notice() const { return m_strNotice; }

private:
    BOOL m_bEntering = FALSE;
    CString m_strReason;
    CString m_strNotice;
};
