/*
 * Provides the low-level helpers the socket files share: errno values mapped to Winsock codes, a
 * host and port turned into an IPv4 address, new non-blocking TCP descriptors, and a descriptor's
 * pending error. Each helper reports failure as a Winsock code, either as its return value or
 * through WSASetLastError.
 */
#include "platform/net/SocketCalls.h"

#include "platform/net/NameLookup.h"

#include <cerrno>
#include <cstring>

namespace platform {

// An errno with no case of its own becomes WSAEINVAL; 0 stays 0, so a clean SO_ERROR maps to
// success.
int WinsockErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return 0;
    case EINTR:
        return WSAEINTR;
    case EBADF:
        return WSAENOTSOCK;
    case EFAULT:
        return WSAEFAULT;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    case EAGAIN:
        return WSAEWOULDBLOCK;
    case EINPROGRESS:
        return WSAEINPROGRESS;
    case EALREADY:
        return WSAEALREADY;
    case ENOTSOCK:
        return WSAENOTSOCK;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case ESOCKTNOSUPPORT:
    case EPROTONOSUPPORT:
        return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP:
        return WSAEOPNOTSUPP;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ENETRESET:
        return WSAENETRESET;
    case ECONNABORTED:
        return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: // a send after the peer reset the connection
        return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
        return WSAENOBUFS;
    case EISCONN:
        return WSAEISCONN;
    case ENOTCONN:
        return WSAENOTCONN;
    case ESHUTDOWN:
        return WSAESHUTDOWN;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case EHOSTUNREACH:
    case EHOSTDOWN:
        return WSAEHOSTUNREACH;
    default:
        return WSAEINVAL;
    }
}

// The port is checked before out is touched: 70000 returns WSAEINVAL with out unchanged, while
// 8080 is stored in network byte order.
int ResolveIPv4(LPCSTR host, UINT port, sockaddr_in* out) {
    if (port > 0xFFFF)
        return WSAEINVAL;
    std::memset(out, 0, sizeof *out);
    out->sin_family = AF_INET;
    out->sin_port = htons(uint16_t(port));
    if (!host || !*host) {
        out->sin_addr.s_addr = htonl(INADDR_ANY);
        return 0;
    }
    if (inet_pton(AF_INET, host, &out->sin_addr) == 1)
        return 0;
    // Only a name that is not dotted reaches the resolver, which may block this thread as long as
    // the name service takes.
    return LookUpNameNow(host, &out->sin_addr);
}

int NewStreamDescriptor() {
    // SOCK_NONBLOCK makes connect and I/O return at once; SOCK_CLOEXEC keeps the descriptor from
    // passing to programs that are started.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        WSASetLastError(WinsockErrorFromErrno(errno));
    return fd;
}

int PendingSocketError(int fd) {
    int err = 0;
    socklen_t length = sizeof err;
    // When getsockopt itself fails, its errno is mapped instead; a closed descriptor (EBADF) gives
    // WSAENOTSOCK.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &length) != 0)
        err = errno;
    return WinsockErrorFromErrno(err);
}

} // namespace platform
