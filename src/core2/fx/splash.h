#pragma once
/* The surface splash: a flat ring sprite on the surface under a point, in five kinds
 * of size and life, from one slot of the shared emitter pool. Game thread only. */
#include "core1/vec3.h"
#include "core2/fx/particle.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QZCollisionTri QZCollisionTri;

#define FX_SPLASH_KINDS 5

/* Claims the splash's pool slot of 25 particles (map load); frees it (unload). */
void fx_splash_init(void);
void fx_splash_free(void);
/* Configures the splash emitter for kind 0..4 on the surface hit at point, or, without
 * a hit, on the surface within 20 units above or below it; null over empty space, for
 * another kind, or when the emitter cannot be made. A splash on a moving surface
 * rides it. */
ParticleEmitter* fx_splash_emit(int32_t kind, const Vec3f* point, const QZCollisionTri* hit);
/* One splash particle, found as fx_splash_emit finds it; nothing over empty space. */
void fx_splash_spawn(int32_t kind, const Vec3f* point);
void fx_splash_spawn_with(int32_t kind, const Vec3f* point, const QZCollisionTri* hit);
/* Moves the splash emitter and its live splashes to the height. */
void fx_splash_set_height(float height);

#ifdef __cplusplus
}
#endif
