// The charging enemies. The sleeper wakes when the player comes near its home, chases
// with rising speed and engine note, goes home and sleeps again when it loses the
// player. The spinner fades in from a ghostly state, spins and charges with a wobble,
// returns home and fades back; a defeat splits it into two smaller spinners, once.
#include "core1/init.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/fx/fx_actors.h"
#include "core2/fx/particle.h"
#include "core2/map/gsworld.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/level/world_actors.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

using namespace creature;

namespace {

// Marks that an actor's one-time set-up has run, for sleeper and spinner alike.
constexpr uint32_t kSetUp = ACTOR_MISC_ONCE;
constexpr uint32_t kFarDistances[2] = { 1750, 3500 };

// Squared and without height, so limits must be squared too: 110 is about 10.5 units from home,
// 400 is 20 units.
float HomeDistanceSq(const ActorRecord* actor) {
    const float dx = actor->fadeDuration - actor->position.x;
    const float dz = actor->fadeSpare - actor->position.z;
    return dx * dx + dz * dz;
}

// Uses the actor's present height, so a slope between it and home has no effect on the direction.
Vec3f Home(const ActorRecord* actor) {
    return { actor->fadeDuration, actor->position.y, actor->fadeSpare };
}

// Stores home in the fade floats and the home yaw in velocity.x, so neither kind may use these
// fields for real fading or motion while home is needed. The sleeper soon overwrites the height
// with its engine pitch; the spinner keeps all three.
void HomeSet(ActorRecord* actor) {
    actor->fadeDuration = actor->position.x;
    actor->fadeElapsed = actor->position.y;
    actor->fadeSpare = actor->position.z;
    actor->velocity.x = actor->yaw;
}

// Distance alone is not enough: a player close by but outside the actor's volume is ignored, which
// keeps the enemy to its own area.
bool PlayerNear(const ActorRecord* actor, float radius) {
    return actor_player_within_active(actor, radius) && actor_player_in_volume(actor);
}

void TurnToPlayer(ActorRecord* actor, float rate) {
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    actor_yaw_approach(actor, rate);
}

// The sleeper. Fields: home x and z in the first and third fade floats, home yaw,
// eye selector and pause timer in velocity, the engine pitch in the second fade float
// (the home height is not needed), selector 4 in local word 0.

enum SleeperState : int32_t { kAsleep = 1, kWaking, kChasing, kReturning, kFallingAsleep, kStunned, kDefeated };

constexpr int32_t kEngineSound = 44;
constexpr float kChaseSpeed = 10.5f;
constexpr float kReturnSpeed = 9.0f;
constexpr float kTopSpeed = 18.0f;
// Added once per chasing update, together with the cut of the animation cycle.
constexpr float kSpeedRaise = 0.28f;
constexpr float kCycleCut = 0.0056f;
constexpr float kShortestCycle = 0.36f;

void SleeperPacked(const ActorRecord* actor, uint32_t sound, uint32_t volume, uint32_t pitch) {
    PlayPackedAt(actor, sound, volume, pitch, kFarDistances[0], kFarDistances[1]);
}

float EnginePitch(const ActorRecord* actor) {
    return actor->fadeElapsed;
}

// The pitch is remembered even without a sound slot, so the ramps in the waking and falling-asleep
// states go on counting. Slot 0 means none is held.
void EnginePitchSet(ActorRecord* actor, float pitch) {
    actor->fadeElapsed = pitch;
    if (const uint8_t slot = Slot(actor); slot != 0) {
        sfx_slot_set_pitch(slot, pitch);
    }
}

// Frees the old slot first, since its number is about to be overwritten and could not be released
// afterwards. The pitch comes from fadeElapsed, so callers set that before calling. The sound is
// only prepared here; the caller starts it with sfx_slot_play.
void EngineNew(ActorRecord* actor) {
    SlotRelease(actor);
    const uint8_t slot = sfx_slot_alloc();
    SlotSet(actor, slot);
    if (slot != 0) {
        sfx_slot_set_sound(slot, kEngineSound);
        sfx_slot_set_mode(slot, 3);
        sfx_slot_set_pitch(slot, EnginePitch(actor));
    }
}

// Every chase starts again at the base speed, however fast the last one had become. The engine
// slot is given back, as the sound belongs to waking and falling asleep only.
void Chase(ActorRecord* actor) {
    actor_state_play_loop(actor, kChasing);
    actor->speed = kChaseSpeed;
    SlotRelease(actor);
}

void Return(ActorRecord* actor) {
    actor_state_play_loop(actor, kReturning);
    actor->speed = kReturnSpeed;
    SlotRelease(actor);
}

void Footsteps(const ActorRecord* actor) {
    if (actor_anim_crossed(actor, 0.2f) || actor_anim_crossed(actor, 0.7f)) {
        SleeperPacked(actor, 291, 750, 511);
    }
}

// Direction 1 runs the animation forward, 0 backward; a backward run starts near 1 and its state
// waits for a phase near 0.
void PlayOnceAt(ActorRecord* actor, int32_t state, float phase, int32_t direction) {
    actor_state_play_at(actor, state, phase, direction);
    actor_anim_mode_once(actor);
}

// Sets the chase at once but also a pause of 0.8, during which sleeper_update returns before the
// states. A sleeper touched while asleep therefore skips waking and chases when the pause ends.
void SleeperTouch(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    SleeperPacked(actor, 29, 687, 920);
    actor->velocity.z = 0.8f;
    Chase(actor);
}

void SleeperHit(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    SleeperPacked(actor, 249, 687, 1227);
    SleeperPacked(actor, 29, 687, 920);
    // Ends a pause left by a touch; otherwise the stunned state would not be handled until it ran
    // out.
    actor->velocity.z = 0.0f;
    PlayOnceAt(actor, kStunned, 0.02f, 1);
    actor->local[0] = 2;
    SlotRelease(actor);
}

// Like a hit, but collision is switched off as well, so the wreck can't be touched or hit again
// while its animation plays.
void SleeperDefeat(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    actor->velocity.z = 0.0f;
    PlayOnceAt(actor, kDefeated, 0.02f, 1);
    actor->local[0] = 2;
    marker_collidable_clear(actor);
    SleeperPacked(actor, 277, 1000, 613);
    SleeperPacked(actor, 29, 687, 920);
    SlotRelease(actor);
}

const ModelCloud kSleeperWreck = { 12,
                                   1792,
                                   { 170, 170, 170 },
                                   { -200.0f, -200.0f, -200.0f },
                                   { 200.0f, 200.0f, 200.0f },
                                   0.0f,
                                   { -200.0f, -200.0f, -200.0f },
                                   { 200.0f, 200.0f, 200.0f },
                                   { 0.4f, 0.8f },
                                   { 1.4f, 2.0f },
                                   { 1.0f, 1.0f },
                                   0.0f,
                                   16 };

void SleeperAsleep(ActorRecord* actor) {
    // The set-up sits in the sleeping state, the one the actor starts in, so home is the place and
    // yaw it was put down with.
    if (!(actor->miscWord & kSetUp)) {
        actor->miscWord |= kSetUp;
        marker_collision_callbacks_set(actor->marker, SleeperTouch, SleeperHit, SleeperDefeat);
        actor->local[0] = 1;
        HomeSet(actor);
        actor->speed = 0.0f;
    }
    // Held at the first pose on each update.
    PhaseSet(actor, 0.0f);
    // The range grows with the actor: 650 at scale 1, 1300 at scale 2.
    if (PlayerNear(actor, 650.0f * actor->scale)) {
        PlayOnceAt(actor, kWaking, 0.0f, 1);
        // Must come before EngineNew, which reads the starting pitch from this field; until now it
        // held the home height.
        actor->fadeElapsed = 1.0f;
        EngineNew(actor);
        if (const uint8_t slot = Slot(actor); slot != 0) {
            sfx_slot_play(slot);
        }
    }
}

void SleeperChasing(ActorRecord* actor) {
    Footsteps(actor);
    // Wider than the 650 that wakes it, so a player standing at the edge doesn't make it switch
    // back and forth.
    if (!PlayerNear(actor, 1050.0f * actor->scale)) {
        Return(actor);
        return;
    }
    TurnToPlayer(actor, 6.0f);
    // Being blocked ends the chase only once it faces the player; while it is still turning, the
    // obstacle may drop out of its path. The countdown then keeps the returning state from chasing
    // again at once.
    if (actor_movement_step(actor, 2) != 0 && actor_yaw_at_target(actor)) {
        Return(actor);
        // Both limits are tested together, so the speed and the cycle stop changing at the same
        // moment. From 10.5 the speed takes at most 26 raises to 17.78, as one more would pass 18.
        CountdownSet(actor, 3);
    } else if (actor->speed + kSpeedRaise <= kTopSpeed && Duration(actor) - kCycleCut >= kShortestCycle) {
        actor->speed += kSpeedRaise;
        DurationSet(actor, Duration(actor) - kCycleCut);
    }
}

void SleeperReturning(ActorRecord* actor) {
    Footsteps(actor);
    if (Countdown(actor) == 0 && PlayerNear(actor, 1050.0f * actor->scale)) {
        Chase(actor);
        return;
    }
    // The cast cuts off the fraction, so any small frame time takes a whole unit: 3 less 0.03
    // becomes 2, then 1, then 0, where it stays. The delay is thus three updates, and a new chase
    // can start on the fourth.
    CountdownSet(actor, static_cast<int32_t>(static_cast<float>(Countdown(actor)) - frametime_delta()));
    if (HomeDistanceSq(actor) < 110.0f) {
        // Falling asleep uses the same animation as waking, number 154, run backward from its end.
        PlayOnceAt(actor, kFallingAsleep, 0.99f, 0);
        actor->speed = 0.0f;
        // The top pitch reached in waking, set before EngineNew so the new slot starts there and
        // winds down.
        actor->fadeElapsed = 1.9f;
        EngineNew(actor);
        return;
    }
    const Vec3f home = Home(actor);
    actor_target_yaw_set(actor, actor_yaw_to_point_xz(actor, &home));
    actor_yaw_approach(actor, 7.0f);
    actor_movement_step(actor, 2);
}

// The engine starts when the backward animation passes 0.36 and then drops by 0.1 per update, from
// 1.9 to its floor of 1.0 in nine updates. Meanwhile the actor turns back to its home yaw. Near
// phase 0 it goes to sleep and the slot is released, which also cuts a sound still playing.
void SleeperFallingAsleep(ActorRecord* actor) {
    const uint8_t slot = Slot(actor);
    if (slot != 0 && actor_anim_crossed(actor, 0.36f)) {
        sfx_slot_play(slot);
    }
    // The pitch falls only while the sound plays, so the drop isn't used up before it can be
    // heard.
    if (slot != 0 && sfx_slot_is_playing(slot)) {
        EnginePitchSet(actor, std::max(1.0f, EnginePitch(actor) - 0.1f));
    }
    if (Phase(actor) <= 0.02f) {
        PlayOnceAt(actor, kAsleep, 0.02f, 1);
        actor->speed = 0.0f;
        SlotRelease(actor);
        return;
    }
    actor->targetYaw = actor->velocity.x;
    actor_yaw_approach(actor, 7.5f);
    actor_movement_step(actor, 2);
}

// A timetable along the defeat animation: the cloud at 0.25, the crash at 0.3, then knocks whose
// volume falls from 500 to 437 and 375. The fade-out begins halfway, so the later knocks sound
// while the actor is already fading.
void SleeperWreck(ActorRecord* actor) {
    if (actor_anim_crossed(actor, 0.3f)) {
        SleeperPacked(actor, 30, 1000, 613);
        SleeperPacked(actor, 29, 812, 920);
    }
    if (actor_anim_crossed(actor, 0.5f) || actor_anim_crossed(actor, 0.7f)) {
        SleeperPacked(actor, 31, 500, 818);
    }
    if (actor_anim_crossed(actor, 0.8f)) {
        SleeperPacked(actor, 31, 437, 818);
    }
    if (actor_anim_crossed(actor, 0.9f)) {
        SleeperPacked(actor, 31, 375, 818);
    }
    if (actor_anim_crossed(actor, 0.25f)) {
        ModelCloudSpawn(kSleeperWreck, actor->position);
    }
    if (actor_anim_crossed(actor, 0.5f)) {
        actor_fade_out_start(actor);
    }
}

// The spinner. Fields: home in the fade floats, home yaw, pause timer and heading
// wobble in velocity, the start-up delay in kindFloat (then armed), the map-node
// value 1 marks a split child.

enum SpinnerState : int32_t { kWaiting = 1, kAppearing, kCharging, kSpinReturn, kFadingBack };

// Marks the start-up delay as finished. It is assigned and not computed, so the exact float
// comparison in spinner_update holds, and a delay counting down from 1 can't reach it.
constexpr float kArmed = -99999.0f;
constexpr uint32_t kGhostAlpha = 80;
// Row 33 of gBundleRows: a single member of actor 928, which is gSharedKind928 below and runs the
// same spinner_update as its parent.
constexpr int32_t kSplitBundle = 33;
constexpr int32_t kStagedEventMap = 39;

// Two values matter here: 1 stops a defeated spinner from splitting, and 2 lets global flag 193
// wake one without the player being near.
uint32_t MapNodeValue(const ActorRecord* actor) {
    return (actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK;
}

// Clears the field and masks the new value, so the other bits of the option word are kept.
void MapNodeValueSet(ActorRecord* actor, uint32_t value) {
    actor->optionWord = (actor->optionWord & ~(ACTOR_OPTION_RADIUS_MASK << ACTOR_OPTION_RADIUS_SHIFT)) |
                        ((value & ACTOR_OPTION_RADIUS_MASK) << ACTOR_OPTION_RADIUS_SHIFT);
}

// Keeps the animation phase, so the switch shows no jump. The countdown is not a timer for the
// spinner: spinner_draw hands it to the model as selector 3, 0 while waiting and 1 otherwise.
void SpinnerCharge(ActorRecord* actor) {
    actor_state_play_at(actor, kCharging, Phase(actor), 1);
    actor_anim_mode_loop(actor);
    CountdownSet(actor, 1);
    actor->speed = 0.0f;
}

// Leaves the opacity alone, so a spinner stopped by an obstacle waits fully visible; only the
// fading-back state lowers it first.
void SpinnerSleep(ActorRecord* actor) {
    PlayOnceAt(actor, kWaiting, 0.0001f, 1);
    CountdownSet(actor, 0);
}

void SpinnerFadeBack(ActorRecord* actor) {
    PlayOnceAt(actor, kFadingBack, 0.9999f, 0);
    CountdownSet(actor, 1);
}

ModelCloud SpinnerPuffCloud(float s) {
    return { 1,
             1805,
             { 200, 200, 255 },
             { 0, 0, 0 },
             { 0, 0, 0 },
             -10.0f,
             { -60.0f * s, 0.0f, -60.0f * s },
             { 60.0f * s, 60.0f * s, 60.0f * s },
             { 0.4f * s, 0.6f * s },
             { 0.8f * s, 1.2f * s },
             { 0.5f, 0.7f },
             0.0f,
             4 };
}

// The start is left out and the end included, so a turn that stops exactly on a mark counts it
// once and not again on the next update.
bool YawPassed(float from, float to, float mark) {
    return from < mark && to >= mark;
}

// Turns by 1.5 degrees per unit of speed plus 1, so 28 degrees per update at speed 18, and by 1
// degree even when the speed is 0.
void Spin(ActorRecord* actor) {
    const float before = actor->yaw;
    float yaw = before + actor->speed * 1.5f + 1.0f;
    const bool wrapped = yaw >= 360.0f;
    if (wrapped) {
        yaw -= 360.0f;
    }
    actor->yaw = yaw;
    // Puffs come on every other frame and only for a marker flagged as seen.
    if ((game_frame_count() & 1) == 0 && (actor->marker->kindWord & MARKER_SEEN)) {
        Vec3f node;
        actor_node_position(actor, 5, &node);
        ModelCloudSpawn(SpinnerPuffCloud(actor->scale), node);
    }
    // Undoes the wrap so that the marks are compared along one unbroken range: from 350 at speed
    // 18 the yaw becomes 18, but end is 378.
    const float end = wrapped ? yaw + 360.0f : yaw;
    for (float mark : { 60.0f, 220.0f, 420.0f, 580.0f }) {
        if (YawPassed(before, end, mark)) {
            sfx_play_at(40, rand_range(1.6f, 1.7f), 17000, &actor->position, 500.0f, 1000.0f);
            break;
        }
    }
}

// A kind-0 step with the yaw turned toward the point plus the wobble; true when
// blocked.
bool StepToward(ActorRecord* actor, const Vec3f& point) {
    if (game_frame_count_masked(15) == 4) {
        actor->velocity.z = static_cast<float>(rand_int_range(-45, 46));
    }
    // The yaw shows the spin, while the movement step needs a heading. The heading is put in for
    // the step alone and the spin restored afterwards; without that the spin would jump to the
    // direction of travel.
    const float yaw = actor->yaw;
    actor->yaw = static_cast<float>(
        actor_angle_wrap(actor_yaw_to_point_xz(actor, &point) + static_cast<int32_t>(actor->velocity.z)));
    const uint32_t met = actor_movement_step(actor, 0);
    actor->yaw = yaw;
    return met != 0;
}

Vec3f PlayerPoint() {
    Vec3f point;
    player_pos_get(&point);
    return point;
}

// The pause keeps the present state, unlike the sleeper's touch, and with the speed at 0 a charge
// must build up again.
void SpinnerTouch(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    PlayPackedAt(actor, 29, 687, 920, 1500, 3000);
    actor->velocity.y = 0.8f;
    actor->speed = 0.0f;
}

// Runs later from the spawn queue, so everything arrives as words holding float bits. One child
// flies opposite to the parent's yaw, the other in a random direction. Since the bundle has one
// member, the angle set here is the one it flies at.
void Split(uintptr_t x, uintptr_t y, uintptr_t z, uintptr_t parentYaw, uintptr_t parentScale) {
    const Vec3f at = { spawnqueue_word_float(x), spawnqueue_word_float(y), spawnqueue_word_float(z) };
    const float angles[2] = { spawnqueue_word_float(parentYaw) + 180.0f, static_cast<float>(rand_int_range(0, 360)) };
    for (float angle : angles) {
        bundle_set_angle(angle);
        if (ActorRecord* child = bundle_spawn_at(kSplitBundle, &at); child != nullptr) {
            // The mark is what ends the splitting: SpinnerDefeat queues no Split for a child.
            MapNodeValueSet(child, 1);
            // A child has 0.5 to 0.6 of its parent's scale, so a parent of scale 2 gives children
            // between 1 and 1.2.
            child->scale = rand_range(0.5f, 0.6f) * spawnqueue_word_float(parentScale);
        }
    }
}

// All sizes and speeds of the burst follow the actor's scale, so a small child breaks into a small
// burst. Without a free emitter only the shards are left out; smoke, split and removal go on.
void SpinnerDefeat(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    const float s = actor->scale;
    PlayPackedAt(actor, 182, 1000, 1023, 1500, 4500);
    actor->velocity.y = 0.0f;
    if (ParticleEmitter* shards = particle_emitter_new(12); shards != nullptr) {
        particle_emitter_set_sprite(shards, 1285);
        particle_emitter_set_position(shards, &actor->position);
        particle_emitter_set_spawn_offset_range(shards, -100.0f * s, 0.0f, -100.0f * s, 100.0f * s, 200.0f * s,
                                                100.0f * s);
        particle_emitter_set_acceleration_range(shards, 0.0f, -1000.0f, 0.0f, 0.0f, -1000.0f, 0.0f);
        particle_emitter_set_velocity_range(shards, -400.0f * s, 450.0f * s, -400.0f * s, 400.0f * s, 600.0f * s,
                                            400.0f * s);
        particle_emitter_set_spin_range(shards, 100.0f * s, 100.0f * s, 100.0f * s, 250.0f * s, 250.0f * s, 250.0f * s);
        particle_emitter_set_scale_range(shards, 0.2f * s, 0.4f * s);
        particle_emitter_set_lifetime_range(shards, 2.2f, 2.2f);
        particle_emitter_set_fade(shards, 0.0f, 0.3f);
        particle_emitter_spawn(shards, 12);
    }
    const ModelCloud smoke = { 6,
                               1792,
                               { 220, 220, 230 },
                               { -50.0f * s, 0.0f, -50.0f * s },
                               { 50.0f * s, 200.0f * s, 50.0f * s },
                               -10.0f,
                               { -280.0f * s, 0.0f, -280.0f * s },
                               { 280.0f * s, 280.0f * s, 280.0f * s },
                               { 0.6f * s, 0.8f * s },
                               { s, 1.4f * s },
                               { 1.2f, 1.8f },
                               0.0f,
                               0 };
    ModelCloudSpawn(smoke, actor->position);
    if (MapNodeValue(actor) != 1) {
        // The queue gets copies of position, yaw and scale instead of the actor, which is removed
        // just below. The children start 100 units higher.
        spawnqueue_add5(Split, spawnqueue_float_word(actor->position.x),
                        spawnqueue_float_word(actor->position.y + 100.0f), spawnqueue_float_word(actor->position.z),
                        spawnqueue_float_word(actor->yaw), spawnqueue_float_word(s));
    }
    actor_remove(marker);
}

void SpinnerCharging(ActorRecord* actor) {
    PhaseSet(actor, 0.999f);
    // From 0 it takes 65 updates to reach the limit of 18, and as Spin uses the same speed, the
    // turning quickens with it.
    actor->speed = std::min(18.0f, actor->speed + 0.28f);
    Spin(actor);
    // It appears at 900 but gives up only at 1300, so a player at the edge can't toggle it.
    if (PlayerNear(actor, 1300.0f)) {
        if (StepToward(actor, PlayerPoint())) {
            SpinnerSleep(actor);
        }
        return;
    }
    actor_state_play_at(actor, kSpinReturn, Phase(actor), 1);
    actor_anim_mode_loop(actor);
    CountdownSet(actor, 1);
}

// Slows to 8 but goes on spinning on the way home. A player within 900 starts a new charge from
// speed 0, and an obstacle makes it fade back where it stands.
void SpinnerReturning(ActorRecord* actor) {
    PhaseSet(actor, 0.999f);
    actor->speed = std::max(8.0f, actor->speed - 0.28f);
    Spin(actor);
    if (PlayerNear(actor, 900.0f)) {
        SpinnerCharge(actor);
    } else if (HomeDistanceSq(actor) > 400.0f) {
        const Vec3f home = { actor->fadeDuration, actor->fadeElapsed, actor->fadeSpare };
        if (StepToward(actor, home)) {
            SpinnerFadeBack(actor);
        }
    } else if (actor_yaw_near(actor, 10, actor->velocity.x)) {
        SpinnerFadeBack(actor);
    }
}

} // namespace

void sleeper_update(ActorRecord* actor) {
    const float dt = frametime_delta();
    // Selector value for sleeper_draw: 2 only when fully asleep. It is set before the pause check,
    // so it stays right during a pause.
    actor->velocity.y = actor_state_get(actor) == kAsleep && Phase(actor) < 0.04f ? 2.0f : 1.0f;
    if (actor->velocity.z > 0.0f) {
        actor->velocity.z = std::max(0.0f, actor->velocity.z - dt);
        return;
    }
    switch (actor_state_get(actor)) {
        case kAsleep:
            SleeperAsleep(actor);
            break;
        case kWaking:
            // Climbs by 0.1 per update from 1.0 and stops at 1.9, reached after nine updates.
            EnginePitchSet(actor, std::min(1.9f, EnginePitch(actor) + 0.1f));
            if (actor_anim_crossed(actor, 0.66f)) {
                SleeperPacked(actor, 249, 1000, 818);
            }
            if (Phase(actor) < 0.99f) {
                TurnToPlayer(actor, 7.0f);
            } else {
                Chase(actor);
            }
            break;
        case kChasing:
            SleeperChasing(actor);
            break;
        case kReturning:
            SleeperReturning(actor);
            break;
        case kFallingAsleep:
            SleeperFallingAsleep(actor);
            break;
        case kStunned:
            if (actor_anim_crossed(actor, 0.64f)) {
                actor->local[0] = 1;
            }
            // After a stun it heads home first; the returning state takes up the chase again if
            // the player is still in range and no countdown is running.
            if (Phase(actor) >= 0.99f) {
                Return(actor);
            }
            break;
        case kDefeated:
            SleeperWreck(actor);
            break;
        default:
            break;
    }
}

// The selectors are set just before the draw that uses them: 3 for the sleeping look, 4 for the
// value that is 2 after a hit or defeat and 1 otherwise.
void sleeper_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    model_draw_selector_set(3, static_cast<int32_t>(actor->velocity.y));
    model_draw_selector_set(4, static_cast<int32_t>(actor->local[0]));
    actor_draw(marker, gfx, mtx, vtx);
}

// The checks come in a fixed order: staged event, distance, set-up, start-up delay, pause, state.
// Each early return freezes all that follows, so beyond 3000 units neither the delay nor the pause
// runs down.
void spinner_update(ActorRecord* actor) {
    if (map_current_id() == kStagedEventMap && level_event_is_running()) {
        marker_collidable_clear(actor);
        actor->drawWord &= ~ACTOR_DRAWN;
        return;
    }
    // Undoes the hiding above, so the spinner comes back on the first update after the event ends.
    actor->marker->slotWord |= MARKER_COLLIDABLE;
    actor->drawWord |= ACTOR_DRAWN;
    if (!actor_player_within(actor, 3000.0f)) {
        return;
    }
    actor_shadow_update_b(actor, 3.4f);
    const float dt = frametime_delta();
    if (!(actor->miscWord & kSetUp)) {
        actor->miscWord |= kSetUp;
        // The middle callback is passed back as it was; only the touch and defeat ones are
        // replaced.
        marker_collision_callbacks_set(actor->marker, SpinnerTouch, actor->marker->collision1, SpinnerDefeat);
        if (actor->marker->prop != nullptr) {
            actor->marker->prop->flags &= static_cast<uint16_t>(~PROP_FLAG_MESH_COLLISION);
        }
        marker_collidable_clear(actor);
        actor_alpha_set(actor, kGhostAlpha);
        CountdownSet(actor, 0);
        actor->kindFloat = 1.0f;
    }
    // Home is recorded when the delay ends, not at the spawn. A split child thrown through the air
    // thus takes as home the place it has reached by then, not the spot where its parent broke.
    if (actor->kindFloat != kArmed) {
        actor->kindFloat -= dt;
        if (actor->kindFloat <= 0.0f) {
            actor->marker->slotWord |= MARKER_COLLIDABLE;
            HomeSet(actor);
            actor->kindFloat = kArmed;
        }
    }
    // Placed after the delay, so a touch doesn't hold up the recording of home.
    if (actor->velocity.y > 0.0f) {
        actor->velocity.y = std::max(0.0f, actor->velocity.y - dt);
        return;
    }
    switch (actor_state_get(actor)) {
        case kWaiting:
            PhaseSet(actor, 0.0f);
            if (PlayerNear(actor, 900.0f) || (MapNodeValue(actor) == 2 && flags_global_get(193))) {
                PlayOnceAt(actor, kAppearing, 0.0001f, 1);
                CountdownSet(actor, 1);
            }
            break;
        case kAppearing: {
            if (actor_anim_crossed(actor, 0.1f)) {
                PlayPackedAt(actor, 274, 718, 1329, 1500, 4500);
            }
            const uint32_t alpha = actor_alpha_get(actor);
            // The test stops the sum from passing 255: from 80, seventeen steps reach 250 and the
            // next one sets 255. The charge also waits for the animation to be nearly over.
            actor_alpha_set(actor, alpha < 246 ? alpha + 10 : 255);
            if (actor_alpha_get(actor) == 255 && Phase(actor) > 0.98f) {
                SpinnerCharge(actor);
            }
            break;
        }
        case kCharging:
            SpinnerCharging(actor);
            break;
        case kSpinReturn:
            SpinnerReturning(actor);
            break;
        case kFadingBack:
            if (actor_anim_crossed(actor, 0.25f)) {
                PlayPackedAt(actor, 274, 718, 1329, 1500, 4500);
            }
            // The animation runs backward, so this is its last tenth, and the opacity drops only
            // then. From 255 it falls by 10 to 95, below the limit of 100, and the next update
            // sets 80 and goes to sleep.
            if (Phase(actor) < 0.1f) {
                const uint32_t alpha = actor_alpha_get(actor);
                if (alpha >= 100) {
                    actor_alpha_set(actor, alpha - 10);
                } else {
                    actor_alpha_set(actor, kGhostAlpha);
                    SpinnerSleep(actor);
                }
            }
            break;
        default:
            break;
    }
}

void spinner_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    model_draw_selector_set(3, Countdown(marker_get_actor(marker)));
    actor_draw(marker, gfx, mtx, vtx);
}

namespace {

// Rows are picked by state number, so their order must follow SleeperState; row 0 only fills the
// place before the first state.
const ActorStateAnim kSleeperAnims[] = { { 0, 0.0f },    { 154, 8000000.0f }, { 154, 1.3f }, { 155, 0.6f },
                                         { 155, 0.75f }, { 154, 1.5f },       { 493, 1.0f }, { 494, 2.4f } };
// Ordered by SpinnerState. The three states with the huge value have their phase set by code on
// each update, to 0 when waiting and to 0.999 when spinning.
const ActorStateAnim kSpinnerAnims[] = { { 0, 0.0f },        { 563, 999999.0f }, { 563, 1.2f },
                                         { 563, 999999.0f }, { 563, 999999.0f }, { 563, 1.2f } };

} // namespace

const ActorDescriptor gSharedKind199 = { 0x96,    0xC7,         0x3C9, 1, kSleeperAnims, sleeper_update,
                                         nullptr, sleeper_draw, 3500,  0, 1.2f,          0 };
const ActorDescriptor gSharedKind962 = { 0x297,   0x3C2,        0x3C9, 1, kSleeperAnims, sleeper_update,
                                         nullptr, sleeper_draw, 14000, 0, 3.2f,          0 };
const ActorDescriptor gSharedKind893 = { 0x250,   0x37D,        0x504, 1, kSpinnerAnims, spinner_update,
                                         nullptr, spinner_draw, 0,     0, 0.0f,          0 };
// The kind that bundle row 33 launches for the split. It shares animations, update and draw with
// kind 893, so a child differs in behaviour only through its map-node value and scale.
const ActorDescriptor gSharedKind928 = { 0x25F,   0x3A0,        0x504, 1, kSpinnerAnims, spinner_update,
                                         nullptr, spinner_draw, 0,     0, 0.0f,          0 };
