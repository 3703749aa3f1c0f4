#pragma once
/* Preset records that configure a particle emitter in one call, and the two built-in
 * configurations (brown sprite debris, bouncing model sparks). The records are
 * constant data of the effects that use them; ranges are minimum then maximum,
 * triples x, y, z. Game thread only. */
#include "core2/fx/particle.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* An end-scale minimum of exactly this leaves the emitter's end scale unchanged. */
#define EMITTER_END_SCALE_UNCHANGED -1.0f

typedef struct EmitterScalePreset {
    float startScale[2];
    float endScale[2];
    float interval[2];
    float lifetime[2];
    float fadeIn;
    float fadeOutStart;
} EmitterScalePreset;

typedef struct EmitterBurstPreset {
    EmitterScalePreset scale;
    int32_t drawFlags;
    int32_t count;
} EmitterBurstPreset;

typedef struct EmitterMotionPreset {
    Vec3f velocityMin, velocityMax;
    Vec3f offsetMin, offsetMax;
} EmitterMotionPreset;

typedef struct EmitterAccelPreset {
    Vec3f velocityMin, velocityMax;
    Vec3f accelerationMin, accelerationMax;
} EmitterAccelPreset;

typedef struct EmitterFullPreset {
    Vec3f velocityMin, velocityMax;
    Vec3f accelerationMin, accelerationMax;
    Vec3f offsetMin, offsetMax;
} EmitterFullPreset;

void particle_emitter_apply_scale_preset(ParticleEmitter* emitter, const EmitterScalePreset* preset);
/* The scale preset, the behaviour flags, then spawns the preset's count. */
void particle_emitter_burst_preset(ParticleEmitter* emitter, const EmitterBurstPreset* preset);
void particle_emitter_apply_motion_preset(ParticleEmitter* emitter, const EmitterMotionPreset* preset);
void particle_emitter_apply_accel_preset(ParticleEmitter* emitter, const EmitterAccelPreset* preset);
void particle_emitter_apply_full_preset(ParticleEmitter* emitter, const EmitterFullPreset* preset);
/* Complete configurations at position; neither spawns. */
void particle_emitter_preset_sprite_debris(ParticleEmitter* emitter, const Vec3f* position);
void particle_emitter_preset_model_sparks(ParticleEmitter* emitter, const Vec3f* position);

#ifdef __cplusplus
}
#endif
