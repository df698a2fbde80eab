#include "table/client/EnterFault.h"

#include "knclientbase05/KNSocket.h"
#include "platform/net/Winsock.h"

namespace {

// A server notice that closed the connection.
constexpr int kClosedByNotice = -1;

// The end of a connection by the library's close code, in words.
CString DescribeClose(int code) {
    CString text;
    switch (code) {
    case WSAETIMEDOUT:
        return "the game server did not answer within the wait";
    case kCloseWaitCancelled:
        return "the wait for the game server was cancelled";
    case kCloseProxyConnect:
        return "the SOCKS proxy could not be reached";
    case kCloseSocksHandshake:
        return "the SOCKS proxy did not open the way to the game server";
    case WSAECONNREFUSED:
        return "the game server refused the connection (10061)";
    case WSAHOST_NOT_FOUND:
        return "the game server's name has no address (11001)";
    case WSAEMSGSIZE:
        return "the game server sent a frame larger than any frame (10040)";
    case kClosedByNotice:
        return "a server notice closed the connection";
    case 0:
        return "the game server closed the connection";
    default:
        text.Format("the connection to the game server failed (%d)", code);
        return text;
    }
}

} // namespace

void CEnterFault::Begin() {
    m_bEntering = TRUE;
    m_strReason.Empty();
}

void CEnterFault::End(BOOL entered, const std::vector<std::string>& reports) {
    m_bEntering = FALSE;
    if (entered) {
        m_strReason.Empty();
        return;
    }
    if (!m_strReason.IsEmpty())
        return;
    m_strReason = reports.empty() ? "no reason was reported" : reports.back().c_str();
}

void CEnterFault::Heard(const CString& reason) {
    if (m_bEntering && m_strReason.IsEmpty())
        m_strReason = reason;
}

void CEnterFault::HeardClose(int code) {
    Heard(DescribeClose(code));
}
