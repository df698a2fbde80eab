#pragma once

// Looking a host name up in the name service (its first IPv4 address), on a
// thread of its own: a slow or silent name server must not hold the thread
// that pumps messages, or the windows freeze with no way for the user to give
// up. The answer comes back through the message loop: the lookup's descriptor
// turns readable, so a loop that watches it wakes (WatchFd), and Poll takes
// the answer.
//
//   platform::NameLookup lookup;
//   lookup.Start("game.example");
//   WatchFd(lookup.Fd(), kFdReadable, ...);   // or poll at each step
//   if (lookup.Poll(&address, &error)) ...    // true once answered
//
// A lookup given up (Abandon, or the object destroyed) leaves its thread to
// end by itself when the name service answers; its answer is dropped.

#include "platform/net/Winsock.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// Fills *address with the first IPv4 address of name; 0 or WSAHOST_NOT_FOUND.
// May block as long as the name service takes.
using NameResolver = std::function<int(const std::string& name, in_addr* address)>;

// Puts a stand-in for the name service in place (tests: a slow or silent
// one); an empty resolver restores the system's. A lookup already started
// keeps the resolver it started with.
void SetNameResolver(NameResolver resolver);

// The name looked up in the calling thread, by the resolver in place.
int LookUpNameNow(const std::string& name, in_addr* address);

class NameLookup {
public:
    NameLookup() = default;
    ~NameLookup() { Abandon(); }
    NameLookup(const NameLookup&) = delete;
    NameLookup& operator=(const NameLookup&) = delete;

    // Starts looking name up; a lookup still running is abandoned first.
    // False (with *error) when no lookup could be started.
    bool Start(const std::string& name, int* error);
    // Readable once the answer is in; -1 when no lookup runs.
    int Fd() const;
    // True once the answer is in: *error is 0 with *address filled, or the
    // Winsock code. Never blocks.
    bool Poll(in_addr* address, int* error);
    bool IsRunning() const { return m_pending != nullptr; }
    // Stops waiting for the answer; nothing of it arrives afterwards.
    void Abandon();

private:
    struct Pending;
    std::shared_ptr<Pending> m_pending;
};

} // namespace platform
