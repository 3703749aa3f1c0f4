#pragma once
/* The console clock and console timers on the host.
 *
 * One console tick is 64/3 ns (a 46.875 MHz counter), derived from the host's steady
 * clock. An armed timer posts its message to its queue, never waiting, when its
 * deadline passes: once, or every interval after the previous deadline. One host
 * thread, started by the first osSetTimer, serves every timer. Every call is
 * thread-safe. */
#include "OSMesg.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A duration or a time in console ticks. */
typedef uint64_t OSTime;

/* The game's timer record; the host uses only its address. */
typedef struct OSTimer {
    int64_t reserved;
} OSTimer;

/* Console ticks of the steady clock: nanoseconds × 3 / 64. */
int64_t OSCall_GetTime(void);
/* The same value. */
int64_t OSCall_GetTickCount(void);

/* Arms the timer, or re-arms it (replacing its deadline, interval, queue and message):
 * it fires countdown ticks from now, then every interval ticks when interval is not 0.
 * Does nothing after OS_StopAllTimers. Answers 0. */
int32_t osSetTimer(OSTimer* timer, OSTime countdown, OSTime interval, MesgQueue* queue, OSMesg message);
/* Disarms the timer. Answers 0. */
int32_t OSCall_StopTimer(OSTimer* timer);
/* At exit: disarms every timer and joins the timer thread, when it was started. */
void OS_StopAllTimers(void);

#ifdef __cplusplus
}
#endif
