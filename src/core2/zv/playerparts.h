#pragma once
/* Operations of the player's parts that the player module creates, runs each frame
 * and frees: the hit queue and the respawn point here; appearance, eyelids, the
 * marker, the model, camera choice and the sounds in their own headers.
 * Game thread. */
#include "core2/zv/appearance.h"
#include "core2/zv/eyelids.h"
#include "core2/zv/marker.h"
#include "core2/zv/playercamera.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playersound.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The hit queue: emptied at set-up; once per update its first hit becomes an
 * interrupt. */
void motioncurve_queue_reset(void);
void motioncurve_queue_run(void);
/* The interrupt handler most movement states share. */
void motioncurve_player_interrupt(void);

/* The idle state of the current transformation. */
int32_t movestate_idle_for_transform(void);

/* The respawn point: the current map and its entrance. */
void player_respawn_point_set(void);

#ifdef __cplusplus
}
#endif
