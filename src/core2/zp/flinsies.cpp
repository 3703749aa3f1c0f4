// The box game's creatures: the hoppers (actors 818 to 821), which hop from the box to
// the hop point and jump on to the goal, the first of a game rising out of the box to
// explain; and the munchers (actor 823), which wait underground, rise when no hopper
// is in reach and eat the hoppers that come within reach of their mouths. The player
// knocks a muncher back down.
#include "core2/zp/flinsy_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/markers.h"
#include "core2/ch/collisionproviders.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/particle.h"
#include "core2/gc/dialog.h"
#include "core2/gc/parade.h"
#include "core2/map/mapmodel.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/world/cube.h"

#include <cmath>

using namespace race;
using namespace flinsy;

namespace {

// The hoppers.
enum HopperState : int32_t { kToLanding = 1, kHopping = 2, kToGoal = 3, kRising = 4, kTalking = 5, kSinking = 6 };
// Indices into the actor's local floats. kVelocity is a vector and fills 3 to 5, so the next free
// index is 6.
enum HopperField : int32_t { kPhaseStep = 0, kRiseTarget = 1, kStartHeight = 2, kVelocity = 3, kSavedYaw = 6 };

// Taken off the vertical speed once per update, not scaled by frame time; the flight lengths below
// are therefore counted in updates.
constexpr float kGravity = 3.2f;
constexpr float kFinalJumpFrames = 28.0f;
constexpr float kHopPointReach = 26.0f;
constexpr int32_t kParadeFlag = 193;
constexpr int32_t kWonFlag = 19;
constexpr int32_t kMetFlag = 130;
constexpr int32_t kMuncher = 823;
const Vec3f kLandingPoint = { -3946.0f, 69.0f, 3538.0f };
const Vec3f kHopPoint = { -4459.0f, 176.0f, 5693.0f };
const Vec3f kGoal = { -4578.0f, 440.0f, 6198.0f };
const Vec3f kIntroMuncherPoint = { -4034.0f, 73.0f, 3918.0f };

float RandomIn(float low, float high) {
    return low + rand_unit() * (high - low);
}

void Sound(const ActorRecord* actor, int32_t id, float pitch, float nearDistance, float farDistance) {
    sfx_play_at(id, pitch, 32000, &actor->position, nearDistance, farDistance);
}

void Burst(const Vec3f& at, int32_t count, int32_t sprite) {
    ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(count));
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_sprite(emitter, sprite);
    particle_emitter_set_position(emitter, &at);
    particle_emitter_set_velocity_range(emitter, -200.0f, 200.0f, -200.0f, 200.0f, 400.0f, 200.0f);
    particle_emitter_set_acceleration_range(emitter, 0.0f, -800.0f, 0.0f, 0.0f, -800.0f, 0.0f);
    particle_emitter_set_spawn_offset_range(emitter, -15.0f, -15.0f, -15.0f, 15.0f, 15.0f, 15.0f);
    particle_emitter_set_spin_range(emitter, 400.0f, 400.0f, 400.0f, 800.0f, 800.0f, 800.0f);
    particle_emitter_set_scale_range(emitter, 0.1f, 0.2f);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.02f);
    particle_emitter_set_lifetime_range(emitter, 1.5f, 1.5f);
    particle_emitter_set_fade(emitter, 0.0f, 0.3f);
    particle_emitter_set_bounce_damping(emitter, 0.6f);
    particle_emitter_set_draw_flags(emitter, 0);
    particle_emitter_set_bounce_pitch(emitter, 1.0f, 1.3f);
    particle_emitter_set_bounce_sound(emitter, 123, 8000);
    particle_emitter_spawn(emitter, count);
}

// The clamp holds the phase just below 1, so a flight that lasts longer than planned rests on the
// last pose.
void PhaseStepOn(ActorRecord* actor) {
    float phase = creature::Phase(actor) + LocalFloat(actor, kPhaseStep);
    if (phase > 0.9999f) {
        phase = 0.999999f;
    }
    creature::PhaseSet(actor, phase);
}

// One frame of flight; false on the frame the hopper lands (a floor of 0 is the ground
// under it).
bool FallStep(ActorRecord* actor, float floor) {
    Vec3f velocity = creature::LocalVec(actor, kVelocity);
    // Gravity comes before the move. FramesToFloor steps in the same order and must stay in line
    // with this, or the planned landing frame no longer matches the flight.
    velocity.y -= kGravity;
    creature::LocalVecSet(actor, kVelocity, velocity);
    actor->position.x += velocity.x;
    actor->position.y += velocity.y;
    actor->position.z += velocity.z;
    PhaseStepOn(actor);
    if (floor == 0.0f) {
        floor = mapmodel_surface_height_at(&actor->position);
    }
    if (floor >= actor->position.y) {
        // Snaps to the floor but leaves the velocity as it was; the caller has to start a new jump
        // or change state.
        actor->position.y = floor;
        return false;
    }
    return true;
}

// Frames of a jump from height with vertical speed v until it comes down to floor.
int32_t FramesToFloor(float height, float v, float floor) {
    constexpr int32_t kLongest = 600;
    int32_t frames = 0;
    do {
        v -= kGravity;
        height += v;
        // The test on v keeps the count going while the hopper still rises, even from below the
        // floor. From height 0 with v = 20 to floor 0, it is 8.8 up after 11 frames and 9.6 under
        // after 12, so the result is 12. The cap ends the loop if the floor is out of reach.
        frames++;
    } while ((height > floor || v > 0.0f) && frames < kLongest);
    return frames;
}

// A jump toward target: a hop of 130 to 150 units with speed v, or (v = 0) one jump
// of 28 frames onto it.
void JumpTo(ActorRecord* actor, const Vec3f& target, float v) {
    const float dx = target.x - actor->position.x;
    const float dz = target.z - actor->position.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    float stepX = dx;
    float stepZ = dz;
    // The distance test avoids dividing by zero when the hopper is right above the target; it then
    // hops on the spot.
    if (v != 0.0f && distance > 0.0f) {
        // The last hop is cut to the distance left, so it does not overshoot the target.
        const float length = std::fmin(distance, RandomIn(130.0f, 150.0f));
        stepX = dx / distance * length;
        stepZ = dz / distance * length;
    }
    float frames = kFinalJumpFrames;
    const bool hop = v != 0.0f;
    if (hop) {
        const Vec3f landing = { actor->position.x + stepX, actor->position.y, actor->position.z + stepZ };
        // Planned against the ground at the landing spot, so the horizontal step is spread over
        // the flight: 144 units in 12 frames is 12 per frame.
        frames = static_cast<float>(FramesToFloor(actor->position.y, v, mapmodel_surface_height_at(&landing)));
    } else {
        // 44.8 is half of 28 frames of gravity, 3.2 * 28 / 2. For a target at the hopper's own
        // height, v is about 46.2: after 27 frames it is 38.6 above the target and after 28 it is
        // 4.8 below, so it lands on the 28th.
        v = (target.y + 40.0f - actor->position.y) / kFinalJumpFrames + 44.8f;
    }
    creature::PhaseSet(actor, 0.0f);
    creature::LocalVecSet(actor, kVelocity, { stepX / frames, v, stepZ / frames });
    // Spreads the animation over exactly this jump, so that its end falls on the landing.
    LocalFloatSet(actor, kPhaseStep, 0.99999f / frames);
    if (hop) {
        Sound(actor, 1010, RandomIn(1.2f, 1.3f), 1750.0f, 3500.0f);
    } else {
        Sound(actor, 83, RandomIn(1.4f, 1.5f), 1750.0f, 3500.0f);
    }
}

// Tests each axis by itself, so the reach is a cube around the point, height included; a hopper
// passing far above does not count.
bool NearHopPoint(const ActorRecord* actor) {
    return std::fabs(actor->position.x - kHopPoint.x) < kHopPointReach &&
           std::fabs(actor->position.y - kHopPoint.y) < kHopPointReach &&
           std::fabs(actor->position.z - kHopPoint.z) < kHopPointReach;
}

void Enter(ActorRecord* actor, int32_t state) {
    actor_state_play_at(actor, state, 0.001f, 1);
}

void SpawnIntroMuncher(uintptr_t marker);

// With kParadeFlag set, the dialog's end changes nothing. Otherwise the hopper sinks and the intro
// muncher is queued through the hopper's marker, from which SpawnIntroMuncher takes the owner.
void IntroDialogDone(ActorMarker* marker, int32_t, int8_t) {
    if (flags_global_get(kParadeFlag)) {
        return;
    }
    if (ActorRecord* actor = marker_get_actor(marker)) {
        actor_state_set(actor, kSinking);
    }
    spawnqueue_add1(SpawnIntroMuncher, reinterpret_cast<uintptr_t>(marker));
}

void Rising(ActorRecord* actor) {
    actor->position.y += 3.0f;
    const float target = LocalFloat(actor, kRiseTarget);
    if (actor->position.y < target) {
        return;
    }
    // Steps of 3 overshoot a rise of 50 on the 17th update, at 51, so the height is set back to
    // the target.
    actor->position.y = target;
    if (!flags_progress_get(kMetFlag)) {
        dialog_start(3090, 42, &actor->position.x, actor->marker, IntroDialogDone, nullptr);
        flags_progress_set(kMetFlag, 1);
    } else {
        dialog_start(3109, 43, &actor->position.x, actor->marker, IntroDialogDone, nullptr);
    }
    actor_state_set(actor, kTalking);
    actor->pitch -= 3.0f;
}

void Hopper(ActorRecord* actor) {
    switch (actor_state_get(actor)) {
        case kToLanding:
            if (!FallStep(actor, 0.0f)) {
                Enter(actor, kHopping);
                JumpTo(actor, kHopPoint, RandomIn(20.0f, 24.0f));
                LocalFloatSet(actor, kSavedYaw, actor->yaw);
            }
            break;
        case kHopping: {
            actor->yaw += 4.0f;
            const float phase = creature::Phase(actor);
            // The counter picks the model part in flinsy_draw: 1 near take-off and landing, 0 in
            // the middle of the hop.
            CounterSet(actor, phase > 0.8f || phase < 0.2f ? 1 : 0);
            if (FallStep(actor, 0.0f)) {
                break;
            }
            if (NearHopPoint(actor)) {
                Enter(actor, kToGoal);
                JumpTo(actor, kGoal, 0.0f);
            } else {
                JumpTo(actor, kHopPoint, RandomIn(20.0f, 24.0f));
            }
            break;
        }
        case kToGoal:
            if (!FallStep(actor, 0.0f)) {
                if (ActorRecord* box = actor->ownerMarker != nullptr ? marker_get_actor(actor->ownerMarker) : nullptr;
                    box != nullptr && Counter(box) != 0) {
                    CounterSet(box, Counter(box) - 1);
                }
                music_track_play(43, 28000);
                actor_remove(actor->marker);
            }
            break;
        case kRising:
            Rising(actor);
            break;
        case kTalking:
            actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
            actor_yaw_approach(actor, 8.0f);
            // Bounces in place while talking: the floor is the risen height instead of the ground,
            // and each landing gives a fresh upward speed.
            if (!FallStep(actor, LocalFloat(actor, kRiseTarget))) {
                Vec3f velocity = creature::LocalVec(actor, kVelocity);
                velocity.y = RandomIn(14.0f, 20.0f);
                creature::LocalVecSet(actor, kVelocity, velocity);
            }
            break;
        case kSinking:
            actor->position.y -= 5.0f;
            if (actor->position.y < LocalFloat(actor, kStartHeight) - 50.0f) {
                // Clearing kStartPending ends the introduction: hoppers that start from now on
                // jump straight out of the box in flinsy_update.
                BoxSet(actor->ownerMarker, kStartPending, 0.0f);
                actor_remove(actor->marker);
            }
            break;
        default:
            break;
    }
}

// The munchers.
enum MuncherState : int32_t {
    kUnderground = 1,
    kEmerging = 2,
    kWatching = 3,
    kBiting = 4,
    kRetreating = 5,
    kTalkingMuncher = 6,
    kLeaving = 7,
};
enum MuncherField : int32_t { kTalked = 0, kTimer = 1 };
enum MuncherRole : uint32_t { kGameMuncher = 0, kIntroMuncher = 1, kParadeMuncher = 2 };

constexpr float kHearNear = 1250.0f;
constexpr float kHearFar = 2500.0f;
constexpr int32_t kEatenMapFlag = 10;

// The role is kept in the radius bits of the option word, and RoleSet replaces those bits alone.
uint32_t Role(const ActorRecord* actor) {
    return (actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK;
}

void RoleSet(ActorRecord* actor, uint32_t role) {
    actor->optionWord = (actor->optionWord & ~(ACTOR_OPTION_RADIUS_MASK << ACTOR_OPTION_RADIUS_SHIFT)) |
                        ((role & ACTOR_OPTION_RADIUS_MASK) << ACTOR_OPTION_RADIUS_SHIFT);
}

void SpawnIntroMuncher(uintptr_t marker) {
    ActorRecord* hopper = marker_get_actor(reinterpret_cast<ActorMarker*>(marker));
    if (hopper == nullptr) {
        return;
    }
    ActorMarker* owner = hopper->ownerMarker;
    if (ActorRecord* muncher = actor_spawn_at(kMuncher, &kIntroMuncherPoint, 170)) {
        // Role and owner must be in place before the muncher's first update, which chooses by role
        // whether to emerge at once.
        RoleSet(muncher, kIntroMuncher);
        muncher->ownerMarker = owner;
    }
}

void PlayOnce(ActorRecord* actor, int32_t state) {
    actor_state_play_at(actor, state, 0.03f, 1);
    actor_anim_mode_once(actor);
}

// Collision goes on here and off in Retreat, so the muncher can be hit while it is up.
void Emerge(ActorRecord* actor) {
    marker_collidable_set(actor);
    PlayOnce(actor, kEmerging);
}

void Look(ActorRecord* actor) {
    actor_state_play_at(actor, kWatching, 0.03f, 1);
    actor_anim_mode_loop(actor);
}

// Remembers the kind of the prey in the counter; the kBiting state compares it before eating.
void Bite(ActorRecord* actor, const ActorRecord* prey) {
    PlayOnce(actor, kBiting);
    CounterSet(actor, marker_kind_get(prey->marker));
}

void Retreat(ActorRecord* actor) {
    marker_collidable_clear(actor);
    PlayOnce(actor, kRetreating);
}

// The hopper within reach of the muncher's mouth, or null.
ActorRecord* FindPrey(ActorRecord* actor) {
    Prop* near = marker_find_nearby(actor->marker, 75, 1);
    // Looks at just the one prop the search returns: it must be a marker, of one of the four
    // hopper kinds 512 to 515.
    if (near == nullptr || (near->flags & PROP_FLAG_MARKER) == 0 || near->ref.marker == nullptr) {
        return nullptr;
    }
    const int32_t kind = marker_kind_get(near->ref.marker);
    return kind >= 512 && kind <= 515 ? marker_get_actor(near->ref.marker) : nullptr;
}

void MuncherDialogDone(ActorMarker* marker, int32_t, int8_t) {
    delay_camera_reset(0.5f);
    if (ActorRecord* actor = marker_get_actor(marker)) {
        PlayOnce(actor, kLeaving);
    }
}

void Eat(ActorRecord* actor, ActorRecord* prey) {
    // The burst reads the prey's position and kind, so it has to come before the prey is removed.
    BurstByKind(prey->position, marker_kind_get(prey->marker));
    Sound(actor, 272, 1.0f, kHearNear, kHearFar);
    Sound(actor, 39, 1636.0f / 1023.0f, kHearNear, kHearFar);
    delay_sfx_at(0.35f, 272, 1.0f, 32000, &actor->position, kHearNear, kHearFar);
    actor_remove(prey->marker);
    // The flag is set only if the dialog starts, so a refused one gets another chance at the next
    // hopper eaten.
    if (!flags_map_get(kEatenMapFlag) && dialog_start(3094, 0, nullptr, nullptr, nullptr, nullptr)) {
        flags_map_set(kEatenMapFlag, 1);
    }
}

void Underground(ActorRecord* actor) {
    DrawDeferred(actor, false);
    creature::PhaseSet(actor, 0.99f);
    const float timer = LocalFloat(actor, kTimer);
    if (timer < 5.0f) {
        LocalFloatSet(actor, kTimer, timer + frametime_delta());
        return;
    }
    // Below 5 the timer just runs. From there each update rises with a chance of timer / 10, so
    // 0.5 at 5 and 0.7 at 7, and 10 makes it certain. A hopper in reach holds the muncher down,
    // and the timer runs on until the way is free.
    if (timer >= 10.0f || rand_unit() < timer / 10.0f) {
        if (FindPrey(actor) == nullptr) {
            LocalFloatSet(actor, kTimer, 0.0f);
            Emerge(actor);
            return;
        }
    }
    LocalFloatSet(actor, kTimer, timer + frametime_delta());
}

// The game is over: the intro muncher says its piece once and leaves, the others sink.
// False when the muncher is gone.
bool GameOver(ActorRecord* actor) {
    const int32_t state = actor_state_get(actor);
    if (Role(actor) == kIntroMuncher && !flags_progress_get(kWonFlag)) {
        // kTalked is needed besides the state test: a hit during the speech moves the muncher to
        // kRetreating, and without it the speech would start again.
        if (state != kTalkingMuncher && state != kLeaving && LocalFloat(actor, kTalked) == 0.0f) {
            delay_static_camera(0.5f, 13);
            dialog_start(3093, 43, &actor->position.x, actor->marker, MuncherDialogDone, nullptr);
            LocalFloatSet(actor, kTalked, 1.0f);
            actor_state_play_at(actor, kTalkingMuncher, 0.03f, 1);
            actor_anim_mode_loop(actor);
        }
        return true;
    }
    // The others leave in two steps: those that are up retreat first, and once underground they
    // are removed on a later update. The state test on Retreat keeps its animation from restarting
    // each time.
    if (state == kUnderground) {
        actor_remove(actor->marker);
        return false;
    }
    if (state != kRetreating) {
        Retreat(actor);
    }
    return true;
}

// A game muncher stays in the state it has, with its timer at 0. A parade muncher may be removed
// here, so the caller checks for a pending removal before it goes on.
void MuncherFirstFrame(ActorRecord* actor) {
    marker_collision_callbacks_set(actor->marker, nullptr, nullptr, flinsy_muncher_hit);
    DrawDeferred(actor, true);
    creature::PhaseSet(actor, 0.99999f);
    LocalFloatSet(actor, kTimer, 0.0f);
    if (Role(actor) == kIntroMuncher) {
        Emerge(actor);
    } else if (Role(actor) == kParadeMuncher) {
        if (!flags_global_get(kParadeFlag) || parade_current_value() != -2) {
            actor_remove(actor->marker);
            return;
        }
        Emerge(actor);
    }
}

} // namespace

namespace flinsy {

void BurstByKind(const Vec3f& position, int32_t markerKind) {
    constexpr int32_t kSprites[] = { 1175, 1177, 1178, 1179 };
    // Kind 514 gives index 2 and sprite 1178; a kind outside the four hoppers falls back to the
    // first sprite.
    const int32_t index = markerKind >= 512 && markerKind <= 515 ? markerKind - 512 : 0;
    Burst(position, 12, kSprites[index]);
    Burst(position, 4, 1176);
}

} // namespace flinsy

void flinsy_update(ActorRecord* actor) {
    if (FirstFrame(actor)) {
        CounterSet(actor, 0);
        // The box decides how a hopper starts: with no start pending it jumps for the landing
        // point at once, otherwise it rises 50 units to talk.
        if (BoxGet(actor->ownerMarker, kStartPending) == 0.0f) {
            LocalFloatSet(actor, kPhaseStep, 0.0f);
            creature::LocalVecSet(actor, kVelocity, { 0.0f, 0.0f, 0.0f });
            creature::PhaseSet(actor, 0.0f);
            JumpTo(actor, kLandingPoint, 0.0f);
            return;
        }
        actor_state_set(actor, kRising);
        LocalFloatSet(actor, kStartHeight, actor->position.y);
        LocalFloatSet(actor, kRiseTarget, actor->position.y + 50.0f);
    }
    // Checked ahead of the state machine, so the end of the game bursts a hopper in whatever state
    // it is.
    if (BoxGet(actor->ownerMarker, kGameOver) == 1.0f) {
        BurstByKind(actor->position, marker_kind_get(actor->marker));
        Sound(actor, 123, 1.0f, 1750.0f, 3500.0f);
        actor_remove(actor->marker);
        return;
    }
    Hopper(actor);
}

void flinsy_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    model_draw_selector_set(2, Counter(actor));
    model_draw_selector_set(1, Counter(actor) == 0 ? 1 : 0);
    actor_draw(marker, gfx, mtx, vtx);
}

void flinsy_muncher_update(ActorRecord* actor) {
    if (FirstFrame(actor)) {
        MuncherFirstFrame(actor);
        if (actor_removal_pending(actor)) {
            return;
        }
    }
    // False means the muncher has just been removed, so its state must not run any more.
    if (BoxGet(actor->ownerMarker, kGameOver) == 1.0f && !GameOver(actor)) {
        return;
    }
    switch (actor_state_get(actor)) {
        case kUnderground:
            Underground(actor);
            break;
        case kEmerging: {
            DrawDeferred(actor, true);
            // Bites as soon as a hopper is in reach, without finishing the rise.
            if (ActorRecord* prey = FindPrey(actor)) {
                Bite(actor, prey);
                break;
            }
            if (actor_anim_crossed(actor, 0.15f)) {
                Sound(actor, 197, 1.0f, kHearNear, kHearFar);
            }
            if (actor_anim_crossed(actor, 0.35f)) {
                Sound(actor, 196, 1227.0f / 1023.0f, kHearNear, kHearFar);
            }
            if (actor_anim_crossed(actor, 0.97f)) {
                Look(actor);
            }
            break;
        }
        case kWatching:
            DrawDeferred(actor, true);
            if (ActorRecord* prey = FindPrey(actor)) {
                Bite(actor, prey);
            }
            break;
        case kBiting: {
            DrawDeferred(actor, true);
            ActorRecord* prey = FindPrey(actor);
            // The bite lands at 0.23 of the animation, and only if a hopper of the remembered kind
            // is in reach at that moment. One that has hopped away is spared, and the animation
            // plays out to kWatching.
            if (prey != nullptr && marker_kind_get(prey->marker) == Counter(actor) &&
                actor_anim_crossed(actor, 0.23f)) {
                Eat(actor, prey);
            }
            if (actor_anim_crossed(actor, 0.97f)) {
                Look(actor);
            }
            break;
        }
        case kRetreating:
            DrawDeferred(actor, true);
            if (actor_anim_crossed(actor, 0.97f)) {
                actor_state_play_at(actor, kUnderground, 0.97f, 0);
                actor_anim_mode_once(actor);
                // Restarts the wait, so a muncher knocked down stays under until its timer has
                // passed 5 again.
                LocalFloatSet(actor, kTimer, 0.0f);
            }
            break;
        case kTalkingMuncher:
            DrawDeferred(actor, false);
            actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
            actor_yaw_approach(actor, 12.0f);
            break;
        case kLeaving:
            DrawDeferred(actor, false);
            if (actor_anim_crossed(actor, 0.97f)) {
                actor_remove(actor->marker);
            }
            break;
        default:
            break;
    }
}

void flinsy_muncher_hit(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    const int32_t state = actor_state_get(actor);
    // A muncher that is down or on its way down ignores hits; otherwise each hit would restart the
    // retreat.
    if (state == kUnderground || state == kRetreating) {
        return;
    }
    Retreat(actor);
    Sound(actor, 135, 1636.0f / 1023.0f, kHearNear, kHearFar);
    sfx_play_at(29, 1.0f, 25984, &actor->position, kHearNear, kHearFar);
}
