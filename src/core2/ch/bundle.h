#pragma once
/* The bundle spawner: a fixed number of actors of one kind launched from one point in
 * a ring of equal angles, each on its own ballistic arc, bouncing to rest (the spawns,
 * the angle and the per-frame member step are declared in core2/ch/shared_actors.h).
 * Game thread. */
#include "core1/vec3.h"
#include "core2/actor/actor.h"

#include <stdbool.h>
#include <stdint.h>

#define BUNDLE_COUNT 39

/* flags bits. */
#define BUNDLE_COIN_FLAG 0x001u
#define BUNDLE_SPIN_AFTER_LANDING 0x002u
#define BUNDLE_FLAT_BOUNCE 0x004u
#define BUNDLE_MAP_ONLY 0x008u
#define BUNDLE_LANDED_PROP_FLAG 0x010u
#define BUNDLE_FIXED_YAW 0x020u
#define BUNDLE_LATE_COLLISION 0x040u
#define BUNDLE_KEEP_IN_VOLUME 0x080u
#define BUNDLE_STRONG_GRAVITY 0x100u
#define BUNDLE_LAUNCH_HEIGHT 0x200u

typedef struct BundleRow {
    uint16_t flags;
    int32_t actorId;
    int32_t memberCount;
    int16_t soundId;
    int16_t soundPitch;
    int16_t soundVolume;
    float speedX, speedXRange;
    float speedY, speedYRange;
    float speedZ, speedZRange;
    float bounceFactor;
    float fixedYaw;
} BundleRow;

/* The table by bundle number; writable (a spawn from an actor writes its yaw). */
extern BundleRow gBundleRows[BUNDLE_COUNT];

/* Flight phases of a member. */
enum { BUNDLE_PHASE_FLYING = 1, BUNDLE_PHASE_LANDED = 2, BUNDLE_PHASE_SETTLED = 3 };

/* A member's flight state, kept in words 28-39 of its actor's local block. */
typedef struct BundleMember {
    int32_t bundle;
    uint16_t flags;
    uint16_t pushCounter;
    Vec3f position;
    Vec3f velocity;
    float yaw;
    float spin;
    float elapsed;
    uint8_t solid;
    uint8_t pushPending;
    uint8_t coin;
    uint8_t phase;
} BundleMember;

#define BUNDLE_MEMBER_WORD 28

BundleMember* bundle_member_get(ActorRecord* actor);
/* The spawn itself: bundle n at point, with first (when given) as its first member;
 * the last member, or null. Unknown bundle numbers spawn nothing. */
ActorRecord* bundle_spawn_core(int32_t bundle, const Vec3f* point, ActorRecord* first);
/* The factor the next member's horizontal launch speed takes instead of a random
 * part. */
void bundle_set_spread(float factor);
/* The angle (degrees) the spawner last turned a member by, and the spread factor (1 when
 * none is set). */
float bundle_angle_get(void);
float bundle_spread_get(void);
/* One collision-tested move of a member from from to *to; true when it should bounce,
 * with the surface normal. */
bool bundle_member_move(ActorRecord* actor, const Vec3f* from, Vec3f* to, Vec3f* normal, bool mapOnly);
void bundle_member_velocity(ActorRecord* actor, Vec3f* out);
/* True while the member in flight is not solid yet (the player passes through it). */
bool actor_extra_flag_clear(ActorRecord* actor);
