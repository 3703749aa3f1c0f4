/*
 * Hands the timer calls to the shared timer service and reads the clock through
 * HostOs::ProcessClock().
 */
#include "OSTimer.h"

#include "TimerService.h"

int64_t OSCall_GetTime(void) {
    // One second, 1,000,000,000 ns, reads as 46,875,000 ticks.
    return HostOs::NsToTicks(HostOs::ProcessClock()->NowNs());
}

int64_t OSCall_GetTickCount(void) {
    return OSCall_GetTime();
}

int32_t osSetTimer(OSTimer* timer, OSTime countdown, OSTime interval, MesgQueue* queue, OSMesg message) {
    HostOs::Timers().Set(timer, countdown, interval, queue, message);
    return 0;
}

int32_t OSCall_StopTimer(OSTimer* timer) {
    HostOs::Timers().Stop(timer);
    return 0;
}

void OS_StopAllTimers(void) {
    HostOs::Timers().StopAll();
}
