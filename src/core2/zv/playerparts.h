#pragma once
/* Operations of the player's parts that the player module creates, runs each frame
 * and frees, for the parts not declared elsewhere: the hit queue, the respawn point,
 * appearance and model, the marker, sounds and breath bubbles, camera choice and the
 * appendage values and value sequence. Game thread. */
#include "core2/zv/appearance.h"
#include "core2/zv/eyelids.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;

/* The hit queue: emptied at set-up; once per update its first hit becomes an
 * interrupt. */
void motioncurve_queue_reset(void);
void motioncurve_queue_run(void);

/* The idle state of the current transformation. */
int32_t movestate_idle_for_transform(void);

/* The respawn point: the current map and its entrance. */
void player_respawn_point_set(void);

/* The player model: state reset, pivot update, draw and release. */
void player_model_init(void);
void player_model_pivot_update(void);
void player_draw_model(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void player_model_free(void);

/* The player's marker: made at set-up, touch sweeps each update, freed at shutdown. */
void player_marker_init(void);
void player_marker_update(void);
void player_marker_free(void);

/* Sounds: the slots and the breath bubbles. */
void player_sound_slots_open(void);
void player_sound_slots_close(void);
void player_bubble_mode_reset(void);
void player_bubbles_update(void);

/* Camera choice. */
void player_camera_init(void);
void player_camera_update(void);

#ifdef __cplusplus
}
#endif
