/*
 * Tracks what one animation's frames have cost in frames, pixels and decoding time, against the
 * bounds in InputBounds.h. TakeFrame asks Exceeded before it charges a frame, and each Clock adds
 * the thread processor time of its lifetime to the same budget.
 */
#include "platform/images/AnimationBudget.h"

#include "platform/system/InputBounds.h"

namespace platform {

const char* AnimationBudget::Exceeded(int64_t pixels) const {
    if (m_frames >= kMaxAnimationFrames)
        return "it has more frames than an animation may";
    if (m_pixels + pixels > kMaxAnimationPixels)
        return "its frames hold more pixels than an animation may";
    // Only time already charged by earlier Clocks is compared here, so the time of the frame being
    // asked about counts against the next frame.
    if (m_cpuMicroseconds > int64_t(kPictureCost.cpuMs) * 1000)
        return "its frames take longer to decode than an animation may";
    return nullptr;
}

bool AnimationBudget::TakeFrame(const char* what, int64_t pixels) {
    if (m_refused)
        return false;
    // The refusal latches: every later TakeFrame returns false at the first check and reports
    // nothing more.
    if (const char* why = Exceeded(pixels)) {
        m_refused = true;
        return RefuseInput(what, why);
    }
    ++m_frames;
    m_pixels += pixels;
    return true;
}

AnimationBudget::Clock::Clock(AnimationBudget& budget)
    : m_budget(budget), m_start(ThreadCpuMicroseconds()) {}

AnimationBudget::Clock::~Clock() {
    m_budget.m_cpuMicroseconds += ThreadCpuMicroseconds() - m_start;
}

} // namespace platform
