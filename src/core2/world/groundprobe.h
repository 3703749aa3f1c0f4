#pragma once
/* Ground and sight probes: small questions that actors, the player and the camera
 * ask of the world's collision (is the line free, where is the floor, how far to
 * leave a wall), composed from the collision providers' queries and the map model's
 * segment test. Masks and normals as in collision_mesh.h. Game thread only. */
#include "core1/vec3.h"
#include "core2/actor/actor.h"
#include "core2/world/collision_mesh.h"

#include <stdint.h>

typedef struct SplinePath SplinePath;
typedef struct EnvObject EnvObject;

/* Copies a collision triangle: indexes, the 16-bit field and the flags. */
void collision_hit_copy(QZCollisionTri* dst, const QZCollisionTri* src);

/* False when p is above the actor's position raised by height; otherwise whether the
 * segment from p up to that point hits nothing (mask 0x25E0000). */
bool collision_is_clear_above(const Vec3f* p, ActorRecord* actor, int32_t height);
/* False as well for a marker without an actor. */
bool collision_is_clear_above_marker(const Vec3f* p, ActorMarker* marker, int32_t height);
/* Raises p to a floor found from 100 above down to 500 below it (a hit facing up or
 * a two-sided one); never lowers it. */
void collision_push_up_to_floor(Vec3f* p, uint32_t mask);
/* Segment test from start to *end extended by extension; on a hit *end becomes the
 * hit point pulled back by that extension. */
const QZCollisionTri* collision_line_padded(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask,
                                            float extension);
/* The same with both points raised by height; *end is lowered back on a hit. */
const QZCollisionTri* collision_line_padded_raised(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask,
                                                   float extension, float height);
/* Sphere test at p raised by height; on contact p moves 1.3 along the contact normal
 * and, with floorFlag, onto a floor above. */
void collision_sphere_push(Vec3f* p, float radius, float height, bool floorFlag, uint32_t mask);
/* *destination = *source; on contact of the sphere at source raised by height both
 * become source + radius x normal, then with floorFlag pushed up to a floor. */
void collision_sphere_push_to(Vec3f* source, Vec3f* destination, float radius, float height, bool floorFlag,
                              uint32_t mask);
/* Moves p along n by the larger of 5 and the penetration of the relative motion
 * (p - a) - (c - b). */
void collision_push_along_normal(const Vec3f* a, Vec3f* p, const Vec3f* b, const Vec3f* c, const Vec3f* n);
/* As collision_push_along_normal with n first turned about y by up to 45 degrees
 * toward the motion; updateFlag remembers the turn's side for later calls. */
void collision_push_along_slope(const Vec3f* a, Vec3f* p, const Vec3f* b, const Vec3f* c, const Vec3f* n,
                                bool updateFlag);
/* Segment test from p + startOffset to p + endOffset on y; p.y takes a hit's height. */
const QZCollisionTri* collision_probe_height(Vec3f* p, Vec3f* normal, float startOffset, float endOffset,
                                             uint32_t mask);
/* The first of fraction, 1 and 0 whose path point is reachable from point by a free
 * segment; fraction when none is. */
float collision_find_clear_fraction(const SplinePath* path, const Vec3f* point, float fraction, uint32_t mask);
/* Map-model segment test from r below p up to r above it; p takes the hit point. */
const QZCollisionTri* collision_snap_vertical(Vec3f* p, float reach);
/* The animated environment object whose mesh holds the triangle, and p.y less the
 * object's height; false (height p.y) without one. */
bool collision_hit_env_object(const Vec3f* p, const QZCollisionTri* tri, EnvObject** object, float* height);
/* As collision_hit_env_object for the map surface within 20 units of p vertically. */
bool collision_ground_env_object(const Vec3f* p, EnvObject** object, float* height);
/* Null when start and *end lie farther apart than radius; else the swept test. */
const QZCollisionTri* collision_swept_sphere_in_range(const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                                      int32_t steps, uint32_t mask);
/* Swept test with both points raised by height; *end is the stopped position lowered
 * back on a hit. */
const QZCollisionTri* collision_swept_sphere_raised(const Vec3f* start, Vec3f* end, float height, float radius,
                                                    Vec3f* normal, int32_t steps, uint32_t mask);
