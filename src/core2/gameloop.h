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

/* Starts a game on firstMap; called when the core state becomes 3 (game running). */
void gameloop_start(int32_t firstMap);
/* Ends the game; called when the core state leaves 3. */
void gameloop_shutdown(void);
/* One frame of game logic; true when the frame is to be drawn. */
bool gameloop_update(void);
/* Builds and submits the frame; flag is 0. */
void gameloop_draw(int32_t flag);
/* The frame-time step at the start of each frame of a running game; answers it. */
float gameloop_timing_update(void);
/* One step of the heap-compaction thread; true when another step was requested. */
bool gameloop_defrag_step(void);

/* The current GameMode (0 before the first game). */
int32_t gameloop_mode_get(void);
/* Whether the game mode is one of the special modes 5 to 10. */
bool gameloop_mode_is_special(void);

/* Sets the world-reset skip flag. */
void gameloop_world_reset_skip_set(void);
/* Requests a change to map and entrance with a transition kind. */
void gameloop_map_change_request(int32_t map, int32_t entrance, int32_t transition);
