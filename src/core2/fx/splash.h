#pragma once
/* The surface splash: one slot of the shared emitter pool. Game thread only. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Claims the splash's pool slot of 25 particles (map load); frees it (unload). */
void fx_splash_init(void);
void fx_splash_free(void);
/* One splash of kind 0..4 on the surface within 20 units of point; nothing over empty
 * space. */
void fx_splash_spawn(int32_t kind, const Vec3f* point);

#ifdef __cplusplus
}
#endif
