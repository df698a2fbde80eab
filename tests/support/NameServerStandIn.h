#pragma once

// A stand-in for the name service, put in place for the life of the object:
// it knows the addresses it is given (any other name has none) and answers
// the names it is told to hold only when the test lets it (Answer), or after
// ten seconds, as a slow or silent name server does. Its state lives as long
// as a lookup that still asks it.

#include "platform/net/NameLookup.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace platform_test {

class NameServerStandIn {
public:
    // addresses: name -> dotted address.
    NameServerStandIn(std::map<std::string, std::string> addresses, std::set<std::string> held) {
        platform::SetNameResolver([state = m_state, addresses = std::move(addresses),
                                   held = std::move(held)](const std::string& name,
                                                           in_addr* address) {
            std::unique_lock<std::mutex> guard(state->lock);
            state->askedOn.push_back(std::this_thread::get_id());
            if (held.count(name))
                state->wake.wait_for(guard, std::chrono::seconds(10),
                                     [&] { return state->answer; });
            const auto known = addresses.find(name);
            if (known == addresses.end() || inet_pton(AF_INET, known->second.c_str(), address) != 1)
                return WSAHOST_NOT_FOUND;
            return 0;
        });
    }
    ~NameServerStandIn() {
        Answer();
        platform::SetNameResolver(nullptr);
    }
    NameServerStandIn(const NameServerStandIn&) = delete;
    NameServerStandIn& operator=(const NameServerStandIn&) = delete;

    // The held names are answered now.
    void Answer() {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->answer = true;
        m_state->wake.notify_all();
    }
    // The thread each question came on, in order.
    std::vector<std::thread::id> AskedOn() {
        std::lock_guard<std::mutex> guard(m_state->lock);
        return m_state->askedOn;
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable wake;
        bool answer = false;
        std::vector<std::thread::id> askedOn;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace platform_test
