/*
 * Counts the reasons that hold the socket's reading off: each hold turns reading off, and when the
 * last reason lets go the resume is posted to the message loop. A record hold is numbered, timed
 * from its start and watched. The release handed out by TakeRecordRelease ends only the hold it
 * was taken for, and CheckOverdue reports a record hold that the watch itself has seen outlast
 * kLongestHoldMs.
 */
#include "table/client/ReceiveGate.h"

#include "platform/system/Clock.h"
#include "platform/system/Trace.h"

#include <cstdio>

using platform::TraceChannel;

namespace {

LPCSTR ReasonName(CReceiveGate::Reason reason) {
    switch (reason) {
    case CReceiveGate::kRecord:
        return "a record";
    case CReceiveGate::kLayout:
        return "a layout";
    default:
        return "the start-up";
    }
}

} // namespace

void CReceiveGate::Hold(Reason reason) {
    if (reason < 0 || reason >= kReasonCount)
        return;
    if (m_held[reason])
        platform::Trace(TraceChannel::kRecords, platform::kTraceError,
                        "receiving held again for %s", ReasonName(reason));
    PELLOR_ASSERT(!m_held[reason], TraceChannel::kRecords,
                  "a second hold of one reason: the first one's release was lost");
    // A repeated hold is traced and asserted but counted once; reading is still turned off below.
    if (!m_held[reason]) {
        m_held[reason] = TRUE;
        ++m_nHolds;
        // Each record hold restarts its time, its watch and its release, and bumps the hold number
        // a taken release is checked against.
        if (reason == kRecord) {
            m_dwRecordSince = GetTickCount();
            m_bOverdueTold = FALSE;
            m_dwWatchTicks = 0;
            m_bRecordReleaseTaken = FALSE;
            ++m_dwRecordHolds;
        }
        platform::Trace(TraceChannel::kRecords, platform::kTraceDetail, "receiving held for %s",
                        ReasonName(reason));
    }
    m_reading(FALSE);
}

void CReceiveGate::Release(Reason reason) {
    if (reason < 0 || reason >= kReasonCount)
        return;
    if (reason == kRecord && IsOverdue())
        platform::Trace(TraceChannel::kRecords, platform::kTraceError,
                        "the table held receiving for %u ms",
                        unsigned(GetTickCount() - m_dwRecordSince));
    PELLOR_ASSERT(reason != kRecord || !IsOverdue(), TraceChannel::kRecords,
                  "a hold outlasted the longest presentation: some path forgot its release");
    if (!m_held[reason])
        return;
    m_held[reason] = FALSE;
    --m_nHolds;
    platform::Trace(TraceChannel::kRecords, platform::kTraceDetail, "receiving released for %s",
                    ReasonName(reason));
    // Reading is not turned on here but posted, so a release from deep in an animation's end reads
    // nothing until the loop runs ResumeReading.
    if (m_nHolds == 0)
        m_resume.Post();
}

void CReceiveGate::ResumeReading() {
    if (m_nHolds == 0)
        m_reading(TRUE);
}

CCompletion CReceiveGate::TakeRecordRelease() {
    if (!m_held[kRecord] || m_bRecordReleaseTaken)
        return CCompletion();
    m_bRecordReleaseTaken = TRUE;
    const DWORD hold = m_dwRecordHolds;
    return CCompletion(
        [this, hold] {
            if (hold == m_dwRecordHolds)
                Release(kRecord);
        },
        "a record's presentation");
}

void CReceiveGate::ReleaseAbandoned() {
    if (!IsHeld())
        return;
    platform::Trace(TraceChannel::kRecords, platform::kTraceDetail,
                    "receiving released: its holder is gone");
    for (BOOL& held : m_held)
        held = FALSE;
    m_nHolds = 0;
    m_resume.Post();
}

BOOL CReceiveGate::IsOverdue() const {
    return m_held[kRecord] && GetTickCount() - m_dwRecordSince > kLongestHoldMs;
}

void CReceiveGate::CheckOverdue() {
    if (!m_held[kRecord])
        return;
    ++m_dwWatchTicks;
    // With a 1000 ms period the watch must count 7 ticks before 7000 exceeds 6000; a clock jump of
    // 10 s after 2 ticks gives 2000, which stays silent.
    if (!IsOverdue() || m_bOverdueTold || m_dwWatchTicks * kWatchPeriodMs <= kLongestHoldMs)
        return;
    m_bOverdueTold = TRUE;
    char text[160];
    std::snprintf(text, sizeof text,
                  "the table has held receiving for %u ms: some path forgot its release",
                  unsigned(GetTickCount() - m_dwRecordSince));
    platform::ReportCaughtFailure(TraceChannel::kRecords, text);
}
