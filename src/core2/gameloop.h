#pragma once
/* The game loop and its game modes. Game thread. */
#include <stdint.h>

enum GameMode {
    GAME_MODE_CHANGING_MAP = 2,
    GAME_MODE_PLAY = 3,
    GAME_MODE_PAUSE = 4,
    GAME_MODE_DEMO = 7,
    GAME_MODE_BONUS_DEMO = 8,
    GAME_MODE_PARADE = 9,
    GAME_MODE_INTRO = 10,
};

/* The current GameMode (0 before the first game). */
int32_t gameloop_mode_get(void);
/* Whether the game mode is one of the special modes 5 to 10. */
bool gameloop_mode_is_special(void);
