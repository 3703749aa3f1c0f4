#pragma once
// The watchdog's slots, shared by its watcher, report and stack capture.
#include "ThreadWatchdogReport.h"

#include <atomic>
#include <cstdint>

struct WatchdogSlot {
    // Every heartbeat adds one.
    std::atomic<uint64_t> beats { 0 };
    // The beating thread's system id, set by its first beat (0 before).
    std::atomic<int32_t> threadId { 0 };
    // When the watcher last saw beats move (0 = never).
    std::atomic<int64_t> lastChange { 0 };
    // The watcher's own: beats at the last change, and whether it has seen a beat.
    uint64_t lastSeen = 0;
    bool armed = false;
};

struct WatchdogSlotInfo {
    const char* name;
    const char* loop;
    const char* candidates;
    int64_t thresholdMs;
};

WatchdogSlot& ThreadWatchdog_Slot(int32_t slot);
const WatchdogSlotInfo& ThreadWatchdog_SlotInfo(int32_t slot);
// The flagged slot with the oldest last change (the lower slot on a tie); -1 if none.
int32_t ThreadWatchdog_FirstStalled(const bool* stalled);
