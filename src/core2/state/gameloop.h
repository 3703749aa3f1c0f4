#pragma once
/* The game loop and its game modes: starting and ending a game, one frame of game
 * logic and drawing, the mode requests other modules file, and the map change as one
 * fixed sequence. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum GameMode {
    GAME_MODE_CHANGING_MAP = 2,
    GAME_MODE_PLAY = 3,
    GAME_MODE_PAUSE = 4,
    GAME_MODE_DEMO = 7,
    GAME_MODE_BONUS_DEMO = 8,
    GAME_MODE_PARADE = 9,
    GAME_MODE_INTRO = 10,
};

/* Requests applied by gameloop_update while no transition is in a blocking phase.
 * Other values (4, 5, above 12) are taken and ignored. */
enum ModeRequest {
    MODE_REQUEST_NONE = 0,
    MODE_REQUEST_PLAY = 1,       /* end demo playback; mode 3 at the pending map */
    MODE_REQUEST_STOP = 2,       /* core state 1 */
    MODE_REQUEST_BETWEEN = 3,    /* core state 4 */
    MODE_REQUEST_DEMO = 6,       /* hold audio; demo playback; mode 7 */
    MODE_REQUEST_BONUS_DEMO = 7, /* hold audio; demo playback; mode 8 */
    MODE_REQUEST_PARADE = 8,     /* demo playback; mode 9 */
    MODE_REQUEST_PARADE_END = 9, /* end demo playback; prepare the parade; mode 3 */
    MODE_REQUEST_PARADE_BACK = 10, /* end demo playback; back to the saved file; mode 3 */
    MODE_REQUEST_RELOAD = 11,    /* the current mode again at the pending map */
    MODE_REQUEST_INTRO = 12,     /* demo playback; mode 10; two frames left undrawn */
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
/* The 15 compaction passes (blocks never move here, so each re-seat is a no-op). */
void gameloop_defrag_full(void);
/* One step of the heap-compaction thread; true when another step was requested. */
bool gameloop_defrag_step(void);

/* The current GameMode (0 before the first game). */
int32_t gameloop_mode_get(void);
/* Whether the game mode is one of the special modes 5 to 10. */
bool gameloop_mode_is_special(void);
/* Seconds of game time since the game started. */
float gameloop_time_get(void);

/* Files a ModeRequest, replacing a pending one. */
void gameloop_request_set(int32_t request);
/* Requests a change to map and entrance (request 1); a transition kind other than 0
 * starts the current map's exit transition. The _reset form resets the world even
 * within the same level. */
void gameloop_map_change_request(int32_t map, int32_t entrance, int32_t transition);
void gameloop_map_change_request_reset(int32_t map, int32_t entrance, int32_t transition);
/* Requests a change to map and entrance that keeps the transition settings in force:
 * it starts no transition of its own. */
void gameloop_map_change_request_keep(int32_t map, int32_t entrance, int32_t transition);
/* Sets the pending map and entrance without filing a request; answers the entrance
 * stored. */
int32_t gameloop_map_target_set(int32_t map, int32_t entrance);
int32_t gameloop_map_target_set_reset(int32_t map, int32_t entrance);
/* Stores the transition kind and preset; starts the preset when kind is not 0. */
void gameloop_transition_request(int32_t kind, int32_t preset);
/* Stores the kind (preset 0); starts the current map's exit transition when kind is
 * not 0. */
void gameloop_transition_out_start(int32_t kind);
int32_t gameloop_pending_map_get(void);

/* The world-reset skip flag: while set the level leave does nothing and the next world
 * reset only selects the new level. */
void gameloop_world_reset_skip_set(void);
bool gameloop_world_reset_skip_get(void);
void gameloop_world_reset_skip_clear(void);

/* The item number of a carried actor id; 0 for other actors. */
int32_t gameloop_actor_item_index(int32_t actorId);

/* The fixed entrances (128 and up): the player's point and parameter, the camera's
 * point and angle. Entrances without a row answer 0. */
int32_t map_entrance_param0_get(int32_t entrance);
int32_t map_entrance_param1_get(int32_t entrance);
int32_t map_entrance_param2_get(int32_t entrance);
int32_t map_entrance_param3_get(int32_t entrance);
int32_t map_entrance_x_get(int32_t entrance);
int32_t map_entrance_y_get(int32_t entrance);
int32_t map_entrance_z_get(int32_t entrance);
int32_t map_entrance_yaw_get(int32_t entrance);

#ifdef __cplusplus
}
#endif
