#pragma once
// What the particle emitter's files share: the emission mode in the flag word, the
// particle start and the release of an emitter's assets.
#include "core2/fx/particle.h"

namespace particles {

void SetMode(ParticleEmitter* emitter, int32_t mode);
int32_t Mode(const ParticleEmitter* emitter);
// Draws a new particle's values from the emitter's ranges.
void Start(ParticleEmitter* emitter, Particle* particle);
// Starts the next free slot; null when the emitter is full.
Particle* StartNext(ParticleEmitter* emitter);

} // namespace particles

namespace particles {

// The bounce-sound cooldown shared by all emitters counts down by dt, not below 0.
void StepBounceCooldown(float dt);

} // namespace particles
