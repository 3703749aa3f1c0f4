#pragma once
/* The prop system's work on single cubes, and the marker and actor-array steps the
 * cube grid calls. Game thread. */
#include "core1/vec3.h"
#include "core2/collision_mesh.h"
#include "core2/cube.h"
#include "core2/setupstream.h"

#include <stdint.h>

struct Gfx;
struct Mtx;
struct Vtx;

typedef bool (*CubeNodePropFn)(NodeProp* node);
typedef bool (*CubePropFn)(Prop* prop);

/* Reads a cube's node props and props from the setup stream, replacing its lists. */
void cube_load_props(SetupStream* stream, Cube* cube);
/* Frees both lists and returns their markers to the pool. */
void cube_props_free(Cube* cube);
/* Re-points the markers of the cube's props after its list moved. */
void cube_props_relink(Cube* cube);
/* Appends a cleared entry; null when the heap has no room. */
Prop* cubeprop_entry_add(Cube* cube);
/* Appends the marker's prop at position (model or sprite), enabled, with a random
 * animation phase, and points the marker at it; null when the heap has no room. */
Prop* cube_prop_attach_marker(Cube* cube, const Vec3i* position, ActorMarker* marker, bool model);
/* Removes the prop from the cube's list; answers its model bit. A prop that is not in
 * the list is logged and left, answering false. */
bool cube_prop_remove(Cube* cube, Prop* prop);
/* Sorts the props into canonical (origin distance) or camera-distance order. */
void cube_props_sort_origin(Cube* cube);
void cube_props_sort_camera(Cube* cube);
/* Draws the cube's props nearest first. */
void cube_draw_props(Cube* cube, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void cube_spawn_actors(Cube* cube);
/* Registers the cube's zone nodes with the zone lists. */
void cube_special_nodes_register(Cube* cube);
/* Writes the positions of the spawn points of the kind, at most room; answers the
 * count written. */
int32_t cube_collect_spawn_positions(Cube* cube, int32_t kind, Vec3f* out, int32_t room);
/* Calls nodeFn per node prop and propFn per prop; false as soon as one answers false. */
bool cube_foreach_props(Cube* cube, CubeNodePropFn nodeFn, CubePropFn propFn);
/* The nearest-prop search: begin, one step per cube, result. */
void prop_nearest_begin(const Vec3i* point, int32_t kind, int32_t radius);
void cube_prop_nearest_step(Cube* cube);
bool prop_nearest_result(Cube** cube, Prop** prop);
/* The next prop of the cube after *cursor (0 to start) overlapping the marker within
 * radius, or null. */
Prop* cube_prop_overlap_next(Cube* cube, ActorMarker* marker, int32_t radius, int32_t flags, int32_t* cursor);
/* Collision of the cube's props; as collision_mesh.h. */
const QZCollisionTri* cube_collision_segment(Cube* cube, const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask);
const QZCollisionTri* cube_collision_swept(Cube* cube, const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                           int32_t steps, uint32_t mask);
const QZCollisionTri* cube_collision_sphere(Cube* cube, const Vec3f* centre, float radius, Vec3f* normal,
                                            uint32_t mask);

/* The deferred marker lists, the marker draw-distance override and the platform. */
void marker_draw_lists_clear(void);
void marker_draw_distance_flag_set(bool on);
void platform_marker_clear(void);

/* Appends the actor array's saved state to block at byte offset (the block holding
 * offset bytes); answers the block, which may have moved. */
void* actor_array_save_state(void* block, int32_t offset);
void actor_array_restore_state(const void* state);
