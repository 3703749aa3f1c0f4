#pragma once
/* The map's blockers: boxes (two points widened by a radius) that keep other boxes
 * out while they are active. Created empty at map load, freed at unload. Game
 * thread. */
#include "core1/vec3.h"

#include <stdint.h>
#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MapBlocker {
    float x1, y1, z1;
    float x2, y2, z2;
    float radius;
    uint8_t active;
} MapBlocker;

void map_blockers_init(void);
void map_blockers_free(void);
/* Adds the box unless it meets an active blocker's box; answers its number (1-based)
 * or 0. Boxes that only touch do not meet. */
int32_t map_blocker_add(const Vec3f* a, const Vec3f* b, float radius);
/* Whether no active blocker's box meets the box. */
bool map_blockers_clear_of(const Vec3f* a, const Vec3f* b, float radius);
/* Deactivates blocker n and answers its record; null for a number that names none. */
MapBlocker* map_blocker_get(int32_t n);

#ifdef __cplusplus
}
#endif
