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

#ifdef __cplusplus
}
#endif
