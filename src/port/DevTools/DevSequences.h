#pragma once
/* The debug sequence runner: a request left from the menu (main thread) that a
 * listener on the game's frame event carries out at a later game frame. A second
 * request before the runner has acted replaces the first. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Requests the sequence of that state number. */
void DevSequences_SetState(int32_t state);
/* Requests a change to the map (state 7). */
void DevSequences_Queue(int32_t map);

#ifdef __cplusplus
}
#endif
