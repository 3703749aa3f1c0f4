#pragma once
/* Brindlemoor's per-update behaviour of its collectible kind (actor 267): the raised
 * floor of map 28 and the push boxes. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

/* The push of the first box of map that holds position (bounds inclusive) added to
 * velocity, each component kept within -600..600; false, with no change, outside
 * every box. */
bool Brindlemoor_Push(int32_t map, const Vec3f* position, Vec3f* velocity);
/* Forgets the remembered model and its vertices (the tests'). */
void Brindlemoor_Forget(void);
