/*
 * Runs a state machine on an actor: critter_update does the first-frame setup, counts the cooldown
 * down and then hands over to Step, which acts on the current state. The walking, running and
 * waiting states end in critter_react, which makes the movement step and picks a new heading when
 * that step reports a block. An approaching player leads from walking or running through facing
 * and hopping to the chase in kWait. The hop count is packed into stateWord, the cooldown and its
 * hold bit into animWord, and the tuning sits in the parameter block, which must be filled before
 * the first update. The marker callbacks change the same state from outside the update.
 */
#include "core2/fx/critter.h"

#include "core1/init.h"
#include "core1/math_trig.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/movekinds.h"
#include "core2/world/cube.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"

#include <cmath>
#include <cstddef>

namespace {

// The values also index the actor's stateAnims table, as Hop does with kHop, so renumbering a
// state changes which animation entry it uses.
enum State {
    kStart = 1,
    kWalk = 2,
    kRun = 3,
    kHop = 4,
    kDying = 5,
    kFace = 6,
    kWait = 7,
    kTurn = 8,
    kKnockedDown = 9,
    kRecover = 10,
};

// critter_params casts the local area straight to CritterParams, so a misaligned or oversized
// block has to fail the build here.
static_assert(offsetof(ActorRecord, local) % alignof(CritterParams) == 0, "the parameter block is aligned");
static_assert(sizeof(CritterParams) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the parameter block fits");

// The hop count takes bits 19 to 22 of stateWord. The options allow at most 7 hops, which fits the
// four bits.
constexpr uint32_t kHopShift = 19;
constexpr uint32_t kHopMask = 0xFu;
// The low ten bits of animWord count frames, so a cooldown can be at most 1023; a larger value
// would be cut off by the mask.
constexpr uint32_t kCooldownMask = 0x3FFu;
// While this bit is set, critter_react still moves the critter but ignores what blocked it.
constexpr uint32_t kCooldownHold = 0x80000000u;
constexpr int32_t kWalkingFlag = 31;
constexpr uint16_t kPropMeshCollision = 0x1000;
constexpr uint32_t kFootstep = 0xE627D008u;
constexpr uint32_t kFootstepDistances = 500u | (1500u << 16);
constexpr uint32_t kTouchSound = 0x7FF3881Fu;
constexpr float kNear = 1250.0f;
constexpr float kFar = 2500.0f;
constexpr uint32_t kNearFar = 1250u | (2500u << 16);
constexpr int32_t kMoveKind = 17;
constexpr uint32_t kBlockedByTarget = 0x4;
constexpr uint32_t kBlockedHard = 0x8;

int32_t Hops(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->stateWord >> kHopShift) & kHopMask);
}

void HopsSet(ActorRecord* actor, int32_t n) {
    actor->stateWord =
        (actor->stateWord & ~(kHopMask << kHopShift)) | ((static_cast<uint32_t>(n) & kHopMask) << kHopShift);
}

int32_t Cooldown(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->animWord & kCooldownMask);
}

// Writes the frames and the hold bit together. A caller that only wants to change the frames must
// pass the present hold on, as critter_update does.
void CooldownSet(ActorRecord* actor, int32_t frames, bool hold) {
    actor->animWord = (actor->animWord & ~(kCooldownMask | kCooldownHold)) |
                      (static_cast<uint32_t>(frames) & kCooldownMask) | (hold ? kCooldownHold : 0u);
}

float WalkSpeed(ActorRecord* actor) {
    const CritterParams* p = critter_params(actor);
    return rand_range(p->walkSpeed[0], p->walkSpeed[1]);
}

float RunSpeed(ActorRecord* actor) {
    const CritterParams* p = critter_params(actor);
    return rand_range(p->runSpeed[0], p->runSpeed[1]);
}

// Tests the global frame count, so critters using the same modulus and value get their chance on
// the same frame.
bool FrameIs(int32_t modulus, int32_t value) {
    return game_frame_count() % modulus == value;
}

// The state from the phase just after the current one.
void FromNextPhase(ActorRecord* actor, int32_t state) {
    // Carries the stride over into the new animation instead of restarting it. A phase of 0.98
    // becomes 1.0133 and wraps to 0.0133.
    float phase = creature::Phase(actor) + 0.0333f;
    if (phase >= 1.0f) {
        phase -= 1.0f;
    }
    actor_state_play_at(actor, state, phase, 1);
}

void Footsteps(ActorRecord* actor) {
    // Two steps for each animation loop, at its start and its middle.
    if ((critter_params(actor)->options & CRITTER_FOOTSTEPS) &&
        (actor_anim_crossed(actor, 0.0f) || actor_anim_crossed(actor, 0.5f))) {
        sfx_play_packed_at(kFootstep, &actor->position, kFootstepDistances);
    }
}

bool PlayerApproaches(const ActorRecord* actor) {
    return actor_player_within_active(actor, 900.0f) && actor_player_in_volume(actor);
}

void FaceThePlayer(ActorRecord* actor) {
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
}

// Phase 0 is excluded, so a state that has just been started there does not sound before its
// animation has moved.
void PhaseSound(ActorRecord* actor, const CritterPhaseSound& sound) {
    if (creature::Phase(actor) != 0.0f && actor_anim_crossed(actor, sound.phase)) {
        sfx_play_at(sound.sound, sound.pitch, sound.volume, &actor->position, kNear, kFar);
    }
}

void Hop(ActorRecord* actor) {
    const CritterParams* p = critter_params(actor);
    const int32_t count = static_cast<int32_t>(p->options & CRITTER_HOP_COUNT_MASK);
    // Each hop after the first is 0.1 shorter. With a count of 3 and a base of 1.0, the hops take
    // 1.0, 0.9 and 0.8. The base is read from the state table each time, so the shortening does
    // not build up over the updates.
    if (Hops(actor) < count && actor->stateAnims != nullptr) {
        const float base = actor->stateAnims[kHop].duration;
        creature::DurationSet(actor, base - 0.1f * static_cast<float>(count - Hops(actor)));
    }
    FaceThePlayer(actor);
    // Hopping does not turn the critter. Once the player is more than 33 degrees off, it goes back
    // to kFace, which turns it and refills the hop count.
    if (!actor_yaw_near_target(actor, 33)) {
        actor_state_set(actor, kFace);
        return;
    }
    if (!PlayerApproaches(actor)) {
        actor_state_set(actor, kStart);
        return;
    }
    // A hop is spent as the animation passes its middle, so exactly one goes per loop.
    if (actor_anim_crossed(actor, 0.5f) && Hops(actor) > 0) {
        HopsSet(actor, Hops(actor) - 1);
    }
    // The chase begins when the hops are used up, or early if at least one is spent and the player
    // is within 250. Clearing the cooldown and hold lets kWait aim and react at once.
    if (Hops(actor) == 0 || (Hops(actor) < count && actor_player_within(actor, 250.0f))) {
        actor_state_set(actor, kWait);
        CooldownSet(actor, 0, false);
        actor->speed = p->chaseSpeed;
        return;
    }
    if (!actor_move_allowed_at_yaw(actor, actor->yaw, 20.0f)) {
        critter_turn_away(actor);
    }
}

void Step(ActorRecord* actor) {
    CritterParams* p = critter_params(actor);
    switch (actor_state_get(actor)) {
        case kStart:
            // Rolled on every update, so the pause is usually only a few frames long.
            if (rand_unit() < 0.58f) {
                actor_state_set(actor, kWalk);
                actor_target_yaw_random(actor, static_cast<int32_t>(actor->yaw), 10, 45);
                actor->speed = WalkSpeed(actor);
            }
            break;
        case kWalk:
            actor_yaw_approach(actor, 2.0f);
            Footsteps(actor);
            // During a cooldown the critter keeps its heading and ignores the player. This is what
            // lets it walk off after critter_turn_away instead of turning straight back.
            if (Cooldown(actor) == 0) {
                if (FrameIs(16, 0)) {
                    actor_target_yaw_random(actor, static_cast<int32_t>(actor->targetYaw), 10, 20);
                }
                if (FrameIs(8, 0) && rand_unit() < 0.02f) {
                    actor_state_set(actor, kStart);
                }
                if (FrameIs(16, 0) && actor_move_allowed_at_yaw(actor, actor->targetYaw, 150.0f) &&
                    rand_unit() < 0.13f) {
                    actor_state_set(actor, kRun);
                    actor->speed = RunSpeed(actor);
                }
                // The tests above do not exclude each other. The player is checked last, so facing
                // the player wins over a pause or a run chosen in the same update.
                if (PlayerApproaches(actor)) {
                    actor_state_set(actor, kFace);
                }
            }
            critter_react(actor);
            break;
        case kRun:
            actor_yaw_approach(actor, 3.0f);
            Footsteps(actor);
            if (FrameIs(16, 0) && rand_unit() < 0.08f) {
                actor_state_set(actor, kWalk);
                actor->speed = WalkSpeed(actor);
            }
            if (PlayerApproaches(actor)) {
                actor_state_set(actor, kFace);
            }
            critter_react(actor);
            break;
        case kHop:
            Hop(actor);
            break;
        case kDying:
            if (creature::AnimStopped(actor)) {
                actor_fade_out_start(actor);
            }
            break;
        case kFace:
            if (!PlayerApproaches(actor)) {
                actor_state_set(actor, kStart);
                break;
            }
            FaceThePlayer(actor);
            actor_yaw_approach(actor, 4.0f);
            if (actor_yaw_near_target(actor, 3)) {
                // The count is refilled each time hopping starts, including after the critter had
                // to turn again halfway through.
                HopsSet(actor, static_cast<int32_t>(p->options & CRITTER_HOP_COUNT_MASK));
                actor_state_set(actor, kHop);
                sfx_play_at(p->hop.sound, p->hop.pitch, p->hop.volume, &actor->position, kNear, kFar);
            }
            break;
        case kWait:
            // The player's direction is taken only once in 16 frames and not during a cooldown, so
            // the chase lags behind a dodging player. The speed is still the chase speed set by
            // Hop.
            if (Cooldown(actor) == 0 && FrameIs(16, 9)) {
                FaceThePlayer(actor);
            }
            actor_yaw_approach(actor, p->waitTurnRate);
            Footsteps(actor);
            critter_react(actor);
            break;
        case kTurn:
            actor_yaw_approach(actor, 6.0f);
            if (actor_yaw_near_target(actor, 3)) {
                // The walk continues from the turn's phase, so the legs do not jump.
                FromNextPhase(actor, kWalk);
                actor->speed = WalkSpeed(actor);
            }
            break;
        case kKnockedDown:
            PhaseSound(actor, p->knockDown);
            // The time left lying down, in seconds, set by fx_actor_knockback.
            if (actor->kindFloat > 0.0f) {
                actor->kindFloat -= frametime_delta();
            } else {
                actor_state_play_at(actor, kRecover, 0.0f, 1);
                actor_anim_mode_once(actor);
            }
            break;
        case kRecover:
            PhaseSound(actor, p->recover);
            if (creature::AnimStopped(actor)) {
                // Undoes what the knockback set: the animation loops again and the marker can
                // collide again, but only after the recovery has played to its end.
                actor_state_play_at(actor, kWalk, 0.0f, 1);
                actor_anim_mode_loop(actor);
                marker_collidable_set(actor);
            }
            break;
        default:
            break;
    }
}

} // namespace

CritterParams* critter_params(ActorRecord* actor) {
    return reinterpret_cast<CritterParams*>(actor->local);
}

void critter_turn_away(ActorRecord* actor) {
    actor_state_set(actor, kWalk);
    actor->speed = WalkSpeed(actor);
    const int32_t yaw = static_cast<int32_t>(actor->yaw);
    actor_target_yaw_random(actor, static_cast<int32_t>(actor->targetYaw), (yaw + 160) % 360, (yaw + 200) % 360);
    // No hold here, so the critter still reacts to being blocked while it walks away.
    CooldownSet(actor, 90, false);
}

void critter_touched(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    sfx_play_at(142, critter_params(actor)->touchPitch, 32000, &actor->position, kNear, kFar);
    critter_turn_away(actor);
}

void critter_on_touch(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    // Only a chasing critter with a speed of at least 3, facing within 80 degrees of the player,
    // turns away; in other states the touch does nothing.
    if (actor_state_get(actor) == kWait && actor->speed >= 3.0f &&
        actor_yaw_near(actor, 80, static_cast<float>(actor_yaw_to_player_xz(actor)))) {
        sfx_play_packed_at(kTouchSound, &actor->position, kNearFar);
        critter_turn_away(actor);
    }
}

void fx_actor_knockback(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    actor_state_play_at(actor, kKnockedDown, 0.0f, 1);
    actor_anim_mode_once(actor);
    marker_collidable_clear(actor);
    actor->kindFloat = rand_range(3.0f, 6.0f);
}

void critter_react(ActorRecord* actor) {
    // The movement step comes before the hold test, so a held critter keeps moving and only its
    // reaction is left out.
    const uint32_t bits = actor_movement_step(actor, kMoveKind);
    if (bits == 0 || (actor->animWord & kCooldownHold)) {
        return;
    }
    CritterParams* p = critter_params(actor);
    if (bits & kBlockedByTarget) {
        Vec3f target;
        critter_target_get(&target);
        const int32_t yaw = actor_yaw_to_point_xz(actor, &target);
        const int32_t now = game_frame_count();
        // The cooldown set at frame N reaches 0 at N + 30, just before Step runs. A difference of
        // exactly 30 therefore means the critter was blocked again at its first chance. If it also
        // still faces the target, it steps sideways by one speed instead of aiming again.
        if (now - p->lastReaction == 30 && actor_yaw_near(actor, 15, static_cast<float>(yaw))) {
            // A quarter turn from the heading: at yaw 0 the step goes along +x.
            const float side = (actor->yaw + 90.0f) * static_cast<float>(M_PI) / 180.0f;
            actor->position.x += sinf(side) * actor->speed;
            actor->position.z += cosf(side) * actor->speed;
        } else {
            actor_target_yaw_random(actor, yaw, 0, 15);
        }
        CooldownSet(actor, 30, true);
        p->lastReaction = now;
    } else if (bits & kBlockedHard) {
        actor->speed = WalkSpeed(actor);
        FromNextPhase(actor, kWalk);
        actor_target_yaw_random(actor, static_cast<int32_t>(actor->targetYaw), 179, 180);
        actor->animWord |= kCooldownHold;
    } else {
        // kTurn makes no movement step, so the critter turns on the spot until it is within 3
        // degrees of the new heading and only then walks.
        actor->speed = WalkSpeed(actor);
        FromNextPhase(actor, kTurn);
        actor_target_yaw_random(actor, static_cast<int32_t>(actor->targetYaw), 120, 180);
    }
}

void critter_update(ActorRecord* actor) {
    CritterParams* p = critter_params(actor);
    // Runs on the first update only. Unless the global flag starts the critter walking, this same
    // update goes on to Step.
    if (!actor_once_flag_take(actor)) {
        marker_collision_callbacks_set(actor->marker, critter_on_touch, p->collision1, p->collision2);
        if (actor->marker->prop != nullptr) {
            actor->marker->prop->flags &= ~kPropMeshCollision;
        }
        actor->flagWord &= ~1u;
        actor->fadeWord &= ~ACTOR_FADE_CREATED;
        actor->kindFloat = 0.0f;
        p->lastReaction = 0;
        if (flags_global_get(kWalkingFlag)) {
            actor_state_set(actor, kWalk);
            return;
        }
    }
    // While the player is locked nothing advances, neither the state nor the cooldown.
    if (player_lock_kind_get() != 0) {
        return;
    }
    if (Cooldown(actor) != 0) {
        // The hold is passed through while frames remain and dropped when they reach 0, before
        // Step, so the critter can react in that same update.
        CooldownSet(actor, Cooldown(actor) - 1, (actor->animWord & kCooldownHold) != 0);
        if (Cooldown(actor) == 0) {
            actor->animWord &= ~kCooldownHold;
        }
    }
    Step(actor);
}
