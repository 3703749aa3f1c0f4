// The thrower: a stationary enemy that turns toward the player and lobs a projectile
// at where the player will be, only at a player between 500 and 2750 away and not
// under water. The projectile arcs and spins and bursts on the first surface it meets
// after its sixth step, splashing in water; a destroyed thrower throws off debris that
// falls into the water. On map 39 the world counts the throwers and the co-op team
// shares their destruction.
#include "core1/init.h"
#include "core1/math_trig.h"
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
#include "core2/fx/particle.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/map/mapspecificflags.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/level/world_actors.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Network/KelstoGame.h"

#include <cmath>
#include <initializer_list>

using namespace creature;

namespace {

// The values double as indexes into kThrowerAnims.
enum ThrowerState : int32_t { kAiming = 1, kThrowing = 2, kHidden = 3 };

constexpr int32_t kThrowerId = 0x124;
constexpr int32_t kProjectileId = 0x125;
constexpr int32_t kDebrisId = 0x126;
// Bit of the projectile's option word, set once it has been aimed; until then the update is still
// preparing the launch.
constexpr uint32_t kFirstUpdate = 0x400u;
constexpr int32_t kGateBehaviour = 25;
constexpr int32_t kCountedMap = 39;
constexpr int32_t kSafeMap = 70;
constexpr int32_t kPuzzle = 13;
constexpr int32_t kWatcherId = 822;
constexpr int32_t kHeightLimitedVariant = 51;
constexpr int32_t kCoolDownWord = 2;
constexpr int32_t kSelectorWord = 3;
constexpr float kNear = 500.0f;
constexpr float kFar = 2750.0f;

// Selector bytes 0 and 1 and the seen byte 2 of local word 3.
uint32_t Byte(const ActorRecord* actor, int32_t n) {
    // Three bytes share one word: 0x010100 reads as byte 0 = 0, byte 1 = 1 and byte 2 = 1.
    return (actor->local[kSelectorWord] >> (8 * n)) & 0xFFu;
}

void ByteSet(ActorRecord* actor, int32_t n, uint32_t value) {
    const uint32_t shift = 8u * static_cast<uint32_t>(n);
    actor->local[kSelectorWord] = (actor->local[kSelectorWord] & ~(0xFFu << shift)) | ((value & 0xFFu) << shift);
}

// The plain distance test is handed to the behaviour hook, and the hook's answer is the one used.
// Range checks that should obey it have to go through here instead of calling actor_player_within.
bool InRange(ActorRecord* actor, float distance) {
    return PortEnhancements_VanillaBehavior(kGateBehaviour, actor_player_within(actor, distance) ? 1 : 0, actor);
}

bool PlayerUnderWater() {
    return player_water_mode() == 2;
}

// On this map alone, a flat circle of radius 900 around x 350, z 65 keeps the player from being
// thrown at, whatever the height.
bool AtSafeSpot() {
    return map_current_id() == kSafeMap && actor_player_within_xz(350, 65, 900);
}

// Variant 51, read from the option word's radius field, also needs the player within 500 in
// height. The two distance tests together leave a ring, so a player who comes too close closes the
// window again.
bool ThrowWindowOpen(const ActorRecord* actor) {
    Vec3f player;
    player_pos_get(&player);
    const uint32_t variant = (actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK;
    if (variant == kHeightLimitedVariant && std::fabs(player.y - actor->position.y) > 500.0f) {
        return false;
    }
    return actor_player_within(actor, kFar) && !actor_player_within(actor, kNear);
}

// Asked before a throw starts and again on each update during it, so a player who dives or leaves
// the ring interrupts a throw under way.
bool MayThrow(const ActorRecord* actor) {
    return ThrowWindowOpen(actor) && !PlayerUnderWater() && !AtSafeSpot();
}

void PlayOnceAt(ActorRecord* actor, int32_t state, float phase) {
    actor_state_play_at(actor, state, phase, 1);
    actor_anim_mode_once(actor);
}

void Hide(ActorRecord* actor) {
    PlayOnceAt(actor, kHidden, 0.01f);
}

// The return to aiming from both other states. The cool-down of 0.4 keeps the next throw from
// starting at once.
void AimAgain(ActorRecord* actor) {
    actor_state_play_loop(actor, kAiming);
    LocalFloatSet(actor, kCoolDownWord, 0.4f);
}

// The puzzle knows a thrower by its whole-number position, with fractions cut off: 812.7 becomes
// 812 and -40.2 becomes -40. Checking and marking both come through here so that they use the same
// key, which holds because the thrower stays where it was placed.
Vec3i PuzzlePlace(const ActorRecord* actor) {
    return { static_cast<int32_t>(actor->position.x), static_cast<int32_t>(actor->position.y),
             static_cast<int32_t>(actor->position.z) };
}

bool PuzzleStepDone(const ActorRecord* actor) {
    const Vec3i at = PuzzlePlace(actor);
    return PuzzleStep_IsStepDone(kPuzzle, at.x, at.y, at.z);
}

// The thrower of a queued call, while it still lives.
ActorRecord* Alive(uintptr_t marker, uintptr_t serial) {
    // The queued call runs later, when the marker may stand for something else. The serial saved
    // at queueing time and the actor id must both still match, or the caller gets null and drops
    // the spawn.
    auto* m = reinterpret_cast<ActorMarker*>(marker);
    if (m == nullptr || m->serial != static_cast<int32_t>(serial)) {
        return nullptr;
    }
    ActorRecord* actor = marker_get_actor(m);
    return actor != nullptr && actor_id_of(actor) == kThrowerId ? actor : nullptr;
}

void QueuedProjectile(uintptr_t marker, uintptr_t serial) {
    ActorRecord* thrower = Alive(marker, serial);
    if (thrower == nullptr) {
        return;
    }
    const bool seen = thrower->marker->kindWord & MARKER_SEEN;
    // The start position is worked out before the spawn, which is given the address of the thrower
    // pointer and may change it. A thrower that has been seen supplies node 5 of its model;
    // otherwise a point 150 above its origin stands in.
    Vec3f at = thrower->position;
    if (seen) {
        actor_node_position(thrower, 5, &at);
    } else {
        at.y += 150.0f;
    }
    if (ActorRecord* projectile = actor_respawn_in_place(kProjectileId, &thrower); projectile != nullptr) {
        projectile->position = at;
    }
}

void QueuedDebris(uintptr_t marker, uintptr_t serial) {
    ActorRecord* thrower = Alive(marker, serial);
    if (thrower == nullptr) {
        return;
    }
    Vec3f node;
    actor_node_position(thrower, 6, &node);
    const float yaw = thrower->yaw;
    if (ActorRecord* debris = actor_respawn_in_place(kDebrisId, &thrower); debris != nullptr) {
        debris->position = node;
        // The debris flies off to alternating sides by frame parity: for a yaw of 90 the turn is
        // 210 on odd frames and 150 on even ones. The push is rotated in the flat plane first and
        // the upward 30 written afterwards.
        const float turn = yaw + 180.0f - ((game_frame_count() & 1) ? 60.0f : 120.0f);
        const Vec3f push = { 34.0f, 0.0f, 0.0f };
        vec3f_rotate_y_deg(&debris->velocity, &push, turn);
        debris->velocity.y = 30.0f;
        debris->yaw = yaw + 180.0f;
    }
}

// An emitter of count sprite shards thrown up from the actor, spinning up to spin
// degrees a second on each axis; the caller adds its settings and spawns them.
ParticleEmitter* Shards(const ActorRecord* actor, int32_t sprite, int32_t count, float spin, float shortest,
                        float longest) {
    ParticleEmitter* shards = particle_emitter_new(static_cast<uint32_t>(count));
    // Callers must expect null and go on without the shards.
    if (shards == nullptr) {
        return nullptr;
    }
    particle_emitter_set_sprite(shards, sprite);
    particle_emitter_set_position(shards, &actor->position);
    particle_emitter_set_velocity_range(shards, -300.0f, 400.0f, -300.0f, 300.0f, 800.0f, 300.0f);
    // Both ends of the range are equal, so the shards share one downward pull while their speeds
    // vary.
    particle_emitter_set_acceleration_range(shards, 0.0f, -1800.0f, 0.0f, 0.0f, -1800.0f, 0.0f);
    particle_emitter_set_spin_range(shards, -spin, -spin, -spin, spin, spin, spin);
    particle_emitter_set_scale_range(shards, 0.5f, 0.8f);
    particle_emitter_set_lifetime_range(shards, shortest, longest);
    return shards;
}

// Reached as the marker's callback, and directly from CountedMapStep when the puzzle step is
// already done; it does not use the other marker, so null is fine there. The actor is removed last
// because the sounds, the puzzle key and the shards all read it.
void ThrowerDeath(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    for (uint32_t sound : { 21u, 1002u, 47u }) {
        PlayPackedAt(actor, sound, 937, 1023, 1500, 4500);
    }
    // Marker and serial are queued in place of the actor, so that QueuedDebris can check through
    // Alive whether they still mean this thrower.
    spawnqueue_add2(QueuedDebris, reinterpret_cast<uintptr_t>(marker), static_cast<uintptr_t>(marker->serial));
    if (map_current_id() == kCountedMap) {
        // The count and the puzzle step change together. Marking the step makes PuzzleStepDone
        // true for this place from now on, which is why CountedMapStep first tests for a pending
        // removal: it keeps one thrower from dying twice.
        overlay9_thrower_removed();
        const Vec3i at = PuzzlePlace(actor);
        PuzzleStep_MarkStep(kPuzzle, at.x, at.y, at.z);
    }
    if (ParticleEmitter* shards = Shards(actor, 888, 12, 600.0f, 2.0f, 2.5f); shards != nullptr) {
        particle_emitter_set_bounce_damping(shards, 0.01f);
        particle_emitter_set_draw_flags(shards, 3);
        particle_emitter_set_bounce_pitch(shards, 1.0f, 1.3f);
        particle_emitter_set_bounce_sound(shards, 47, 16000);
        particle_emitter_spawn(shards, 12);
    }
    actor_remove(marker);
}

// Picks the marker's kind when a collision is filtered: 647 if the low four draw option bits are
// 11, otherwise 177, the kind its descriptor starts with. It answers true in both cases.
bool ThrowerFilter(ActorMarker* marker, ActorMarker*) {
    MarkerKindSet(marker, (marker->drawOptions & 0xFu) == 11 ? 647 : 177);
    return true;
}

void ThrowerSetUp(ActorRecord* actor) {
    actor->miscWord |= ACTOR_MISC_ONCE;
    if (actor->marker->prop != nullptr) {
        actor->marker->prop->flags &= static_cast<uint16_t>(~PROP_FLAG_MESH_COLLISION);
    }
    actor->marker->slotWord |= MARKER_COLLIDABLE;
    // The first two callbacks are passed back unchanged; just the third is replaced.
    marker_collision_callbacks_set(actor->marker, actor->marker->collision0, actor->marker->collision1, ThrowerDeath);
    marker_collision_filter_set(actor->marker, ThrowerFilter);
    // Starting values: selector bytes 0 and 1, and not yet seen.
    ByteSet(actor, 0, 0);
    ByteSet(actor, 1, 1);
    ByteSet(actor, 2, 0);
    LocalFloatSet(actor, kCoolDownWord, 0.0f);
    if (actor->animator != nullptr) {
        anim_controller_blend_time_set(actor->animator, 0.8f);
        // A random starting phase keeps neighbouring throwers from moving in step.
        anim_controller_phase_set(actor->animator, rand_unit());
        anim_controller_mode_set(actor->animator, ANIM_MODE_STOPPED);
    }
    if (map_current_id() == kCountedMap) {
        if (ActorRecord* watcher = actor_find_by_id(kWatcherId); watcher != nullptr) {
            actor->partnerMarker = watcher->marker;
        }
        // The thrower is counted in before the puzzle is asked, and counted out again if its step
        // is done. That keeps added and removed in balance for throwers that vanish at once.
        overlay9_thrower_added();
        if (PuzzleStepDone(actor)) {
            overlay9_thrower_removed();
            actor_remove(actor->marker);
        }
    }
}

// Map 39: false when the thrower must do nothing more this update.
bool CountedMapStep(ActorRecord* actor) {
    if (map_current_id() != kCountedMap) {
        return true;
    }
    // A step marked by someone else makes the local thrower die here with the full effects. One
    // already waiting for removal is left alone.
    if (!actor_removal_pending(actor) && PuzzleStepDone(actor)) {
        ThrowerDeath(actor->marker, nullptr, 0);
        return false;
    }
    // During a level event, or while map flag 13 is set, the thrower is neither drawn nor solid
    // and its state stands still. Both bits are put back below on the first update after that.
    if (level_event_is_running() || flags_map_get(13)) {
        marker_collidable_clear(actor);
        actor->drawWord &= ~ACTOR_DRAWN;
        return false;
    }
    actor->marker->slotWord |= MARKER_COLLIDABLE;
    actor->drawWord |= ACTOR_DRAWN;
    return true;
}

// Until progress flag 19 is set, a player within 800 of the watcher, measured flat, is not thrown
// at. Without a watcher on the map the partner marker may be null, and then nothing holds the
// thrower back.
bool WatcherHoldsFire(const ActorRecord* actor) {
    if (map_current_id() != kCountedMap || actor->partnerMarker == nullptr || flags_progress_get(19)) {
        return false;
    }
    Vec3i watcher;
    marker_position_get(actor->partnerMarker, &watcher);
    return actor_player_within_xz(watcher.x, watcher.z, 800);
}

void TurnToPlayer(ActorRecord* actor) {
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    actor_yaw_approach(actor, 6.0f);
}

void Aiming(ActorRecord* actor) {
    // The selectors are reset on each aiming update, because a throw broken off after phase 0.45
    // leaves byte 0 at 1.
    ByteSet(actor, 0, 0);
    ByteSet(actor, 1, 1);
    TurnToPlayer(actor);
    if (!InRange(actor, 3150.0f)) {
        Hide(actor);
        return;
    }
    if (WatcherHoldsFire(actor)) {
        return;
    }
    const float coolDown = LocalFloat(actor, kCoolDownWord);
    if (coolDown > 0.0f) {
        // The cool-down runs on odd frames only, so 0.4 lasts about 0.8 of frame time. For
        // movement class 10 it runs on every frame and takes half as long.
        if ((game_frame_count() & 1) || player_movement_class() == 10) {
            LocalFloatSet(actor, kCoolDownWord, coolDown - frametime_delta());
        }
    } else if (MayThrow(actor) && actor_yaw_near_target(actor, 3)) {
        PlayOnceAt(actor, kThrowing, 0.01f);
    }
}

void Throwing(ActorRecord* actor) {
    if (!InRange(actor, 3150.0f)) {
        Hide(actor);
        return;
    }
    // The animation plays once, so the throw is ended just before its last frame. Losing the
    // player ends it earlier, and if that happens before phase 0.58 no projectile is launched.
    if (Phase(actor) > 0.98f || !MayThrow(actor)) {
        AimAgain(actor);
        return;
    }
    // Turning stops at 0.45, where selector byte 0 switches to 1, and the release follows at 0.58.
    // The thrower's own yaw is thus fixed before the release, while the projectile works out its
    // aim for itself after it has spawned.
    if (Phase(actor) < 0.45f) {
        TurnToPlayer(actor);
    }
    for (float at : { 0.19f, 0.28f, 0.37f }) {
        if (actor_anim_crossed(actor, at)) {
            PlayPackedAt(actor, 167, 562, 1329, 800, 3050);
        }
    }
    if (actor_anim_crossed(actor, 0.15f)) {
        sfx_play_at(1013, rand_range(1.35f, 1.5f), 32000, &actor->position, 800.0f, 3050.0f);
    }
    if (actor_anim_crossed(actor, 0.45f)) {
        ByteSet(actor, 0, 1);
    }
    // A thrower that has not been seen since it was set up goes through the motion without
    // launching anything. Its byte 0 then stays at 1 until the next aiming update.
    if (actor_anim_crossed(actor, 0.58f) && Byte(actor, 2) != 0) {
        sfx_play_at(143, rand_range(0.95f, 1.05f), 30000, &actor->position, 800.0f, 3050.0f);
        // The spawn is queued, not done here; byte 0 goes back to 0 in the same update.
        spawnqueue_add2(QueuedProjectile, reinterpret_cast<uintptr_t>(actor->marker),
                        static_cast<uintptr_t>(actor->marker->serial));
        ByteSet(actor, 0, 0);
    }
}

// The projectile. The player's position a frame before launch is kept in the fade
// floats; local word 0 says it was taken, local word 1 counts flight steps.

enum ProjectileState : int32_t { kFlying = 1, kSinking = 2 };

constexpr int32_t kTakenWord = 0;
constexpr int32_t kStepsWord = 1;
constexpr uint32_t kWaterSurface = 0x20000u;
// The ripples of a splash into water.
constexpr RippleBurstTimes kSplashRipples = { { 0.0f, 0.0f }, { 1.0f, 1.4f } };

// On water the projectile lives on in kSinking and fades; on anything else it is removed here.
// Callers must leave the actor alone after a dry burst.
void Burst(ActorRecord* actor, bool inWater) {
    if (inWater) {
        // The splash is placed 40 below the projectile's position.
        const Vec3f at = { actor->position.x, actor->position.y - 40.0f, actor->position.z };
        fx_model1804_burst(&at, &kSplashRipples, 3);
        fx_sprite_trail_burst(&at);
        fx_drips_from_actor(actor);
        sfx_play_id_pitch_volume(47, 1.0f, 10000);
        sfx_play_at(15, rand_range(0.8f, 1.2f), 32000, &actor->position, 1250.0f, 2500.0f);
        // Without collision it cannot set off its callback again while it sinks.
        marker_collidable_clear(actor);
        actor_fade_out_start(actor);
        actor_state_set(actor, kSinking);
        return;
    }
    sfx_play_id_pitch_volume(47, 1.0f, 32000);
    if (ParticleEmitter* shards = Shards(actor, 890, 8, 300.0f, 1.5f, 2.0f); shards != nullptr) {
        particle_emitter_spawn(shards, 8);
    }
    actor_remove(actor->marker);
}

// A hit through the marker's callback bursts dry, even over water; the splash comes from the
// surface test in Fly.
void ProjectileBurst(ActorMarker* marker, ActorMarker*, int32_t) {
    Burst(marker_get_actor(marker), false);
}

// One subtraction is enough for the steps of 10 used here: 355 + 10 gives 365 and then 5. Negative
// angles are not handled.
float Wrap(float degrees) {
    return degrees >= 360.0f ? degrees - 360.0f : degrees;
}

void Aim(ActorRecord* actor) {
    Vec3f p;
    player_pos_get(&p);
    p.y += 1.0f;
    // The player's position from the update before. The difference to p is the player's movement
    // in one update, and lead stretches it into the future.
    const Vec3f q = { actor->fadeDuration, actor->fadeElapsed, actor->fadeSpare };
    const float lead = (game_frame_count() & 1) ? 21.0f : 43.0f;
    // Divides the way to the predicted point over 32 steps. With the projectile at x 0, the player
    // at 1000 moving 10 per update and a lead of 21, the x speed is (210 + 1000) / 32, about 37.8.
    // The extra 32 upward makes the arc: over 32 steps it adds 1024, while the pull of 2 per step
    // in Fly takes 992 away. Changing that pull or the divisor means changing both functions.
    actor->velocity = { ((p.x - q.x) * lead + p.x - actor->position.x) / 32.0f,
                        ((p.y - q.y) * lead + p.y - actor->position.y) / 32.0f + 32.0f,
                        ((p.z - q.z) * lead + p.z - actor->position.z) / 32.0f };
    actor->local[kStepsWord] = 0;
    // Life time in frame time, counted down in Fly.
    actor->kindFloat = 6.0f;
}

void Fly(ActorRecord* actor) {
    // Kept from before the move so that the sweep covers the whole stretch of this step; testing
    // the end point alone could jump over a thin surface.
    const Vec3f from = actor->position;
    vec3f_add(&actor->position, &actor->position, &actor->velocity);
    actor->velocity.y -= 2.0f;
    actor->pitch = Wrap(actor->pitch + 10.0f);
    actor->yaw = Wrap(actor->yaw + 10.0f);
    // Steps 0 to 5 skip the surface test, which lets the projectile get clear of its starting
    // place. The marker's callback is not held back by this.
    if (actor->local[kStepsWord] > 5) {
        Vec3f end = actor->position;
        Vec3f normal;
        const float radius = marker_radius_get(actor->marker) * 1.2f;
        if (const QZCollisionTri* hit = collision_query_all_swept(&from, &end, radius, &normal, 5, 0); hit != nullptr) {
            Burst(actor, (hit->flags & kWaterSurface) != 0);
            // Burst may have removed the actor, so the step and life counters are not touched
            // afterwards.
            return;
        }
    }
    actor->local[kStepsWord]++;
    actor->kindFloat -= frametime_delta();
    // A projectile that hits nothing disappears without effects, either when its time is up or
    // when it falls below -1000.
    if (actor->kindFloat <= 0.0f || actor->position.y < -1000.0f) {
        actor_remove(actor->marker);
    }
}

} // namespace

void thrower_update(ActorRecord* actor) {
    if (!(actor->miscWord & ACTOR_MISC_ONCE)) {
        ThrowerSetUp(actor);
        // The set-up removes a thrower whose puzzle step is already done; nothing more may be done
        // with it in this update.
        if (actor_removal_pending(actor)) {
            return;
        }
    }
    // The map 39 step comes first, so shared destruction and hiding work even when the player is
    // more than 4000 away.
    if (!CountedMapStep(actor) || !InRange(actor, 4000.0f)) {
        return;
    }
    // Once set, the byte stays set for the thrower's life. It is what allows the release in
    // Throwing.
    if (actor->marker->kindWord & MARKER_SEEN) {
        ByteSet(actor, 2, 1);
    }
    switch (actor_state_get(actor)) {
        case kAiming:
            Aiming(actor);
            break;
        case kThrowing:
            Throwing(actor);
            break;
        case kHidden:
            // Hiding uses the same distance as coming back, 3150, so crossing that line is enough
            // to switch either way.
            if (InRange(actor, 3150.0f)) {
                AimAgain(actor);
            }
            break;
        default:
            break;
    }
}

void thrower_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    // The selectors have to be set before actor_draw, which draws the model with them.
    model_draw_selector_set(1, static_cast<int32_t>(Byte(actor, 0)));
    model_draw_selector_set(2, static_cast<int32_t>(Byte(actor, 1)));
    actor_draw(marker, gfx, mtx, vtx);
}

void thrown_projectile_update(ActorRecord* actor) {
    // The countdown serves as a once-only mark: the sound plays the first time the player is
    // within 500 and not again.
    if (Countdown(actor) == 0 && actor_player_within(actor, 500.0f)) {
        PlayPackedAt(actor, 12, 1000, 869, 1250, 2500);
        CountdownSet(actor, 1);
    }
    if (!(actor->optionWord & kFirstUpdate)) {
        marker_collision_callbacks_set(actor->marker, actor->marker->collision0, actor->marker->collision1,
                                       ProjectileBurst);
        // The launch takes two updates. The first stores the player's position and returns, the
        // second aims from the movement since then. The fade floats are free for this, as the fade
        // starts later, in Burst, when Aim has already read them.
        if (actor->local[kTakenWord] == 0) {
            Vec3f player;
            player_pos_get(&player);
            actor->fadeDuration = player.x;
            actor->fadeElapsed = player.y;
            actor->fadeSpare = player.z;
            actor->local[kTakenWord] = 1;
            return;
        }
        actor->optionWord |= kFirstUpdate;
        Aim(actor);
    }
    // The update that aims goes straight on to the first flight step.
    switch (actor_state_get(actor)) {
        case kFlying:
            Fly(actor);
            break;
        case kSinking:
            if (player_flag_test(23)) {
                actor->marker->drawOptions &= ~MARKER_DEFERRED_B;
            } else {
                actor->marker->drawOptions |= MARKER_DEFERRED_B;
            }
            // The projectile slows by the same factor on each update and the pull no longer
            // applies. A speed of 30 gives moves of 21, 14.7, 10.3 and so on, less than 70 in
            // total.
            vec3f_scale(&actor->velocity, &actor->velocity, 0.7f);
            vec3f_add(&actor->position, &actor->position, &actor->velocity);
            break;
        default:
            break;
    }
}

void thrown_projectile_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    actor_draw(marker, gfx, mtx, vtx);
    ActorRecord* actor = marker_get_actor(marker);
    // The sparkle needs node 5 of a model that has been seen, and it stops once the projectile
    // sinks.
    if ((marker->kindWord & MARKER_SEEN) && actor_state_get(actor) != kSinking) {
        // Its trail: a sparkle that follows node 5 of its model.
        fx_projectile_set_next_owner(marker, 5, fx_marker_node_point);
        fx_projectile_spawn(13, 1);
    }
}

void thrower_debris_update(ActorRecord* actor) {
    // State 1 falls and state 2 fades. With the starting upward speed of 30 and a pull of 3 per
    // update, the debris rises by 165 over ten updates and is back at its starting height after
    // 21.
    if (actor_state_get(actor) == 1) {
        vec3f_add(&actor->position, &actor->position, &actor->velocity);
        actor->velocity.y -= 3.0f;
        actor->pitch = Wrap(actor->pitch + 10.0f);
        // Tested after the move, so the sound plays in the update that reaches the surface; the
        // fade begins in the next one.
        if (actor->position.y <= mapmodel_surface_height_at(&actor->position)) {
            actor_state_set(actor, 2);
            PlayPackedAt(actor, 29, 1023, 1023, 2250, 4500);
        }
    } else if (actor_state_get(actor) == 2) {
        actor_fade_out_start(actor);
    }
}

namespace {

// Entry 0 is a filler because the states start at 1. The other three belong to aiming, throwing
// and hidden, in that order.
const ActorStateAnim kThrowerAnims[] = { { 0, 0.0f }, { 264, 0.8f }, { 265, 4.0f }, { 544, 1.6f } };

} // namespace

const ActorDescriptor gSharedKind292 = { 0xB1,    kThrowerId,   0x377, 1,   kThrowerAnims, thrower_update,
                                         nullptr, thrower_draw, 0,     409, 0.0f,          0 };
const ActorDescriptor gSharedKind293 = {
    0xB2, kProjectileId, 0x378, 1, nullptr, thrown_projectile_update, nullptr, thrown_projectile_draw, 0, 2048, 0.8f, 0
};
const ActorDescriptor gSharedKind294 = { 0xB3,    kDebrisId,  0x379, 1, nullptr, thrower_debris_update,
                                         nullptr, actor_draw, 4500,  0, 1.0f,    0 };
