// The boss's movement and attacks: the steering step, turning to the player, the lobs
// and homing shots launched on animation cues, their spawns from the launch record and
// the trail she leaves in flight; with the small helpers her phases share.
#include "core2/fight/fight_effects.h"
#include "core2/fight/fight_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/spawnqueue.h"
#include "core1/init.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/world/envobj.h"
#include "core2/zv/player.h"
#include "port/Network/KelstoGame.h"

#include <cmath>

namespace {

using namespace fight;

// Moves the boss and launches her projectiles in two steps. A cue function waits for the middle of
// the attack animation, fills sLaunch and queues a spawn; the queued function then creates the
// actor from sLaunch and reports the attack to FightSync. One record serves all launches, so its
// contents must stay put until the queued spawn has read them. The steering step works on the
// actor's own position, velocity and yaw.
constexpr int32_t kSmallLob = 905;
constexpr int32_t kHomingShot = 906;
constexpr int32_t kBigLob = 938;
constexpr float kSmallLobGravity = -1000.0f;
constexpr float kBigLobGravity = -500.0f;
constexpr float kLobRaise = 80.0f;
constexpr float kShotRaise = 100.0f;
// Node numbers of her model, as passed to actor_node_position.
constexpr int32_t kTrailPoint = 7;
constexpr int32_t kLobHand = 5;
constexpr int32_t kShotHand = 6;
constexpr int32_t kWhite[3] = { 255, 255, 255 };
constexpr int32_t kRed[3] = { 255, 0, 0 };

// What the fields mean depends on the projectile: a lob uses velocity and acceleration as vectors,
// while a homing shot keeps its top speed in velocity.y and its acceleration in velocity.z.
FightLaunch sLaunch;

float Length(const Vec3f& v) {
    return std::sqrt(vec3f_dot(&v, &v));
}

// The sound plays at the start point even when the spawn fails; callers check the answer for null.
ActorRecord* SpawnProjectile(int32_t actorId, int32_t sound) {
    const Vec3f& at = sLaunch.start;
    ActorRecord* actor = actor_spawn_at(actorId, &at, 0);
    sfx_play_at(sound, rand_range(0.95f, 1.05f), kVolume, &at, kNear, kFar);
    return actor;
}

void LobSpawn(int32_t actorId, int32_t attackKind) {
    ActorRecord* lob = SpawnProjectile(actorId, 326);
    if (lob != nullptr) {
        finalbattle_set_lob_motion(lob->marker, &sLaunch.start, &sLaunch.velocity, &sLaunch.acceleration);
    }
    // Sent whether or not the local spawn worked. The kinds are 0 for the small lob, 1 for the big
    // one and 2 for the homing shot.
    FightSync_SendAttack(attackKind);
}

} // namespace

namespace fight {

void PlayState(ActorRecord* actor, int32_t state) {
    actor_state_play_at(actor, state, kStartPhase, 1);
}

void PlayLooped(ActorRecord* actor, int32_t state) {
    PlayState(actor, state);
    actor_anim_mode_loop(actor);
}

void SoundAtBoss(ActorRecord* actor, int32_t sound) {
    sfx_play_at(sound, rand_range(0.95f, 1.05f), kVolume, &actor->position, kNear, kFar);
}

// Packs three fields: the sound in bits 0 to 10, volume / 32 from bit 11 and the pitch in 1023rds
// from bit 21. Sound 30 at volume 24992 and pitch 1.0 gives 30, 781 and 1023. Nothing is masked,
// so the sound must stay below 2048, the volume below 32768 and the pitch at about 2.0 or less, or
// a field spills over.
uint32_t PackedWord(int32_t sound, int32_t volume, float pitch) {
    return static_cast<uint32_t>(sound) | static_cast<uint32_t>(volume / 32) << 11 |
           static_cast<uint32_t>(std::lround(pitch * 1023.0f)) << 21;
}

void Packed(int32_t sound, int32_t volume, float pitch) {
    sfx_play_packed(PackedWord(sound, volume, pitch));
}

void PackedAt(ActorRecord* actor, int32_t sound, int32_t volume, float pitch, float nearDistance, float farDistance) {
    const uint32_t word = PackedWord(sound, volume, pitch);
    // Near distance in the low 16 bits, far distance in the high 16; fractions are dropped and
    // both must stay below 65536.
    const uint32_t distances = static_cast<uint32_t>(nearDistance) | static_cast<uint32_t>(farDistance) << 16;
    sfx_play_packed_at(word, &actor->position, distances);
}

// Without an actor behind the speaker the dialog gets no position. Passes on dialog_start's
// answer, which the phase 1 touch taunt relies on.
bool DialogRandom(int32_t base, int32_t choices, int32_t flags, ActorMarker* speaker, DialogCloseCallback onClose) {
    const int32_t text = base + rand_int_range(0, choices);
    const float* at = nullptr;
    if (ActorRecord* actor = marker_get_actor(speaker)) {
        at = &actor->position.x;
    }
    return dialog_start(text, flags, at, speaker, onClose, nullptr);
}

void LevelPitch(ActorRecord* actor, float step) {
    actor_target_pitch_set(actor, 0);
    actor_pitch_approach(actor, step);
}

bool AnimPassed(const ActorRecord* actor, float x) {
    return actor_anim_crossed(actor, x);
}

float AnimPhase(const ActorRecord* actor) {
    return actor->animator != nullptr ? anim_controller_phase_get(actor->animator) : 0.0f;
}

void PlayKeepingPhase(ActorRecord* actor, int32_t state) {
    // Read before the state changes, so the new animation picks up at the same point and her wings
    // do not jump.
    const float phase = AnimPhase(actor);
    actor_state_play_at(actor, state, phase, 1);
}

bool WasDrawn(const ActorRecord* actor) {
    return (actor->marker->kindWord & MARKER_SEEN) != 0;
}

// Asks for the model node only when the marker was seen; otherwise her own position stands in, so
// an attack still has a starting point.
Vec3f HandPoint(const ActorRecord* actor, int32_t n) {
    if (!WasDrawn(actor)) {
        return actor->position;
    }
    Vec3f point;
    actor_node_position(actor, n, &point);
    return point;
}

void ArenaLight(const float from[4], const float to[4], float seconds) {
    if (EnvMover* light = envobj_find_mover(400)) {
        envobj_color_tween_start(light, from, to, seconds);
    }
}

// Hands over the marker, not the actor; finalbattle_drop_bundle looks the actor up again when the
// queue runs it.
void QueueBundleDrop(ActorRecord* actor) {
    spawnqueue_add1(finalbattle_drop_bundle, reinterpret_cast<uintptr_t>(actor->marker));
}

uint8_t SoundSlot(const ActorRecord* actor) {
    return static_cast<uint8_t>(actor->idWord & ACTOR_SOUND_SLOT_MASK);
}

// The slot shares idWord with other data. It is or-ed in unmasked, so it must fit
// ACTOR_SOUND_SLOT_MASK; 0 stands for no slot.
void SoundSlotSet(ActorRecord* actor, uint8_t slot) {
    actor->idWord = (actor->idWord & ~ACTOR_SOUND_SLOT_MASK) | slot;
}

// Stops the loop but keeps the slot for the next swoop. The closing sound goes with an actual
// stop, so repeated calls stay silent.
void StopSwoopSound(ActorRecord* actor) {
    const uint8_t slot = SoundSlot(actor);
    if (slot != 0 && sfx_slot_is_playing(slot)) {
        sfx_slot_stop(slot);
        PackedAt(actor, 354, kVolume, 1.0f, kNear, kFar);
    }
}

void TrailSpark(const Vec3f* point, int32_t model) {
    Emit(*point, TrailSparkBurst(model));
}

void GlowPuff(const Vec3f* point, const int32_t colour[3], int32_t frame) {
    Burst glow;
    glow.model = 1114;
    glow.colour[0] = colour[0];
    glow.colour[1] = colour[1];
    glow.colour[2] = colour[2];
    glow.firstFrame = glow.lastFrame = frame;
    glow.velocityMin = glow.velocityMax = {};
    glow.acceleration = {};
    glow.startScale[0] = 0.6f;
    glow.startScale[1] = 0.8f;
    Emit(*point, glow);
}

} // namespace fight

// Hands out the live record: writing through it changes what a spawn still in the queue will use.
FightLaunch* finalbattle_launch_record(void) {
    return &sLaunch;
}

bool finalbattle_move_toward(ActorRecord* actor, const Vec3f* goal, float maxSpeed, float acceleration, float turnRate,
                             float boostDistance, float arriveDistance) {
    const float dt = frametime_delta();
    Vec3f d = { goal->x - actor->position.x, goal->y - actor->position.y, goal->z - actor->position.z };
    // Inside boostDistance the pull is four times as strong, which bends her path onto the goal
    // instead of circling it; 0 turns this off.
    if (boostDistance != 0.0f && Length(d) < boostDistance) {
        acceleration *= 4.0f;
    }
    vec3f_set_length(&d, acceleration);
    // Equals moving with the already updated velocity. At 1800 units per second squared and a 1/30
    // second frame, the velocity gains 60 and the position an extra 2. The position must be
    // computed first, since it still needs the old velocity.
    actor->position.x += actor->velocity.x * dt + d.x * dt * dt;
    actor->position.y += actor->velocity.y * dt + d.y * dt * dt;
    actor->position.z += actor->velocity.z * dt + d.z * dt * dt;
    actor->velocity.x += d.x * dt;
    actor->velocity.y += d.y * dt;
    actor->velocity.z += d.z * dt;
    // The cap comes after the move, so it takes effect from the next frame.
    if (Length(actor->velocity) > maxSpeed) {
        vec3f_set_length(&actor->velocity, maxSpeed);
    }
    // Yaw follows the point her velocity would reach in one second, not the goal, so she faces the
    // way she flies even in a curve.
    const Vec3f ahead = { actor->position.x + actor->velocity.x, actor->position.y + actor->velocity.y,
                          actor->position.z + actor->velocity.z };
    float distance = 0.0f;
    float forward = 0.0f;
    float side = 0.0f;
    vec3f_relative_heading(&actor->position, actor->yaw - 90.0f, &ahead, &distance, &forward, &side);
    actor->yaw += side * turnRate * dt;
    const Vec3f left = { goal->x - actor->position.x, goal->y - actor->position.y, goal->z - actor->position.z };
    // Measured after the move, so a caller can change state in the frame she arrives.
    return Length(left) < arriveDistance;
}

bool finalbattle_face_player(ActorRecord* actor, float step) {
    Vec3f player;
    player_pos_get(&player);
    actor_target_yaw_set(actor, actor_yaw_to_point_xz(actor, &player));
    // The turn uses whole degrees: a step of 4.8 turns by 4, and one below 1 passes 0. The test
    // below uses the full step and answers true once the remaining angle is smaller than it.
    const auto whole = static_cast<float>(static_cast<int32_t>(step));
    actor_yaw_approach(actor, whole);
    return actor->targetYaw > actor->yaw - step && actor->targetYaw < actor->yaw + step;
}

bool finalbattle_lob_on_cue(ActorRecord* actor, float flightTime) {
    // Meant to be called each frame of the attack state; the lob leaves in the frame where the
    // animation crosses its middle.
    if (!AnimPassed(actor, 0.5f)) {
        return false;
    }
    const Vec3f start = HandPoint(actor, kLobHand);
    finalbattle_launch_lob(actor->marker, &start, flightTime, 0);
    return true;
}

void finalbattle_launch_lob(ActorMarker* marker, const Vec3f* start, float flightTime, int32_t big) {
    ActorRecord* boss = marker_get_actor(marker);
    const Vec3f p = *start;
    // Zero or negative flight times become one second, since the time divides below.
    const float t = flightTime > 0.0f ? flightTime : 1.0f;
    Vec3f target;
    float g;
    if (big == 0) {
        finalbattle_lead_player(&target, t);
        g = kSmallLobGravity;
    } else {
        // The big lob aims at a fixed point 600 from the centre along z, on the side chosen by
        // sideFlag, and not at the player.
        const bool otherSide = boss != nullptr && BossOf(boss).sideFlag != 0;
        target = { 0.0f, 0.0f, otherSide ? -600.0f : 600.0f };
        g = kBigLobGravity;
    }
    sLaunch.start = { p.x, p.y + kLobRaise, p.z };
    sLaunch.acceleration = { 0.0f, g, 0.0f };
    // Solves constant acceleration for a flight of t seconds. With g = -1000, t = 1 and a target
    // level with p, the upward speed is 500, and 500 * 1 - 1000 / 2 = 0 brings it back to the
    // starting height. The velocity is taken from p, so kLobRaise shifts the whole arc up by 80.
    sLaunch.velocity = { (target.x - p.x) / t, (target.y - p.y) / t - g * t / 2.0f, (target.z - p.z) / t };
    if (big == 0) {
        sLaunch.flightTime = t;
        spawnqueue_add1(finalbattle_spawn_small_lob, reinterpret_cast<uintptr_t>(marker));
    } else {
        spawnqueue_add1(finalbattle_spawn_big_lob, reinterpret_cast<uintptr_t>(marker));
    }
}

// Extends the player's last movement by time seconds. A player who moved 10 units in a 1/30 second
// frame is expected 300 units ahead after one second. Must run before the boss update stores the
// new playerPosition; height is not predicted.
void finalbattle_lead_player(Vec3f* out, float time) {
    Vec3f p;
    player_pos_get(&p);
    const Vec3f& q = TheArena().playerPosition;
    const float dt = frametime_delta();
    out->y = p.y;
    // Without elapsed time there is no speed to work out, so the present position is the answer.
    if (time == 0.0f || dt <= 0.0f) {
        out->x = p.x;
        out->z = p.z;
        return;
    }
    out->x = p.x + (p.x - q.x) * time / dt;
    out->z = p.z + (p.z - q.z) * time / dt;
}

bool finalbattle_shoot_on_cue(ActorRecord* actor, float maxSpeed, float acceleration) {
    if (!AnimPassed(actor, 0.5f)) {
        return false;
    }
    const Vec3f hand = HandPoint(actor, kShotHand);
    sLaunch.start = { hand.x, hand.y + kShotRaise, hand.z };
    sLaunch.velocity.y = maxSpeed;
    sLaunch.velocity.z = acceleration;
    spawnqueue_add1(finalbattle_spawn_homing_shot, reinterpret_cast<uintptr_t>(actor->marker));
    return true;
}

void finalbattle_spawn_homing_shot(uintptr_t) {
    ActorRecord* shot = SpawnProjectile(kHomingShot, 327);
    if (shot != nullptr) {
        finalbattle_set_shot_motion(shot->marker, &sLaunch.start, sLaunch.velocity.y, sLaunch.velocity.z);
    }
    FightSync_SendAttack(2);
}

void finalbattle_spawn_small_lob(uintptr_t) {
    LobSpawn(kSmallLob, 0);
}

void finalbattle_spawn_big_lob(uintptr_t) {
    LobSpawn(kBigLob, 1);
}

void finalbattle_set_shot_motion(ActorMarker* marker, const Vec3f* start, float maxSpeed, float acceleration) {
    ActorRecord* shot = marker_get_actor(marker);
    shot->position = *start;
    // The goal vector serves as storage for the flight: top speed in x and acceleration in y. For
    // a lob it holds the acceleration vector instead.
    GoalOf(shot) = { maxSpeed, acceleration, 0.0f };
}

void finalbattle_set_lob_motion(ActorMarker* marker, const Vec3f* start, const Vec3f* velocity,
                                const Vec3f* acceleration) {
    ActorRecord* lob = marker_get_actor(marker);
    lob->position = *start;
    lob->velocity = *velocity;
    GoalOf(lob) = *acceleration;
}

void finalbattle_emit_trail(ActorRecord* actor) {
    // Unlike HandPoint there is no fallback: an unseen boss leaves no trail.
    if (!WasDrawn(actor)) {
        return;
    }
    Vec3f point;
    actor_node_position(actor, kTrailPoint, &point);
    const int32_t frame = game_frame_count();
    switch (actor_state_get(actor)) {
        case kDiveA:
        case kDiveB:
            TrailSpark(&point, 1813);
            // Dives glow red on odd frames; other states glow white every fourth frame and drop a
            // spark about 62 times in a hundred.
            if (frame % 2 == 1) {
                GlowPuff(&point, kRed, 2);
            }
            break;
        case kSwoopA:
        case kSwoopB:
            finalbattle_spark_burst(actor, 0.1f, 0.2f, 1.9f, 3.9f);
            break;
        default:
            if (frame % 4 == 0) {
                GlowPuff(&point, kWhite, 2);
            }
            if (rand_unit() < 0.62f) {
                TrailSpark(&point, 1811);
            }
            break;
    }
}

void finalbattle_spark_burst(ActorRecord* actor, float startMin, float startMax, float endMin, float endMax) {
    const Vec3f point = HandPoint(actor, kTrailPoint);
    Burst burst;
    burst.model = 1806;
    burst.count = 2;
    burst.colour[0] = burst.colour[1] = burst.colour[2] = 36;
    burst.firstFrame = 0;
    burst.lastFrame = 7;
    burst.startScale[0] = startMin;
    burst.startScale[1] = startMax;
    burst.endScale[0] = endMin;
    burst.endScale[1] = endMax;
    burst.lifetime[0] = 2.8f;
    burst.lifetime[1] = 3.2f;
    burst.fade[0] = 0.3f;
    burst.fade[1] = 0.4f;
    Emit(point, burst);
}
