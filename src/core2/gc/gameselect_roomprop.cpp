// The game select room's prop: it stirs while the player is near (inside 700) and
// settles beyond 800; touched, it bursts into pieces and dust and is gone.
#include "core1/sfxplayer.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/smallcritters.h"
#include "core2/fx/particle.h"
#include "core2/gc/gameselect.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"

#include <cmath>

namespace {

// Runs the prop as a two-state loop chosen by the player's distance. The first update turns the
// placement, installs the burst as a collision callback on the marker and starts the settled
// animation; later updates switch states and time the sounds. The burst ends the loop: it spawns
// its effects at the actor's position and then removes the actor.
constexpr int32_t kSettled = 1;
constexpr int32_t kStirring = 2;
constexpr int32_t kSettledAnim = 554;
constexpr int32_t kStirringAnim = 553;
constexpr float kWakeDistance = 700.0f;
constexpr float kSettleDistance = 800.0f;
constexpr int32_t kPieceModels[] = { 1278, 1279, 1280 };
constexpr int32_t kDustSprite = 1806;
// Sound 47 at volume 32,192 and pitch 818/1023, heard from 500 to 2500.
constexpr uint32_t kBurstSound = 0x665F702F;
constexpr uint32_t kBurstDistances = (2500u << 16) | 500u;

// Spawns four pieces of one model; the burst calls this for three models, so 12 pieces in all. A
// range with equal ends fixes the value, here the pull of -1000 on y and the lifetime of 4.
void Pieces(const Vec3f& at, int32_t model) {
    ParticleEmitter* emitter = particle_emitter_new(4);
    particle_emitter_set_model(emitter, model);
    particle_emitter_set_position(emitter, &at);
    particle_emitter_set_acceleration_range(emitter, 0.0f, -1000.0f, 0.0f, 0.0f, -1000.0f, 0.0f);
    particle_emitter_set_bounce_damping(emitter, 0.7f);
    particle_emitter_set_bounce_count(emitter, 3);
    particle_emitter_set_bounce_pitch(emitter, 0.5f, 1.0f);
    particle_emitter_set_bounce_sound(emitter, 31, 10000);
    particle_emitter_set_spawn_offset_range(emitter, -120.0f, 50.0f, -120.0f, 120.0f, 300.0f, 120.0f);
    particle_emitter_set_scale_range(emitter, 0.5f, 1.0f);
    particle_emitter_set_spin_range(emitter, -500.0f, -500.0f, -500.0f, 500.0f, 500.0f, 500.0f);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(emitter, 4.0f, 4.0f);
    particle_emitter_set_velocity_range(emitter, -300.0f, 250.0f, -300.0f, 300.0f, 400.0f, 300.0f);
    particle_emitter_spawn(emitter, 4);
}

// Sets no acceleration, unlike the pieces: the upward velocity and the growth in scale from about
// 3 to about 5 make the cloud rise and swell.
void Dust(const Vec3f& at) {
    constexpr int32_t kColour[3] = { 160, 107, 35 };
    ParticleEmitter* emitter = particle_emitter_new(6);
    particle_emitter_set_sprite(emitter, kDustSprite);
    particle_emitter_set_position(emitter, &at);
    particle_emitter_set_fade(emitter, 0.05f, 0.1f);
    particle_emitter_set_frame_range(emitter, 0, 7);
    particle_emitter_set_scale_range(emitter, 3.0f, 3.5f);
    particle_emitter_set_end_scale_range(emitter, 4.5f, 5.5f);
    particle_emitter_set_spawn_offset_range(emitter, -50.0f, 50.0f, -50.0f, 50.0f, 200.0f, 50.0f);
    particle_emitter_set_velocity_range(emitter, -30.0f, 150.0f, -30.0f, 30.0f, 300.0f, 30.0f);
    particle_emitter_set_color(emitter, kColour);
    particle_emitter_set_lifetime_range(emitter, 3.0f, 4.0f);
    particle_emitter_spawn(emitter, 6);
}

} // namespace

void fileselect_room_prop_burst(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    // Everything that reads the actor has to come before actor_remove, the last step.
    for (int32_t model : kPieceModels) {
        Pieces(actor->position, model);
    }
    Dust(actor->position);
    sfx_play_packed_at(kBurstSound, &actor->position, kBurstDistances);
    actor_remove(marker);
}

void fileselect_room_prop_update(ActorRecord* actor) {
    if (!(actor->miscWord & ACTOR_MISC_ONCE)) {
        actor->miscWord |= ACTOR_MISC_ONCE;
        // The placement's yaw is used as roll. This must run just once: a second pass would copy
        // the zeroed yaw over the roll.
        actor->roll = actor->yaw;
        actor->yaw = 0.0f;
        // Passes the first two callbacks back as they are and replaces the third.
        marker_collision_callbacks_set(actor->marker, actor->marker->collision0, actor->marker->collision1,
                                       fileselect_room_prop_burst);
        stirring_anim_play(actor, kSettledAnim, kSettled);
    }
    // The helper gives a squared distance while the limits are plain ones: 490000 becomes 700,
    // which does not wake the prop yet.
    const float distance = std::sqrt(static_cast<float>(actor_player_distance_sq(actor)));
    if (actor_state_get(actor) == kSettled && distance < kWakeDistance) {
        stirring_anim_play(actor, kStirringAnim, kStirring);
    }
    // Asks for the state again, so a change made just above counts in the same update.
    if (actor_state_get(actor) == kStirring) {
        if (stirring_anim_passed(actor, 0.13f)) {
            sfx_play_at(105, rand_range(1.05f, 1.1f), 15000, &actor->position, 500.0f, 1000.0f);
        }
        if (stirring_anim_passed(actor, 0.8f)) {
            sfx_play_at(2, rand_range(0.9f, 1.1f), static_cast<int32_t>(rand_range(28000.0f, 32000.0f)),
                        &actor->position, 500.0f, 1000.0f);
        }
        // At a distance of 750 either state holds, so a player near one limit does not make the
        // animation flip back and forth.
        if (distance > kSettleDistance) {
            stirring_anim_play(actor, kSettledAnim, kSettled);
        }
    }
}

// Names no burst handler, because the first update sets that on the marker.
const ActorDescriptor gSharedKind783 = {
    453, 783, 1277, 0, nullptr, fileselect_room_prop_update, nullptr, actor_draw, 0, 0, 0.0f, 0
};
