#pragma once

// The end of a presentation a game record waits for. A record whose
// presentation takes time (the deal, a card flight, the round's collection)
// is given its completion where it is dispatched; the handler hands it on to
// the view call that starts the presentation, and that call runs it once the
// last animation has ended, or at once when it started none. It runs once:
// it has one holder at a time (it moves, it does not copy), and a second
// call does nothing.

#include "sprite/SpriteInfo.h"

#include <functional>
#include <memory>

class CCompletion {
public:
    // Nothing waits on it: running it does nothing.
    CCompletion() = default;
    explicit CCompletion(std::function<void()> end) : m_end(std::move(end)) {}
    CCompletion(CCompletion&& other) noexcept : m_end(std::move(other.m_end)) { other.m_end = {}; }
    CCompletion& operator=(CCompletion&& other) noexcept;
    CCompletion(const CCompletion&) = delete;
    CCompletion& operator=(const CCompletion&) = delete;

    // Runs the end unless it ran, or was handed on, before.
    void operator()();
    // Whether it still holds an end to run.
    BOOL IsPending() const { return m_end ? TRUE : FALSE; }

private:
    std::function<void()> m_end;
};

// The card flights of one presentation, ending one completion together: each
// flight that should tell of its landing carries a Landing(); once the
// caller knows how many of them started (Expect), the last of those to land
// runs the completion: at once when none started.
class CLandings {
public:
    explicit CLandings(CCompletion done);

    // The end callback of one flight.
    SpriteDone Landing() const;
    // That many of the flights given a landing have started.
    void Expect(int flights) const;

private:
    struct State {
        CCompletion done;
        int expected = -1; // unknown until Expect
        int landed = 0;
        void EndWhenAllLanded();
    };
    std::shared_ptr<State> m_state;
};
