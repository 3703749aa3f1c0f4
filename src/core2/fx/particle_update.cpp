// The per-frame update of one emitter: ageing, fades, scale, frames, motion, height
// source, culling and bounces of its particles, then its continuous emission.
#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/world/envobj.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_internal.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/util/rand.h"
#include "core2/sprite/spritedraw.h"

#include <algorithm>
#include <cmath>

namespace {

// Time, in the unit of frametime_delta, for which no further bounce sound starts after one has
// played.
constexpr float kBounceSoundGap = 0.25f;
// The collision segment starts this far above the particle.
constexpr float kBounceProbeHeight = 50.0f;
// Bounced particles are lifted off the surface.
constexpr float kBounceLift = 2.0f;
// Surfaces the bounce probe ignores: none.
constexpr uint32_t kBounceMask = 0;

// One cooldown shared by every emitter, so a shower of debris landing together makes a single
// sound. StepBounceCooldown counts it down, not the emitter update.
float sBounceCooldown = 0.0f;
bool sUpdateEnabled = false;

// f is age divided by lifetime. With fadeIn 0.2 and fadeOutStart 0.6, f 0.1 gives 0.5, f 0.4 gives
// 1 and f 0.8 gives 1 - 0.2 / 0.4 = 0.5.
float AlphaFactor(const ParticleEmitter* emitter, float f) {
    // A fadeIn of 0 never passes this test, since f is not negative, so the division cannot be by
    // zero.
    if (emitter->fadeIn > f) {
        return f / emitter->fadeIn;
    }
    if (f <= emitter->fadeOutStart) {
        return 1.0f;
    }
    // Step removes a particle before f reaches 1, so getting here means fadeOutStart is below 1
    // and the divisor is positive.
    return 1.0f - (f - emitter->fadeOutStart) / (1.0f - emitter->fadeOutStart);
}

void Animate(const ParticleEmitter* emitter, Particle* p, float dt) {
    p->frame += dt * p->frameRate;
    const int32_t count = sprite_frame_count(emitter->sprite);
    if (static_cast<int32_t>(p->frame) >= count) {
        p->frame = (emitter->drawFlags & PARTICLE_DRAW_HOLD_LAST_FRAME) != 0 ? static_cast<float>(count - 1) : 0.0f;
    }
}

void Move(Particle* p, float dt) {
    p->rotation.x += dt * p->spin.x;
    p->rotation.y += dt * p->spin.y;
    p->rotation.z += dt * p->spin.z;
    // Position advances by the velocity from before this step's acceleration. With velocity 10,
    // acceleration -20 and dt 0.1 the particle moves 1.0 and leaves with velocity 8.
    p->position.x += dt * p->velocity.x;
    p->position.y += dt * p->velocity.y;
    p->position.z += dt * p->velocity.z;
    p->velocity.x += dt * p->acceleration.x;
    p->velocity.y += dt * p->acceleration.y;
    p->velocity.z += dt * p->acceleration.z;
}

// Whether the particle meets its floor, ceiling or the map, moved onto it when so.
bool Touches(const ParticleEmitter* emitter, Particle* p) {
    // The map is probed only when the emitter has neither a floor nor a ceiling; setting either
    // one replaces the map test altogether.
    if (emitter->floorHeight == PARTICLE_NO_FLOOR && emitter->ceilingHeight == PARTICLE_NO_CEILING) {
        const Vec3f from = { p->position.x, p->position.y + kBounceProbeHeight, p->position.z };
        Vec3f normal;
        return mapmodel_collision_line(&from, &p->position, &normal, kBounceMask) != nullptr;
    }
    if (emitter->ceilingHeight != PARTICLE_NO_CEILING && p->position.y > emitter->ceilingHeight) {
        p->position.y = emitter->ceilingHeight;
        return true;
    }
    if (emitter->floorHeight != PARTICLE_NO_FLOOR && p->position.y < emitter->floorHeight) {
        p->position.y = emitter->floorHeight;
        return true;
    }
    return false;
}

void PlayBounceSound(const ParticleEmitter* emitter, const Particle* p) {
    if (emitter->bounceSound == 0 || sBounceCooldown != 0.0f) {
        return;
    }
    const float pitch = rand_range(emitter->bouncePitch[0], emitter->bouncePitch[1]);
    // Loudness follows the impact speed, so this must run before Bounce damps the velocity: a
    // vertical speed of 5 gives half volume, 10 or more gives all of it.
    const float loudness = std::min(1.0f, std::fabs(p->velocity.y) / 10.0f);
    sfx_play_id_pitch_volume(emitter->bounceSound, pitch, static_cast<int32_t>(emitter->bounceVolume * loudness));
    sBounceCooldown = kBounceSoundGap;
}

// One bounce; true when it was the particle's last, which removes it.
bool Bounce(ParticleEmitter* emitter, Particle* p) {
    PlayBounceSound(emitter, p);
    const float d = emitter->bounceDamping;
    p->position.y += kBounceLift;
    p->velocity.y = std::fabs(p->velocity.y) * d;
    if ((emitter->drawFlags & PARTICLE_DRAW_KEEP_SCALE_ON_BOUNCE) == 0) {
        // Start and change shrink together, so the whole remaining scale curve keeps its shape.
        // The new size shows from the next Step, as this one has already computed the scale.
        p->startScale *= d;
        p->scaleChange *= d;
    }
    p->spin.x *= d;
    p->spin.y *= d;
    p->spin.z *= d;
    // Step calls this only with bouncesLeft above 0, so the count reaches 0 exactly on the last
    // bounce.
    if (--p->bouncesLeft != 0) {
        return false;
    }
    if (emitter->bounceCallback != nullptr) {
        // The pointer is good only during the call: the update then overwrites this slot with
        // another particle.
        emitter->bounceCallback(emitter, &p->position);
    }
    return true;
}

// Advances one particle; false when it is to be removed.
bool Step(ParticleEmitter* emitter, Particle* p, float dt) {
    p->age += dt;
    if (p->age >= p->lifetime) {
        return false;
    }
    const float f = p->age / p->lifetime;
    p->alphaFactor = AlphaFactor(emitter, f);
    p->scale = p->startScale + f * p->scaleChange;
    if (emitter->sprite != nullptr) {
        Animate(emitter, p, dt);
    }
    Move(p, dt);
    // Applied after Move, so the source's height replaces the vertical movement, and before the
    // view and bounce tests, which must see the final height.
    if (emitter->heightSource != nullptr) {
        p->position.y = static_cast<float>(envobj_height_get(emitter->heightSource) + emitter->heightOffset);
    }
    // Leaving the view removes the particle for good rather than hiding it; a radius of 0 turns
    // the test off.
    if (emitter->cullRadius != 0.0f && !viewport_sphere_visible(&p->position, emitter->cullRadius)) {
        return false;
    }
    if (p->bouncesLeft > 0 && Touches(emitter, p) && Bounce(emitter, p)) {
        return false;
    }
    return true;
}

void Emit(ParticleEmitter* emitter, float dt) {
    // A duration that starts at 0 sets no limit. One that runs out switches the mode first, so
    // nothing more is emitted in that same update.
    if (emitter->duration > 0.0f) {
        emitter->duration -= dt;
        if (emitter->duration <= 0.0f) {
            particles::SetMode(emitter, PARTICLE_MODE_ONE_SHOT);
        }
    }
    if (particles::Mode(emitter) != PARTICLE_MODE_CONTINUOUS) {
        return;
    }
    emitter->intervalCountdown -= dt;
    if (emitter->intervalCountdown <= 0.0f) {
        // The overshoot is not carried over, so at most one particle starts per update however
        // short the interval is.
        emitter->intervalCountdown = rand_range(emitter->interval[0], emitter->interval[1]);
        particles::StartNext(emitter);
    }
}

} // namespace

void particles::StepBounceCooldown(float dt) {
    // The clamp to exactly 0 matters, because PlayBounceSound compares the cooldown with 0.0f.
    sBounceCooldown = std::max(0.0f, sBounceCooldown - dt);
}

void particle_set_update_enabled(int32_t, int32_t newState) {
    // In any other state the emitters freeze: particles neither age nor move, and emission timers
    // stand still.
    sUpdateEnabled = newState == WORLD_STATE_ACTIVE;
}

void particle_emitter_update(ParticleEmitter* emitter) {
    if (!sUpdateEnabled) {
        return;
    }
    const float dt = frametime_delta();
    Particle* p = emitter->begin;
    while (p < emitter->end) {
        if (Step(emitter, p, dt)) {
            p++;
            continue;
        }
        // The last live particle fills the hole and is examined next.
        *p = *--emitter->end;
    }
    // Emission comes after the loop, so a particle started now is not aged until the next update.
    Emit(emitter, dt);
}
