#pragma once
// The program's log: "Pellor2.log" in the program's folder, one line an entry.

#include "platform/Types.h"

#include <ctime>
#include <functional>

// Appends "MM/DD/YY HH:MM:SS text" and CR LF as one line to the program's log
// file. A message longer than 1023 bytes is cut; when the file cannot be
// opened nothing is written and nothing is reported. Safe from any thread.
// Always 0.
int WriteLog(LPCSTR format, ...) __attribute__((format(printf, 1, 2)));

// Tests and tools point the log file elsewhere; null or empty restores the
// default ("Pellor2.log" in the program's folder).
void SetLogFileOverride(LPCSTR path);

// The time stamped on log lines; an empty function restores the real clock.
void SetLogClock(std::function<time_t()> now);
