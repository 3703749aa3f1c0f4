#pragma once
/* Shared actors: the operations the game core calls. */
#include "core2/collision_mesh.h"
#include "port/OS/OSCont.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Start of a play frame: puts the actor array into deferred removal. */
void spawnqueue_frame_begin(void);
/* End of a play frame: runs the queued calls in order, empties the queue, then removes
 * the actors marked during the frame. */
void spawnqueue_run(void);

/* The next frame of the demo recording into controller 0's record (stick x, stick y,
 * buttons) and its retraces; past the recording's end the neutral frame with 2
 * retraces. True while the recording has a further frame. */
bool demo_next_input(OSContPad* pad, int32_t* retraces);

/* The collision providers (the prop grid, the map model) answered in registration
 * order, each on the segment as the earlier hits shortened it; the last hit or null.
 * Masks and normals as in collision_mesh.h. */
const QZCollisionTri* collision_query_all_tri(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask);
const QZCollisionTri* collision_query_all_swept(const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                                int32_t steps, uint32_t mask);
const QZCollisionTri* collision_query_all_sphere(const Vec3f* centre, float radius, Vec3f* normal, uint32_t mask);

typedef const QZCollisionTri* (*CollisionLineFn)(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask);
typedef const QZCollisionTri* (*CollisionSweptFn)(const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                                  int32_t steps, uint32_t mask);
typedef const QZCollisionTri* (*CollisionSphereFn)(const Vec3f* centre, float radius, Vec3f* normal, uint32_t mask);
/* Appends a provider to the list the collision queries answer from. */
void collision_provider_add(CollisionLineFn line, CollisionSweptFn swept, CollisionSphereFn sphere);

/* The player's ground probe of the current frame. */
float groundprobe_water_height(void);
float groundprobe_floor_height(void);
/* The in-water flag. */
bool groundprobe_flag_enabled(void);
/* The water status word. */
int32_t groundprobe_value_b(void);
bool groundprobe_floor_flags_test(uint32_t mask);
/* The first-person view state (3 while sinking). */
int32_t firstperson_state_get(void);

/* Spline paths: the path whose nodes match two points, or that has a node at the
 * point; -1 when none. */
int32_t splinepath_find_between(const Vec3i* a, const Vec3i* b);
int32_t splinepath_find_at_point(const Vec3i* point);

#ifdef __cplusplus
}
#endif

typedef struct SplinePath SplinePath;
/* Path n; null for -1. */
SplinePath* splinepath_get(int32_t n);
