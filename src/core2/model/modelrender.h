#pragma once
/* The model renderer's draw state. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sets draw selector n (0 to 41), which selector nodes of the next drawn models
 * read (blink frames, variants). */
void model_draw_selector_set(int32_t n, int32_t value);

/* A model's editable vertex copy grouped by the meshes of its mesh list. */
typedef struct ModelMeshInstance ModelMeshInstance;
typedef struct QZVertex QZVertex;
typedef void (*ModelMeshVertexFn)(int32_t meshId, const QZVertex* source, QZVertex* output, void* state);

/* The mesh list the instance was made from: i16 entry count, then entries of
 * {i16 mesh id, i16 n, i16 vertex index[n]}; null for a model without one. */
const int16_t* model_mesh_instance_list_get(const ModelMeshInstance* instance);
/* Calls fn with each vertex of mesh meshId: its source copy and its output vertex;
 * nothing when the instance has no such mesh. */
void model_mesh_vertex_foreach(ModelMeshInstance* instance, int32_t meshId, ModelMeshVertexFn fn, void* state);
/* Bounding box of the mesh's vertices (zeros for an id not in the list), and its
 * centre. */
void model_mesh_bounds_get2(ModelMeshInstance* instance, int32_t meshId, int16_t min[3], int16_t max[3]);
void model_mesh_bounds_get(ModelMeshInstance* instance, int32_t meshId, Vec3i* centre);
/* The id of the first mesh (ids from 0, or first <= id < end) whose x and z bounds
 * hold the point strictly inside; 0 when none. */
int32_t model_mesh_find_at_point(ModelMeshInstance* instance, const Vec3f* point);
int32_t model_mesh_find_at_point_range(ModelMeshInstance* instance, const Vec3f* point, int32_t first, int32_t end);

struct Gfx;
struct Mtx;
struct Vtx;
typedef struct AnimMtxList AnimMtxList;
typedef struct BonePose BonePose;
typedef struct ModelNodeTable ModelNodeTable;
typedef void (*ModelDrawHook)(void* argument);

/* One-shot options of the next model_draw; every model_draw puts them back to their
 * defaults when it ends, drawn or not. The draw distance (default 30000; answers the
 * previous one), the distance scale (1), the frustum test (on), the distance fade
 * (off) and the draw mode (0, 1 or 2: the render-mode tables). */
float model_draw_distance_swap(float distance);
void model_draw_scale_set(float scale);
void model_draw_frustum_test_set(bool on);
/* Draws without the frustum test. */
void model_draw_always_set(bool on);
void model_draw_fade_set(bool on);
void model_draw_mode_set(int32_t mode);
/* Colours: two colours (mode 0), one RGBA colour (mode 1; each channel kept to 255),
 * or an alpha (255: mode 2, opaque; other values: mode 3). */
void model_draw_two_colours_set(const int32_t first[4], const int32_t second[4]);
void model_draw_colour_set(int32_t r, int32_t g, int32_t b, int32_t a);
void model_draw_alpha_set(int32_t alpha);
/* The bone pose or the per-bone matrices the bone nodes apply. */
void model_draw_pose_set(BonePose* pose);
void model_draw_matrices_set(AnimMtxList* list);
/* The node table that reference-point nodes fill. */
void model_draw_nodes_set(ModelNodeTable* table);
/* Replacements of the model's display-list table, texture block and vertex block. */
void model_dlist_table_set(void* table);
void model_draw_textures_set(void* textures);
void model_draw_vertices_set(void* vertices);
/* Animated-texture entry (0: none). */
void model_draw_anim_texture_set(int32_t entry);
/* Called with their argument before the geometry runs and after the draw. */
void model_draw_predraw_hook_set(ModelDrawHook hook, void* argument);
void model_draw_postdraw_hook_set(ModelDrawHook hook, void* argument);
/* A further yaw, pitch, roll rotation of the model matrix. */
void model_draw_view_override_set(const Vec3f* angles);
/* Draw by asset id (model_draw gets no model): the id, the draw-distance factor
 * (the bounding radius) and the view extent. */
void model_draw_by_id_set(int32_t assetId, float factor, float viewExtent);
/* Selector slots 0 to 41: a value v > 0 runs child v of a selector node, v < 0 the
 * children whose bits are set in -v. Slot 1 returns to 1 and slot 2 to 0 after every
 * draw; the others keep their values. */
int32_t model_draw_selector_get(int32_t n);
void model_draw_selector_mask_set(int32_t n, int32_t mask);
void model_draw_selectors_clear(void);
/* Whether the last draw passed its distance and view tests. */
bool model_draw_last_visible(void);

/* Draws model at position (null: the origin) with rotation angles in degrees (may be
 * null), scale and pivot (may be null) into the display list and matrix buffers,
 * advancing both cursors. model is null for a draw by asset id, else a model that
 * passed the model check (asset_fetch_model, model_admit): any other is not drawn.
 * Answers the model drawn, or null when nothing was drawn. */
void* model_draw(struct Gfx** gfx, struct Mtx** mtx, const Vec3f* position, const Vec3f* rotation, float scale,
                 const Vec3f* pivot, void* model);
/* Runs the geometry command list that starts at node. A walk (the outermost call and
 * the child lists it runs) visits at most MODEL_GEO_NODE_BUDGET nodes and nests at
 * most MODEL_GEO_DEPTH_LIMIT lists; what lies beyond is not run. */
#define MODEL_GEO_NODE_BUDGET 16384
#define MODEL_GEO_DEPTH_LIMIT 128
void model_geo_run(struct Gfx** gfx, struct Mtx** mtx, const void* node);

/* A model asset's parts; null when the model has none. */
void* model_collision_get(void* model);
void* model_effects_block_get(void* model);
void* model_mesh_list_get(void* model);
void* model_vertex_block_get(void* model);
void* model_anim_texture_header_get(void* model);
/* The model's 16-bit bounding box; false (and zeroes) when it has none. */
bool model_bounds_get(void* model, int16_t min[3], int16_t max[3]);

/* Collision shapes of a model (model_collision_get): u16 box, cylinder and sphere
 * counts, i16 bounding radius (0: no early rejection), then 24-byte boxes (i16 min,
 * max and centre; rotation bytes in 2-degree units; kind; bone), 16-byte cylinders
 * (i16 radius, height, centre; rotation; kind; bone) and 12-byte spheres (i16 radius,
 * centre; kind; bone). A shape of kind 0 reports nothing. The tests use the matrix
 * stack and leave it reset. */
/* The kind of the shape that the sphere (point, radius) hits, 0 for none, with the
 * model placed at position, rotated (degrees), scaled and moved by -pivot (may be
 * null); with matrices the shapes ride on their bones. A hit sets normal to
 * (0, 1, 0). */
int32_t model_collision_test(const void* list, const Vec3f* position, const Vec3f* rotation, float scale,
                             const Vec3f* pivot, AnimMtxList* matrices, const Vec3f* point, float radius,
                             Vec3f* normal);
bool model_collision_hit(const void* list, const Vec3f* position, const Vec3f* rotation, float scale,
                         const Vec3f* pivot, const Vec3f* point, float radius, Vec3f* normal);
/* The kind of the first box, cylinder or sphere (in that order) holding the point;
 * a non-zero filter takes only shapes of that kind. */
int32_t model_collision_probe(const void* list, const Vec3f* position, const Vec3f* rotation, float scale,
                              const Vec3f* pivot, const Vec3f* point, int32_t filter);
/* Sphere n placed in the world: its centre, and its radius divided by the scale;
 * false when the list has no sphere n. */
bool model_collision_sphere_get(const void* list, int32_t n, const Vec3f* position, const Vec3f* rotation,
                                float scale, const Vec3f* pivot, Vec3f* centre, float* radius);
/* Whether the list's shapes lie within room bytes. */
bool model_collision_list_fits(const void* list, int32_t room);
/* Whether the game may read the model of size bytes: every block the header names
 * lies inside it with the counts it states (textures, display lists closed by an end
 * command, vertices, bones, shapes, collision mesh, camera volumes, meshes, skinning
 * groups and their vertices, texture animation), and the geometry list is a tree of
 * whole nodes within the node budget and depth whose display-list indices, children
 * and volume ids name what the model holds. Logs what does not fit. */
bool model_layout_check(const void* model, int32_t size);
/* A mesh instance over a model's mesh list and vertex block, and its release. */
ModelMeshInstance* model_mesh_instance_new(void* meshList, void* vertexBlock);
void model_mesh_instance_free(ModelMeshInstance* instance);
/* Points the instance at another mesh list and vertex block, keeping its copies; when
 * the list's meshes differ in number or size from the copies, the copies are made
 * anew from the block. Nothing changes when either is null. */
void model_mesh_instance_rebind(ModelMeshInstance* instance, void* meshList, void* vertexBlock);

/* The 33 positions (0 to 32) that reference-point nodes of the drawn models fill. */
ModelNodeTable* model_nodes_new(void);
void model_nodes_clear(ModelNodeTable* table);
void model_node_position_set(ModelNodeTable* table, int32_t n, const Vec3f* position);
void model_node_position_int(const ModelNodeTable* table, int32_t n, Vec3i* out);
void model_nodes_free(ModelNodeTable* table);
void model_nodes_relocate(ModelNodeTable* table);
/* The position node n of the table was last drawn at; false when it has none. */
bool model_node_position_get(const ModelNodeTable* table, int32_t n, Vec3f* out);

/* The model's other blocks; null when absent. */
void* model_texture_block_get(void* model);
void* model_dlist_block_get(void* model);
void* model_bone_table_get(void* model);
void* model_collision_mesh_get(void* model);
/* The bytes from the collision-mesh block to the end of a model of modelSize bytes;
 * 0 when the model has no such block or it lies outside those bytes. */
int32_t model_collision_mesh_size_get(void* model, int32_t modelSize);

/* Camera volumes of a model's volume block: each volume's flag becomes whether the
 * point divided by scale lies inside it; whether any of the listed (0-based) volumes
 * is flagged. */
void model_volume_flags_update(void* block, const Vec3f* point, float scale);
bool model_volume_any_flagged(const void* block, const uint8_t* ids, int32_t n);
/* Moves each skinning group's vertices to its reference point under its bone. */
void model_vertices_skin(const void* skin, void* vertexBlock, AnimMtxList* list);

/* Animated textures: the frame offset of a channel of an entry; false when the
 * channel is off. */
bool anim_texture_frame_get(int32_t entry, int32_t channel, int32_t* out);
void anim_texture_release(int32_t entry);

#ifdef __cplusplus
}
#endif
