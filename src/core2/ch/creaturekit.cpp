// One-shot particle clouds of the creature kinds.
#include "core2/ch/creaturekit.h"

#include "core2/fx/particle.h"

namespace creature {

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
