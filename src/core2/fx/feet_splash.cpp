// The splash-at-feet actor: drops sprayed on the ground at the player's feet, on the
// camera's side, for a second.
#include "core1/viewport.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/frametime.h"
#include "core2/fx/pooled_effects.h"
#include "core2/zv/player.h"

namespace {

constexpr int32_t kActorId = 392;
constexpr float kLifetime = 1.0f;
constexpr float kEmissionGap = 0.07f;
constexpr float kTowardCamera = 40.0f;
constexpr float kSpread = 40.0f;
constexpr int32_t kDrops = 9;
constexpr int32_t kDropColour[3] = { 255, 100, 100 };

// The actor's two timers.
float& LifeTimer(ActorRecord* actor) {
    // Both timers live in general fields of the actor record and are returned by reference, so the
    // update counts them down in place.
    return actor->kindFloat;
}
float& EmissionTimer(ActorRecord* actor) {
    return actor->fadeElapsed;
}

void SprayDrops(const Vec3f* at) {
    ParticleEmitter* e = fx_drips_new(at, kSpread);
    if (e == nullptr) {
        return;
    }
    particle_emitter_set_scale_range(e, 0.05f, 0.06f);
    // Equal ends give each drop the same downward pull of 3400.
    particle_emitter_set_acceleration_range(e, 0.0f, -3400.0f, 0.0f, 0.0f, -3400.0f, 0.0f);
    particle_emitter_set_color(e, kDropColour);
    particle_emitter_set_velocity_range(e, -180.0f, 200.0f, -180.0f, 180.0f, 400.0f, 180.0f);
    particle_emitter_spawn(e, kDrops);
}

} // namespace

void fx_feet_splash_update(ActorRecord* actor) {
    const float dt = frametime_delta();
    if (!actor_once_flag_take(actor)) {
        LifeTimer(actor) = kLifetime;
        // Zero, so that the first step of time already brings it below zero and the spray starts
        // without waiting for a gap.
        EmissionTimer(actor) = 0.0f;
    } else {
        LifeTimer(actor) -= dt;
        if (LifeTimer(actor) < 0.0f) {
            actor_remove(actor->marker);
            return;
        }
    }
    // Taken anew at each update, so the splash follows the player.
    player_pos_get(&actor->position);
    const float floor = player_floor_height_get();
    // While the player is above the floor nothing is sprayed and the emission timer stands still,
    // but the life timer goes on.
    if (actor->position.y > floor) {
        return;
    }
    viewport_pull_point_toward(&actor->position, kTowardCamera);
    // Set after the pull, so the drops start at floor height whatever the pull did to y.
    actor->position.y = floor;
    EmissionTimer(actor) -= dt;
    if (EmissionTimer(actor) < 0.0f) {
        // Restarts from the full gap instead of carrying the remainder over: at 30 updates a
        // second, 0.07 runs out on the third, giving about ten sprays a second.
        EmissionTimer(actor) = kEmissionGap;
        SprayDrops(&actor->position);
    }
}

const ActorDescriptor gSharedKind392 = {
    0, kActorId, 0, 0, nullptr, fx_feet_splash_update, nullptr, nullptr, 0, 0, 0.0f, 0
};
