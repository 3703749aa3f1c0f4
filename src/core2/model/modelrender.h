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
/* Bounding box of the mesh's vertices. */
void model_mesh_bounds_get2(ModelMeshInstance* instance, int32_t meshId, int16_t min[3], int16_t max[3]);

struct Gfx;
struct Mtx;
struct Vtx;
/* Draw state of the next model draws: the draw distance (answers the previous one),
 * always-draw, the draw mode (1 opaque, 2 translucent) and the selectors cleared. */
float model_draw_distance_swap(float distance);
void model_draw_always_set(bool on);
void model_draw_mode_set(int32_t mode);
void model_draw_selectors_clear(void);
/* The distance fade of the next model draws, and their draw-distance scale. */
void model_draw_fade_set(bool on);
void model_draw_scale_set(float scale);
/* Draws model at position with rotation (degrees) and scale into the buffers;
 * vertices, when not null, replaces the model's own vertex list. */
void model_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx, const Vec3f* position, const Vec3f* rotation,
                float scale, void* vertices, void* model);

/* A model asset's parts; null when the model has none. */
void* model_collision_get(void* model);
void* model_effects_block_get(void* model);
void* model_mesh_list_get(void* model);
void* model_vertex_block_get(void* model);
void* model_anim_texture_header_get(void* model);
/* The model's 16-bit bounding box; false (and zeroes) when it has none. */
bool model_bounds_get(void* model, int16_t min[3], int16_t max[3]);
/* Probes the model's collision at point; true on a hit. */
bool model_collision_probe(void* model, const Vec3f* point, uint32_t flags);
/* A mesh instance over a model's mesh list and vertex block, and its release. */
ModelMeshInstance* model_mesh_instance_new(void* meshList, void* vertexBlock);
void model_mesh_instance_free(ModelMeshInstance* instance);

/* The node table that reference-point nodes of the drawn models fill. */
typedef struct ModelNodeTable ModelNodeTable;
ModelNodeTable* model_nodes_new(void);
void model_nodes_free(ModelNodeTable* table);
void model_nodes_relocate(ModelNodeTable* table);
/* The position node n of the table was last drawn at; false when it has none. */
bool model_node_position_get(const ModelNodeTable* table, int32_t n, Vec3f* out);

/* State of the next draws: node table, animated-texture entry (0 none) and colour. */
void model_draw_nodes_set(ModelNodeTable* table);
void model_draw_anim_texture_set(int32_t entry);
void model_draw_colour_set(int32_t r, int32_t g, int32_t b, int32_t a);
typedef struct BonePose BonePose;
/* The bone pose the next drawn model's bones take. */
void model_draw_pose_set(BonePose* pose);

#ifdef __cplusplus
}
#endif
