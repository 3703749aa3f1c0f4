// Debris showers, the player's puffs of dust and the player's trail.
#include "core2/fx/small_effects.h"

#include "core2/actor/actor_record.h"
#include "core2/fx/effects.h"
#include "core2/fx/particle_presets.h"
#include "core2/zv/player.h"

#include <cmath>

namespace {

// Configures particle emitters and puffs from fixed tables. The debris functions work on an
// emitter the caller supplies: they set motion, look and spin, then spawn a fixed number of
// pieces. The puff functions start from the player's position and turn a yaw and a speed into one
// puff. The trail is a single emitter owned here through sTrail; it has to be created before
// emitting does anything, and its update, draw and relocate calls do nothing while it is null.
constexpr EmitterAccelPreset kBigDebris = { { -200, 850, -200 }, { 400, 1000, 400 }, { 0, -1800, 0 }, { 0, -1800, 0 } };
constexpr EmitterAccelPreset kMediumDebris = { { -50, 750, -50 }, { 120, 900, 120 }, { 0, -1800, 0 }, { 0, -1800, 0 } };
constexpr EmitterAccelPreset kSmallDebris = { { -80, 400, -80 }, { 160, 860, 160 }, { 0, -1400, 0 }, { 0, -1400, 0 } };
constexpr int16_t kDebrisBounceSound = 31;
constexpr int32_t kDebrisBounceVolume = 6000;

// Room for four bursts of kTrailBurst at once.
constexpr uint32_t kTrailCapacity = 20;
constexpr int32_t kTrailModel = 864;
constexpr int32_t kTrailBurst = 5;
constexpr EmitterFullPreset kTrailMotion = { { -200, 200, -200 }, { 200, 400, 200 }, { 0, -800, 0 },
                                             { 0, -800, 0 },      { -10, -10, -10 }, { 10, 10, 10 } };

ParticleEmitter* sTrail = nullptr;

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kPuffLift = 10.0f;
constexpr float kPuffRise = 40.0f;
constexpr float kPuffStride = 0.51f;
constexpr float kPuffSmall = 10.0f;
constexpr float kPuffLarge = 150.0f;
struct AlternatePuff {
    float turn;
    float distance;
};
constexpr AlternatePuff kAlternatePuffs[] = { { -20.0f, 40.0f }, { 20.0f, 40.0f }, { 0.0f, 30.0f } };
// Taken from the table's size, so the cycle in fx_puff_alternate follows when a row is added or
// removed.
constexpr int32_t kAlternatePuffCount = sizeof(kAlternatePuffs) / sizeof(kAlternatePuffs[0]);

// Index of the next row to use; it is kept between calls and stays below kAlternatePuffCount.
int32_t sPuffCounter = 0;

// Everything is set before the spawn, so the new pieces start with it. Spin is symmetric on each
// axis: 800 gives a range from -800 to 800.
void Debris(ParticleEmitter* e, const ActorRecord* actor, int32_t spriteId, const EmitterAccelPreset& motion,
            float spin, int32_t count) {
    particle_emitter_apply_accel_preset(e, &motion);
    fx_debris_preset_apply(e, &actor->position, actor->scale, spriteId);
    particle_emitter_set_spin_range(e, -spin, -spin, -spin, spin, spin, spin);
    particle_emitter_spawn(e, count);
}

// A puff at the player raised by lift, moving at stride x speed along yaw and rising
// at rise.
void Puff(float lift, float yaw, float speed, float rise, float startSize, float endSize) {
    Vec3f at;
    player_pos_get(&at);
    at.y += lift;
    const float a = yaw * kDegToRad;
    // Yaw 0 points along +z and yaw 90 along +x. With yaw 90, speed 100 and rise 40 the velocity
    // is about (51, 40, 0).
    const Vec3f velocity = { std::sin(a) * kPuffStride * speed, rise, std::cos(a) * kPuffStride * speed };
    fx_puff_spawn(&at, &velocity, startSize, endSize);
}

} // namespace

void fx_puff_side_step(float yaw, float speed) {
    Puff(kPuffLift, yaw, speed, kPuffRise, kPuffSmall, kPuffLarge);
}

void fx_puff_side_high(float yaw, float speed) {
    Puff(0.0f, yaw, speed, kPuffRise, kPuffSmall, kPuffLarge);
}

void fx_puff_with_size(float yaw, float speed, float verticalSpeed) {
    // The sizes are passed in the opposite order to the functions above, which makes this puff
    // shrink.
    Puff(kPuffLift, yaw, speed, verticalSpeed, kPuffLarge, kPuffSmall);
}

// Here yaw and distance move the starting point, not the puff: yaw 90 and distance 40 start it 40
// units along +x, and its velocity is straight up.
void fx_puff_at_offset(float yaw, float distance) {
    Vec3f at;
    player_pos_get(&at);
    const float a = yaw * kDegToRad;
    at.x += std::sin(a) * distance;
    at.y += kPuffLift;
    at.z += std::cos(a) * distance;
    const Vec3f velocity = { 0.0f, kPuffRise, 0.0f };
    fx_puff_spawn(&at, &velocity, kPuffSmall, kPuffLarge);
}

void fx_puff_alternate(void) {
    const AlternatePuff& puff = kAlternatePuffs[sPuffCounter];
    // With the player facing 90, three calls in a row use yaws 70, 110 and 90. The sum may leave
    // the 0 to 360 range, which sine and cosine accept.
    fx_puff_at_offset(player_facing_get() + puff.turn, puff.distance);
    sPuffCounter = (sPuffCounter + 1) % kAlternatePuffCount;
}

// Leaves velocity, acceleration and spin alone, so a caller that uses it directly must set those
// itself before spawning.
void fx_debris_preset_apply(ParticleEmitter* emitter, const Vec3f* position, float scale, int32_t spriteId) {
    particle_emitter_set_position(emitter, position);
    particle_emitter_set_draw_flags(emitter, PARTICLE_DRAW_KEEP_SCALE_ON_BOUNCE);
    particle_emitter_set_bounce_damping(emitter, 0.7f);
    particle_emitter_set_bounce_count(emitter, 5);
    particle_emitter_set_bounce_pitch(emitter, 0.8f, 1.0f);
    particle_emitter_set_bounce_sound(emitter, kDebrisBounceSound, kDebrisBounceVolume);
    // Equal ends leave no spread: each piece gets exactly the given scale. The lifetime range
    // below works the same way.
    particle_emitter_set_scale_range(emitter, scale, scale);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(emitter, 3.5f, 3.5f);
    particle_emitter_set_fade(emitter, 0.0f, 0.65f);
    particle_emitter_set_sprite(emitter, spriteId);
}

void fx_debris_big(ParticleEmitter* emitter, const ActorRecord* actor, int32_t spriteId) {
    Debris(emitter, actor, spriteId, kBigDebris, 800.0f, 6);
}

void fx_debris_medium(ParticleEmitter* emitter, const ActorRecord* actor, int32_t spriteId) {
    Debris(emitter, actor, spriteId, kMediumDebris, 600.0f, 1);
}

void fx_debris_small(ParticleEmitter* emitter, const ActorRecord* actor, int32_t spriteId) {
    Debris(emitter, actor, spriteId, kSmallDebris, 300.0f, 2);
}

void player_trail_create(void) {
    // Releases an earlier trail first, so creating twice does not leak an emitter.
    player_trail_free();
    sTrail = particle_emitter_alloc(kTrailCapacity);
    // A failed allocation leaves sTrail null, and the player simply has no trail.
    if (sTrail == nullptr) {
        return;
    }
    particle_emitter_set_model(sTrail, kTrailModel);
    particle_emitter_set_bounce_damping(sTrail, 0.6f);
    particle_emitter_set_bounce_count(sTrail, 0);
    particle_emitter_set_scale_range(sTrail, 0.8f, 1.0f);
    particle_emitter_set_spin_range(sTrail, 400.0f, 400.0f, 400.0f, 800.0f, 800.0f, 800.0f);
    particle_emitter_set_interval_range(sTrail, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(sTrail, 1.5f, 1.5f);
    particle_emitter_apply_full_preset(sTrail, &kTrailMotion);
}

void player_trail_emit(const Vec3f* position) {
    if (sTrail != nullptr) {
        // The position is set before the spawn because the burst starts from it.
        particle_emitter_set_position(sTrail, position);
        particle_emitter_spawn(sTrail, kTrailBurst);
    }
}

void player_trail_update(void) {
    if (sTrail != nullptr) {
        particle_emitter_update(sTrail);
    }
}

void player_trail_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (sTrail != nullptr) {
        particle_emitter_draw(sTrail, gfx, mtx, vtx);
    }
}

// On the first create sTrail is still null here, so particle_emitter_destroy has to accept null.
// Clearing the pointer afterwards turns later emit, update and draw calls into no-ops.
void player_trail_free(void) {
    particle_emitter_destroy(sTrail);
    sTrail = nullptr;
}

void player_trail_relocate(void) {
    if (sTrail != nullptr) {
        particle_emitter_relocate(sTrail);
    }
}
