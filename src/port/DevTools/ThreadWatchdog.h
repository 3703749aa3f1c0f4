#pragma once
/* The thread watchdog: eight watched threads beat their slots; a watcher thread reports
 * a slot that stops beating. Slots: 0 "vi-ticker" (host retrace pulse), 1 "main-loop",
 * 2 "game-tick", 3 "thread5" (scheduler), 4 "vimgr" (retrace manager), 5 "joy"
 * (controller), 6 "audio-mgr", 7 "rumble". */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Marks the slot's thread alive; the first beat also remembers the calling thread. */
void ThreadWatchdog_Heartbeat(int32_t slot);
/* Starts the watcher thread once; Stop stops and joins it. */
void ThreadWatchdog_Start(void);
void ThreadWatchdog_Stop(void);
/* True while the watcher reports the slot as not having beaten for too long. */
bool ThreadWatchdog_IsStalled(int32_t slot);
/* Around a wait known to be long (a native dialog): no stall is reported from the
 * first Begin to the last End (they nest), and stall timers restart one watcher pass
 * later. Begin keeps the outermost reason (not copied: pass a literal); End's reason is
 * not read. An End without a Begin is logged and ignored. */
void ThreadWatchdog_BeginExpectedStall(const char* reason);
void ThreadWatchdog_EndExpectedStall(const char* reason);
/* Logs the heartbeat state of every watched thread and the waits on the known message
 * queues at once. The report's parts are in ThreadWatchdogReport.h. */
void ThreadWatchdog_DumpNow(void);

#ifdef __cplusplus
}
#endif
