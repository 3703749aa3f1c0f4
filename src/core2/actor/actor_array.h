#pragma once
/* The actor array of the map: creation from a kind's descriptor, removal at once or
 * deferred to the end of the frame, the per-frame update from the last slot to the
 * first, fades and lookups. Slots change when actors are removed: callers keep
 * markers, never records, across anything that may remove an actor. Game thread. */
#include "core2/actor/actor_record.h"

#include <stdint.h>

#define ACTOR_ARRAY_FIRST_CAPACITY 512
#define ACTOR_ARRAY_GROW_BY 128
#define ACTOR_KIND70_ID 0x46
/* The kind-70 list: at most 13 records and the ending null. */
#define ACTOR_KIND70_LIST_ROOM 14

/* Spawn flags: the fourth argument of actor_new. */
#define ACTOR_SPAWN_FIND_VOLUME 0x1u
#define ACTOR_SPAWN_SHARED_NODES 0x2u
#define ACTOR_SPAWN_NOT_PERSISTENT 0x4u
#define ACTOR_SPAWN_TWO_COPIES 0x8u
#define ACTOR_SPAWN_LINK_PENDING 0x10u
#define ACTOR_SPAWN_MATRIX_LIST 0x20u
#define ACTOR_SPAWN_OWN_NODES 0x40u
#define ACTOR_SPAWN_NO_RESTORE 0x80u
#define ACTOR_SPAWN_BLINK 0x100u
#define ACTOR_SPAWN_FAR_DRAW 0x200u
#define ACTOR_SPAWN_GLOBAL_CUBE 0x400u
#define ACTOR_SPAWN_SKELETAL 0x800u
#define ACTOR_SPAWN_MESH_EFFECTS 0x1000u
#define ACTOR_SPAWN_MAP_LIGHTS 0x2000u
#define ACTOR_SPAWN_TOUCH_CACHE 0x4000u
#define ACTOR_SPAWN_OPTION_800 0x8000u
#define ACTOR_SPAWN_PART_ALWAYS 0x10000u
#define ACTOR_SPAWN_DEFERRED_B 0x20000u
#define ACTOR_SPAWN_FLAG_BIT23 0x40000u
#define ACTOR_SPAWN_KEPT_ON_RESTORE 0x80000u
#define ACTOR_SPAWN_NO_DISTANCE_FADE 0x100000u
#define ACTOR_SPAWN_ALT_HIT 0x200000u
#define ACTOR_SPAWN_DEFERRED_A 0x400000u
#define ACTOR_SPAWN_HIT_NEAR_PROP 0x800000u
#define ACTOR_SPAWN_HIT_PART1 0x1000000u
#define ACTOR_SPAWN_HIT_PART2 0x2000000u
#define ACTOR_SPAWN_SHARE_BLOCK 0x4000000u

/* Fade modes (fadeWord bits 20-21). */
enum {
    ACTOR_FADE_NONE = 0,
    ACTOR_FADE_IN = 1,
    ACTOR_FADE_OUT = 2,
    ACTOR_FADE_FIXED = 3,
};

/* The creation callback of every framework kind (the spawnable list calls it): a new
 * record in the next slot with the descriptor's defaults, its marker and the spawn
 * flags applied; null, with a log line, when no marker or memory is left or the
 * array already holds MARKER_SLOT_MASK + 1 actors (the slots a marker can name). */
ActorRecord* actor_new(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags);
/* The record actor_new is building. */
ActorRecord* actor_building_get(void);
/* Marks the actors made from now on as spawned from map data. */
void actor_spawning_flag_set(bool fromMap);

int32_t actor_array_count(void);
int32_t actor_array_capacity(void);
/* The record in slot; null outside the live slots. */
ActorRecord* actor_array_at(int32_t slot);

/* The immediate removal: releases what the record owns, moves the last record into
 * its slot and frees the marker. */
void actor_array_remove_now(ActorMarker* marker, ActorRecord* actor);
bool actor_removals_deferred(void);

/* Map start (no array, nothing pending), map end (every actor released), and the
 * per-frame update. */
void actor_array_init(void);
void actor_array_free_all(void);
void actor_array_update(void);

/* The node table of the markers with spawn flag 0x2, the trail set the actors share
 * and the damage class of the last hit any actor took; made at map start. */
typedef struct ModelNodeTable ModelNodeTable;
typedef struct RefractBubbleSet RefractBubbleSet;
ModelNodeTable* actor_shared_node_table_get(void);
RefractBubbleSet* actor_trail_set_get(void);
int32_t actor_last_hit_damage_get(void);
void actor_last_hit_damage_set(int32_t damageClass);

/* Moves the actor's marker to the actor's position and angles, in whole units. */
void actor_marker_pose_sync(ActorRecord* actor);

/* Fades: alpha 0 to 255 in the fade word. A fade-out ends in the actor's removal,
 * except for actors on a spline path, which fade by time and stay. */
void actor_fade_update(ActorRecord* actor);
void actor_fade_in_start(ActorRecord* actor);
void actor_fade_out_start(ActorRecord* actor);
void actor_alpha_set(ActorRecord* actor, uint32_t alpha);
void actor_alpha_reset(ActorRecord* actor);
uint32_t actor_alpha_get(const ActorRecord* actor);

/* Lookups skip actors whose removal is pending. The closest: a negative id matches
 * any; actors in excludedState are skipped; the distance (1e10 when none) is written
 * when asked for. */
ActorRecord* actor_find_closest_by_id(const Vec3f* point, int32_t actorId, int32_t excludedState, float* distance);
ActorRecord* actor_find_by_marker_kind(int32_t kind);
int32_t actor_count_by_id(int32_t actorId);
/* The live actors of id 0x46, at most 13, ended by null. */
ActorRecord** actor_list_kind70(void);
ActorRecord* actor_owner_get(const ActorRecord* actor);
/* The marker of the first actor of marker kind 83 (57) whose item index is n; these
 * do not skip pending removals. */
ActorMarker* actor_find_marker_kind83_by_index(int32_t n);
ActorMarker* actor_find_marker_kind57_by_index(int32_t n);
/* The marker of the piece actor (marker kind 82) of piece index n. */
ActorMarker* actor_find_marker_by_piece_id(int32_t n);
