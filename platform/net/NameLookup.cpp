/*
 * Looks host names up through a resolver that can be replaced, either in the calling thread or on
 * a detached thread per lookup that reports back through an eventfd. A Pending record, shared by
 * the NameLookup and its thread, carries the answer under its mutex. The thread stores the answer
 * and sets done before it writes to the eventfd, so a loop woken by the descriptor finds the
 * answer in Poll. Abandon or a new Start drops the lookup's reference, and whichever side releases
 * Pending last closes the descriptor.
 */
#include "platform/net/NameLookup.h"

#include <mutex>
#include <netdb.h>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// Guards g_resolver, which stays empty until SetNameResolver fills it; empty means the system
// lookup is used.
std::mutex g_resolverLock;
NameResolver g_resolver;

// Only AF_INET results are asked for, so ai_addr is a sockaddr_in and the first entry carries the
// first IPv4 address.
int SystemLookUp(const std::string& name, in_addr* address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found)
        return WSAHOST_NOT_FOUND;
    *address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return 0;
}

NameResolver CurrentResolver() {
    std::lock_guard<std::mutex> guard(g_resolverLock);
    // A copy is returned so the resolver runs outside the lock, and a later SetNameResolver leaves
    // a lookup that already holds its copy alone.
    return g_resolver ? g_resolver : NameResolver(&SystemLookUp);
}

} // namespace

void SetNameResolver(NameResolver resolver) {
    std::lock_guard<std::mutex> guard(g_resolverLock);
    g_resolver = std::move(resolver);
}

int LookUpNameNow(const std::string& name, in_addr* address) {
    return CurrentResolver()(name, address);
}

// Shared by the lookup and its thread: whichever lets go last closes the
// descriptor, so the thread never writes to one closed under it.
struct NameLookup::Pending {
    std::mutex lock;
    bool done = false;
    int error = 0;
    in_addr address{};
    int fd = -1;
    ~Pending() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool NameLookup::Start(const std::string& name, int* error) {
    Abandon();
    auto pending = std::make_shared<Pending>();
    pending->fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (pending->fd < 0) {
        *error = WSAEMFILE;
        return false;
    }
    try {
        // The thread holds its own reference to pending, so the descriptor it writes to stays open
        // even after the NameLookup abandons it.
        std::thread([pending, name, resolve = CurrentResolver()] {
            in_addr address{};
            const int found = resolve(name, &address);
            {
                std::lock_guard<std::mutex> guard(pending->lock);
                pending->done = true;
                pending->error = found;
                pending->address = address;
            }
            const uint64_t one = 1;
            // Writing 1 makes the eventfd counter nonzero, so Fd() turns readable for a loop that
            // watches it.
            [[maybe_unused]] const ssize_t written = ::write(pending->fd, &one, sizeof one);
        }).detach();
    } catch (const std::system_error&) {
        *error = WSAENOBUFS;
        return false;
    }
    m_pending = std::move(pending);
    return true;
}

int NameLookup::Fd() const {
    return m_pending ? m_pending->fd : -1;
}

bool NameLookup::Poll(in_addr* address, int* error) {
    if (!m_pending)
        return false;
    {
        std::lock_guard<std::mutex> guard(m_pending->lock);
        if (!m_pending->done)
            return false;
        *address = m_pending->address;
        *error = m_pending->error;
    }
    // Dropping the record once the answer is taken makes IsRunning false and Fd() return -1.
    m_pending.reset();
    return true;
}

void NameLookup::Abandon() {
    m_pending.reset();
}

} // namespace platform
