// What the swamp's hoppers share: croaks and blinks, hops inside their zone towards
// the player or home, the throw that sends one flying and the poses of their states.
#include "core2/vqs/hopper_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/anim/bonepose.h"
#include "core2/ch/creaturekit.h"
#include "core2/map/mapmodel.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"

#include <cmath>
#include <initializer_list>

namespace hopper {

namespace {

// Moves, animates and draws a hopper through values kept in its actor's local words, so the enter
// functions prepare what the per-frame steps read later. ChooseHop picks a target and passes it
// through TryHop to PlanHop, which stores the start, the end and the kind of hop; HopStep then
// works out the position from these until the animation ends. ReactionStep runs the alert, stun,
// throw and landing states and makes each change through the caller's setState. CroakAndBlink
// advances the eye timers that DrawWithEyes turns into bone scales.
constexpr int32_t kParadeFlag = 193;
// ChooseHop spends the first half of these tries on the player's side and the rest on a wider
// spread.
constexpr int32_t kTries = 10;
constexpr float kHopLift = 70.0f;
constexpr float kHomeNear = 30.0f;
constexpr int32_t kEyeBoneA = 46;
constexpr int32_t kEyeBoneB = 45;

// Get and Set serve the words that hold floats; kDrawn and kHighHop are read and written as plain
// integers, so the two kinds of access must not be mixed on one word.
float Get(const ActorRecord* actor, int32_t word) {
    return creature::LocalFloat(actor, word);
}

void Set(ActorRecord* actor, int32_t word, float value) {
    creature::LocalFloatSet(actor, word, value);
}

// Positions are kept in whole units.
Vec3f Whole(const Vec3f& v) {
    return { std::trunc(v.x), std::trunc(v.y), std::trunc(v.z) };
}

// Adding 360 before the remainder keeps small turns below zero in range: yaw 10 turned by -30
// gives 340, not -20.
void Turn(ActorRecord* actor, float degrees) {
    actor->yaw = std::fmod(actor->yaw + degrees + 360.0f, 360.0f);
}

// Goes the full step even when the point is nearer than that, so it can pass the point. ChooseHop
// therefore compares the distance with homeReach before using it for home. A point straight above
// or below gives the actor's own position, which avoids dividing by zero.
Vec3f Toward(const ActorRecord* actor, const Vec3f& point, float step) {
    const float dx = point.x - actor->position.x;
    const float dz = point.z - actor->position.z;
    const float length = std::hypot(dx, dz);
    if (length <= 0.0f) {
        return actor->position;
    }
    return { actor->position.x + dx / length * step, actor->position.y, actor->position.z + dz / length * step };
}

// Stores everything HopStep needs, since the hop is not planned again on the way. The end takes
// the water height at the target, so a hop between two water levels slopes evenly from one to the
// other. The sound waits 0.2 seconds, whatever duration was drawn for the animation.
void PlanHop(ActorRecord* actor, const Vec3f& target, bool high, const HopRules& rules) {
    creature::LocalVecSet(actor, kHopStart, Whole(actor->position));
    Vec3f end = target;
    end.y = WaterAt(target);
    creature::LocalVecSet(actor, kHopEnd, Whole(end));
    actor->local[kHighHop] = high ? 1u : 0u;
    const float* duration = high ? rules.highDuration : rules.lowDuration;
    creature::SkelSwitch(actor, 219, 0.2f, rand_range(duration[0], duration[1]));
    creature::SkelMode(actor, 2);
    delay_sfx_at(0.2f, 1010, rand_range(0.7f, 1.3f), rand_int_range(25000, 27001), &actor->position, 500.0f, 2500.0f);
}

// The volume test comes before anything is stored, so a refused target leaves the actor as it was
// and ChooseHop can go on to another.
bool TryHop(ActorRecord* actor, const Vec3f& target, bool high, const HopRules& rules) {
    if (!actor_point_in_volume(actor, &target)) {
        return false;
    }
    PlanHop(actor, target, high, rules);
    return true;
}

// Eye openness for a blink timer: open below 0, closing over 0.1 s, opening again.
float Openness(float t) {
    if (t < 0.0f) {
        return 1.0f;
    }
    return t < 0.1f ? 1.0f - t / 0.1f : (t - 0.1f) / 0.1f;
}

void Anim(ActorRecord* actor, int32_t animId, float blend, float duration, int32_t mode) {
    creature::SkelSwitch(actor, animId, blend, duration);
    creature::SkelMode(actor, mode);
}

// The random starting phase keeps hoppers that enter the same state together from moving in step.
void AnimFromRandomPhase(ActorRecord* actor, int32_t animId, float duration, float latestPhase) {
    Anim(actor, animId, 0.2f, duration, 1);
    if (SkeletalAnimPlayer* player = creature::Skeletal(actor)) {
        skel_anim_time_set(player, rand_range(0.0f, latestPhase));
    }
}

void OnWater(ActorRecord* actor) {
    actor->position.y = WaterAt(actor->position);
}

// The volume is divided as an integer: 32192 becomes 1006.
void PackedAt(const ActorRecord* actor, uint32_t sound, uint32_t volume, uint32_t pitch) {
    creature::PlayPackedAt(actor, sound, volume / 32u, pitch, 500, 2500);
}

} // namespace

float WaterAt(const Vec3f& point) {
    return mapmodel_surface_height_at(&point);
}

// Each eye draws its own negative start, so the two blink out of step, the first time one to two
// seconds from now.
void SetUpEyes(ActorRecord* actor) {
    Set(actor, kEyeA, rand_range(-2.0f, -1.0f));
    Set(actor, kEyeB, rand_range(-2.0f, -1.0f));
}

void CroakAndBlink(ActorRecord* actor) {
    const float dt = frametime_delta();
    float croak = Get(actor, kCroak) - dt;
    if (croak <= 0.0f) {
        sfx_play_at(1008, rand_range(0.9f, 1.1f), rand_int_range(12000, 19001), &actor->position, 500.0f, 2500.0f);
        croak = rand_range(1.0f, 6.0f);
    }
    Set(actor, kCroak, croak);
    // A timer spends 0.2 seconds above zero, which is the blink, and then falls back to between -3
    // and -1, so the next blink is one to three seconds away.
    for (int32_t eye : { kEyeA, kEyeB }) {
        float t = Get(actor, eye) + dt;
        if (t > 0.2f) {
            t = rand_range(-3.0f, -1.0f);
        }
        Set(actor, eye, t);
    }
}

// The turn is scaled by how far the player is to the side, so it slows down as the hopper comes
// into line.
void TurnToPlayer(ActorRecord* actor, float rate) {
    Turn(actor, BearingOf(actor, PlayerAt()).side * rate * frametime_delta());
}

// With the player in the volume it tries a high hop at them if they are roughly ahead; otherwise
// it tries a low hop home if home is roughly ahead. When that fails it looks for a random low hop.
// A false result means nothing was planned, so the caller must not start HopStep on it.
bool ChooseHop(ActorRecord* actor, const HopRules& rules) {
    if (rules.paradeStops && flags_global_get(kParadeFlag)) {
        return false;
    }
    const Vec3f player = PlayerAt();
    const swamp::Bearing toPlayer = BearingOf(actor, player);
    if (actor_player_in_volume(actor)) {
        if (toPlayer.side >= -0.7f && toPlayer.side <= 0.7f &&
            TryHop(actor, Toward(actor, player, rules.step), true, rules)) {
            return true;
        }
        // Half the time a hopper that could not jump at the player gives up here, so it does not
        // always hop about at random instead.
        if (rand_unit() < 0.5f) {
            return false;
        }
    } else {
        const Vec3f home = creature::LocalVec(actor, kHome);
        const swamp::Bearing toHome = BearingOf(actor, home);
        if (toHome.side >= -0.9f && toHome.side <= 0.9f) {
            const Vec3f target = toHome.distance <= rules.homeReach ? home : Toward(actor, home, rules.step);
            if (TryHop(actor, target, false, rules)) {
                return true;
            }
        }
    }
    for (int32_t attempt = 0; attempt < kTries; attempt++) {
        float offset;
        if (attempt < kTries / 2) {
            // The first five tries turn 10 to 90 degrees to the side the player is on; the last
            // five may turn up to 110 degrees either way, which can still find room at the edge of
            // the volume.
            offset = toPlayer.side > 0.0f ? rand_range(10.0f, 90.0f) : rand_range(-90.0f, -10.0f);
        } else {
            offset = rand_range(-110.0f, 110.0f);
        }
        Vec3f step = {};
        vec3f_from_yaw(&step, actor->yaw + offset, rules.step);
        const Vec3f target = { actor->position.x + step.x, actor->position.y, actor->position.z + step.z };
        if (TryHop(actor, target, false, rules)) {
            return true;
        }
    }
    return false;
}

bool HopStep(ActorRecord* actor, const HopRules& rules) {
    // Tested before the end of the animation, so the landing sound is not lost when the same frame
    // also ends the hop.
    if (creature::SkelPassed(actor, 0.8f)) {
        sfx_play_at(8, rand_range(0.8f, 0.9f), rand_int_range(25000, 27001), &actor->position, 100.0f, 1500.0f);
    }
    SkeletalAnimPlayer* player = creature::Skeletal(actor);
    if (player == nullptr || skel_anim_ended(player)) {
        return true;
    }
    const float t = skel_anim_time_get(player);
    // The body stays in place during the crouch and the landing; only the middle 0.6 of the
    // animation carries it, so f runs from 0 to 1.
    if (t < 0.2f || t > 0.8f) {
        return false;
    }
    const Vec3f start = creature::LocalVec(actor, kHopStart);
    const Vec3f end = creature::LocalVec(actor, kHopEnd);
    const float f = (t - 0.2f) / 0.6f;
    // Worked out afresh from the stored ends each frame, so the lift added below does not build up
    // from one frame to the next.
    actor->position = { start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f,
                        start.z + (end.z - start.z) * f };
    if (actor->local[kHighHop] != 0) {
        float lift;
        if (rules.liftFromStart) {
            // At t = 0.35 the lift is 0.5, which adds 35 units; at 0.5 it peaks with 70, and at
            // 0.8 it is back to zero.
            lift = t <= 0.5f ? (t - 0.2f) / 0.3f : (0.8f - t) / 0.3f;
        } else {
            lift = t <= 0.5f ? 2.0f * t : 1.0f - 2.0f * (t - 0.5f);
        }
        actor->position.y += kHopLift * lift;
    }
    Turn(actor, BearingOf(actor, end).side * 220.0f * frametime_delta());
    return false;
}

// Compares squares to avoid a root, and counts height as well as ground distance.
bool NearHome(const ActorRecord* actor) {
    const Vec3f home = creature::LocalVec(actor, kHome);
    const float dx = actor->position.x - home.x;
    const float dy = actor->position.y - home.y;
    const float dz = actor->position.z - home.z;
    return dx * dx + dy * dy + dz * dz < kHomeNear * kHomeNear;
}

void GoHome(ActorRecord* actor) {
    actor->position = creature::LocalVec(actor, kHome);
}

// Pushes away from where the player is now, so the path bends if the player moves. EnterThrown
// must have set the vertical speed first: from 1000, losing 3000 a second, the hopper peaks about
// 167 units up after a third of a second.
bool ThrownStep(ActorRecord* actor) {
    const float dt = frametime_delta();
    const Vec3f player = PlayerAt();
    const float dx = actor->position.x - player.x;
    const float dz = actor->position.z - player.z;
    if (const float length = std::hypot(dx, dz); length > 0.0f) {
        actor->position.x += dx / length * 400.0f * dt;
        actor->position.z += dz / length * 400.0f * dt;
    }
    float speed = Get(actor, kVerticalSpeed);
    actor->position.y += speed * dt;
    speed -= 3000.0f * dt;
    Set(actor, kVerticalSpeed, speed);
    const float water = WaterAt(actor->position);
    if (actor->position.y < water) {
        actor->position.y = water;
        return true;
    }
    return false;
}

// A croak timer of zero makes the next CroakAndBlink croak at once.
void ClearTimers(ActorRecord* actor) {
    actor->local[kHighHop] = 0;
    Set(actor, kTimer, 0.0f);
    Set(actor, kCroak, 0.0f);
}

void EnterResting(ActorRecord* actor) {
    AnimFromRandomPhase(actor, 250, rand_range(1.0f, 2.0f), 0.9f);
    GoHome(actor);
    Set(actor, kCroak, rand_range(1.0f, 3.0f));
}

void EnterAlert(ActorRecord* actor) {
    AnimFromRandomPhase(actor, 251, 1.0f, 1.0f);
    Set(actor, kCroak, rand_range(1.0f, 3.0f));
}

// Unlike EnterResting it keeps the hopper where it was met, but drops it to the water because it
// may have been in mid-hop. The one-second timer is the one StunOver counts down.
void EnterTouched(ActorRecord* actor) {
    AnimFromRandomPhase(actor, 250, rand_range(1.0f, 2.0f), 0.9f);
    OnWater(actor);
    Set(actor, kTimer, 1.0f);
}

// The stun lasts the full second of the timer, longer than the 0.65-second animation.
void EnterStruck(ActorRecord* actor) {
    PackedAt(actor, 142, 32192, 1534);
    Anim(actor, 648, 0.1f, 0.65f, 2);
    OnWater(actor);
    Set(actor, kTimer, 1.0f);
}

// Collision goes off so that the flying hopper cannot be touched or struck again.
void EnterThrown(ActorRecord* actor) {
    creature::SkelSwitch(actor, 274, 0.2f, 0.4f);
    PackedAt(actor, 277, 32192, 1023);
    marker_collidable_clear(actor);
    actor->stateWord &= ~ACTOR_PERSISTENT;
    Set(actor, kVerticalSpeed, 1000.0f);
}

void EnterLanded(ActorRecord* actor) {
    Anim(actor, 275, 0.2f, 1.0f, 2);
    PackedAt(actor, 47, 32192, 818);
}

bool StunOver(ActorRecord* actor) {
    const float left = Get(actor, kTimer) - frametime_delta();
    Set(actor, kTimer, left);
    return left <= 0.0f;
}

// Meant to be called each frame: either condition alone gives an even chance per frame, so the
// wait is about two frames on average. The bearing is taken after the turn.
bool AlertWantsHop(ActorRecord* actor) {
    TurnToPlayer(actor, 90.0f);
    const swamp::Bearing b = BearingOf(actor, PlayerAt());
    const bool facing = b.side >= -0.4f && b.side <= 0.4f;
    return (facing && rand_unit() > 0.5f) || (b.forward < 0.0f && rand_unit() > 0.5f);
}

void DrawWithEyes(ActorMarker* marker, bool blink, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    // Poses the eyes only if the previous draw marked the hopper as seen; the mark is renewed
    // after each draw for the next one.
    if (blink && actor->local[kDrawn] != 0) {
        if (SkeletalAnimPlayer* player = creature::Skeletal(actor)) {
            if (BonePose* pose = skel_anim_pose(player)) {
                const int32_t bones[2] = { kEyeBoneA, kEyeBoneB };
                const int32_t timers[2] = { kEyeA, kEyeB };
                for (int32_t eye = 0; eye < 2; eye++) {
                    // The eye is squashed on one axis and stops at 0.01, so the scale never
                    // reaches zero; half open gives 0.505.
                    const float scale[3] = { 1.0f, 0.01f + 0.99f * Openness(Get(actor, timers[eye])), 1.0f };
                    bone_pose_scale_set(pose, bones[eye], scale);
                }
            }
        }
    }
    actor_draw(marker, gfx, mtx, vtx);
    actor->local[kDrawn] = (marker->kindWord & MARKER_SEEN) != 0 ? 1u : 0u;
}

void ReactionStep(ActorRecord* actor, int32_t hopping, void (*setState)(ActorRecord*, int32_t)) {
    // Subtracting the kind's hopping state gives the shared number: with hopping at 3, state 5 is
    // kSharedTouched. Both stuns return to alert, while a throw leads on to landed and then
    // fading.
    switch (actor_state_get(actor) - hopping) {
        case kSharedAlert:
            if (AlertWantsHop(actor)) {
                setState(actor, hopping);
            }
            break;
        case kSharedTouched:
        case kSharedStruck:
            if (StunOver(actor)) {
                setState(actor, hopping + kSharedAlert);
            }
            break;
        case kSharedThrown:
            if (ThrownStep(actor)) {
                setState(actor, hopping + kSharedLanded);
            }
            break;
        case kSharedLanded:
            if (creature::SkelEnded(actor)) {
                setState(actor, hopping + kSharedFading);
            }
            break;
        default:
            break;
    }
}

} // namespace hopper
