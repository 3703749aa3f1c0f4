#pragma once
/* Projectile slots: 40 short-lived moving effect objects (thrown eggs, puffs, sparkles
 * that follow an owner), each tying an effect prop, a sprite animation, a trajectory,
 * a kind-state entry and an actor marker together. Behaviour comes from the kind
 * table; the kind callbacks take no arguments and reach their projectile through the
 * current-projectile accessors. Game thread. */
#include "core1/spriteanim.h"
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PROJECTILE_SLOTS 40
#define PROJECTILE_KINDS 18
#define PROJECTILE_KIND_STATES 40
#define PROJECTILE_SCRATCH 12

struct ActorMarker;
struct Gfx;
struct Mtx;
struct Vtx;

typedef void (*ProjectileKindFn)(void);
/* Writes the point an owner-following projectile follows; answers a flag. */
typedef int32_t (*ProjectileOwnerFn)(struct ActorMarker* owner, int32_t value, Vec3f* out);

void fx_projectile_kinds_reset(void);
/* Kinds outside 1 to 17 are ignored. */
void fx_projectile_kind_register(int32_t kind, ProjectileKindFn start, ProjectileKindFn update,
                                 ProjectileKindFn exit, uint32_t markerKind);
/* Every slot free, the save stack cleared and the kinds registered (map load). */
void fx_projectile_kinds_init(void);

/* The owner the next spawn takes; a spawn without it has no owner. */
void fx_projectile_set_next_owner(struct ActorMarker* owner, int32_t value, ProjectileOwnerFn callback);
/* The new slot, which is also the current projectile, after the kind's start callback
 * has run; -1 when enable is 0, when no slot is free or when the first free slot
 * cannot get its parts. */
int32_t fx_projectile_spawn(int32_t kind, int32_t enable);
/* Projectiles move only in world state 2 (told of every change: old, new). */
void fx_projectile_set_update_enabled(int32_t oldState, int32_t newState);
void fx_projectiles_update(void);
void fx_projectile_free(int32_t slot);
/* Releases a live slot from outside its kind's callbacks too: during its own start or
 * update callback it is given up as by fx_projectile_current_release, otherwise freed
 * at once. */
void fx_projectile_release(int32_t slot);
/* The effect prop of a live slot; 0 for others. */
uint8_t fx_projectile_prop_of(int32_t slot);
void fx_projectile_free_by_marker(struct ActorMarker* marker);
void fx_projectiles_free_owned(struct ActorMarker* owner);
void fx_projectiles_free_all(void);
/* 1 while the slot is live. */
int32_t fx_projectile_is_live(int32_t slot);
void fx_projectile_draw_callback(struct ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The current projectile: released ones are freed right after their update callback. */
int32_t fx_projectile_current(void);
void fx_projectile_current_release(void);
struct ActorMarker* fx_projectile_current_marker(void);
SpriteAnim* fx_projectile_current_spriteanim(void);
struct ActorMarker* fx_projectile_current_owner(void);
ProjectileOwnerFn fx_projectile_current_callback(void);
int32_t fx_projectile_current_value(void);
uint8_t fx_projectile_current_prop(void);
uint8_t fx_projectile_current_trajectory(void);
float* fx_projectile_current_record(void);
/* Index 0 to 11; others read 0 and are not written. */
float fx_projectile_current_scratch_get(int32_t index);
void fx_projectile_current_scratch_set(int32_t index, float value);
/* A two-deep save of the current projectile, around spawning from a callback. */
void fx_projectile_current_push(void);
void fx_projectile_current_pop(void);

void fx_projectile_kind_set(int32_t entry, int32_t kind);
/* The first free entry of 1 to 39, claimed; 0 when none. */
int32_t fx_projectile_kind_state_alloc(void);
void fx_projectile_kind_state_free(int32_t entry);
void fx_projectile_kind_update(int32_t entry);
uint32_t fx_projectile_kind_marker_flags(int32_t kind);
ProjectileKindFn fx_projectile_kind_start_fn(int32_t kind);
ProjectileKindFn fx_projectile_kind_update_fn(int32_t kind);
ProjectileKindFn fx_projectile_kind_exit_fn(int32_t kind);

/* The ground-kind factor n (0 to 4; others read 0). */
float fx_float_table_get(int32_t n);

#ifdef __cplusplus
}
#endif
