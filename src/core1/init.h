#pragma once
/* The game's start-up and per-frame entry, and the core state they own. game_boot runs
 * once on the main thread before the game thread starts; everything else runs on the
 * game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Core states. A state request made during a tick takes effect at its end. */
enum CoreState {
    CORE_STATE_IDLE = 0,    /* no game: the port runs an app mode */
    CORE_STATE_STOPPED = 1, /* no game work */
    CORE_STATE_GAME = 3,    /* a game runs */
    CORE_STATE_BETWEEN = 4, /* the screen between games: a fade over a grabbed frame */
};

#define FIRST_MAP_DEFAULT 31
#define FIRST_MAP_FILE_SELECT 145

/* Boot: the first map, the retrace manager, scheduler, controller, rumble and audio
 * threads, the frame buffers and tables, then core state 3 (or 0 with an app mode). */
void game_boot(void);
/* One frame of the game. */
void game_frame_tick(void);

/* Leaves the current core state and enters state at once, after waiting until the
 * graphics pipeline is idle. */
void game_state_switch(int32_t state);
/* Asks for a switch to state at the end of the current tick; a later request within
 * the tick replaces an earlier one. */
void game_state_request(int32_t state);
int32_t game_state_get(void);

/* Frames counted by game_frame_tick; the count stands still while the game is paused. */
int32_t game_frame_count(void);
/* The count AND mask. */
int32_t game_frame_count_masked(int32_t mask);
void game_frame_count_reset(void);

/* 145 when the port's boot sequence is 2 (straight to the file select), else 31;
 * worked out afresh on each call. */
int32_t game_first_map_get(void);
/* The map the next game starts on. */
void game_first_map_set(int32_t map);

/* The next tick leaves the controllers unread: the player update has read them in the
 * middle of this frame. */
void pad_skip_next_update(void);

/* Set by the port's reset and by a game load; cleared when a requested state switch
 * has taken place. The music and sound code read it. */
void game_reset_in_progress_set(int32_t value);
int32_t game_reset_in_progress_get(void);

#ifdef __cplusplus
}
#endif
