/*
 * Runs a non-blocking TCP connect as a small state machine that the caller drives through Poll,
 * resolving a host name first with NameLookup. Only one descriptor is watched at a time through
 * m_watch: the lookup's eventfd while the name resolves, then the socket for writability while it
 * connects. OnReady runs from that watch, advances the state through Poll and posts a wake so that
 * a loop blocked waiting for messages polls too. Finish and Abandon end every path and close the
 * socket unless it connected, so TakeHandle hands over only a connected descriptor.
 */
#include "platform/net/PendingConnect.h"

#include "platform/net/SocketCalls.h"
#include "platform/net/SocketLink.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace platform {

PendingConnect::State PendingConnect::Start(LPCSTR host, UINT port) {
    Abandon();
    m_error = 0;
    if (!host || !*host) {
        m_error = WSAHOST_NOT_FOUND;
        // Start abandons first, which leaves kFailed, so these early returns report failure with
        // m_error set.
        return m_state;
    }
    if (port > 0xFFFF) {
        m_error = WSAEINVAL;
        return m_state;
    }
    m_port = port;
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(uint16_t(port));
    if (inet_pton(AF_INET, host, &remote.sin_addr) == 1) {
        BeginConnect(remote);
        return m_state;
    }
    int error = 0;
    if (!m_lookup.Start(host, &error)) {
        m_error = error;
        return m_state;
    }
    m_state = kRunning;
    // Until the name resolves, the watch is on the lookup's descriptor; m_fd stays -1.
    m_watch = WatchFd(m_lookup.Fd(), kFdReadable, [this](int, uint32_t) { OnReady(); });
    return m_state;
}

void PendingConnect::BeginConnect(const sockaddr_in& remote) {
    m_fd = NewStreamDescriptor();
    if (m_fd < 0) {
        m_error = WSAGetLastError();
        m_state = kFailed;
        return;
    }
    m_state = kRunning;
    // A non-blocking connect usually fails with EINPROGRESS, and its outcome is read once the
    // socket turns writable.
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0)
        Finish(0);
    else if (errno != EINPROGRESS)
        Finish(WinsockErrorFromErrno(errno));
    else
        m_watch = WatchFd(m_fd, kFdWritable, [this](int, uint32_t) { OnReady(); });
}

void PendingConnect::OnReady() {
    StopWatching();
    Poll();
    SocketLink::PostWake();
}

void PendingConnect::TakeLookupAnswer() {
    in_addr address{};
    int error = 0;
    // With no answer yet, the state stays kRunning and the watch on the lookup is kept.
    if (!m_lookup.Poll(&address, &error))
        return;
    StopWatching();
    if (error) {
        m_error = error;
        m_state = kFailed;
        return;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(uint16_t(m_port));
    remote.sin_addr = address;
    BeginConnect(remote);
}

PendingConnect::State PendingConnect::Poll() {
    if (m_state != kRunning)
        return m_state;
    // While the lookup runs there is no socket yet, so the descriptor is not polled.
    if (m_lookup.IsRunning()) {
        TakeLookupAnswer();
        return m_state;
    }
    // The zero timeout makes this a check only; writable means the connect ended, and SO_ERROR
    // tells success (0) from failure.
    pollfd check{m_fd, POLLOUT, 0};
    if (::poll(&check, 1, 0) > 0)
        Finish(PendingSocketError(m_fd));
    return m_state;
}

SOCKET PendingConnect::TakeHandle() {
    if (m_state != kConnected || m_fd < 0)
        return INVALID_SOCKET;
    const SOCKET handle = SOCKET(m_fd);
    m_fd = -1;
    return handle;
}

void PendingConnect::Abandon() {
    StopWatching();
    // A name service that answers later answers nobody.
    m_lookup.Abandon();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // Only an attempt stopped midway gets WSAEINTR; an attempt that had already failed keeps its
    // own error.
    if (m_state == kRunning)
        m_error = WSAEINTR;
    m_state = kFailed;
}

void PendingConnect::Finish(int error) {
    StopWatching();
    m_error = error;
    m_state = error ? kFailed : kConnected;
    // On success m_fd stays open for TakeHandle.
    if (error) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void PendingConnect::StopWatching() {
    if (m_watch)
        UnwatchFd(m_watch);
    m_watch = 0;
}

} // namespace platform
