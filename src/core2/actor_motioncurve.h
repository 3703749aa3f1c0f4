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

#ifdef __cplusplus
}
#endif
