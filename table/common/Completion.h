#pragma once

// The end of a presentation a game record waits for. A record whose
// presentation takes time (the deal, a card flight, the round's collection)
// is given its completion where it is dispatched; the handler hands it on to
// the view call that starts the presentation, and that call runs it once the
// last animation has ended, or at once when it started none. It runs once:
// it has one holder at a time (it moves, it does not copy), and a second
// call does nothing.
//
// A completion is never lost: one destroyed, or overwritten, while it still
// waits would hold the table for ever, so it is traced with what it was for
// and ends a test run. Whoever drops one on purpose (the table going away
// mid-presentation) abandons it by name.

#include "platform/Types.h"
#include "sprite/SpriteInfo.h"

#include <functional>
#include <memory>

class CCompletion {
public:
    // Nothing waits on it: running it does nothing.
    CCompletion() = default;
    // what names the presentation for the trace of a lost one (a literal).
    explicit CCompletion(std::function<void()> end, LPCSTR what = "a presentation")
        : m_end(std::move(end)), m_what(what) {}
    CCompletion(CCompletion&& other) noexcept;
    CCompletion& operator=(CCompletion&& other) noexcept;
    CCompletion(const CCompletion&) = delete;
    CCompletion& operator=(const CCompletion&) = delete;
    ~CCompletion();

    // Runs the end unless it ran, or was handed on, before.
    void operator()();
    // Nothing is left to show the end it waits for: it goes unrun, on purpose.
    void Abandon() { m_end = {}; }
    // Whether it still holds an end to run.
    BOOL IsPending() const { return m_end ? TRUE : FALSE; }
    LPCSTR What() const { return m_what; }

    // While one lives, every completion destroyed still waiting is abandoned,
    // not lost: the owner of all the presentations in flight is going (the
    // table window's end drops what its sprites still held).
    class Abandoning {
    public:
        Abandoning();
        ~Abandoning();
        Abandoning(const Abandoning&) = delete;
        Abandoning& operator=(const Abandoning&) = delete;
    };

private:
    void TellLost() const;

    std::function<void()> m_end;
    LPCSTR m_what = "";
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
