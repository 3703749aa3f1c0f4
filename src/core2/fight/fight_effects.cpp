// The fight's particle bursts, built on the particle list's one-shot emitters.
#include "core2/fight/fight_effects.h"

#include "core2/fx/particle.h"

namespace fight {

// Makes bursts in two steps: a preset function returns a Burst by value, changing only some of its
// defaults, and Emit copies the settings to a new emitter and spawns the particles. Nothing is
// kept between calls, so a caller can adjust a returned Burst before emitting it. If no emitter is
// available, the burst is dropped without notice.
void Emit(const Vec3f& point, const Burst& burst) {
    ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(burst.count));
    if (emitter == nullptr) {
        return;
    }
    if (burst.sprite) {
        particle_emitter_set_sprite(emitter, burst.model);
    } else {
        particle_emitter_set_model(emitter, burst.model);
    }
    particle_emitter_set_position(emitter, &point);
    particle_emitter_set_color(emitter, burst.colour);
    particle_emitter_set_alpha(emitter, burst.alpha);
    particle_emitter_set_frame_range(emitter, burst.firstFrame, burst.lastFrame);
    // A rate of zero or less leaves the emitter's own frame rate in place.
    if (burst.frameRate > 0.0f) {
        particle_emitter_set_frame_rate_range(emitter, burst.frameRate, burst.frameRate);
    }
    particle_emitter_set_scale_range(emitter, burst.startScale[0], burst.startScale[1]);
    particle_emitter_set_end_scale_range(emitter, burst.endScale[0], burst.endScale[1]);
    particle_emitter_set_interval_range(emitter, burst.interval[0], burst.interval[1]);
    particle_emitter_set_lifetime_range(emitter, burst.lifetime[0], burst.lifetime[1]);
    particle_emitter_set_fade(emitter, burst.fade[0], burst.fade[1]);
    const Vec3f& lo = burst.velocityMin;
    const Vec3f& hi = burst.velocityMax;
    particle_emitter_set_velocity_range(emitter, lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
    const Vec3f& a = burst.acceleration;
    // The same vector serves as both ends of the range, so all particles accelerate alike; only
    // their velocities vary.
    particle_emitter_set_acceleration_range(emitter, a.x, a.y, a.z, a.x, a.y, a.z);
    const float o = burst.offset;
    // The offset is half the side of a cube around the point: 10 spreads the particles from -10 to
    // 10 on each axis.
    particle_emitter_set_spawn_offset_range(emitter, -o, -o, -o, o, o, o);
    particle_emitter_set_draw_flags(emitter, burst.drawFlags);
    particle_emitter_set_cull_override(emitter, 1);
    // Spawning comes after all the settings, and asks for the same count the emitter was created
    // with.
    particle_emitter_spawn(emitter, burst.count);
}

Burst TrailSparkBurst(int32_t model) {
    Burst b;
    b.model = model;
    return b;
}

// Small dark puffs that swell from at most 0.2 to at least 3.6 in scale. The acceleration adds a
// gentle lift, about 49 units over the longest life of 1.4 seconds.
Burst SmokePuffs(int32_t count) {
    Burst b;
    b.model = 1806;
    b.count = count;
    b.colour[0] = b.colour[1] = b.colour[2] = 60;
    b.alpha = 235;
    b.firstFrame = 0;
    b.lastFrame = 7;
    b.startScale[0] = 0.1f;
    b.startScale[1] = 0.2f;
    b.endScale[0] = 3.6f;
    b.endScale[1] = 4.6f;
    b.fade[0] = 0.05f;
    b.fade[1] = 0.1f;
    b.lifetime[0] = 1.0f;
    b.lifetime[1] = 1.4f;
    b.acceleration = { 0.0f, 50.0f, 0.0f };
    b.drawFlags = 16;
    return b;
}

Burst Sparkles(int32_t model, int32_t count) {
    Burst b;
    b.model = model;
    b.count = count;
    // The upward speeds are matched to the downward pull of 1200: the fastest sparkle, at 600,
    // peaks after half a second 150 units up, and the slowest, at 200, only about 17 units up.
    b.velocityMin = { -300.0f, 200.0f, -300.0f };
    b.velocityMax = { 300.0f, 600.0f, 300.0f };
    b.acceleration = { 0.0f, -1200.0f, 0.0f };
    b.drawFlags = 4;
    return b;
}

} // namespace fight
