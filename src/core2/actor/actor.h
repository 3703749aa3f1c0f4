#pragma once
/* Actors as the game core reaches them through their markers. */
#include "core1/vec3.h"

#include <stdint.h>

typedef struct ActorMarker ActorMarker;
typedef struct ActorRecord ActorRecord;

/* Bit of an actor's flag word: the carry code places the actor at the player's
 * carry point. */
#define ACTOR_FLAG_CARRIED 0x200u

/* The actor record that an actor's marker belongs to; null when there is none. */
ActorRecord* marker_get_actor(ActorMarker* marker);
/* The actor's flag word. */
uint32_t actor_flag_word_get(const ActorRecord* actor);
void actor_position_get(const ActorRecord* actor, Vec3f* out);
void actor_position_set(ActorRecord* actor, const Vec3f* position);
/* The actor's yaw in degrees. */
void actor_yaw_set(ActorRecord* actor, float yaw);

struct Gfx;
struct Mtx;
struct Vtx;
typedef struct ActorStateAnim ActorStateAnim;
typedef void (*ActorUpdateFn)(ActorRecord* actor);
typedef void (*MarkerDrawFn)(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* Called with the actor when its marker is freed. */
typedef void (*MarkerFreeFn)(ActorRecord* actor);

/* The static record of an actor kind. */
typedef struct ActorDescriptor {
    int16_t markerKind;
    int16_t actorId;
    /* Model or sprite asset id of the marker; 0 for none. */
    int16_t modelId;
    int16_t initialState;
    const ActorStateAnim* stateAnims;
    ActorUpdateFn update;
    ActorUpdateFn pathUpdate;
    MarkerDrawFn draw;
    uint16_t updateRadius;
    uint16_t drawScale;
    float carryFollow;
    uint16_t removeFlag;
} ActorDescriptor;

ActorMarker* actor_marker_get(ActorRecord* actor);
/* The actor state: the low 6 bits of the state word. */
int32_t actor_state_get(const ActorRecord* actor);
/* Sets the actor state and starts that state's animation. */
void actor_state_play(ActorRecord* actor, int32_t state);
uint32_t actor_state_word_get(const ActorRecord* actor);
void actor_state_word_set(ActorRecord* actor, uint32_t word);
void actor_flag_word_set(ActorRecord* actor, uint32_t word);
/* The kind's extra flag word. */
uint32_t actor_extra_flags_get(const ActorRecord* actor);
void actor_extra_flags_set(ActorRecord* actor, uint32_t word);
float actor_yaw_get(const ActorRecord* actor);
/* The spline path index (10 bits) and the position along the path (0 to 1). */
void actor_path_index_set(ActorRecord* actor, int32_t path);
void actor_path_progress_set(ActorRecord* actor, float progress);
/* The first live actor of the actor id, or null. */
ActorRecord* actor_find_by_id(int32_t actorId);
/* Removes the actor (deferred while actors update). */
void actor_remove(ActorMarker* marker);

/* Clears the collidable bit of the actor's marker; answers the marker. */
ActorMarker* marker_collidable_clear(ActorRecord* actor);
/* Draws the actor's prop at the end of the frame and lets the player pass through it. */
void actor_defer_draw_uncollidable(ActorRecord* actor);
void marker_free_callback_set(ActorMarker* marker, MarkerFreeFn callback);
/* The marker's 10-bit kind. */
int32_t marker_kind_get(const ActorMarker* marker);
/* The position of the marker's prop. */
void marker_position_get(const ActorMarker* marker, Vec3i* out);
/* Marks the marker as following a spline path. */
void marker_on_path_set(ActorMarker* marker);
/* Whether a marker prop found near other counts: its actor has no filter callback or
 * the callback accepts other. */
bool marker_filter_accepts(ActorMarker* marker, ActorMarker* other);
