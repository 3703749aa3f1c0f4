#pragma once
/* The choices many movement states share, and the four modes every state's enter sets.
 * The choices answer state ids (0 keeps the current state); they never switch. Game
 * thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The player's animation duration mode, heading controller mode, facing mode and
 * ground mode, set in that order. */
void player_modes_set(int32_t durationMode, int32_t headingMode, int32_t facingMode, int32_t groundMode);
/* The jump the pressed buttons and the player flags ask for. */
int32_t movestate_jump_choice(void);

#ifdef __cplusplus
}
#endif
