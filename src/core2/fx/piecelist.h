#pragma once
/* The collectible piece list: how each plinket is brought into the world. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Spawns collectible piece n at position unless it is spawned already. */
void fx_piece_spawn(int32_t n, const Vec3f* position);
/* The same without the spawn's jingle. */
void fx_piece_spawn_quiet(int32_t n, const Vec3f* position);

#ifdef __cplusplus
}
#endif
