#pragma once
/* The current hit: the values an interrupt's sender stores for the movement state's
 * interrupt handler to read (speeds, a marker, an argument and an origin point).
 * Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorMarker ActorMarker;

float motioncurve_hit_speed_h(void);
void motioncurve_hit_speed_h_set(float speed);
float motioncurve_hit_speed_v(void);
void motioncurve_hit_speed_v_set(float speed);
void motioncurve_hit_origin_get(Vec3f* out);
void motioncurve_hit_origin_set(const Vec3f* origin);
ActorMarker* motioncurve_hit_marker(void);
void motioncurve_hit_marker_set(ActorMarker* marker);
int32_t motioncurve_hit_arg(void);
void motioncurve_hit_arg_set(int32_t argument);

/* How many hits wait in the queue of five. */
int32_t motioncurve_queue_count(void);
/* The interrupt handler of busy states: interrupts 15, 19, 38, 42, 44 and 48 wait in
 * the queue (once each; dropped when it is full), 49 to 51 are handled at once, the
 * rest refused. */
void player_interrupt_deferred(void);
/* The knock-back state and the hurt state (fatal != 0: as if health were 0) of the
 * current transformation. */
int32_t motioncurve_knockback_state(void);
int32_t motioncurve_hurt_state(int32_t fatal);
/* The safe marker's position becomes the hurt origin; loseHealth != 0 takes one
 * health. */
void motioncurve_respawn_point_set(int32_t loseHealth);

#ifdef __cplusplus
}
#endif
