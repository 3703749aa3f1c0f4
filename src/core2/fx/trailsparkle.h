#pragma once
/* The trail sparkle (projectile kind 11): a spinning sparkle sprite thrown in a random
 * direction that falls, shrinks and fades out over its life. The look and the start
 * size are module settings that keep their last value for the following spawns. Game
 * thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sprite asset 1808 + variant. */
void fx_projectile11_set_variant(int32_t variant);
void fx_projectile11_set_size(int32_t size);
/* One sparkle at position living life seconds; nothing when no projectile slot is free. */
void fx_projectile_spawn_kind11(const Vec3f* position, float life);
/* The kind's callbacks, on the current projectile. */
void projectile_kind11_start(void);
void projectile_kind11_update(void);

#ifdef __cplusplus
}
#endif
