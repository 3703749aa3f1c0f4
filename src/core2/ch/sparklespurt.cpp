// The sparkle spurts: gold (511) and silver (512).
#include "core2/ch/sparklespurt.h"

#include "core1/math_scalar.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"

namespace {

constexpr int32_t kGold = 511;
constexpr int32_t kSilver = 512;
constexpr int32_t kGoldParticleModel = 1813;
constexpr int32_t kSilverParticleModel = 1811;
constexpr float kSideAngle = 30.0f;
constexpr float kScale = 0.45f;
constexpr float kSpeed = 22.0f;
constexpr float kRise = 48.0f;
constexpr float kLife = 1.2f;
// Per update.
constexpr float kGravity = 3.5f;
// The limit is tested before gravity is subtracted, so the speed can end a little past it: -99
// becomes -102.5 and then stays.
constexpr float kFastestFall = -100.0f;
constexpr float kLowest = -16000.0f;
constexpr int32_t kAdvanceOnly = 7;
// Compared with the life left, not the time passed: from a life of 1.2, particles are shed for
// about the first 0.7 seconds.
constexpr float kSheddingUntil = 0.5f;
constexpr float kFadeTime = 0.3f;
constexpr float kParticleSpread = 25.0f;
constexpr float kParticleRise = 50.0f;
constexpr float kParticleSeconds = 0.25f;

// The vertical speed is the second fade float, the life the kind float.
float& VerticalSpeed(ActorRecord* actor) {
    // Returned by reference, so assigning to the result writes the actor's own field.
    return actor->fadeElapsed;
}

// Makes an emitter for a single particle, placed at random up to 25 to each side and up to 50
// above the actor. With no emitter available that particle is skipped and the spurt carries on.
void Shed(const ActorRecord* actor) {
    ParticleEmitter* emitter = particle_emitter_new(1);
    if (emitter == nullptr) {
        return;
    }
    const Vec3f at = { actor->position.x + rand_range(-kParticleSpread, kParticleSpread),
                       actor->position.y + rand_range(0.0f, kParticleRise),
                       actor->position.z + rand_range(-kParticleSpread, kParticleSpread) };
    particle_emitter_set_position(emitter, &at);
    particle_emitter_set_model(emitter, actor_id_of(actor) == kGold ? kGoldParticleModel : kSilverParticleModel);
    particle_emitter_set_frame_range(emitter, 0, 0);
    particle_emitter_set_cull_radius(emitter, 1.0f);
    particle_emitter_set_duration(emitter, kParticleSeconds);
    particle_emitter_spawn(emitter, 1);
}

} // namespace

// The player's position and facing are read when the queue runs, not when the spurt was asked for.
// An even chance picks 30 degrees to one side or the other.
void spurt_spawn(uintptr_t actorId) {
    Vec3f at;
    player_pos_get(&at);
    const float side = rand_unit() < 0.5f ? kSideAngle : -kSideAngle;
    ActorRecord* actor = actor_spawn_at(static_cast<int32_t>(actorId), &at,
                                        static_cast<int32_t>(player_facing_get() + side));
    if (actor == nullptr) {
        return;
    }
    actor_scale_set(actor, kScale);
    actor->speed = kSpeed;
    VerticalSpeed(actor) = kRise;
    // The life must be set here: spurt_update removes the actor once this value falls below zero.
    actor->kindFloat = kLife;
}

void fxactor_spawn_near_player(bool silver) {
    spawnqueue_add1(spurt_spawn, static_cast<uintptr_t>(silver ? kSilver : kGold));
}

// Advances along the yaw first, then applies gravity and the vertical move, so the first rise is
// 44.5 and not 48. The life is lowered after the shedding test.
void spurt_update(ActorRecord* actor) {
    marker_collidable_clear(actor);
    actor_movement_step(actor, kAdvanceOnly);
    float& rise = VerticalSpeed(actor);
    if (rise > kFastestFall) {
        rise -= kGravity;
    }
    if (actor->position.y > kLowest) {
        actor->position.y += rise;
    }
    if (actor->kindFloat > kSheddingUntil) {
        Shed(actor);
    }
    actor->kindFloat -= frametime_delta();
    uint32_t alpha = actor_alpha_get(actor);
    if (actor->kindFloat >= 0.0f) {
        // Alpha stays at 255 until 0.3 seconds are left, then falls in a straight line: 0.15 left
        // gives 127.
        alpha = static_cast<uint32_t>(math_remap_clamped(actor->kindFloat, 0.0f, kFadeTime, 0.0f, 255.0f));
        actor_alpha_set(actor, alpha);
    }
    // The alpha test also catches the last instant, when a tiny remaining life already rounds down
    // to 0.
    if (actor->kindFloat < 0.0f || alpha == 0) {
        actor_remove(actor->marker);
    }
}

const ActorDescriptor gSharedKind511 = {
    0x100, kGold, 0x580, 0, nullptr, spurt_update, actor_path_step, actor_sprite_draw_alt, 0, 0, 0.0f, 0
};
const ActorDescriptor gSharedKind512 = {
    0x101, kSilver, 0x6D1, 0, nullptr, spurt_update, actor_path_step, actor_sprite_draw_alt, 0, 0, 0.0f, 0
};
