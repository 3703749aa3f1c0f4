#pragma once
/* The map model: the map's opaque and translucent models from the map-model descriptor
 * table, the height and collision queries on them, their drawing with per-map draw
 * selectors, and the map tint that can fade. Game thread. */
#include "core2/world/collision_mesh.h"
#include "core2/model/modelrender.h"
#include "yarro/Gfx.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One row of the descriptor table: the models of a map, the adjustments of its cube
 * bounds and the scale of its opaque model. */
typedef struct MapModelDesc {
    int16_t map;
    int16_t opaqueAsset;
    int16_t translucentAsset; /* 0 none */
    int16_t minAdjust[3];
    int16_t maxAdjust[3];
    int16_t pad;
    float scale;
} MapModelDesc;

/* The first table row of map; null when the table has none. */
const MapModelDesc* mapmodel_desc_find(int32_t map);

/* Loads the models of the current map (the romhack's row first); frees them. */
void mapmodel_load(void);
void mapmodel_free(void);
/* 0 the opaque model, 1 the translucent one; null otherwise or when absent. */
void* mapmodel_get(int32_t layer);
/* The mesh instance (the effects: meshes, environment objects) of layer 0 or 1, as
 * model_mesh_find_at_point_range takes it; null without one. */
void* mapmodel_effects_get(int32_t layer);
ModelNodeTable* mapmodel_node_table_get(void);
void mapmodel_node_table_relocate(void);
bool mapmodel_has_both_layers(void);
/* The opaque box scaled by the descriptor scale (truncated), grown by the translucent
 * box. */
void mapmodel_bounds_get(Vec3i* min, Vec3i* max);
/* The map model's cube index bounds with the map's adjustments. */
void mapmodel_cube_bounds_get(Vec3i* min, Vec3i* max);

/* Height of the first surface below point matching mask, found by a segment from 200
 * above to 2000 below and then by 25 widening probes; 0 when all miss. */
float mapmodel_height_at(const Vec3f* point, uint32_t mask);
float mapmodel_ground_height_at(const Vec3f* point);
float mapmodel_surface_height_at(const Vec3f* point);
/* Whether the opaque model's collision is hit at point. */
bool mapmodel_point_hit(const Vec3f* point, uint32_t flags);
/* Segment, swept-sphere and sphere tests against the map's models (a translucent hit
 * wins); as the collision_mesh queries. */
const QZCollisionTri* mapmodel_collision_line(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask);
const QZCollisionTri* mapmodel_collision_swept_sphere(const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                                      int32_t steps, uint32_t mask);
const QZCollisionTri* mapmodel_collision_sphere(const Vec3f* centre, float radius, Vec3f* normal, uint32_t mask);
/* The layer (0 or 1) the last segment or swept-sphere hit came from; -1 none. */
int32_t mapmodel_last_hit_model(void);

void mapmodel_draw_opaque(Gfx** gfx, Mtx** mtx, Vtx** vtx);
void mapmodel_draw_translucent(Gfx** gfx, Mtx** mtx, Vtx** vtx);
/* The colour the models are drawn with. */
void mapmodel_tint_set(int32_t r, int32_t g, int32_t b);
void mapmodel_tint_get(int32_t rgb[3]);

/* The map tint: white after a reset; set at once or faded over seconds. */
void map_tint_reset(void);
void map_tint_set(int32_t r, int32_t g, int32_t b);
void map_tint_fade(int32_t r, int32_t g, int32_t b, float seconds);
void map_tint_update(void);

/* The timed player effect. */
void map_player_effect_start(bool withEffect);
void map_player_effect_init(void);
void map_player_effect_update(void);

#ifdef __cplusplus
}
#endif
