// The bee swarm: one actor drawing many bees around a moving centre. It hovers above
// its hive, roams when there is none or it broke, chases a player who enters its
// volume on land (never one in the bee form), stings while close and loses a bee to
// each fitting attack; the last bee gone, the swarm goes. On map 120 the bees hide
// while the swarm is under water.
#include "core1/heap.h"
#include "core1/init.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/model/assetfetch.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/gc/dialog.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"
#include "core2/level/world_actors.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Interpolation/FrameInterpolation.h"

#include <algorithm>
#include <cmath>

using namespace creature;

namespace {

// kAvoiding and kHiding are interruptions: they store the state they came from in savedState and
// go back to it when they end.
enum SwarmState : int32_t { kGuarding = 1, kRoaming, kChasing, kStinging, kReturning, kAvoiding, kHiding };

constexpr int32_t kHiveId = 0x12;
constexpr uint32_t kFirstUpdate = 0x400u;
constexpr int32_t kGateBehaviour = 25;
constexpr int32_t kBeeForm = 6;
constexpr int32_t kShadowModel = 959;
constexpr int32_t kSwarmSound = 1018;
constexpr int32_t kStagedEventMap = 39;
constexpr int32_t kHidingMap = 120;
constexpr float kCentreNear = 100.0f;
constexpr float kBeeNear = 150.0f;
constexpr float kReached = 50.0f;
constexpr float kChaseRange = 900.0f;
constexpr uint32_t kMaxBees = ACTOR_OPTION_RADIUS_MASK;

// One bee's own motion. The offset and target are relative to the swarm's centre, so the bees
// travel with the actor without their values being touched.
struct Bee {
    Vec3f offset;
    Vec3f velocity;
    Vec3f target;
    float topSpeed;
    float yaw;
    float pitch;
};

// The swarm's data, one heap block held in the actor's heldBuffer. SetUp allocates it and
// SwarmFreed, the marker's free callback, gives it back together with the shadow model and the
// sound slot.
struct Swarm {
    ActorMarker* hive;
    // The serial the hive's marker had at setup. A marker reused for another actor has a different
    // serial, which HiveGone takes as the hive being gone.
    int32_t hiveSerial;
    // Ground height found once in SetUp. Shadows stay at this height wherever the swarm flies.
    float shadowHeight;
    Vec3f home;
    int32_t count;
    Vec3f target;
    float topSpeed;
    Vec3f velocity;
    bool silent;
    int32_t savedState;
    // The number of bees when hiding began, up to which the count grows again after the swarm
    // surfaces.
    int32_t savedCount;
    // Seconds collected while stinging, spent in steps of 0.5 for a sting and 0.2 for a lost bee.
    float sting;
    // Set by beeswarm_draw and cleared by beeswarm_update, so bees are moved only if something was
    // drawn since the previous update.
    bool drawn;
    void* shadow;
    uint8_t slot;
    // Must stay the last member: SetUp allocates extra room behind the struct and the array is
    // indexed past its declared size.
    Bee bees[1];
};

// One swarm plays its sound at a time.
bool sSoundTaken = false;

// Null when SetUp could not allocate and after SwarmFreed, so callers test it before use.
Swarm* Data(const ActorRecord* actor) {
    return static_cast<Swarm*>(actor->heldBuffer);
}

float Length(const Vec3f& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vec3f Sub(const Vec3f& a, const Vec3f& b) {
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}

Vec3f Add(const Vec3f& a, const Vec3f& b) {
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}

// Moves position toward target: a push of 8 or 2 times the top speed depending on
// whether it is nearer than twice the near distance, the speed capped at the top.
void Homing(Vec3f* position, Vec3f* velocity, const Vec3f& target, float top, float near, float dt) {
    const Vec3f to = Sub(target, *position);
    const float distance = Length(to);
    Vec3f a = { 0.0f, 0.0f, 0.0f };
    // At the target itself there is no direction to push in, and dividing by the distance would
    // divide by zero.
    if (distance > 0.0f) {
        // With top 200 and near 100, a target 150 away gives an acceleration of 1600, while one
        // 300 away gives 400. The stronger push close in lets the mover turn sharply around its
        // target instead of drifting past.
        const float push = (distance < 2.0f * near ? 8.0f : 2.0f) * top / distance;
        a = { to.x * push, to.y * push, to.z * push };
    }
    // The position is advanced before the velocity is updated and capped, so the cap takes effect
    // from the next step on.
    position->x += a.x * dt * dt + velocity->x * dt;
    position->y += a.y * dt * dt + velocity->y * dt;
    position->z += a.z * dt * dt + velocity->z * dt;
    velocity->x += a.x * dt;
    velocity->y += a.y * dt;
    velocity->z += a.z * dt;
    const float speed = Length(*velocity);
    if (speed > top && speed > 0.0f) {
        const float k = top / speed;
        *velocity = { velocity->x * k, velocity->y * k, velocity->z * k };
    }
}

// A random offset in the cube of half-size r, away from current by r when ten tries
// allow.
Vec3f RandomOffset(const Vec3f& current, float r) {
    Vec3f offset = {};
    // The tenth offset is kept even when it lies nearer than r, so the loop cannot run on.
    for (int32_t attempt = 0; attempt < 10; attempt++) {
        offset = { rand_range(-r, r), rand_range(-r, r), rand_range(-r, r) };
        if (Length(Sub(offset, current)) >= r) {
            break;
        }
    }
    return offset;
}

// Picks the centre's next goal in a cube around the given centre. The speed depends on the state
// at the time of the call, so callers that start a return must set kReturning first to get 200
// instead of a random 50 to 100.
void SwarmTarget(ActorRecord* actor, Swarm* swarm, const Vec3f& centre, float r) {
    swarm->target = Add(centre, RandomOffset(Sub(actor->position, centre), r));
    swarm->topSpeed = actor_state_get(actor) == kReturning ? 200.0f : rand_range(50.0f, 100.0f);
}

// The state shapes the cloud: bees stay within 50 units per axis while stinging, 100 while chasing
// and 150 otherwise, and fly slower while guarding. A bee picks up a new state's values only when
// it next reaches its target.
void BeeTarget(const ActorRecord* actor, Bee* bee) {
    const int32_t state = actor_state_get(actor);
    const float r = state == kStinging ? 50.0f : state == kChasing ? 100.0f : 150.0f;
    bee->target = RandomOffset(bee->offset, r);
    bee->topSpeed = state == kGuarding ? rand_range(100.0f, 200.0f) : rand_range(200.0f, 400.0f);
}

bool Reached(const ActorRecord* actor, const Swarm* swarm) {
    return Length(Sub(swarm->target, actor->position)) < kReached;
}

// The serial is compared before the actor is looked up, so a reused marker is never read as the
// hive. A hive in any state but 1, its whole state, counts as gone.
bool HiveGone(const Swarm* swarm) {
    if (swarm->hive == nullptr || swarm->hive->serial != swarm->hiveSerial) {
        return true;
    }
    const ActorRecord* hive = marker_get_actor(swarm->hive);
    return hive == nullptr || actor_state_get(hive) != 1;
}

bool PlayerOnLand() {
    return player_water_mode() == 0;
}

// Starts a chase. The bee form is tested here and not in GiveUpTest, so it matters only at the
// moment a chase would begin.
bool ChaseTest(const ActorRecord* actor) {
    return actor_player_in_volume(actor) && actor_player_within_active(actor, kChaseRange) && PlayerOnLand() &&
           player_transform_get() != kBeeForm;
}

bool GiveUpTest(const ActorRecord* actor) {
    return !actor_player_in_volume(actor) || !actor_player_within(actor, kChaseRange) || !PlayerOnLand();
}

// May be called repeatedly. The shared flag is cleared only by a swarm that holds a slot, so a
// silent swarm cannot free the sound of another one.
void SoundRelease(Swarm* swarm) {
    if (swarm->slot != 0) {
        sfx_slot_release(swarm->slot);
        swarm->slot = 0;
        sSoundTaken = false;
    }
}

void SwarmFreed(ActorRecord* actor) {
    if (Swarm* swarm = Data(actor)) {
        SoundRelease(swarm);
        if (swarm->shadow != nullptr) {
            asset_release(swarm->shadow);
        }
        heap_free(swarm);
        actor->heldBuffer = nullptr;
    }
}

// Accepts the nearest hive up to and including 500 units away, unless it is already waiting to be
// removed. Null makes the swarm start out roaming.
ActorMarker* FindHive(const ActorRecord* actor) {
    float distance = 0.0f;
    ActorRecord* hive = actor_find_closest_by_id(&actor->position, kHiveId, -1, &distance);
    return hive != nullptr && distance <= 500.0f && !actor_removal_pending(hive) ? hive->marker : nullptr;
}

// Runs on the first update. If the allocation fails the actor is removed before heldBuffer is set,
// and beeswarm_update then stops at its null test.
void SetUp(ActorRecord* actor) {
    actor->optionWord |= kFirstUpdate;
    // The placement's radius field holds the number of bees for this actor.
    uint32_t count = (actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK;
    count = std::min(count, kMaxBees);
    // At least one bee's room is reserved even for a count of 0. Swarm already contains one Bee,
    // so five bees get room for six.
    auto* swarm = static_cast<Swarm*>(heap_calloc(sizeof(Swarm) + sizeof(Bee) * std::max(count, 1u)));
    if (swarm == nullptr) {
        actor_remove(actor->marker);
        return;
    }
    actor->heldBuffer = swarm;
    marker_free_callback_set(actor->marker, SwarmFreed);
    marker_collidable_clear(actor);
    swarm->hive = FindHive(actor);
    // Taken before the actor is moved up to its home; it remains the shadow height if the line
    // below meets no ground.
    swarm->shadowHeight = actor->position.y;
    const Vec3f base = swarm->hive != nullptr ? marker_get_actor(swarm->hive)->position : actor->position;
    swarm->home = { base.x, base.y + 250.0f, base.z };
    actor->position = swarm->home;
    swarm->count = static_cast<int32_t>(count);
    const Vec3f above = { swarm->home.x, swarm->home.y + 50.0f, swarm->home.z };
    Vec3f below = { swarm->home.x, swarm->home.y - 500.0f, swarm->home.z };
    Vec3f normal;
    // The line's end point is overwritten with the hit. For a hive at height 100 the home is at
    // 350 and the line runs from 400 down to -150.
    if (mapmodel_collision_line(&above, &below, &normal, 0) != nullptr) {
        swarm->shadowHeight = below.y;
    }
    swarm->shadow = asset_fetch_model(kShadowModel);
    swarm->hiveSerial = swarm->hive != nullptr ? swarm->hive->serial : 0;
    // Nothing has been drawn yet, so this lets the bees move in the very first update.
    swarm->drawn = true;
    // This is the flag the hive tests before its own greeting, so a hive that has a swarm leaves
    // the greeting to the swarm.
    if (swarm->hive != nullptr) {
        flags_progress_set(13, 1);
    }
    // The state has to be set before the bees and the centre get their targets, because BeeTarget
    // and SwarmTarget both read it.
    actor_state_set(actor, swarm->hive != nullptr ? kGuarding : kRoaming);
    swarm->sting = 0.0f;
    for (int32_t i = 0; i < swarm->count; i++) {
        Bee& bee = swarm->bees[i];
        bee.offset = { rand_range(-150.0f, 150.0f), rand_range(-150.0f, 150.0f), rand_range(-150.0f, 150.0f) };
        BeeTarget(actor, &bee);
    }
    swarm->velocity = { 0.0f, 1.0f, 0.0f };
    SwarmTarget(actor, swarm, swarm->home, 100.0f);
    swarm->silent = flags_global_get(1) || flags_global_get(31);
}

// Looks one step ahead with a sphere of radius 75 and turns the swarm away from what it would hit.
// It changes the velocity and target that Homing uses next, so it has to run before Homing.
void Avoid(ActorRecord* actor, Swarm* swarm, float dt) {
    const Vec3f start = actor->position;
    Vec3f end = { start.x + swarm->velocity.x * dt, start.y + swarm->velocity.y * dt,
                  start.z + swarm->velocity.z * dt };
    Vec3f n;
    if (mapmodel_collision_swept_sphere(&start, &end, 75.0f, &n, 1, 3) == nullptr) {
        return;
    }
    const float along = swarm->velocity.x * n.x + swarm->velocity.y * n.y + swarm->velocity.z * n.z;
    // Removes one and a half times the part of the velocity along the normal. Falling at 100 onto
    // level ground, along is -100 and the vertical speed becomes -100 + 150 = 50 upward; motion
    // along the surface is kept.
    swarm->velocity = { swarm->velocity.x - 1.5f * along * n.x, swarm->velocity.y - 1.5f * along * n.y,
                        swarm->velocity.z - 1.5f * along * n.z };
    // The new goal lies 37.5 units off the surface, inside the 50 of kReached, so kAvoiding can
    // end in the same update.
    swarm->target = { start.x + 37.5f * n.x, start.y + 37.5f * n.y, start.z + 37.5f * n.z };
    // A second hit while already avoiding must not store kAvoiding as the state to go back to, or
    // the swarm would never leave it.
    if (actor_state_get(actor) != kAvoiding) {
        swarm->savedState = actor_state_get(actor);
        actor_state_set(actor, kAvoiding);
    }
}

// Sends the swarm into hiding. The line test is made only on every thirtieth game frame; once
// hiding, SwarmStates repeats it on each update.
void HidingCheck(ActorRecord* actor, Swarm* swarm) {
    if (map_current_id() != kHidingMap || game_frame_count() % 30 != 0) {
        return;
    }
    const Vec3f above = { actor->position.x, actor->position.y + 1000.0f, actor->position.z };
    Vec3f below = { actor->position.x, actor->position.y - 1000.0f, actor->position.z };
    Vec3f n;
    // If the line meets nothing, the surface counts as far below, so the swarm does not hide.
    const float surface = mapmodel_collision_line(&above, &below, &n, 0xF800FF0Fu) != nullptr ? below.y : -16000.0f;
    // Hiding starts before the centre is submerged: a swarm at height 500 hides when the surface
    // is above 400. The state test keeps savedCount from being overwritten with an already reduced
    // count.
    if (surface > actor->position.y - 100.0f && actor_state_get(actor) != kHiding) {
        swarm->savedState = actor_state_get(actor);
        swarm->savedCount = swarm->count;
        actor_state_set(actor, kHiding);
    }
}

// Needs a count above 0. The count is lowered first, so it then indexes the bee just lost, whose
// place the falling particle takes. Without an emitter the bee is still gone, only unseen.
void KillBee(ActorRecord* actor, Swarm* swarm) {
    swarm->count--;
    sfx_play_id_pitch_volume(102, rand_range(1.75f, 1.85f), 15000);
    const Vec3f at = Add(actor->position, swarm->bees[swarm->count].offset);
    ParticleEmitter* emitter = particle_emitter_new(1);
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_model(emitter, marker_model_id_get(actor->marker));
    particle_emitter_set_position(emitter, &at);
    particle_emitter_set_velocity_range(emitter, -300.0f, 750.0f, -300.0f, 300.0f, 900.0f, 300.0f);
    particle_emitter_set_spin_range(emitter, -600.0f, -600.0f, -600.0f, 600.0f, 600.0f, 600.0f);
    particle_emitter_set_acceleration_range(emitter, 0.0f, -1800.0f, 0.0f, 0.0f, -1800.0f, 0.0f);
    particle_emitter_set_scale_range(emitter, 0.25f, 0.25f);
    particle_emitter_set_lifetime_range(emitter, 2.0f, 2.5f);
    particle_emitter_set_fade(emitter, 0.0f, 0.65f);
    particle_emitter_set_draw_flags(emitter, 3);
    particle_emitter_set_bounce_damping(emitter, 0.5f);
    particle_emitter_set_bounce_sound(emitter, 31, 10000);
    particle_emitter_set_bounce_pitch(emitter, 0.8f, 1.0f);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_spawn(emitter, 1);
}

// False once the swarm is gone.
bool Stinging(ActorRecord* actor, Swarm* swarm, const Vec3f& eye, float dt) {
    // The timer is not reset on leaving the state, so a remainder carries over into the next bout.
    swarm->sting += dt;
    const bool attacking = player_movement_class() == 3;
    // While the player is not attacking, he is interrupted every half second. Subtracting the step
    // instead of clearing the timer keeps the excess: 0.45 plus a frame of 0.1 is 0.55, which
    // leaves 0.05.
    if (swarm->sting > 0.5f && swarm->count > 0 && !attacking) {
        player_interrupt31(13);
        swarm->sting -= 0.5f;
    }
    // An attacking player fells a bee every 0.2 seconds. The two branches need opposite values of
    // attacking, so one update never does both.
    if (swarm->sting > 0.2f && attacking && swarm->count > 0) {
        KillBee(actor, swarm);
        swarm->sting -= 0.2f;
    }
    // The false result makes beeswarm_update leave at once, before it moves bees or plays sound
    // for a removed actor.
    if (swarm->count == 0) {
        actor_remove(actor->marker);
        return false;
    }
    if (Reached(actor, swarm)) {
        SwarmTarget(actor, swarm, eye, 50.0f);
    }
    if (Length(Sub(eye, actor->position)) > 100.0f) {
        actor_state_set(actor, kChasing);
    }
    // Comes after the chase test so that giving up wins when both hold. The state is set before
    // SwarmTarget to get the faster return speed.
    if (GiveUpTest(actor)) {
        actor_state_set(actor, kReturning);
        SwarmTarget(actor, swarm, swarm->home, 100.0f);
    }
    return true;
}

// False once the swarm is gone.
bool SwarmStates(ActorRecord* actor, Swarm* swarm, const Vec3f& eye, float dt) {
    switch (actor_state_get(actor)) {
        case kGuarding: {
            const int32_t movement = player_movement_class();
            // The same conditions as the hive's greeting, but with a progress flag of its own, set
            // only once the dialog has started.
            if (!flags_progress_get(143) && actor_player_in_column(actor, 250.0f, 300.0f, 300.0f) &&
                (movement == 0 || movement == 8) && player_transform_get() == 1 &&
                dialog_start(3494, 0, nullptr, nullptr, nullptr, nullptr)) {
                flags_progress_set(143, 1);
            }
            // A guarding swarm makes no chase test. Once the hive breaks it turns to roaming, and
            // from the next update on it can attack.
            if (HiveGone(swarm)) {
                actor_state_set(actor, kRoaming);
            } else if (Reached(actor, swarm)) {
                SwarmTarget(actor, swarm, swarm->home, 100.0f);
            }
            break;
        }
        case kRoaming:
            if (Reached(actor, swarm)) {
                SwarmTarget(actor, swarm, swarm->home, 100.0f);
            }
            if (ChaseTest(actor)) {
                actor_state_set(actor, kChasing);
            }
            break;
        case kChasing:
            // Follows the eye point anew on each update, aiming 50 units above it.
            swarm->target = { eye.x, eye.y + 50.0f, eye.z };
            swarm->topSpeed = 400.0f;
            if (Length(Sub(swarm->target, actor->position)) < 100.0f) {
                // Replaces the chase target and speed, so the centre now circles slowly within 50
                // units per axis of the eye.
                SwarmTarget(actor, swarm, eye, 50.0f);
                actor_state_set(actor, kStinging);
            } else if (GiveUpTest(actor)) {
                actor_state_set(actor, kReturning);
                SwarmTarget(actor, swarm, swarm->home, 100.0f);
            }
            break;
        case kStinging:
            return Stinging(actor, swarm, eye, dt);
        case kReturning:
            if (Reached(actor, swarm)) {
                actor_state_set(actor, kRoaming);
            }
            // Tested after the arrival, so a player in reach turns the swarm back even on the
            // update in which it gets home.
            if (ChaseTest(actor)) {
                actor_state_set(actor, kChasing);
            }
            break;
        case kAvoiding:
            if (Reached(actor, swarm)) {
                actor_state_set(actor, swarm->savedState);
            }
            break;
        case kHiding: {
            const Vec3f above = { actor->position.x, actor->position.y + 1000.0f, actor->position.z };
            Vec3f below = { actor->position.x, actor->position.y - 1000.0f, actor->position.z };
            Vec3f n;
            // The same test as in HidingCheck, so entering and leaving use one threshold.
            const bool under = mapmodel_collision_line(&above, &below, &n, 0xF800FF0Fu) != nullptr &&
                               below.y > actor->position.y - 100.0f;
            // One bee vanishes or comes back per update. Five bees need five updates to disappear
            // and five to return, and a sixth restores the saved state. Reaching 0 here does not
            // remove the swarm, as only Stinging tests for that.
            if (under) {
                swarm->count = std::max(0, swarm->count - 1);
            } else if (swarm->count < swarm->savedCount) {
                swarm->count++;
            } else {
                actor_state_set(actor, swarm->savedState);
            }
            break;
        }
        default:
            break;
    }
    return true;
}

void SwarmSound(ActorRecord* actor, Swarm* swarm) {
    if (swarm->count == 0 || !actor_player_within(actor, 1500.0f) || swarm->silent) {
        return;
    }
    // The slot is claimed when first needed. The shared flag is set only after the allocation
    // succeeded, so a failed one does not silence the other swarms.
    if (swarm->slot == 0) {
        if (sSoundTaken) {
            return;
        }
        swarm->slot = sfx_slot_alloc();
        if (swarm->slot == 0) {
            return;
        }
        sSoundTaken = true;
        sfx_slot_set_sound(swarm->slot, kSwarmSound);
        sfx_slot_set_mode(swarm->slot, 2);
        sfx_slot_set_water_mode(swarm->slot, 2);
        sfx_slot_set_pitch(swarm->slot, 0.8f);
    }
    // The pitch glides toward a band, 0.8 to 0.9 when calm and 1.0 to 1.1 when angry, by at most
    // 0.05 per update. Going from 0.8 into a chase takes about four updates to reach 1.0.
    const int32_t state = actor_state_get(actor);
    const bool angry = state == kChasing || state == kStinging;
    const float low = angry ? 1.0f : 0.8f;
    const float high = angry ? 1.1f : 0.9f;
    float pitch = sfx_slot_get_pitch(swarm->slot);
    if (pitch < low) {
        pitch = std::min(low, pitch + 0.05f);
    } else if (pitch > high) {
        pitch = std::max(high, pitch - 0.05f);
    }
    sfx_slot_set_pitch(swarm->slot, pitch);
    // The volume follows the speed: 2000 at rest and 6000 at half the top speed. The fallback of 1
    // avoids a division by zero.
    const float top = swarm->topSpeed > 0.0f ? swarm->topSpeed : 1.0f;
    sfx_slot_set_volume(swarm->slot, static_cast<int32_t>(2000.0f + 8000.0f * Length(swarm->velocity) / top));
    sfx_slot_play(swarm->slot);
}

} // namespace

// Moves the centre first, then runs the state logic, then the bees and the sound, so that bees
// picking new targets already see the new state.
void beeswarm_update(ActorRecord* actor) {
    if (!(actor->optionWord & kFirstUpdate)) {
        SetUp(actor);
    }
    Swarm* swarm = Data(actor);
    if (swarm == nullptr ||
        !PortEnhancements_VanillaBehavior(kGateBehaviour, actor_player_within(actor, 4000.0f) ? 1 : 0, actor)) {
        return;
    }
    const float dt = frametime_delta();
    // Uses the distance at which SwarmSound stops playing, so a swarm left behind frees the shared
    // sound for a nearer one.
    if (!actor_player_within(actor, 1500.0f)) {
        SoundRelease(swarm);
    }
    if (map_current_id() == kStagedEventMap && level_event_is_running()) {
        actor->drawWord &= ~ACTOR_DRAWN;
        return;
    }
    // A hiding swarm stays where it is; only its number of bees changes.
    if (actor_state_get(actor) != kHiding) {
        Avoid(actor, swarm, dt);
        Homing(&actor->position, &swarm->velocity, swarm->target, swarm->topSpeed, kCentreNear, dt);
    }
    HidingCheck(actor, swarm);
    Vec3f eye;
    player_point_get(PLAYER_POINT_EYE, &eye);
    if (!SwarmStates(actor, swarm, eye, dt)) {
        return;
    }
    // Bees nobody saw stay frozen while the centre keeps moving, which saves their work off
    // screen.
    if (swarm->drawn) {
        for (int32_t i = 0; i < swarm->count; i++) {
            Bee& bee = swarm->bees[i];
            Homing(&bee.offset, &bee.velocity, bee.target, bee.topSpeed, kBeeNear, dt);
            const float horizontal = std::sqrt(bee.velocity.x * bee.velocity.x + bee.velocity.z * bee.velocity.z);
            // Yaw is measured from +z toward +x in degrees: flying along +x gives 90, which
            // beeswarm_draw turns into a model rotation of 0.
            bee.yaw = std::atan2(bee.velocity.x, bee.velocity.z) * 180.0f / static_cast<float>(M_PI);
            bee.pitch = std::atan2(bee.velocity.y, horizontal) * 180.0f / static_cast<float>(M_PI);
            if (Length(Sub(bee.target, bee.offset)) < kReached) {
                BeeTarget(actor, &bee);
            }
        }
    }
    swarm->drawn = false;
    SwarmSound(actor, swarm);
}

void beeswarm_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    Swarm* swarm = Data(actor);
    if (swarm == nullptr) {
        return;
    }
    void* model = marker_model_get(marker);
    for (int32_t i = 0; i < swarm->count; i++) {
        const Bee& bee = swarm->bees[i];
        // The bee's index identifies it between frames for interpolation. Every open needs its
        // close, so the loop body must not be left early.
        FrameInterpolation_RecordOpenChild("bee", static_cast<uint64_t>(i));
        const Vec3f at = Add(actor->position, bee.offset);
        const Vec3f rotation = { 0.0f, bee.yaw - 90.0f, 0.0f };
        model_draw_mode_set(2);
        model_draw_alpha_set(255);
        if (model != nullptr && model_draw(gfx, mtx, &at, &rotation, 0.25f, nullptr, model) != nullptr) {
            swarm->drawn = true;
        }
        // Only the first ten bees cast a shadow. It lies 6 units above the stored ground height,
        // and drawing it also counts as the swarm having been seen.
        if (i < 10 && swarm->shadow != nullptr) {
            const Vec3f ground = { at.x, swarm->shadowHeight + 6.0f, at.z };
            model_draw_alpha_set(192);
            if (model_draw(gfx, mtx, &ground, nullptr, 0.1f, nullptr, swarm->shadow) != nullptr) {
                swarm->drawn = true;
            }
        }
        FrameInterpolation_RecordCloseChild();
    }
}

const ActorDescriptor gSharedKind845 = { 535,     0x34D,         1182, 1, nullptr, beeswarm_update,
                                         nullptr, beeswarm_draw, 0,    0, 1.0f,    0 };
