#pragma once
/* The map model: the map's opaque and translucent models and the queries on their
 * collision. Game thread. */
#include "core2/collision_mesh.h"

#include <stdint.h>

/* Segment test against the map's models (the translucent one's hit wins); as
 * collision_mesh_line. */
const QZCollisionTri* mapmodel_collision_line(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask);
/* The map model's cube index bounds with the map's adjustments. */
void mapmodel_cube_bounds_get(Vec3i* min, Vec3i* max);
