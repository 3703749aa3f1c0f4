#pragma once
/* Environment objects: the vertex effects of the map's models (water, scrolling,
 * flicker, movers, animated surfaces). Game thread. */
#include "core2/collision_mesh.h"

#include <stdint.h>

typedef struct EnvObject EnvObject;

/* The first animated environment object whose mesh lists the triangle's first vertex
 * index, or null. */
EnvObject* envobj_find_by_triangle(const QZCollisionTri* tri);
/* The current height of an animated environment object. */
int32_t envobj_height_get(const EnvObject* object);
