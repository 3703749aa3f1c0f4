// Emitter presets: records copied into an emitter's settings, and the built-in debris
// and sparks configurations.
#include "core2/fx/particle_presets.h"

namespace {

// Turns preset records and two fixed configurations into calls of the emitter's setters. Each
// function writes some of the settings and leaves the rest as they were, which matters for an
// emitter that is used again: earlier values carry over. Only the burst preset also spawns; after
// the others the caller does so, since particles take their values from the settings at that
// moment.
constexpr int32_t kDebrisSprite = 1806;
constexpr int32_t kDebrisColour[3] = { 175, 135, 0 };
constexpr int32_t kSparksModel = 2198;

// Goes through the box-range setter, which also puts velocityMode back to 0. A preset thus
// replaces an earlier yaw, pitch and speed range completely.
void SetVelocity(ParticleEmitter* emitter, const Vec3f& min, const Vec3f& max) {
    particle_emitter_set_velocity_range(emitter, min.x, min.y, min.z, max.x, max.y, max.z);
}

void SetAcceleration(ParticleEmitter* emitter, const Vec3f& min, const Vec3f& max) {
    particle_emitter_set_acceleration_range(emitter, min.x, min.y, min.z, max.x, max.y, max.z);
}

void SetOffset(ParticleEmitter* emitter, const Vec3f& min, const Vec3f& max) {
    particle_emitter_set_spawn_offset_range(emitter, min.x, min.y, min.z, max.x, max.y, max.z);
}

} // namespace

void particle_emitter_apply_scale_preset(ParticleEmitter* emitter, const EmitterScalePreset* preset) {
    particle_emitter_set_scale_range(emitter, preset->startScale[0], preset->startScale[1]);
    // The marker is looked for in the first element alone; the second is then ignored and the
    // emitter's present end range stays in force.
    if (preset->endScale[0] != EMITTER_END_SCALE_UNCHANGED) {
        particle_emitter_set_end_scale_range(emitter, preset->endScale[0], preset->endScale[1]);
    }
    particle_emitter_set_interval_range(emitter, preset->interval[0], preset->interval[1]);
    particle_emitter_set_lifetime_range(emitter, preset->lifetime[0], preset->lifetime[1]);
    particle_emitter_set_fade(emitter, preset->fadeIn, preset->fadeOutStart);
}

void particle_emitter_burst_preset(ParticleEmitter* emitter, const EmitterBurstPreset* preset) {
    particle_emitter_apply_scale_preset(emitter, &preset->scale);
    particle_emitter_set_draw_flags(emitter, preset->drawFlags);
    // Has to come last, because the start scale, lifetime and fade-in are read as each particle
    // starts. Velocity, position and asset are not part of the record and must be set before the
    // call.
    particle_emitter_spawn(emitter, preset->count);
}

// Acceleration is left alone, so a value from an earlier preset still applies.
void particle_emitter_apply_motion_preset(ParticleEmitter* emitter, const EmitterMotionPreset* preset) {
    SetVelocity(emitter, preset->velocityMin, preset->velocityMax);
    SetOffset(emitter, preset->offsetMin, preset->offsetMax);
}

// The spawn offset is left alone; particle_emitter_apply_full_preset sets it as well.
void particle_emitter_apply_accel_preset(ParticleEmitter* emitter, const EmitterAccelPreset* preset) {
    SetVelocity(emitter, preset->velocityMin, preset->velocityMax);
    SetAcceleration(emitter, preset->accelerationMin, preset->accelerationMax);
}

void particle_emitter_apply_full_preset(ParticleEmitter* emitter, const EmitterFullPreset* preset) {
    SetVelocity(emitter, preset->velocityMin, preset->velocityMax);
    SetAcceleration(emitter, preset->accelerationMin, preset->accelerationMax);
    SetOffset(emitter, preset->offsetMin, preset->offsetMax);
}

void particle_emitter_preset_sprite_debris(ParticleEmitter* emitter, const Vec3f* position) {
    particle_emitter_set_sprite(emitter, kDebrisSprite);
    particle_emitter_set_color(emitter, kDebrisColour);
    particle_emitter_set_fade(emitter, 0.0f, 0.1f);
    particle_emitter_set_frame_range(emitter, 0, 7);
    // The y range starts at 0, so debris appears level with the position or up to 60 above it.
    particle_emitter_set_spawn_offset_range(emitter, -80.0f, 0.0f, -80.0f, 80.0f, 60.0f, 80.0f);
    particle_emitter_set_position(emitter, position);
    particle_emitter_set_scale_range(emitter, 1.0f, 1.0f);
    // From a start scale of 1, this gives each piece a scale change between 1 and 2.
    particle_emitter_set_end_scale_range(emitter, 2.0f, 3.0f);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(emitter, 3.0f, 4.0f);
    particle_emitter_set_velocity_range(emitter, -200.0f, 0.0f, -200.0f, 200.0f, 100.0f, 200.0f);
}

// Sets no end scale. A new emitter's sparks keep their size, while a reused one keeps the end
// range it had.
void particle_emitter_preset_model_sparks(ParticleEmitter* emitter, const Vec3f* position) {
    // Equal bounds make the acceleration the same for each spark: -800 on y and nothing sideways.
    particle_emitter_set_acceleration_range(emitter, 0.0f, -800.0f, 0.0f, 0.0f, -800.0f, 0.0f);
    particle_emitter_set_bounce_damping(emitter, 0.6f);
    particle_emitter_set_bounce_count(emitter, 3);
    particle_emitter_set_model(emitter, kSparksModel);
    particle_emitter_set_spawn_offset_range(emitter, -120.0f, -60.0f, -120.0f, 120.0f, 60.0f, 120.0f);
    particle_emitter_set_position(emitter, position);
    particle_emitter_set_spin_range(emitter, -300.0f, -300.0f, -300.0f, 300.0f, 300.0f, 300.0f);
    particle_emitter_set_scale_range(emitter, 0.2f, 0.3f);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(emitter, 10.0f, 10.0f);
    // The y range is positive throughout, so each spark starts upward before the acceleration
    // turns it. At 400 against -800 that takes 0.5 of a time unit.
    particle_emitter_set_velocity_range(emitter, -500.0f, 150.0f, -500.0f, 500.0f, 400.0f, 500.0f);
}

// The records are read as arrays of 32-bit fields.
static_assert(sizeof(EmitterScalePreset) == 10 * 4);
// Twelve fields are the ten of the scale preset plus drawFlags and count. Padding or a wider field
// stops the build here instead of shifting the fields that follow.
static_assert(sizeof(EmitterBurstPreset) == 12 * 4);
static_assert(sizeof(EmitterMotionPreset) == 12 * 4);
static_assert(sizeof(EmitterAccelPreset) == 12 * 4);
// Six vectors of three floats: minimum and maximum for velocity, acceleration and offset.
static_assert(sizeof(EmitterFullPreset) == 18 * 4);
