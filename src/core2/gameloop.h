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

/* Files a ModeRequest, overwriting a pending one. */
void gameloop_request_set(int32_t request);
/* Sets the pending map and entrance without filing a request; the _reset form also
 * resets the world on the next load. The first answers the entrance stored. */
int32_t gameloop_map_target_set(int32_t map, int32_t entrance);
int32_t gameloop_map_target_set_reset(int32_t map, int32_t entrance);
/* Stores the transition kind and preset; starts the preset when kind is not 0 and no
 * transition is in a blocking phase. */
void gameloop_transition_request(int32_t kind, int32_t preset);
/* Stores the kind with preset 0; starts the current map's exit transition when kind is
 * not 0 and no transition is in a blocking phase. */
void gameloop_transition_out_start(int32_t kind);
bool gameloop_world_reset_skip_get(void);
void gameloop_world_reset_skip_clear(void);
