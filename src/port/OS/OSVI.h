#pragma once
/* The console's vertical retrace on the host: a pulse thread posts OS_EVENT_VI on a
 * fixed grid of 16,666,667 ns (60 Hz) and shows the frame buffer the game queued last.
 * The frame-buffer and time values are written by single calls or by the pulse
 * thread and read without a lock; a reader may see a value one pulse old. Times are
 * steady-clock nanoseconds. */
#include "OSMesg.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the pulse thread unless it runs. */
void OS_VI_StartRetraceThread(void);
/* Stops the pulse thread and waits for it, when it runs. */
void OS_VI_StopRetraceThread(void);

/* Registers the queue and message of OS_EVENT_VI. */
void OSCall_SetRetraceEvent(MesgQueue* queue, OSMesg message);

/* Queues a frame buffer to be shown from the next pulse on, and notes the time. */
void OSCall_SwapFramebuffer(void* framebuffer);
void* OSCall_GetShownFramebuffer(void);
void* OSCall_GetQueuedFramebuffer(void);
/* When the shown frame buffer last changed; 0 before the first change. */
int64_t OS_VI_GetLastSwapTime(void);
/* When the game last asked for a swap; 0 before the first. */
int64_t OS_VI_GetSwapTime(void);
/* The first pulse of the grid strictly after time; 0 when time is 0 or no pulse has
 * run yet. */
int64_t OS_VI_NextRetraceTime(int64_t time);

void OSCall_SetBlackScreen(bool black);
bool OS_VI_IsBlack(void);

#ifdef __cplusplus
}
#endif
