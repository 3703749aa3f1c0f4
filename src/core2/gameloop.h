#pragma once
/* The game loop: the current game mode (GameMode) and its changes. */
#include <stdint.h>

/* The current GameMode (0 before the first game, 2 changing map, 3 play, 4 pause,
 * 7 to 10 demo sequences). */
int32_t gameloop_mode_get(void);
/* Whether the game mode is one of the special modes 5 to 10. */
bool gameloop_mode_is_special(void);
