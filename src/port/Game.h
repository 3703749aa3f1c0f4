#pragma once
/* The game host's entry points for the game's own threads. */
#include "OS/OSMesg.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Called by the game's scheduler with every message it sends itself; for a graphics
 * task record (a message of 100 or more whose first 32-bit word is 1 or 2) it records
 * how the main thread is to present the task. Game thread. */
void Game_RecordGfxTaskFrame(OSMesg message);

#ifdef __cplusplus
}
#endif
