#pragma once
/* The map's cube grid: cubes of 1000 units holding the map's node props (spawn
 * points, triggers, path nodes, zones) and props (static models and sprites, and the
 * props of markers). Built when a map loads from the map model's bounds, filled from
 * the map's setup stream, searched by the actors and the player, walked back to front
 * when drawn, and the source of the prop-state records that keep hidden props hidden
 * when the player comes back to a map.
 *
 * Cube (x, y, z) is element (x - min x) + (y - min y) * nx + (z - min z) * nx * ny of
 * the cube array; a position outside the grid resolves to the outside cube, and the
 * global cube holds props not tied to a position. Searches answer null or -1 and log
 * nothing. Game thread only. */
#include "core1/vec3.h"
#include "core2/actor/actor.h"
#include "core2/world/collision_mesh.h"
#include "core2/world/cube.h"
#include "core2/world/setupstream.h"

#include <stdint.h>

#define CUBE_SIZE 1000
/* Camera zones 0 to 79 can be switched off. */
#define CUBEGRID_CAMZONE_COUNT 80
#define CUBEGRID_TRIGGER_ID_COUNT 240
/* Kinds 0 to 443 of a marker's 10-bit kind field have a trigger id. */
#define MARKER_KIND_TRIGGER_COUNT 444
#define TRIGGER_ID_NONE 255
/* One prop-state record per MapId (1 to 153). */
#define MAP_PROP_STATE_SLOTS 154
/* Entries of the actors-near list, the ending null included. */
#define CUBEGRID_ACTORS_NEAR_ROOM 32
/* Cubes drawn on each side of the camera's cube unless the port says otherwise. */
#define CUBEGRID_DRAW_WIDTH 4

/* Cube index of a coordinate: v / 1000 truncated toward zero, less 1 for negative v. */
int32_t cubegrid_cube_index(int32_t v);
int32_t cubegrid_cube_index_f(float v);
/* The trigger id of a marker kind; TRIGGER_ID_NONE for kinds without one and for
 * kinds beyond the table. */
int32_t marker_kind_trigger_id(int32_t kind);
/* The node id of entrance n of a map; 0 for entrances without one. */
int32_t map_entrance_nodeprop_id(int32_t entrance);

/* Life cycle. cubegrid_create builds the grid of the current map from the map
 * model's cube bounds; cubegrid_create_bounds from the given ones. Both replace a grid
 * that exists, enable every camera zone, empty the spawnables, set the map's
 * collision margin and register the grid's collision queries. */
void cubegrid_create(void);
void cubegrid_create_bounds(const Vec3i* min, const Vec3i* max, int32_t map);
/* Reads the cube section of the setup stream: cube ranges, each cube's contents up to
 * its end tag, then tag 0; then the trigger-id set and the linked-cube table. A
 * stream that ends early or holds a tag the section does not know stops the reading
 * with a log line; the unknown tag stays pending for the map loader. */
void cubegrid_read(SetupStream* stream);
/* Frees every cube's lists, the grid and its tables. */
void cubegrid_free(void);
bool cubegrid_exists(void);
void cubegrid_bounds_get(Vec3i* min, Vec3i* max);
void cubegrid_counts_get(Vec3i* counts);
int32_t cubegrid_cube_count(void);
/* Cube i of the array; null outside it. */
Cube* cubegrid_cube_at_index(int32_t i);
/* Index of a cube in the array; -1 for the outside and global cubes and for null. */
int32_t cubegrid_cube_index_of(const Cube* cube);
Cube* cubegrid_outside_get(void);
Cube* cubegrid_global_get(void);
float cubegrid_collision_margin(void);
/* Whether the trigger-id set holds id. */
bool cubegrid_trigger_id_present(int32_t id);

/* Per-row counters: kind 0 node props per row (built from the cubes at once), kind 1
 * props per row (kept by the prop system). */
void cubegrid_row_counters_init(int32_t kind);
void cubegrid_row_counters_free(void);
/* Adds delta to a row's prop count; ignored without the prop counters or outside
 * the rows. */
void cubegrid_row_counter_add(int32_t row, int32_t delta);
bool cubegrid_row_counters_enabled(void);
/* The row of a y coordinate (cube index less the minimum). */
int32_t cubegrid_row_index(int32_t y);
/* A row's node-prop count; -1 without the counters or outside the rows. */
int32_t cubegrid_row_nodeprop_count(int32_t row);
int32_t cubegrid_row_prop_count(int32_t row);
/* One step of the heap compaction: re-seats the lists of the next cubes within a
 * budget; blocks never move here, so only the cursor advances. */
void cubegrid_defrag_step(void);
int32_t cubegrid_defrag_cursor(void);

/* Positions. */
Cube* cubegrid_at_position(const Vec3i* position);
/* The cubes of the 3 x 3 x 3 block around the point's cube that lie in the grid and
 * have leading node props, x outermost, then y, then z; ended by null. */
Cube** cubegrid_neighbourhood_props(const Vec3i* point);

/* Node props. A candidate for an actor id is a node prop of kind 6 that is always
 * active, or whose spawn bit is set. With a position, the 27 cubes around it are
 * searched first. */
NodeProp* nodeprop_find(int32_t actorId, const Vec3i* position);
NodeProp* nodeprop_find_near_actor(int32_t actorId, const ActorRecord* actor);
NodeProp* nodeprop_find_near_point(int32_t actorId, const Vec3f* point);
NodeProp* nodeprop_find_near_vec3s(int32_t actorId, const Vec3s* point);
bool nodeprop_position_by_id(int32_t actorId, Vec3f* out);
bool nodeprop_position_int_by_id(int32_t actorId, Vec3i* out);
bool nodeprop_angle_by_id(int32_t actorId, int32_t* out);
void nodeprop_position_to_vec3f(const NodeProp* node, Vec3f* out);
void nodeprop_position_to_vec3i(const NodeProp* node, Vec3i* out);
int32_t nodeprop_kind_get(const NodeProp* node);
int32_t nodeprop_angle_get(const NodeProp* node);
int32_t nodeprop_param_get(const NodeProp* node);
int32_t nodeprop_radius_get(const NodeProp* node);
/* Candidates whose actor id is in ids (ended by -1), cube by cube in array order, at
 * most room; answers the count. */
int32_t cubegrid_collect_nodeprops(const int32_t* ids, NodeProp** out, int32_t room);
/* Of up to 20 such candidates, the nearest to point (the first on a tie); null when
 * none. */
NodeProp* cubegrid_find_nearest_nodeprop(const int32_t* ids, const Vec3f* point);

/* Props. */
int32_t cubegrid_collect_prop_positions(int32_t kind, Vec3f* out, int32_t room);
/* The nearest spawn position of the kind to reference (3D or horizontal) into out;
 * false, out cleared, when there is none. */
bool cubegrid_prop_within_distance_3d(Vec3f* out, int32_t kind, const Vec3f* reference);
bool cubegrid_prop_within_distance_xz(Vec3f* out, int32_t kind, const Vec3f* reference);
/* The nearest entry of the class (1 sprite props, 2 model props, 3 node props) within
 * radius of point; answers the class, 0 when nothing was found. */
int32_t cubegrid_find_nearest_prop(const Vec3i* point, Cube** outCube, void** outEntry, int32_t kind, int32_t radius);
/* The prop system's per-cube walk over every cube; false when a cube's walk was. */
bool cubegrid_all_props_for_each(bool (*nodeFn)(NodeProp*), bool (*propFn)(Prop*));
/* Spawns every cube's actors. */
void cubegrid_all_props_init(void);
/* Every cube's props into canonical order (1) or camera order (0). */
void cubegrid_all_props_toggle(int32_t canonical);

/* Path nodes: own id in bits 0-11 of the last word, next id in bits 12-23. */
NodeProp* cubegrid_find_path_node(int32_t id);
/* The cube of the last cubegrid_find_path_node that found a node. */
Cube* cubegrid_last_found_prop_get(void);
/* From node id along the next ids while the nodes are always active; the first node
 * that is not, or null when a next id is 0, missing, or the chain loops. */
NodeProp* cubegrid_find_linked_prop(int32_t id);
int32_t cubegrid_path_node_max_id(void);
/* restart true begins the walk; answers the next node's own id (skipping id 0) with
 * its position, next id and always-active bit, or -1 at the end. */
int32_t cubegrid_path_node_next(bool restart, Vec3f* position, int32_t* nextId, int32_t* active);

/* Trigger contact: dispatches every trigger node of the marker kind's trigger id
 * around the marker whose box holds the marker; answers whether one did. */
bool cubegrid_marker_inside_prop_kind(ActorMarker* marker);

/* Props near a marker: the list holds at most 31, ended by null. */
Prop* cubegrid_actors_near_first(ActorMarker* marker, int32_t radius, int32_t flags);
/* next 0 collects afresh and answers null; otherwise the next entry. */
Prop* cubegrid_actors_near_next(ActorMarker* marker, int32_t radius, int32_t flags, int32_t next);
/* Collects the list; answers its start. */
Prop** cubegrid_collect_actors_near(ActorMarker* marker, int32_t radius, int32_t flags);

/* Collision against the props of the cubes the query can reach and the global cube
 * (whose hit wins); as collision_mesh.h. */
const QZCollisionTri* cubegrid_collision_line(const Vec3f* from, Vec3f* to, Vec3f* normal, uint32_t flags);
const QZCollisionTri* cubegrid_collision_swept_sphere(const Vec3f* from, Vec3f* to, float radius, Vec3f* normal,
                                                      int32_t steps, uint32_t flags);
const QZCollisionTri* cubegrid_collision_sphere(const Vec3f* centre, float radius, Vec3f* normal, uint32_t flags);

/* Drawing: once per frame, the props of the cubes in front of the camera and within
 * the draw width, back to front, then the linked cubes. */
void cubegrid_draw_visible(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* Whether cube i was drawn this frame. */
bool cubegrid_cube_drawn(int32_t i);
typedef void (*CubeVisitFn)(int32_t x, int32_t y, int32_t z, void* context);
/* The two walks over the cubes lo..hi (grid-relative) with the camera's cube c coming
 * last: y outermost, then x then z (A) or z then x (B); each axis from lo up to below
 * c, then from hi down to c. */
void cubegrid_draw_order_a(const int32_t lo[3], const int32_t hi[3], const int32_t c[3], CubeVisitFn visit,
                           void* context);
void cubegrid_draw_order_b(const int32_t lo[3], const int32_t hi[3], const int32_t c[3], CubeVisitFn visit,
                           void* context);
/* Builds the linked-cube table from the map's paired kind-6 nodes: entries {cube A,
 * count n, n partner cubes}. */
void cubegrid_build_linked_cubes(void);
void cubegrid_linked_table_get(const int32_t** table, int32_t* length);
/* Draws each linked cube not drawn this frame whose partner holds the camera. */
void cubegrid_draw_linked_cubes(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* Prop states. */
/* -1 restarts (answers 0); otherwise the next static prop's visible bit as it was,
 * then set to a & 1 when a >= 0 (-2 only reads); -1 at the end. */
int32_t cubegrid_prop_iterate_next(int32_t a);
void map_prop_states_save(int32_t map);
void map_prop_states_restore(int32_t map);
bool map_prop_states_has(int32_t map);
void map_prop_states_free_all(void);
void map_prop_states_clear(void);
void map_prop_states_relocate(void);

/* Camera zones switched on and off by id (0 to 79). */
void camzone_enable_set(int32_t zone, int32_t on);
bool camzone_enabled(int32_t zone);
