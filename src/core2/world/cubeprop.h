#pragma once
/* The prop system's work on single cubes, and the marker and actor-array steps the
 * cube grid calls. Game thread. */
#include "core1/vec3.h"
#include "core2/world/collision_mesh.h"
#include "core2/world/cube.h"
#include "core2/world/setupstream.h"

#include <stdint.h>

struct Gfx;
struct Mtx;
struct Vtx;

typedef bool (*CubeNodePropFn)(NodeProp* node);
typedef bool (*CubePropFn)(Prop* prop);

/* Reads a cube's node props and props from the setup stream, replacing its lists. */
void cube_load_props(SetupStream* stream, Cube* cube);
/* Places count loaded node props in the cube, the spawn-type ones (kinds 6 to 10 and
 * the always-active) last in reverse order, and sets the split count. */
void cubeprop_nodeprops_load_sorted(const NodeProp* loaded, Cube* cube, int32_t count);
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
/* Removes the path node of the id from its cube's node-prop list (the split count
 * follows when it stood before the split); nothing when no node has the id. */
void nodeprop_remove(int32_t pathId);
/* Sorts the props by distance from the origin or the viewport, farthest first; equal
 * distances keep their order. Cubes with fewer than 2 or more than 1024 props stay
 * as they are. The markers are relinked either way. */
void cubeprop_sort_by_distance(Cube* cube, bool fromOrigin);
void cube_props_sort_origin(Cube* cube);
void cube_props_sort_camera(Cube* cube);
/* Draws the cube's props nearest first. */
void cube_draw_props(Cube* cube, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* Steps the animation frame of a sprite prop (static or marker) from its sprite's
 * animation word and the frame counter. */
void prop_anim_frame_update(Prop* prop);
void cube_spawn_actors(Cube* cube);
/* Registers the cube's zone nodes with the zone lists. */
void cube_special_nodes_register(Cube* cube);
/* The first active spawn point of the actor id, or null. */
NodeProp* cube_find_spawn_nodeprop(Cube* cube, int32_t actorId);
/* The active spawn points whose actor id is in ids (ended by -1), at most room;
 * answers the count. */
int32_t cube_find_spawn_nodeprops(Cube* cube, const int32_t* ids, NodeProp** out, int32_t room);
/* Writes the positions of the spawn points of the actor id, at most room; answers the
 * count written. */
int32_t cube_collect_spawn_positions(Cube* cube, int32_t actorId, Vec3f* out, int32_t room);
/* Calls nodeFn per node prop and propFn per prop; false as soon as one answers false. */
bool cube_foreach_props(Cube* cube, CubeNodePropFn nodeFn, CubePropFn propFn);
/* The nearest-prop search: begin with the point, the class (1 sprite props, 2 model
 * props, 3 node props) and the radius; one step per cube answers the best squared
 * distance so far; the result gives the cube and the entry (a Prop, or a NodeProp for
 * class 3) and answers the class, 0 when nothing was found. */
void prop_nearest_begin(const Vec3i* point, int32_t propClass, int32_t radius);
int64_t cube_prop_nearest_step(Cube* cube);
int32_t prop_nearest_result(Cube** cube, void** entry);
/* A node-prop filter of the nearest search: it must accept (entry, value, squared
 * distance) for the entry to count. */
typedef bool (*PropHitFilterFn)(NodeProp* node, int32_t value, float distance);
void prop_hit_filter_set(PropHitFilterFn filter, int32_t value);
void prop_hit_filter_clear(void);
/* Starts the walk over the props collected near a marker (cubegrid_actors_near_next)
 * and remembers whether it had one; answers that. */
bool cube_props_nearby_collect(void);
/* Plain fields: a prop's position; a node prop's actor id, trigger byte, spawn word,
 * position (answering its radius bits) and entry i of a cube's node props (null out
 * of range). */
void prop_position_get(const Prop* prop, Vec3i* out);
int32_t nodeprop_actor_id_get(const NodeProp* node);
int32_t nodeprop_byte_get(const NodeProp* node);
uint32_t nodeprop_spawn_word_get(const NodeProp* node);
void nodeprop_spawn_word_set(NodeProp* node, uint32_t word);
int32_t nodeprop_position_get(const NodeProp* node, Vec3i* out);
NodeProp* nodeprop_list_item(Cube* cube, int32_t i);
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
/* The actor model the ground probe stands on, the triangle hit and the contact point,
 * remembered until the next platform step (null marker: none). */
void platform_marker_remember(ActorMarker* marker, const QZCollisionTri* triangle, const Vec3f* contact);
ActorMarker* platform_marker_get(void);

/* Appends the actor array's saved state to block at byte offset (the block holding
 * offset bytes); answers the block, which may have moved. */
void* actor_array_save_state(void* block, int32_t offset);
void actor_array_restore_state(const void* state);
