#pragma once
/* Prop objects: static props of a map that come to life while its world is active (a
 * float bobbing on the water, a turning cog). Each is a model with its own pose, a
 * marker of kind 71 that draws it and answers collision queries with the model's
 * collision mesh in its current pose, and a per-kind update; the player standing on
 * one is carried along. The list's life cycle (propobjects_init, _free,
 * _on_transition, _update) is declared in core2/ch/shared_actors.h. Game thread. */
#include "core1/vec3.h"
#include "core2/actor/actor.h"

#include <stdbool.h>
#include <stdint.h>

#define PROPOBJECT_MARKER_KIND 71
#define PROPOBJECT_KIND_COUNT 16
#define PROPOBJECT_DATA_WORDS 33
/* flags. */
#define PROPOBJECT_NO_COLLISION 0x1u

typedef struct PropObject PropObject;
struct Gfx;
struct Mtx;
struct Vtx;
typedef void (*PropObjectDrawFn)(PropObject* object, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

struct PropObject {
    uint8_t soundSlot;
    ActorMarker* marker;
    PropObjectDrawFn drawOverride;
    void* model;
    Vec3f position;
    Vec3f rotation;
    float scale;
    uint8_t flags;
    uint8_t kind;
    uint32_t data[PROPOBJECT_DATA_WORDS];
};

typedef void (*PropObjectInitFn)(void* data, PropObject* object);
typedef void (*PropObjectUpdateFn)(void* data, PropObject* object, float dt);
typedef struct PropObjectKind {
    PropObjectInitFn init;
    PropObjectUpdateFn update;
} PropObjectKind;

int32_t propobject_count(void);
/* Appends an object of the model, scale and kind at the source's pose; its index, or
 * -1 for a kind outside the table or without memory. */
int32_t propobject_add(int32_t modelId, float scale, int32_t kind, const Vec3f* position, const Vec3f* rotation);
/* Adds object n of the spawnable prop models (model 2180 + n, kind 4) with its marker
 * and its set-up; its index, or -1. */
int32_t propobject_spawn(int32_t n, int32_t argument);
/* The object's marker (kind 71, not collidable, its slot bits naming the object),
 * then its kind's init. */
void propobject_marker_create(PropObject* object);

/* Object n and its kind data; null for an index outside the list. */
PropObject* propobject_get(int32_t n);
void* propobject_data_get(int32_t n);
void propobject_position_get(const PropObject* object, Vec3f* out);
void propobject_rotation_get(const PropObject* object, Vec3f* out);
void propobject_rotation_set(PropObject* object, const Vec3f* rotation);
float propobject_scale_get(const PropObject* object);
void propobject_flags_add(PropObject* object, uint8_t flags);
/* The object's sound slot, taken on first use (0 when none is free), and its stop. */
uint8_t propobject_sound_slot(PropObject* object);
void propobject_sound_stop(PropObject* object);
/* The object the player ground-pounded this frame, the one the player came to stand
 * on this frame, and the one the player stands on. */
bool propobject_is_pounded(const PropObject* object);
bool propobject_is_stepped_on(const PropObject* object);
bool propobject_is_under_player(const PropObject* object);
/* Moves the object and its marker to point, unless its collision sphere would sweep
 * into the map on the way. */
void propobject_move_to(PropObject* object, const Vec3f* point);
