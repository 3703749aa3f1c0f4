#pragma once
/* The climb target: the pole the player stands at offers itself each frame (a base
 * and a top point, a value and an option byte); once per player update the offer
 * becomes movement interrupt 12. Letting go guards that pole for 0.6 seconds. The
 * points stay readable after the offer. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CLIMB_TARGET_INTERRUPT 12

/* Player init: both points zero, no offer, no guard. */
void climb_target_reset(void);
/* Ignored while the guard holds this base point (all three coordinates equal). */
void climb_target_offer(const Vec3f* base, const Vec3f* top, float value, uint8_t option);
/* Once per player update: runs the guard down by the frame time and passes an offer
 * to the movement state when the player has learned to climb. */
void climb_target_update(void);
/* Letting go: forgets the offer and guards the pole's base point. */
void climb_target_release(void);

void climb_target_base_get(Vec3f* out);
float climb_target_base_height(void);
float climb_target_top_height(void);
float climb_target_value(void);
uint8_t climb_target_option(void);

#ifdef __cplusplus
}
#endif
