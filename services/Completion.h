#pragma once

// The end of a presentation something waits for: a game record's (the
// deal, a card flight, the round's collection), an animation's, a pause's.
// Whoever starts the presentation is handed its completion and runs it once
// the presentation has ended; the sprite engine's plays and groups end with
// one too. It runs once: it has one holder at a time (it moves, it does not
// copy), and a second call does nothing.
//
// A completion is never lost: one destroyed, or overwritten, while it still
// waits would hold whatever waits on it for ever, so it is traced with what
// it was for and ends a test run. Whoever drops one on purpose (a window
// going away mid-presentation) abandons it by name.

#include "platform/Types.h"

#include <memory>
#include <type_traits>
#include <utility>

class CCompletion {
public:
    // Nothing waits on it: running it does nothing.
    CCompletion() = default;
    // end is any callable, move-only ones too (an end that holds another
    // completion); what names the presentation for the trace of a lost one
    // (a literal).
    template <class End, class = std::enable_if_t<!std::is_same_v<std::decay_t<End>, CCompletion>>>
    explicit CCompletion(End end, LPCSTR what = "a presentation")
        : m_end(std::make_unique<Body<End>>(std::move(end))), m_what(what) {}
    // An end that nothing waits on by itself: dropping it is no loss. The
    // flights of one presentation each carry one, and what they end together
    // is the completion that is traced when lost.
    template <class End> static CCompletion Unawaited(End end) {
        CCompletion unawaited(std::move(end));
        unawaited.m_what = nullptr;
        return unawaited;
    }
    CCompletion(CCompletion&& other) noexcept;
    CCompletion& operator=(CCompletion&& other) noexcept;
    CCompletion(const CCompletion&) = delete;
    CCompletion& operator=(const CCompletion&) = delete;
    ~CCompletion();

    // Runs the end unless it ran, or was handed on, before.
    void operator()();
    // Nothing is left to show the end it waits for: it goes unrun, on
    // purpose, and so do the completions its end holds (a record's end that a
    // flight's end would have run).
    void Abandon();
    // Whether it still holds an end to run.
    BOOL IsPending() const { return m_end ? TRUE : FALSE; }
    LPCSTR What() const { return m_what; }

private:
    struct Run {
        virtual ~Run() = default;
        virtual void operator()() = 0;
    };
    template <class End> struct Body final : Run {
        explicit Body(End end) : end(std::move(end)) {}
        void operator()() override { end(); }
        End end;
    };

    void TellLost() const;

    std::unique_ptr<Run> m_end;
    LPCSTR m_what = ""; // null: Unawaited
};
