// Decor effect actors: a dripping emitter whose drops leave ripples where they land, a
// vent that blows light particles which splash on landing, and a one-shot animated
// prop that faces the camera.
#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/sharedkinds.h"
#include "core2/fx/effects.h"
#include "core2/fx/fx_actors.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_presets.h"
#include "core2/world/groundprobe.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"

namespace {

using creature::LocalFloat;
using creature::LocalFloatSet;

constexpr int32_t kDripModel = 2208;
constexpr int32_t kVentModel = 836;
constexpr int32_t kRippleSprite = 1804;
constexpr int32_t kSplashSprite = 1792;
constexpr int32_t kRippleSound = 1043;
constexpr uint32_t kSplashSound = 0x7FF57807u;
constexpr float kDripRange = 5000.0f;
constexpr float kVentRange = 600.0f;
constexpr float kFloorReach = 4.0f;
// Local word of the drip: its chance per frame.
constexpr int32_t kDripChance = 0;

const EmitterFullPreset kDripFall = {
    { 0, 0, 0 }, { 0, 0, 0 }, { 0, -650, 0 }, { 0, -650, 0 }, { -400, 0, -400 }, { 400, 0, 400 },
};
const EmitterFullPreset kVentFall = {
    { 0, 0, 0 }, { 0, 0, 0 }, { 0, -650, 0 }, { 0, -650, 0 }, { -200, 0, -200 }, { 200, 0, 200 },
};
const EmitterBurstPreset kSplashBurst = {
    { { 0.1f, 0.5f }, { 1.0f, 1.5f }, { 0.0f, 0.01f }, { 0.5f, 1.4f }, 0.0f, 0.01f }, PARTICLE_DRAW_PASS4, 1
};

// Compares squared lengths, so no square root is needed. Height is left out: a player far above or
// below the actor still counts as near, and one at exactly range does not.
bool PlayerNearHorizontally(const ActorRecord* actor, float range) {
    Vec3f player;
    player_pos_get(&player);
    const float dx = player.x - actor->position.x;
    const float dz = player.z - actor->position.z;
    return dx * dx + dz * dz < range * range;
}

const int32_t kWaterColour[3] = { 255, 255, 254 };

// count ripples spreading on the floor at point; null colour keeps the default.
void RippleEmitter(const Vec3f& point, const int32_t* colour, const RippleBurstTimes& times, int32_t count) {
    // count is both the emitter's capacity and the number spawned below, so every ripple asked for
    // has a place. Without an emitter the ripples are simply skipped.
    if (ParticleEmitter* e = particle_emitter_new(static_cast<uint32_t>(count))) {
        particle_emitter_set_sprite(e, kRippleSprite);
        particle_emitter_set_draw_flags(e, PARTICLE_DRAW_FLAT);
        if (colour != nullptr) {
            particle_emitter_set_color(e, colour);
        }
        particle_emitter_set_position(e, &point);
        particle_emitter_set_scale_range(e, 0.1f, 0.1f);
        // With the start scale fixed at 0.1, a ripple grows to between ten and fourteen times its
        // first size.
        particle_emitter_set_end_scale_range(e, 1.0f, 1.4f);
        particle_emitter_set_interval_range(e, times.interval[0], times.interval[1]);
        particle_emitter_set_lifetime_range(e, times.lifetime[0], times.lifetime[1]);
        particle_emitter_set_fade(e, 0.0f, 0.5f);
        particle_emitter_spawn(e, count);
    }
}

// A ripple on the floor at point, with its sound.
void Ripple(const Vec3f& point, const int32_t* colour, float intervalMax) {
    RippleEmitter(point, colour, { { 0.0f, intervalMax }, { 1.0f, 1.4f } }, 1);
    sfx_play_at_random_pitch(kRippleSound, 1.0f, 1.4f, 20000, &point, 0.0f, 3500.0f);
}

// The point on the floor within reach, raised by 2; false when there is none.
bool OnFloor(const Vec3f* position, Vec3f* point) {
    *point = *position;
    // The snap works on the copy, so the landing position stays as it was; vent_particle_landed
    // still needs it for the splash when there is no floor.
    if (collision_snap_vertical(point, kFloorReach) == nullptr) {
        return false;
    }
    // Keeps the flat ripple sprite out of the floor's own plane.
    point->y += 2.0f;
    return true;
}

} // namespace

// Bounce callback of the drops. One that lands with no floor within kFloorReach leaves neither
// ripple nor sound.
void drip_landed(ParticleEmitter*, Vec3f* position) {
    Vec3f point;
    if (OnFloor(position, &point)) {
        Ripple(point, kWaterColour, 0.0f);
    }
}

// Draws the ripples without the sound that Ripple adds. A count of zero or less is turned away
// here because RippleEmitter casts it to unsigned for the capacity, where -1 would become over
// four billion.
void fx_model1804_burst(const Vec3f* position, const RippleBurstTimes* times, int32_t count) {
    if (position == nullptr || times == nullptr || count <= 0) {
        return;
    }
    RippleEmitter(*position, kWaterColour, *times, count);
}

// Each update may let one drop fall, from an emitter made for that drop alone. The actor keeps no
// pointer to it; what happens later runs through the drip_landed callback.
void drip_emitter_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        marker_collidable_clear(actor);
        // The placed yaw serves as the drip rate, not as a direction: 90 gives 0.25, about one
        // drop in four updates, and 360 gives 1.0. The chance is stored once, so changing yaw
        // later has no effect.
        LocalFloatSet(actor, kDripChance, actor->yaw / 360.0f);
    }
    // The range is tested first, so no random number is drawn while the player is away.
    if (!PlayerNearHorizontally(actor, kDripRange) || rand_unit() >= LocalFloat(actor, kDripChance)) {
        return;
    }
    ParticleEmitter* e = particle_emitter_new(1);
    if (e == nullptr) {
        return;
    }
    particle_emitter_set_model(e, kDripModel);
    particle_emitter_set_position(e, &actor->position);
    particle_emitter_apply_full_preset(e, &kDripFall);
    particle_emitter_set_bounce_count(e, 1);
    particle_emitter_set_bounce_callback(e, drip_landed);
    particle_emitter_set_interval_range(e, 0.0f, 0.01f);
    // Equal ends make the lifetime exactly 7 seconds.
    particle_emitter_set_lifetime_range(e, 7.0f, 7.0f);
    particle_emitter_set_scale_range(e, 0.1f, 0.1f);
    particle_emitter_spawn(e, 1);
}

// Bounce callback of the vent's particles. Floor within reach gives a ripple in the sprite's
// default colour; otherwise a dark splash with its own sound appears where the particle hit.
void vent_particle_landed(ParticleEmitter*, Vec3f* position) {
    Vec3f point;
    if (OnFloor(position, &point)) {
        Ripple(point, nullptr, 0.01f);
        return;
    }
    static const int32_t kDark[3] = { 0, 0, 0 };
    if (ParticleEmitter* e = particle_emitter_new(1)) {
        particle_emitter_set_sprite(e, kSplashSprite);
        particle_emitter_set_frame_range(e, 0, 7);
        particle_emitter_set_color(e, kDark);
        particle_emitter_set_position(e, position);
        // The lowest corner comes first, then the highest: x and z run from -230 to 230 and y from
        // 30 to 110, so the splash spreads to all sides but always starts upward.
        particle_emitter_set_velocity_range(e, -230.0f, 30.0f, -230.0f, 230.0f, 110.0f, 230.0f);
        particle_emitter_burst_preset(e, &kSplashBurst);
    }
    // Two 16-bit values share the last argument, 1500 in the low half and 4500 in the high half,
    // so neither may exceed 65535.
    sfx_play_packed_at(kSplashSound, position, 1500u | (4500u << 16));
}

// Unlike the drip, the vent makes one emitter for 16 particles at its first update and spawns from
// it for as long as the actor runs.
void vent_emitter_update(ActorRecord* actor) {
    auto* emitter = static_cast<ParticleEmitter*>(actor->emitters[0]);
    if (!actor_once_flag_take(actor)) {
        marker_collidable_clear(actor);
        emitter = particle_emitter_new(16);
        if (emitter != nullptr) {
            particle_emitter_apply_full_preset(emitter, &kVentFall);
            particle_emitter_set_model(emitter, kVentModel);
            particle_emitter_set_position(emitter, &actor->position);
            particle_emitter_set_draw_flags(emitter, PARTICLE_DRAW_PASS4);
            particle_emitter_set_spin_range(emitter, -450.0f, -450.0f, -450.0f, 450.0f, 450.0f, 450.0f);
            particle_emitter_set_bounce_count(emitter, 1);
            particle_emitter_set_bounce_callback(emitter, vent_particle_landed);
            particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
            particle_emitter_set_lifetime_range(emitter, 7.0f, 7.0f);
            particle_emitter_set_fade(emitter, 0.0f, 0.3f);
            particle_emitter_keep(emitter);
        }
        // Stored even when null. The set-up is not repeated, so the null test below then ends
        // every later update early.
        actor->emitters[0] = emitter;
    }
    // While the player is within 600 units, about one update in five releases a particle.
    if (emitter == nullptr || !PlayerNearHorizontally(actor, kVentRange) || rand_unit() >= 0.2f) {
        return;
    }
    // One random size fills both ends of the start and end ranges, so sizes differ between
    // particles but a particle does not grow or shrink.
    const float s = rand_range(0.01f, 0.06f);
    particle_emitter_set_scale_range(emitter, s, s);
    particle_emitter_set_end_scale_range(emitter, s, s);
    particle_emitter_spawn(emitter, 1);
}

void camera_facing_prop_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        marker_collidable_clear(actor);
        // The running time comes from kindFloat, which must therefore be set before the first
        // update.
        creature::DurationSet(actor, actor->kindFloat);
        actor_anim_mode_once(actor);
    }
    // Ends just short of 1, so removal does not depend on the phase reaching exactly 1.0.
    if (creature::Phase(actor) > 0.99f) {
        actor_remove(actor->marker);
        // Leaves at once, as the actor must not be written to after its removal.
        return;
    }
    actor->yaw = viewport_yaw_get();
}

// The draw callback is null, as it is for the vent: only the particles are seen, never the actor
// itself.
const ActorDescriptor gSharedKind852 = {
    0, 852, 0, 1, nullptr, drip_emitter_update, nullptr, nullptr, 5000, 0, 0.0f, 0
};
const ActorDescriptor gSharedKind485 = { 0, 485, 0, 1, nullptr, vent_emitter_update, nullptr, nullptr, 0, 0, 0.0f, 0 };
const ActorDescriptor gSharedKind162 = { 0,       162,        0, 1, nullptr, camera_facing_prop_update,
                                         nullptr, actor_draw, 0, 0, 0.0f,    0 };
