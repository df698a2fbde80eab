#pragma once

// The library's notice for the end of a connection, by its close code: the
// string id of the words that tell the player why (0: nothing to tell, for a
// close a notice caused or a wait the player cancelled). The framing
// socket's own OnClose shows it; a program that handles the close itself
// shows the same words. Inline, so that a program needs nothing exported.

#include "knclientbase05/KNSocket.h"
#include "platform/net/Winsock.h"

// A close that a server notice caused.
constexpr int kCloseByNotice = -1;

inline UINT CloseNoticeFor(int closeCode) {
    switch (closeCode) {
    case 0:
    case WSAECONNRESET:
        return 29900;
    case WSAECONNREFUSED:
        return 29901;
    case WSAENETRESET:
        return 29902;
    case WSAECONNABORTED:
        return 29903;
    case kCloseProxyConnect:
        return 29904;
    case kCloseSocksHandshake:
        return 29905;
    case WSAETIMEDOUT:
        return 29907;
    case WSAHOST_NOT_FOUND:
        return 29909;
    // The stream can no longer be read (a frame larger than any frame, or
    // one that does not inflate): the server sent what the program cannot
    // read; it did not close the connection.
    case WSAEMSGSIZE:
    case kCloseFrameNotInflated:
        return 29911;
    case kCloseByNotice:
    case kCloseWaitCancelled:
        return 0;
    default:
        return 29906;
    }
}
