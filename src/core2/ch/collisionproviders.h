#pragma once
/* The collision provider list beside the queries of core2/ch/shared_actors.h: the owner of
 * the last query's hit, nearby actors of a marker, the floor under a point for actors
 * and the box of a swept segment. Game thread. */
#include "core1/vec3.h"
#include "core2/world/cube.h"

#include <stdint.h>

/* Providers a map may register; a further one is logged and ignored. */
#define COLLISION_PROVIDER_MAX 8

int32_t collision_provider_count(void);
/* The owner object the hitting provider reported for the last query's hit; null when
 * nothing hit or the provider has no owner function. */
void* collision_query_owner(void);

/* The first actor prop near the marker (null when none), and the collection of them
 * for a walk with the grid's next-nearby call. */
Prop* marker_find_nearby(ActorMarker* marker, int32_t radius, int32_t kind);
int32_t marker_push_from_cube(ActorMarker* marker, int32_t radius, int32_t kind);

/* The map model's floor under point (searched 100 below, then 2000 below): the hit
 * raised by 6, the height of point above it (at least 0) and the angles (tilt, yaw)
 * of its normal; false when there is none. */
bool touch_ray_floor(Vec3f* hit, Vec3f* angles, float* height, const Vec3f* point);
/* The box of the segment from a to b grown by radius on every side. */
void bounds_from_segment(const Vec3f* a, const Vec3f* b, float radius, Vec3f* min, Vec3f* max);
