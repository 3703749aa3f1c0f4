// Stand-in for the thread watchdog: nothing is watched and nothing stalls.
#include "DevTools/ThreadWatchdog.h"

void ThreadWatchdog_Heartbeat(int32_t) {}

void ThreadWatchdog_Start(void) {}

void ThreadWatchdog_Stop(void) {}

bool ThreadWatchdog_IsStalled(int32_t) {
    return false;
}

void ThreadWatchdog_BeginExpectedStall(const char*) {}

void ThreadWatchdog_EndExpectedStall(const char*) {}

void ThreadWatchdog_DumpNow(void) {}
