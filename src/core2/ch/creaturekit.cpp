// One-shot particle clouds of the creature kinds.
#include "core2/ch/creaturekit.h"

#include "core2/fx/particle.h"

namespace creature {

// Turns a constant description of an effect into one emitter, sets it up and fires it once at a
// position, for tinted models or for bouncing sprites. Both functions follow the same path: ask
// for an emitter sized to the count, copy the ranges into it, then spawn that same count. The
// spawn comes last so that the particles are made with those ranges. If no emitter is available
// the effect is silently dropped, and the emitter pointer is not kept afterwards.
void ModelCloudSpawn(const ModelCloud& cloud, const Vec3f& position) {
    ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(cloud.count));
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_model(emitter, cloud.model);
    particle_emitter_set_color(emitter, cloud.colour);
    particle_emitter_set_position(emitter, &position);
    particle_emitter_set_spawn_offset_range(emitter, cloud.offsetMin[0], cloud.offsetMin[1], cloud.offsetMin[2],
                                            cloud.offsetMax[0], cloud.offsetMax[1], cloud.offsetMax[2]);
    // Minimum and maximum are equal, so the particles share one vertical acceleration; their
    // spread comes from the offset and velocity ranges.
    particle_emitter_set_acceleration_range(emitter, 0.0f, cloud.acceleration, 0.0f, 0.0f, cloud.acceleration, 0.0f);
    particle_emitter_set_velocity_range(emitter, cloud.velocityMin[0], cloud.velocityMin[1], cloud.velocityMin[2],
                                        cloud.velocityMax[0], cloud.velocityMax[1], cloud.velocityMax[2]);
    particle_emitter_set_scale_range(emitter, cloud.scale[0], cloud.scale[1]);
    particle_emitter_set_end_scale_range(emitter, cloud.endScale[0], cloud.endScale[1]);
    particle_emitter_set_lifetime_range(emitter, cloud.lifetime[0], cloud.lifetime[1]);
    particle_emitter_set_fade(emitter, 0.0f, cloud.fadeOutStart);
    particle_emitter_set_draw_flags(emitter, cloud.drawFlags);
    particle_emitter_spawn(emitter, cloud.count);
}

} // namespace creature

namespace creature {

// Unlike the model cloud, the lifetime, fade, draw flags and bounce are fixed here, so changing
// them alters the bursts of all callers.
void SpriteBurstSpawn(const SpriteBurst& burst, const Vec3f& position) {
    ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(burst.count));
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_sprite(emitter, burst.sprite);
    particle_emitter_set_position(emitter, &position);
    particle_emitter_set_acceleration_range(emitter, 0.0f, burst.acceleration, 0.0f, 0.0f, burst.acceleration, 0.0f);
    particle_emitter_set_velocity_range(emitter, burst.velocityMin[0], burst.velocityMin[1], burst.velocityMin[2],
                                        burst.velocityMax[0], burst.velocityMax[1], burst.velocityMax[2]);
    // One value gives a range symmetric about zero on each axis: a spin of 200 yields -200 to 200,
    // so pieces tumble both ways.
    particle_emitter_set_spin_range(emitter, -burst.spin, -burst.spin, -burst.spin, burst.spin, burst.spin, burst.spin);
    particle_emitter_set_scale_range(emitter, burst.scale[0], burst.scale[1]);
    particle_emitter_set_lifetime_range(emitter, 3.5f, 3.5f);
    particle_emitter_set_fade(emitter, 0.0f, 0.65f);
    particle_emitter_set_draw_flags(emitter, 5);
    particle_emitter_set_bounce_damping(emitter, 0.7f);
    particle_emitter_set_bounce_pitch(emitter, 0.8f, 1.0f);
    particle_emitter_set_bounce_sound(emitter, 31, 10000);
    particle_emitter_spawn(emitter, burst.count);
}

} // namespace creature
