#pragma once
/* Markers: the handles by which the prop grid knows actors and scripted objects. A
 * fixed pool of 512 made at map load; each marker owns one prop in one cube and keeps
 * its orientation in whole degrees, its model or sprite id, its callbacks and, for an
 * actor, its slot in the actor array. Game thread. The plain accessors the rest of
 * the game uses are in core2/actor/actor.h. */
#include "core2/actor/actor_record.h"

#include <stdint.h>

#define MARKER_POOL_SIZE 512

/* Markers in use, and a marker's index in the pool (-1 for none of its markers). */
int32_t marker_pool_used_count(void);
int32_t marker_pool_index(const ActorMarker* marker);
/* Takes the first free pool slot (a full pool grows by another 512) and attaches its
 * prop in the global cube or the cube at position; null without a pool or memory. */
ActorMarker* marker_new(const Vec3i* position, MarkerDrawFn draw, bool model, int32_t kind, bool global);
ActorMarker* marker_new_at(const Vec3f* position, MarkerDrawFn draw, bool model, int32_t kind);
/* Removes its prop and returns it to the pool. */
void marker_free(ActorMarker* marker);
/* Returns it to the pool, leaving its prop to the cube that is freeing its list. */
void marker_pool_release(ActorMarker* marker);

int32_t marker_slot_get(const ActorMarker* marker);
void marker_actor_slot_set(ActorMarker* marker, int32_t slot);
int32_t marker_model_id_get(const ActorMarker* marker);
void marker_model_id_set(ActorMarker* marker, int32_t modelId);
/* Angles (pitch, yaw, roll) wrapped into 0..359 and stored, then the move. */
void marker_pose_set(const Vec3i* position, ActorMarker* marker, const Vec3i* angles);
void marker_position_set(const Vec3f* position, ActorMarker* marker);
/* Moves the prop, into another cube when the position lies there; with the
 * zone-tracked bit answers the zone test. */
int32_t marker_move_to(const Vec3i* position, ActorMarker* marker);
/* Pitch, yaw and roll of the marker's actor. */
void marker_rotation_get(const ActorMarker* marker, Vec3f* out);

void marker_update_set(ActorMarker* marker, ActorUpdateFn update);
void marker_path_update_set(ActorMarker* marker, ActorUpdateFn update);
void marker_collision_callbacks_set(ActorMarker* marker, MarkerCollisionFn a, MarkerCollisionFn b,
                                    MarkerCollisionFn c);
void marker_collision_handler_set(ActorMarker* marker, MarkerHandlerFn handler);
void marker_collision_filter_set(ActorMarker* marker, MarkerFilterFn filter);
void marker_user_value_set(ActorMarker* marker, int32_t value);
ActorMarker* marker_collidable_set(ActorRecord* actor);
void marker_seen_set(ActorMarker* marker);
/* Position n of the marker's node table (the shared one for MARKER_SHARED_NODE_TABLE)
 * into out, left alone without a table or such a position; answers whether the
 * marker was seen on screen this frame. */
bool marker_node_position(const ActorMarker* marker, int32_t n, Vec3f* out);
/* Forgets the cached collision radius, which is computed again when needed. */
void marker_radius_cache_clear(ActorMarker* marker);
/* Collision radii. A sprite's: its display size over the extent of frame 0, at least
 * 1 (1 without a sprite); prop sprite n's (1 when not loaded); prop model n's: the
 * view extent of its vertex block (0 past the prop models or without one; a sprite
 * asset's radius when the asset is no model). */
int32_t sprite_asset_radius(const void* sprite);
int32_t prop_sprite_radius(int32_t n);
int32_t prop_model_radius(int32_t n);
/* A marker's radius from its sprite (0 without a model id), setting boundsY, and
 * twice its model's bounding radius, setting the bounds to the model's centre (times
 * the actor's scale); without a model, the sprite's. */
int32_t marker_sprite_radius_update(ActorMarker* marker);
int32_t marker_model_bounds_update(ActorMarker* marker);
/* The cached radius, computed on first use; times the scale for actors. */
float marker_radius_get(ActorMarker* marker);
/* The default overlap query of markers whose model has collision shapes: the kind of
 * the shape the sphere hits, 0 for none. */
int32_t marker_collision_test(ActorMarker* marker, const Vec3f* centre, float radius, void* hit);
extern const MarkerQueryOps gMarkerDefaultQueryOps;

/* Calls the marker's collision handler when both exist. */
void marker_collision_call(ActorMarker* marker, ActorMarker* other, const void* attributes);
/* Calls collision callback 0 or 1 (with 0) or 2 (with 1); other values call nothing. */
void marker_collision_callback_call(ActorMarker* marker, ActorMarker* other, int32_t which);

struct Gfx;
struct Mtx;
struct Vtx;
/* The draw of one marker: an actor draws once it has been updated, unless its removal
 * is pending, at its kind's distance scale. */
void marker_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* The model cache: an entry per actor id below 981, made at map load. */
#define MODEL_CACHE_ENTRIES 981

typedef struct SpriteDrawState SpriteDrawState;
typedef struct ModelCacheEntry {
    void* model;
    void* sprite;
    SpriteDrawState* spriteState;
    /* Animated-texture entry of the model (0 = none). */
    int32_t animTexture;
    /* Game frame of the last use. */
    int32_t lastUsed;
    /* The number of the entry's model among every model the cache loaded: an actor's
     * vertex copies made from another are remade before they are drawn. */
    uint32_t generation;
} ModelCacheEntry;

/* The model of the marker's actor kind, loaded on first use (a listener of
 * "OnModelLoad" may ask for a reload); null without a model id or when the id is not
 * a model asset. */
void* marker_model_get(ActorMarker* marker);
/* The cached model without loading it. */
void* marker_model_peek(const ActorMarker* marker);
void* actor_model_cached(const ActorRecord* actor);
/* The generation of the cache entry of the actor's kind (0 before its first model). */
uint32_t actor_model_generation(const ActorRecord* actor);
/* The sprite of the marker's actor kind and its draw state, loaded on first use. */
void* marker_sprite_get(ActorMarker* marker);
SpriteDrawState* marker_sprite_state_get(ActorMarker* marker);
int32_t actor_model_texture_handle(const ActorRecord* actor);
/* The actor's current vertex copy, else its model's vertex block; null without a
 * cached model. The alternative loads the model when needed and, for which = 1,
 * takes the other copy. */
void* actor_vertex_block_get(const ActorRecord* actor);
void* actor_vertex_block_get_alt(ActorRecord* actor, int32_t which);
/* The mesh instance over the marker's model (none while the model cannot be had),
 * its release, and its rebind to the mesh list of the marker's cached model and the
 * given vertex block (nothing while the model is not cached). */
void marker_model_mesh_init(ActorMarker* marker);
void marker_model_mesh_free(ActorMarker* marker);
void marker_model_mesh_rebind(ActorMarker* marker, void* vertexBlock);
/* Keeps the drawing actor's entry from a mode-3 eviction; true when it pinned. */
bool model_cache_pin_begin(const ActorRecord* actor);
void model_cache_pin_end(const ActorRecord* actor);

/* Puts the marker on deferred list A or B instead of drawing it now. */
void marker_draw_defer_a(ActorMarker* marker);
void marker_draw_defer_b(ActorMarker* marker);
