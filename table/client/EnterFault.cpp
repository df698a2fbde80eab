#include "table/client/EnterFault.h"

#include "knclientbase05/CloseNotices.h"
#include "platform/net/Winsock.h"
#include "platform/resources/Resource.h"

namespace {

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
    case kCloseFrameNotInflated:
        return "the game server sent a compressed frame that does not inflate (10204)";
    case kCloseByNotice:
        return "a server notice closed the connection";
    case 0:
        return "the game server closed the connection";
    default:
        text.Format("the connection to the game server failed (%d)", code);
        return text;
    }
}

// The library's own words for the close, for the player; "" when it has none.
CString CloseNoticeText(int code) {
    const UINT id = CloseNoticeFor(code);
    char text[256];
    if (id == 0 || AfxLoadString(id, text, sizeof text) == 0)
        return CString();
    return text;
}

} // namespace

void CEnterFault::Begin() {
    m_bEntering = TRUE;
    m_strReason.Empty();
    m_strNotice.Empty();
}

void CEnterFault::End(BOOL entered, const std::vector<std::string>& reports) {
    m_bEntering = FALSE;
    if (entered) {
        m_strReason.Empty();
        m_strNotice.Empty();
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
    // Only a close heard first is why entering failed; the player has not
    // been told of it in a box of its own.
    if (m_bEntering && m_strReason.IsEmpty())
        m_strNotice = CloseNoticeText(code);
    Heard(DescribeClose(code));
}
