#pragma once
/* Operations of the player's parts that the player module creates, runs each frame
 * and frees: the hit queue, the respawn point, sounds and breath bubbles and camera
 * choice here; appearance, eyelids, the marker and the model in their own headers.
 * Game thread. */
#include "core2/zv/appearance.h"
#include "core2/zv/eyelids.h"
#include "core2/zv/marker.h"
#include "core2/zv/playermodel.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The hit queue: emptied at set-up; once per update its first hit becomes an
 * interrupt. */
void motioncurve_queue_reset(void);
void motioncurve_queue_run(void);

/* The idle state of the current transformation. */
int32_t movestate_idle_for_transform(void);

/* The respawn point: the current map and its entrance. */
void player_respawn_point_set(void);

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
