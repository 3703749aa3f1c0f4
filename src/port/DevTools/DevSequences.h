#pragma once
/* The debug sequence runner: a request left from the menu (main thread) that a
 * listener on the game's frame event carries out at a later game frame. A second
 * request before the runner has acted replaces the first. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Registers the runner on "GameFrameUpdate" and the demo hooks on "OnLevelReset" and
 * "OnMapLoad" (start-up; a second run leaves one registration of each). Requests
 * start on the game thread at the end of a frame with a level loaded and no screen
 * transition running; each starts once, after the main music track fades out.
 * States: 1 character parade, 2 parade forced, 3 parade demo, 5 and 6 ending scenes,
 * 7 the queued map, 8 + n attract demo n. */
void RegisterDevSequences_Init(void);

/* Requests the sequence of that state number. */
void DevSequences_SetState(int32_t state);
/* Requests a change to the map (state 7). */
void DevSequences_Queue(int32_t map);

#ifdef __cplusplus
}
#endif
