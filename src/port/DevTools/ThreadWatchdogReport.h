#pragma once
// The thread watchdog's report and the parts it is made of, for the watcher, the
// developer menu and tests. Times are nanoseconds of the watchdog's clock.
#include "port/OS/OSMesg.h"

#include <cstdint>
#include <string>

constexpr int32_t kWatchdogSlotCount = 8;

// What the known-queue table says of a message queue.
struct WatchdogQueueInfo {
    bool known;
    const char* name;
    const char* producers;
};
WatchdogQueueInfo ThreadWatchdog_DescribeQueue(const MesgQueue* queue);

// "999ms" below a second, else seconds with one decimal ("1.0s").
std::string FormatDuration(int64_t ms);

// The report: a stall header for the oldest flagged slot when stalled holds a set
// flag (else the snapshot header), one line per slot, the pipeline, frame pacing,
// controller and context lines, then stack when not empty. stalled may be null.
std::string ThreadWatchdog_ReportStall(const bool* stalled, int64_t now, const std::string& stack);

// The call stack of the slot's thread, "Stack:\n" and one line per frame; "" when the
// slot has no thread yet, or the thread cannot be interrupted or yields no frame.
std::string ThreadWatchdog_CaptureStack(int32_t slot);

// The watchdog's clock (monotonic nanoseconds); null puts the steady clock back.
using WatchdogClock = int64_t (*)();
void ThreadWatchdog_SetClock(WatchdogClock clock);

// One pass of the watcher at the clock's time: updates the stall flags and logs a
// report when one is due. The watcher thread runs it every 500 ms.
void ThreadWatchdog_CheckNow(void);

// Forgets every slot, flag, expected stall and report; the next pass counts from the
// clock's time. Not while the watcher thread runs.
void ThreadWatchdog_Reset(void);
