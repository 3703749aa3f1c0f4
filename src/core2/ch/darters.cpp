// The darting flyers: small creatures that hover near their home inside their volume,
// dart to random points, fly at a near player (climbing away after the third run),
// are knocked upward or down by the player's attacks and then vanish. Two kinds share
// the module and differ in a few numbers, their animations and how they vanish.
#include "core1/init.h"
#include "core1/math_scalar.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/map/mapmodel.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <cmath>

using namespace creature;

namespace {

// A state machine runs each creature, with its memory kept in the actor's local words. Update sets
// the actor up once, tends its sound, steps Turning or Flying by the phase word, lets the current
// state pick a successor and calls SetState last, because kGone removes the actor. SetState does
// the entry work of a state, and the hit callbacks KnockUp and KnockDown enter through it too.
// Those callbacks and the sound test compare states by range, so the order of the values matters.
// kNew is the state before setup and also the answer for no change.
enum DarterState : int32_t { kNew, kHover, kDart, kAttack, kClimb, kKnockedUp, kKnockedDown, kVanishing, kGone };
// StartTurn begins a movement at kTurning, Turning passes it to kFlying and Flying ends it at
// kStill. In kDart and kAttack, Update reads kStill as the end of the movement.
enum Flight : int32_t { kStill = 0, kFlying = 1, kTurning = 2 };

// Local floats: flight progress, start (3), start yaw, target (3), target yaw, state
// timer, vanish progress, home (3), fall speed; words: approach count, sight
// cool-down, flight phase.
enum Word : int32_t {
    kProgress = 0,
    // A vector fills three words in a row, so kStart covers 1 to 3 and the next index is 4.
    // kTarget and kHome need the same gap.
    kStart = 1,
    kStartYaw = 4,
    kTarget = 5,
    kTargetYaw = 8,
    kTimer = 9,
    kVanish = 10,
    kHome = 11,
    kFall = 14,
    kApproaches = 15,
    kCoolDown = 16,
    kPhase = 17,
};

// aimAbove lifts the aimed point above the player's position. Besides choosing these numbers,
// kindA selects the home height, the dart heights, the extra attack tests and the way of
// vanishing.
struct DarterKind {
    bool kindA;
    float aimAbove;
    int32_t hover, aim, dash, fall;
};

constexpr DarterKind kKindA = { true, 90.0f, 249, 270, 271, 272 };
constexpr DarterKind kKindB = { false, 50.0f, 570, 571, 572, 573 };
constexpr int32_t kLandingAnim = 273;
constexpr int32_t kFlightSound = 1018;
constexpr uint32_t kHitSound = Packed(29, 812, 1023);

int32_t Phase(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->local[kPhase]);
}

void PhaseSet(ActorRecord* actor, int32_t phase) {
    actor->local[kPhase] = static_cast<uint32_t>(phase);
}

void Anim(ActorRecord* actor, int32_t id, float blend, float duration, int32_t mode) {
    SkelSwitch(actor, id, blend, duration);
    SkelMode(actor, mode);
}

// Without a skeletal player this gives 0, which matches no id of either kind, so the comparisons
// with aim, dash and fall fail.
int32_t AnimId(ActorRecord* actor) {
    const SkeletalAnimPlayer* player = Skeletal(actor);
    return player != nullptr ? skel_anim_id_get(player) : 0;
}

Vec3f PlayerPosition() {
    Vec3f p;
    player_pos_get(&p);
    return p;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Aims at target: the target and its yaw, within 180 degrees of the start yaw.
void AimAt(ActorRecord* actor, const Vec3f& target) {
    LocalVecSet(actor, kTarget, target);
    const float startYaw = LocalFloat(actor, kStartYaw);
    float yaw =
        std::atan2(target.x - actor->position.x, target.z - actor->position.z) * 180.0f / static_cast<float>(M_PI);
    // The loops pick the shorter way round. With a start yaw of 350 and a raw yaw of 10 the
    // difference is -340, so yaw becomes 370 and the turn is +20 degrees.
    while (yaw - startYaw > 180.0f) {
        yaw -= 360.0f;
    }
    while (yaw - startYaw < -180.0f) {
        yaw += 360.0f;
    }
    LocalFloatSet(actor, kTargetYaw, yaw);
}

void StartTurn(ActorRecord* actor, const Vec3f& target) {
    PhaseSet(actor, kTurning);
    LocalFloatSet(actor, kProgress, 0.0f);
    LocalVecSet(actor, kStart, actor->position);
    // Must be stored before AimAt, which reads it back. Dropping whole turns means AimAt has to
    // correct by 360 at most once.
    LocalFloatSet(actor, kStartYaw, std::fmod(actor->yaw, 360.0f));
    AimAt(actor, target);
}

// Kind A's home lies on the ground or surface, whichever is higher, and its darts go 100 to 300
// above that. Kind B's home is already 200 up, so its darts go 100 either way.
float HomeHeight(const DarterKind& kind, const ActorRecord* actor) {
    if (!kind.kindA) {
        return actor->position.y + 200.0f;
    }
    return std::max(mapmodel_ground_height_at(&actor->position), mapmodel_surface_height_at(&actor->position));
}

void SetState(const DarterKind& kind, ActorRecord* actor, int32_t n) {
    // True only for the first state entered, as no caller passes kNew for n. It gives the actor
    // its first animation.
    if (actor_state_get(actor) == kNew) {
        Anim(actor, kind.hover, 0.0f, 0.45f, SKEL_ANIM_ONCE);
    }
    actor_state_set(actor, n);
    LocalFloatSet(actor, kFall, 0.0f);
    LocalFloatSet(actor, kTimer, 0.0f);
    const Vec3f home = LocalVec(actor, kHome);
    switch (n) {
        case kHover:
            LocalFloatSet(actor, kTimer, rand_range(0.0f, 2.0f));
            break;
        case kDart: {
            Anim(actor, kind.hover, 0.3f, 0.45f, SKEL_ANIM_ONCE);
            Vec3f target = home;
            // The first of up to ten random points that lies inside the volume is taken. If none
            // does, the target stays at home.
            for (int32_t attempt = 0; attempt < 10; attempt++) {
                const Vec3f point = { home.x + rand_range(-300.0f, 300.0f),
                                      home.y + (kind.kindA ? rand_range(100.0f, 300.0f) : rand_range(-100.0f, 100.0f)),
                                      home.z + rand_range(-300.0f, 300.0f) };
                if (actor_point_in_volume(actor, &point)) {
                    target = point;
                    break;
                }
            }
            StartTurn(actor, target);
            break;
        }
        case kAttack: {
            Vec3f p = PlayerPosition();
            p.y += kind.aimAbove;
            StartTurn(actor, p);
            break;
        }
        case kKnockedUp:
            player_interrupt_marker33(1, actor->marker);
            sfx_play_packed_at(kHitSound, &actor->position, 0);
            Anim(actor, kind.hover, 0.4f, 1.0f, SKEL_ANIM_ONCE);
            delay_sfx_play(0.8f, 1020, rand_range(0.97f, 1.05f), 32000);
            // Ends a dart or attack in progress, whose steps would otherwise keep overwriting the
            // height that this state raises.
            PhaseSet(actor, kStill);
            LocalFloatSet(actor, kTimer, 2.0f);
            break;
        case kClimb:
            LocalFloatSet(actor, kTimer, 3.5f);
            break;
        case kKnockedDown:
            actor->flagWord = (actor->flagWord & ~0x20u) | 0x10u;
            // Together with the state checks in KnockUp and KnockDown, this keeps a falling
            // creature from being hit again.
            marker_collidable_clear(actor);
            actor->stateWord &= ~ACTOR_PERSISTENT;
            sfx_play_packed_at(kHitSound, &actor->position, 0);
            Anim(actor, kind.fall, 0.3f, 0.45f, SKEL_ANIM_ONCE);
            // Positive is upward. Falling takes off 3000 a second, so the creature first rises for
            // about a third of a second, some 167 units, and then drops.
            LocalFloatSet(actor, kFall, 1000.0f);
            PhaseSet(actor, kStill);
            break;
        case kVanishing:
            // Reset on entry because darter_draw turns this value into alpha as soon as the state
            // is kVanishing.
            LocalFloatSet(actor, kVanish, 0.0f);
            break;
        case kGone:
            actor_remove(actor->marker);
            break;
        default:
            break;
    }
}

// Brings the pitch into a band of 0.9 to 1.0 while flying and 0.8 to 0.9 otherwise, by 0.02 a
// call. A flight that begins at 0.85 goes to 0.87, 0.89 and 0.91, then wavers within the band.
void FlightSound(ActorRecord* actor, float distance) {
    const uint8_t slot = Slot(actor);
    if (slot == 0) {
        return;
    }
    const bool flying = Phase(actor) == kFlying;
    const float low = flying ? 0.9f : 0.8f;
    const float high = flying ? 1.0f : 0.9f;
    float pitch = sfx_slot_get_pitch(slot);
    if (pitch < low) {
        pitch += 0.02f;
    } else if (pitch > high) {
        pitch -= 0.02f;
    } else {
        pitch = std::clamp(pitch + rand_range(-0.05f, 0.05f), low, high);
    }
    sfx_slot_set_pitch(slot, pitch);
    // Falls off in a straight line to zero at 2000 units: 500 away gives 7500.
    const int32_t volume = static_cast<int32_t>(10000.0f * std::max(0.0f, 1.0f - distance / 2000.0f));
    if (volume > 0) {
        sfx_slot_set_volume(slot, volume);
        sfx_slot_play(slot);
    }
}

// Eases the yaw over one second, or half a second in kAttack, then starts the flight with progress
// back at 0, since Flying counts in the same word.
void Turning(const DarterKind& kind, ActorRecord* actor, float dt) {
    const int32_t state = actor_state_get(actor);
    float progress = std::min(1.0f, LocalFloat(actor, kProgress) + (state == kAttack ? 2.0f * dt : dt));
    LocalFloatSet(actor, kProgress, progress);
    if (progress >= 1.0f) {
        if (flags_global_get(193)) {
            PhaseSet(actor, kStill);
        } else if (state == kDart) {
            PhaseSet(actor, kFlying);
        } else if (state == kAttack) {
            const SkeletalAnimPlayer* player = Skeletal(actor);
            // An attack waits here with progress at 1. The first arrival starts the aim animation,
            // and later calls hold the flight back until its time reaches 0.575.
            if (AnimId(actor) == kind.aim && player != nullptr && skel_anim_time_get(player) >= 0.575f) {
                PhaseSet(actor, kFlying);
            } else if (AnimId(actor) != kind.aim) {
                Anim(actor, kind.aim, 0.2f, 0.75f, SKEL_ANIM_LOOP);
            }
        }
        if (Phase(actor) == kFlying) {
            LocalFloatSet(actor, kProgress, 0.0f);
            progress = 0.0f;
        }
    }
    if (Phase(actor) == kTurning) {
        actor->yaw = Lerp(LocalFloat(actor, kStartYaw), LocalFloat(actor, kTargetYaw), ease_sine_in_out(progress));
    }
}

// Progress gains dt each call, so a flight lasts one second whatever its length, and a farther
// target means a faster flight.
void Flying(const DarterKind& kind, ActorRecord* actor, float dt) {
    const int32_t state = actor_state_get(actor);
    const Vec3f start = LocalVec(actor, kStart);
    Vec3f target = LocalVec(actor, kTarget);
    float progress = LocalFloat(actor, kProgress);
    bool stop = false;
    if (actor->marker->kindWord & MARKER_SEEN) {
        // Looks ahead by 5 percent of the path, 60 higher, with a sphere of radius 50. Markers
        // without MARKER_SEEN skip the test and fly on regardless.
        const float ahead = ease_sine_in_out(progress) + 0.05f;
        const Vec3f probe = { Lerp(start.x, target.x, ahead), Lerp(start.y, target.y, ahead) + 60.0f,
                              Lerp(start.z, target.z, ahead) };
        Vec3f normal;
        stop = collision_query_all_sphere(&probe, 50.0f, &normal, 0) != nullptr;
    }
    // Only attacks need this: a dart's target is home or a point tested to be inside the volume,
    // while the player can lead an attack out of it.
    if (state == kAttack && !actor_point_in_volume(actor, &actor->position)) {
        stop = true;
    }
    if (stop) {
        // Both ends move to the current position, so the interpolation below leaves the actor
        // where it is at progress 1. Otherwise it would jump to the old target.
        LocalVecSet(actor, kTarget, actor->position);
        LocalVecSet(actor, kStart, actor->position);
        target = actor->position;
        progress = 1.0f;
    }
    progress = std::min(1.0f, progress + dt);
    LocalFloatSet(actor, kProgress, progress);
    if (progress >= 1.0f) {
        PhaseSet(actor, kStill);
    }
    const float eased = ease_sine_in_out(progress);
    const Vec3f from = LocalVec(actor, kStart);
    actor->position = { Lerp(from.x, target.x, eased), Lerp(from.y, target.y, eased), Lerp(from.z, target.z, eased) };
    actor->yaw = Lerp(LocalFloat(actor, kStartYaw), LocalFloat(actor, kTargetYaw), eased);
    // The animations follow one another: aim until it ends, then dash, then hover from progress
    // 0.7 or when the flight stops.
    if (AnimId(actor) == kind.aim && SkelEnded(actor)) {
        Anim(actor, kind.dash, 0.1f, 0.45f, SKEL_ANIM_ONCE);
    }
    if (AnimId(actor) == kind.dash && (progress >= 0.7f || Phase(actor) == kStill)) {
        Anim(actor, kind.hover, 0.3f, 0.45f, SKEL_ANIM_ONCE);
    }
    if (state == kAttack && progress >= 0.2f && Slot(actor) != 0) {
        // FlightSound ran earlier in this update, so this pitch replaces its own: 1.4 at progress
        // 0.2, 1.2 at 0.5 and 1.0 from 0.8 on.
        const float pitch = progress > 0.8f ? 1.0f : 1.0f + 0.4f * (1.0f - (progress - 0.2f) / 0.6f);
        sfx_slot_set_pitch(Slot(actor), pitch);
    }
}

// A blocked line starts a cool-down that saves further casts. With a count of 5 the next five
// calls answer false at once and the sixth looks again.
bool SightClear(ActorRecord* actor) {
    if (actor->local[kCoolDown] > 0) {
        actor->local[kCoolDown]--;
        return false;
    }
    const Vec3f from = { actor->position.x, actor->position.y + 30.0f, actor->position.z };
    Vec3f to = PlayerPosition();
    Vec3f normal;
    if (mapmodel_collision_line(&from, &to, &normal, 0) != nullptr) {
        actor->local[kCoolDown] = static_cast<uint32_t>(rand_int_range(5, 10));
        return false;
    }
    return true;
}

// Measures depth along the view direction, not distance. With pitch and yaw 0 the camera looks
// along -z, so an actor 900 units that way passes, while one 900 behind gives -900 and fails.
bool AheadOfCamera(const ActorRecord* actor) {
    Vec3f camera;
    Vec3f rotation;
    viewport_position_get(&camera);
    viewport_rotation_get(&rotation);
    const float pitch = rotation.x * static_cast<float>(M_PI) / 180.0f;
    const float yaw = rotation.y * static_cast<float>(M_PI) / 180.0f;
    const Vec3f look = { -std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch) };
    const Vec3f to = { actor->position.x - camera.x, actor->position.y - camera.y, actor->position.z - camera.z };
    return to.x * look.x + to.y * look.y + to.z * look.z > 800.0f;
}

bool AttackTest(const DarterKind& kind, ActorRecord* actor) {
    Vec3f p = PlayerPosition();
    p.y += kind.aimAbove;
    const Vec3f home = LocalVec(actor, kHome);
    if (!actor_point_in_volume(actor, &p) || p.y >= home.y + 300.0f || player_lock_kind_get() != 0 ||
        !(actor->marker->kindWord & MARKER_SEEN)) {
        return false;
    }
    // SightClear stands last because it casts a line or uses up its cool-down; the tests before it
    // short-circuit it.
    if (kind.kindA && (!AheadOfCamera(actor) || player_water_mode() == 2 || !SightClear(actor))) {
        return false;
    }
    const float dy = p.y - actor->position.y;
    const float dz = p.z - actor->position.z;
    return dy * dy + dz * dz < 800.0f * 800.0f;
}

// Answers kVanishing on reaching the ground, or at the end of the current animation if that is not
// the fall. kNew lets the fall go on.
int32_t Falling(const DarterKind& kind, ActorRecord* actor, float dt) {
    if (AnimId(actor) != kind.fall) {
        return SkelEnded(actor) ? kVanishing : kNew;
    }
    const Vec3f player = PlayerPosition();
    float ax = actor->position.x - player.x;
    float az = actor->position.z - player.z;
    const float length = std::sqrt(ax * ax + az * az);
    // Drifts away from the player at 200 units a second. Exactly above or below the player there
    // is no direction, and the check avoids a division by zero.
    if (length > 0.0f) {
        actor->position.x += ax / length * 200.0f * dt;
        actor->position.z += az / length * 200.0f * dt;
    }
    const float fall = LocalFloat(actor, kFall);
    actor->position.y += fall * dt;
    LocalFloatSet(actor, kFall, fall - 3000.0f * dt);
    const float floor = mapmodel_ground_height_at(&actor->position);
    if (actor->position.y >= floor) {
        return kNew;
    }
    actor->position.y = floor;
    if (kind.kindA) {
        Anim(actor, kLandingAnim, 0.1f, 1.0f, SKEL_ANIM_LOOP);
    }
    sfx_play_packed_at(kHitSound, &actor->position, 0);
    delay_sfx_play(0.1f, 102, 1.6f, 32000);
    return kVanishing;
}

// One emitter for each sprite from 1308 to 1312, ten particles in all. If an emitter cannot be
// had, its share is left out and the rest still appear.
void Bursts(const ActorRecord* actor) {
    const int32_t counts[] = { 1, 2, 2, 1, 4 };
    for (int32_t i = 0; i < 5; i++) {
        if (ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(counts[i])); emitter != nullptr) {
            particle_emitter_set_sprite(emitter, 1308 + i);
            particle_emitter_set_position(emitter, &actor->position);
            particle_emitter_set_velocity_range(emitter, -200.0f, 300.0f, -200.0f, 200.0f, 600.0f, 200.0f);
            particle_emitter_set_acceleration_range(emitter, 0.0f, -1500.0f, 0.0f, 0.0f, -1500.0f, 0.0f);
            particle_emitter_set_scale_range(emitter, 0.5f, 0.8f);
            particle_emitter_set_lifetime_range(emitter, 1.0f, 1.5f);
            particle_emitter_spawn(emitter, counts[i]);
        }
    }
}

// States up to kClimb qualify, so a creature already knocked upward is not knocked upward again.
// The callback is not told the kind and derives it from the actor's id.
void KnockUp(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor_state_get(actor) <= kClimb) {
        SetState(actor_id_of(actor) == 308 ? kKindA : kKindB, actor, kKnockedUp);
    }
}

// Unlike KnockUp this accepts kKnockedUp, so a creature sent upward can still be struck down
// before its two seconds are over.
void KnockDown(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor_state_get(actor) <= kKnockedUp) {
        SetState(actor_id_of(actor) == 308 ? kKindA : kKindB, actor, kKnockedDown);
    }
}

void Freed(ActorRecord* actor) {
    SlotRelease(actor);
}

void Update(const DarterKind& kind, ActorRecord* actor) {
    const float dt = frametime_delta();
    if (!(actor->miscWord & ACTOR_MISC_ONCE)) {
        actor->miscWord |= ACTOR_MISC_ONCE;
        marker_collision_callbacks_set(actor->marker, KnockUp, actor->marker->collision1, KnockDown);
        marker_free_callback_set(actor->marker, Freed);
        actor->local[kApproaches] = 0;
        actor->local[kCoolDown] = 0;
        PhaseSet(actor, kStill);
        LocalFloatSet(actor, kTimer, 0.0f);
        // Home has to be known before the first dart picks points around it, and the slot must be
        // zero before the sound code tests it.
        LocalVecSet(actor, kHome, { actor->position.x, HomeHeight(kind, actor), actor->position.z });
        SlotSet(actor, 0);
        SetState(kind, actor, kHover);
    }
    const float distance = std::sqrt(static_cast<float>(actor_player_distance_sq(actor)));
    if (distance > 4000.0f) {
        SlotRelease(actor);
        // Kind B asks this hook only when far away; kind A asks in every update, with 1 for near
        // and 0 for far. A false answer ends the update.
        if (!kind.kindA && !PortEnhancements_VanillaBehavior(25, 0, actor)) {
            return;
        }
    }
    if (kind.kindA && !PortEnhancements_VanillaBehavior(25, distance <= 4000.0f ? 1 : 0, actor)) {
        return;
    }
    // Also serves a creature that comes back into range after its slot was released. If the
    // allocation gives 0, the next update tries again.
    if (Slot(actor) == 0 && distance <= 4000.0f) {
        const uint8_t slot = sfx_slot_alloc();
        SlotSet(actor, slot);
        if (slot != 0) {
            sfx_slot_set_pitch(slot, 0.9f);
            sfx_slot_set_sound(slot, kFlightSound);
            sfx_slot_set_mode(slot, 2);
            sfx_slot_set_volume(slot, 0);
        }
    }
    int32_t state = actor_state_get(actor);
    if (state >= kHover && state <= kKnockedUp) {
        FlightSound(actor, distance);
    }
    // With these bits zero the sound above still runs, but timers, movement and state changes
    // stand still.
    if (((actor->stateWord >> ACTOR_VOLUME_SHIFT) & ACTOR_VOLUME_MASK) == 0) {
        return;
    }
    bool timerDone = false;
    if (const float timer = LocalFloat(actor, kTimer); timer > 0.0f) {
        LocalFloatSet(actor, kTimer, std::max(0.0f, timer - dt));
        // True only in the update in which a running timer reaches zero: 0.01 left and a dt of
        // 0.03 store 0 and report done. A timer already at 0 is not running.
        timerDone = timer - dt <= 0.0f;
    }
    if (Phase(actor) == kTurning) {
        Turning(kind, actor, dt);
    } else if (Phase(actor) == kFlying) {
        Flying(kind, actor, dt);
    }
    int32_t next = timerDone ? kDart : kNew;
    switch (state) {
        case kHover:
            if (AttackTest(kind, actor)) {
                next = kAttack;
            }
            break;
        case kDart:
            if (Phase(actor) == kStill) {
                next = kHover;
            }
            break;
        case kAttack:
            if (kind.kindA && (player_lock_kind_get() != 0 || player_water_mode() == 2)) {
                next = kClimb;
            } else if (Phase(actor) == kStill) {
                // The first and second finished approaches lead back to kHover. The third leads to
                // kClimb and resets the count.
                const uint32_t approaches = actor->local[kApproaches] + 1;
                next = approaches > 2 ? kClimb : kHover;
                actor->local[kApproaches] = approaches > 2 ? 0 : approaches;
            } else if (Phase(actor) == kTurning || LocalFloat(actor, kProgress) < 0.5f) {
                // The target follows the player through the turn and the first half of the flight.
                // After that it is fixed, so the player can move out of its way.
                Vec3f p = PlayerPosition();
                p.y += 50.0f;
                AimAt(actor, p);
            }
            break;
        case kClimb:
        case kKnockedUp:
            // At 50 units a second the creature gains about 175 in kClimb and 100 when knocked
            // upward, before the timer sends it to kDart.
            actor->position.y += 50.0f * dt;
            actor->yaw += 10.0f * dt;
            break;
        case kKnockedDown:
            next = Falling(kind, actor, dt);
            break;
        case kVanishing:
            if (kind.kindA) {
                // Half of dt spreads the fade over two seconds. Kind B does not fade: it bursts
                // and is removed in its first update here.
                const float vanish = LocalFloat(actor, kVanish) + dt / 2.0f;
                LocalFloatSet(actor, kVanish, std::min(1.0f, vanish));
                next = vanish >= 1.0f ? kGone : kNew;
            } else {
                Bursts(actor);
                next = kGone;
            }
            break;
        default:
            break;
    }
    if (next != kNew) {
        SetState(kind, actor, next);
    }
}

} // namespace

void darter_a_update(ActorRecord* actor) {
    Update(kKindA, actor);
}

void darter_b_update(ActorRecord* actor) {
    Update(kKindB, actor);
}

void darter_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    const int32_t state = actor_state_get(actor);
    if (state == kNew) {
        return;
    }
    // At a vanish progress of 0.25 the alpha is 191.25, cut to 191.
    const float alpha = state == kVanishing ? (1.0f - LocalFloat(actor, kVanish)) * 255.0f : 255.0f;
    actor->fadeWord =
        (actor->fadeWord & ~(ACTOR_FADE_MODE_MASK << ACTOR_FADE_MODE_SHIFT)) | (1u << ACTOR_FADE_MODE_SHIFT);
    actor_alpha_set(actor, static_cast<uint32_t>(alpha));
    actor_draw(marker, gfx, mtx, vtx);
}

// KnockUp and KnockDown compare the actor's id with 308 to choose kKindA, so an id changed here
// must be changed there too.
const ActorDescriptor gSharedKind308 = { 194,     308,         1005, 0, nullptr, darter_a_update,
                                         nullptr, darter_draw, 0,    0, 0.0f,    0 };
const ActorDescriptor gSharedKind896 = { 595,     896,         1307, 0, nullptr, darter_b_update,
                                         nullptr, darter_draw, 0,    0, 0.0f,    0 };
