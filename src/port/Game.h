#pragma once
/* The game host's meeting points: the entry points for the game's own threads and
 * those the frame presenter uses on the main thread. */
#include "OS/OSMesg.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Called by the game's scheduler with every message it sends itself; for a graphics
 * task record (a message of 100 or more whose first 32-bit word is 1 or 2) it records
 * how the main thread is to present the task. Game thread. */
void Game_RecordGfxTaskFrame(OSMesg message);
/* Posts the done events of the graphics task being presented, once per task (they
 * wait while the signal processor's hold bit is set). Main thread. */
void Game_SignalRcpDone(void);
/* Runs the call the game thread has posted to the main thread, if any. Main thread. */
void Game_DrainRenderServiceFromPacing(void);

#ifdef __cplusplus
}
#endif
