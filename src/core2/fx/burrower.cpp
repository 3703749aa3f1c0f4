// The burrowing creature: bobs half buried in the ground, chirps faster the faster it
// goes, aims at a player who comes near and charges; destroyed, it bursts into a
// flash, chunks and debris and leaves a splash behind.
#include "core1/sfxplayer.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/frametime.h"
#include "core2/fx/fx_actors.h"
#include "core2/fx/particle.h"
#include "core2/map/mapmodel.h"
#include "core2/actor/markers.h"
#include "core2/nc/camera_shake.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cmath>

namespace {

using creature::Countdown;
using creature::CountdownSet;
using creature::LocalFloat;
using creature::LocalFloatSet;
using creature::LocalVec;
using creature::LocalVecSet;

constexpr int32_t kActorId = 86;
constexpr int32_t kModel = 1004;
constexpr int32_t kSplashActor = 243;

// The shown steps run in a circle: kRest waits for the player, kAim turns towards them, kCharge
// chases and then falls back to kRest with a 30-update pause.
enum State { kRest = 1, kAim = 2, kCharge = 3, kDying = 4 };

// Local words: chirp timer, chirp tone, bob phase, base point (three words).
constexpr int32_t kChirpTimer = 0;
constexpr int32_t kChirpTone = 1;
constexpr int32_t kBobPhase = 2;
// Takes words 3, 4 and 5, so the next free local word is 6. Bob writes it on every update;
// PlayerAtBaseHeight and burrower_destroyed read it.
constexpr int32_t kBase = 3;

constexpr uint32_t kChirps[2] = { 0x3FEBB851u, 0x3FEBB82Au };
constexpr uint32_t kChargeSound = 0x4CBFF8C4u;
constexpr uint32_t kDestroyedSound = 0x7FFFF81Bu;
// Two 16-bit distances in one word: 1250 in the low half, 2500 in the high half.
constexpr uint32_t kNearFar = 1250u | (2500u << 16);
constexpr float kBuried = 15.0f;
constexpr float kBobHeight = 10.0f;
constexpr float kNoticeRange = 600.0f;
constexpr float kHeightRange = 250.0f;
constexpr float kTopSpeed = 50.0f;

// The wait between chirps is (12 - speed) / 12 seconds with a floor of 0.25. Speed 0 gives 1 s,
// speed 4 about 0.67 s, and from speed 9 up it stays at 0.25 s. The timer restarts from zero, so
// time past the limit is dropped.
void Chirp(ActorRecord* actor, float dt) {
    float timer = LocalFloat(actor, kChirpTimer) + dt;
    if (timer > std::max(0.25f, (12.0f - actor->speed) / 12.0f)) {
        // The mask keeps the index to 0 or 1 whatever the local word holds, so the word needs no
        // setup before the first chirp.
        const uint32_t tone = actor->local[kChirpTone] & 1u;
        sfx_play_packed_at(kChirps[tone], &actor->position, kNearFar);
        actor->local[kChirpTone] = tone ^ 1u;
        timer = 0.0f;
    }
    LocalFloatSet(actor, kChirpTimer, timer);
}

// Places the actor between 25 and 5 units below the ground: 15 down, plus or minus a 10 unit
// swing. Must run before Step, whose height test reads the base point stored here.
void Bob(ActorRecord* actor, float dt) {
    float phase = LocalFloat(actor, kBobPhase) + dt;
    if (phase >= static_cast<float>(M_PI)) {
        // Taking off pi leaves no jump, because sinf(4 * phase) repeats every pi / 2. One bob
        // therefore lasts about 1.57 s.
        phase -= static_cast<float>(M_PI);
    }
    LocalFloatSet(actor, kBobPhase, phase);
    Vec3f base = actor->position;
    base.y = mapmodel_ground_height_at(&actor->position) - kBuried;
    // Stored before the swing is added, so height tests and the splash use a point that follows
    // the ground but does not bob.
    LocalVecSet(actor, kBase, base);
    actor->position.y = base.y - kBobHeight * sinf(4.0f * phase);
}

// Compares heights only, against the base point and not the bobbing position. A difference of
// exactly 250 already fails.
bool PlayerAtBaseHeight(const ActorRecord* actor) {
    Vec3f player;
    player_pos_get(&player);
    return std::fabs(player.y - LocalVec(actor, kBase).y) < kHeightRange;
}

// Refreshes the target yaw before turning, so the actor follows a player who moves while it turns.
void Aim(ActorRecord* actor, float rate) {
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    actor_yaw_approach(actor, rate);
}

// Runs one update of the current state. A state change takes effect in the switch on the next
// update, as the state is read once at the top.
void Step(ActorRecord* actor, float dt) {
    switch (actor_state_get(actor)) {
        case kRest:
            // Counts updates, not seconds. The test below runs in the same update in which the
            // count reaches zero, so a countdown of 30 allows a new attack on the 30th update.
            if (Countdown(actor) > 0) {
                CountdownSet(actor, Countdown(actor) - 1);
            }
            if (Countdown(actor) == 0 && actor_player_within_active(actor, kNoticeRange) &&
                actor_player_in_volume(actor)) {
                // Standing still while aiming also slows the chirps to one per second.
                actor->speed = 0.0f;
                actor_state_play_at(actor, kAim, 0.0f, 1);
            }
            break;
        case kAim:
            Aim(actor, 4.0f);
            // Both conditions are needed to charge. While the player is too far above or below,
            // the actor stays in this state and keeps turning.
            if (actor_yaw_near_target(actor, 3) && PlayerAtBaseHeight(actor)) {
                actor_state_set(actor, kCharge);
                actor_anim_mode_loop(actor);
                sfx_play_packed_at(kChargeSound, &actor->position, kNearFar);
                actor->speed = 4.0f;
            }
            break;
        case kCharge:
            // The turn rate grows with speed: 2 at the starting speed of 4, 25 at the top speed of
            // 50. It uses the speed from before this update's increase.
            Aim(actor, actor->speed * 0.5f);
            // Adds 1 per second of game time, so a charge that starts at 4 reaches 9, where chirps
            // are fastest, after 5 s and the limit of 50 after 46 s.
            actor->speed = std::min(kTopSpeed, actor->speed + dt);
            // The charge goes on only while the player is near the base height and the collision
            // call answers true; a false answer ends it.
            if (!PlayerAtBaseHeight(actor) || !actor_collision_kind4_blocked(actor, 0)) {
                actor_state_play_at(actor, kRest, 0.0f, 0);
                actor->speed = rand_range(1.5f, 2.3f);
                actor_target_yaw_random(actor, static_cast<int32_t>(actor->yaw), 135, 175);
                // Holds back the next attack for 30 updates, even if the player is still in range.
                CountdownSet(actor, 30);
            }
            break;
        case kDying:
            if (creature::AnimStopped(actor)) {
                actor_remove(actor->marker);
            }
            break;
        default:
            break;
    }
}

// One sprite, exactly 200 units above the point, growing from scale 3 to 8 within half a second.
// Equal lower and upper limits leave nothing to chance. Without an emitter the flash is left out
// and the other effects still run.
void Flash(const Vec3f& at) {
    ParticleEmitter* e = particle_emitter_new(1);
    if (e == nullptr) {
        return;
    }
    particle_emitter_set_sprite(e, 1184);
    particle_emitter_set_position(e, &at);
    particle_emitter_set_fade(e, 0.1f, 0.2f);
    particle_emitter_set_draw_flags(e, PARTICLE_DRAW_HOLD_LAST_FRAME);
    particle_emitter_set_frame_range(e, 0, 0);
    particle_emitter_set_frame_rate_range(e, 4.0f, 4.0f);
    particle_emitter_set_spawn_offset_range(e, 0.0f, 200.0f, 0.0f, 0.0f, 200.0f, 0.0f);
    particle_emitter_set_scale_range(e, 3.0f, 3.0f);
    particle_emitter_set_end_scale_range(e, 8.0f, 8.0f);
    particle_emitter_set_lifetime_range(e, 0.5f, 0.5f);
    particle_emitter_set_velocity_range(e, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    particle_emitter_spawn(e, 1);
}

// Six tinted pieces that start around the point and climb at 50 to 100 units per second for 3 to 4
// seconds, each growing as it goes.
void Chunks(const Vec3f& at) {
    // The chunks' earth colour.
    static const int32_t kChunkColour[3] = { 140, 110, 80 };
    ParticleEmitter* e = particle_emitter_new(6);
    if (e == nullptr) {
        return;
    }
    particle_emitter_set_sprite(e, 1806);
    particle_emitter_set_position(e, &at);
    particle_emitter_set_fade(e, 0.05f, 0.1f);
    particle_emitter_set_frame_range(e, 0, 7);
    particle_emitter_set_scale_range(e, 1.0f, 1.5f);
    particle_emitter_set_end_scale_range(e, 2.0f, 3.0f);
    particle_emitter_set_spawn_offset_range(e, -75.0f, 25.0f, -75.0f, 75.0f, 75.0f, 75.0f);
    particle_emitter_set_velocity_range(e, -70.0f, 50.0f, -70.0f, 70.0f, 100.0f, 70.0f);
    particle_emitter_set_color(e, kChunkColour);
    particle_emitter_set_lifetime_range(e, 3.0f, 4.0f);
    particle_emitter_spawn(e, 6);
}

// Throws count pieces of one sprite; count is both the emitter's capacity and the number spawned,
// so they must stay equal for all to fit. Starting upwards at 400 to 800 against a pull of 800, a
// piece peaks after 0.5 to 1 s, 100 to 400 units up.
void Debris(const Vec3f& at, int32_t sprite, int32_t count) {
    ParticleEmitter* e = particle_emitter_new(static_cast<uint32_t>(count));
    if (e == nullptr) {
        return;
    }
    particle_emitter_set_sprite(e, sprite);
    particle_emitter_set_position(e, &at);
    particle_emitter_set_acceleration_range(e, 0.0f, -800.0f, 0.0f, 0.0f, -800.0f, 0.0f);
    particle_emitter_set_bounce_damping(e, 0.6f);
    particle_emitter_set_bounce_count(e, 1);
    particle_emitter_set_scale_range(e, 0.05f, 2.0f);
    particle_emitter_set_spin_range(e, -600.0f, -600.0f, -600.0f, 600.0f, 600.0f, 600.0f);
    particle_emitter_set_interval_range(e, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(e, 10.0f, 10.0f);
    particle_emitter_set_velocity_range(e, -500.0f, 400.0f, -500.0f, 250.0f, 800.0f, 250.0f);
    particle_emitter_spawn(e, count);
}

} // namespace

// Chirp uses the speed left by the previous update's Step, while Step uses the base point that Bob
// has just written.
void burrower_update(ActorRecord* actor) {
    const float dt = frametime_delta();
    // The flag reads false on the first update only, so the collision callback, the hit flag and
    // the chirp timer are set once per actor.
    if (!actor_once_flag_take(actor)) {
        actor->marker->collision2 = burrower_destroyed;
        actor->flagWord |= ACTOR_FLAG_ALT_HIT;
        LocalFloatSet(actor, kChirpTimer, 0.0f);
    }
    Chirp(actor, dt);
    Bob(actor, dt);
    Step(actor, dt);
}

// Installed as the marker's collision2 callback by the first update. The splash goes to the steady
// base point, the particles to the bobbing position: 1 flash, 6 chunks and 2 + 8 + 8 debris
// pieces, 25 in all from five emitters.
void burrower_destroyed(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    sfx_play_packed_at(kDestroyedSound, &actor->position, kNearFar);
    const Vec3f base = LocalVec(actor, kBase);
    // The queue takes plain words, so the coordinates are passed as float words and do not depend
    // on the actor, which is removed below.
    spawnqueue_add4(spawn_actor_at_float, kSplashActor, spawnqueue_float_word(base.x), spawnqueue_float_word(base.y),
                    spawnqueue_float_word(base.z));
    camera_shake_start(0, 60.0f, 0.9f);
    Flash(actor->position);
    Chunks(actor->position);
    Debris(actor->position, 1338, 2);
    Debris(actor->position, 1339, 8);
    Debris(actor->position, 1340, 8);
    // Has to come last, since the effects above still read the actor's position.
    actor_remove(marker);
}

// The values are positional and must follow the field order of ActorDescriptor. The destroyed
// callback is not among them; burrower_update installs it.
const ActorDescriptor gSharedKind86 = { 0,       kActorId,   kModel, 1,   nullptr, burrower_update,
                                        nullptr, actor_draw, 2500,   819, 0.0f,    0 };
