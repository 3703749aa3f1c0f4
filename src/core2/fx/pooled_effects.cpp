// The pooled effect kinds of this module, the drop burst of an actor in water and the
// debris burst.
#include "core2/fx/pooled_effects.h"

#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/fx/effects.h"
#include "core2/fx/particle_pool.h"
#include "core2/fx/splash.h"
#include "core2/world/groundprobe.h"
#include "core2/model/modelrender.h"

#include <cmath>

namespace {

// Sets up particle emitters for short water and debris effects. Bubbles, spray, drops and ripples
// borrow an emitter from a pool slot, so the matching init must have claimed that slot before the
// effect is asked for. The functions that return an emitter leave velocity changes and spawning to
// their caller, while the burst and ripple functions spawn at once. Debris takes no slot: its
// actor variants work out a point and pass it to one shared burst function, which sizes a new
// emitter to the piece count. When no emitter is available, the effect is skipped.
constexpr int32_t kBubblesCapacity = 30;
constexpr int32_t kSprayCapacity = 16;
constexpr int32_t kDripsCapacity = 30;
constexpr int32_t kRippleCapacity = 3;

uint8_t sBubblesSlot = 0;
uint8_t sSpraySlot = 0;
uint8_t sDripsSlot = 0;
uint8_t sRippleSlot = 0;

// Three channels only; alpha is set on the emitter by a separate call.
constexpr int32_t kWaterColour[3] = { 255, 255, 254 };
constexpr int32_t kBubblesSprite = 1802;
constexpr int32_t kDripsSprite = 1803;
constexpr int32_t kRippleSprite = 1066;
// The splash kind of a bubble's pop and a drop's landing: the smallest.
constexpr int32_t kPopSplashKind = 0;
constexpr float kRippleRaise = 14.0f;
constexpr float kRippleTowardCamera = 20.0f;
// 18 frames in 0.7 s.
constexpr float kRippleFrameRate = 25.714287f;
constexpr int32_t kSpraySprite = 1792;
constexpr int32_t kSprayColour[3] = { 200, 200, 230 };

constexpr int32_t kDebrisModels[FX_DEBRIS_MODELS] = { 864,  1294, 743,  1063, 1295, 1296, 2198, 1302,
                                                      1333, 1334, 1335, 2191, 2207, 943,  936 };
constexpr int32_t kDebrisSprites[FX_DEBRIS_SPRITES] = { 1544, 1794, 1810, 1811, 1815, 1808, 1809,
                                                        1812, 1813, 1814, 1816, 1817, 1818, 1819 };
// The sprite whose debris shows frames 3 to 5.
constexpr int32_t kDebrisAnimatedIndex = 1001;
// Acceleration along y, negative because y points up.
constexpr float kDebrisFall = -800.0f;
// Multiplies the caller's speed only when no spread is given, so there a speed of 1 means 350.
constexpr float kDebrisSpeed = 350.0f;
constexpr float kActorDebrisLifetime = 1.5f;

bool IsDebrisModel(int32_t index) {
    return index >= 0 && index < FX_DEBRIS_MODELS;
}

bool IsDebrisSprite(int32_t index) {
    return index >= FX_DEBRIS_FIRST_SPRITE && index < FX_DEBRIS_FIRST_SPRITE + FX_DEBRIS_SPRITES;
}

// The index must already have passed one of the two checks above, because whatever is not a sprite
// index goes straight into the model table.
void DebrisLook(ParticleEmitter* e, int32_t index, float scale) {
    if (IsDebrisSprite(index)) {
        // Sprite indexes start at 1000, so 1001 reads entry 1 of the table.
        particle_emitter_set_sprite(e, kDebrisSprites[index - FX_DEBRIS_FIRST_SPRITE]);
        if (index == kDebrisAnimatedIndex) {
            particle_emitter_set_frame_range(e, 3, 5);
        } else {
            particle_emitter_set_frame_range(e, 0, 0);
        }
        // Sprites keep one size from start to end and neither spin nor pulse, unlike the models
        // below.
        particle_emitter_set_scale_range(e, scale, scale);
        particle_emitter_set_end_scale_range(e, scale, scale);
        particle_emitter_set_spin_range(e, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        particle_emitter_set_pulse_period(e, 0.0f);
        return;
    }
    particle_emitter_set_model(e, kDebrisModels[index]);
    // Models vary in size around the given scale: a scale of 2 gives pieces from 1.2 to 2.2.
    particle_emitter_set_scale_range(e, 0.6f * scale, 1.1f * scale);
    particle_emitter_set_spin_range(e, 400.0f, 400.0f, 400.0f, 800.0f, 800.0f, 800.0f);
}

Vec3f Raised(const ActorRecord* actor, float raise) {
    return { actor->position.x, actor->position.y + raise, actor->position.z };
}

} // namespace

void fx_bubbles_init(void) {
    sBubblesSlot = particle_pool_alloc(kBubblesCapacity);
}

void fx_bubbles_free(void) {
    particle_pool_free(sBubblesSlot);
}

void fx_spray_init(void) {
    sSpraySlot = particle_pool_alloc(kSprayCapacity);
}

void fx_spray_free(void) {
    particle_pool_free(sSpraySlot);
}

void fx_drips_init(void) {
    // The capacity of 30 leaves room for the 20 drops of one burst.
    sDripsSlot = particle_pool_alloc(kDripsCapacity);
}

void fx_drips_free(void) {
    particle_pool_free(sDripsSlot);
}

void fx_ground_ripple_init(void) {
    sRippleSlot = particle_pool_alloc(kRippleCapacity);
}

void fx_ground_ripple_free(void) {
    particle_pool_free(sRippleSlot);
}

ParticleEmitter* fx_bubbles_new(const Vec3f* position, float spread, float surfaceHeight) {
    ParticleEmitter* e = particle_pool_get(sBubblesSlot);
    if (e == nullptr) {
        return nullptr;
    }
    particle_emitter_set_sprite(e, kBubblesSprite);
    particle_emitter_set_draw_flags(e, PARTICLE_DRAW_PASS4);
    particle_emitter_set_alpha(e, 255);
    // The minimum and maximum are equal, so each bubble gets the same upward acceleration.
    particle_emitter_set_acceleration_range(e, 0.0f, 150.0f, 0.0f, 0.0f, 150.0f, 0.0f);
    particle_emitter_set_bounce_count(e, 1);
    particle_emitter_set_ceiling_height(e, surfaceHeight);
    // Works with the single bounce and the ceiling set above: meeting the surface is the bounce
    // that sets off the splash.
    particle_emitter_set_bounce_callback(e, fx_bubbles_pop_callback);
    particle_emitter_set_fade(e, 0.0f, 0.8f);
    particle_emitter_set_lifetime_range(e, 4.0f, 4.0f);
    // The offset is flat, with y at 0 in both limits, so bubbles start level with position inside
    // a square of side 2 * spread.
    particle_emitter_set_spawn_offset_range(e, -spread, 0.0f, -spread, spread, 0.0f, spread);
    particle_emitter_set_position(e, position);
    particle_emitter_set_color(e, kWaterColour);
    particle_emitter_set_scale_range(e, 0.05f, 0.09f);
    particle_emitter_set_end_scale_range(e, 0.05f, 0.09f);
    particle_emitter_set_cull_radius(e, 10.0f);
    particle_emitter_set_pulse_amplitude(e, 0.25f, 0.25f, 0.0f);
    particle_emitter_set_pulse_phase(e, 0.0f, 0.1f, 0.0f);
    particle_emitter_set_pulse_period(e, 0.2f);
    return e;
}

// The emitter is not used, which lets bubbles and drops share this one callback.
void fx_bubbles_pop_callback(ParticleEmitter*, Vec3f* position) {
    fx_splash_spawn(kPopSplashKind, position);
}

ParticleEmitter* fx_drips_new(const Vec3f* position, float spread) {
    ParticleEmitter* e = particle_pool_get(sDripsSlot);
    if (e == nullptr) {
        return nullptr;
    }
    particle_emitter_set_sprite(e, kDripsSprite);
    particle_emitter_set_alpha(e, 180);
    particle_emitter_set_acceleration_range(e, 0.0f, -1300.0f, 0.0f, 0.0f, -1300.0f, 0.0f);
    particle_emitter_set_bounce_count(e, 1);
    // The floor is the starting height itself, so a drop has to be thrown upward first and lands
    // when it comes back to that level. position must not be null, as it is read here.
    particle_emitter_set_floor_height(e, position->y);
    particle_emitter_set_bounce_callback(e, fx_bubbles_pop_callback);
    particle_emitter_set_fade(e, 0.0f, 0.8f);
    particle_emitter_set_spawn_offset_range(e, -spread, 0.0f, -spread, spread, 0.0f, spread);
    particle_emitter_set_position(e, position);
    particle_emitter_set_color(e, kWaterColour);
    particle_emitter_set_scale_range(e, 0.02f, 0.04f);
    particle_emitter_set_end_scale_range(e, 0.01f, 0.01f);
    // Long enough for the burst's fastest drop: 700 up against 1300 down brings it back after 2 *
    // 700 / 1300, about 1.08 s, so it lands before its 2 s are over.
    particle_emitter_set_lifetime_range(e, 2.0f, 2.0f);
    particle_emitter_set_cull_radius(e, 10.0f);
    return e;
}

void fx_drips_burst_at(const Vec3f* position) {
    ParticleEmitter* e = fx_drips_new(position, 20.0f);
    if (e == nullptr) {
        return;
    }
    // The new emitter carries no velocity setting from fx_drips_new, so the throw is given here,
    // before the spawn: 400 to 700 upward and up to 180 either way along x and z.
    particle_emitter_set_velocity_range(e, -180.0f, 400.0f, -180.0f, 180.0f, 700.0f, 180.0f);
    particle_emitter_spawn(e, 20);
}

void fx_drips_from_actor(ActorRecord* actor) {
    // The drops an actor throws up as it falls into water: a drop burst at its position.
    if (actor != nullptr) {
        fx_drips_burst_at(&actor->position);
    }
}

void fx_ground_ripple(const Vec3f* point) {
    EnvObject* ground = nullptr;
    float height = 0.0f;
    collision_ground_env_object(point, &ground, &height);
    // The raise keeps the ripple's centre 14 units above the ground height.
    Vec3f at = { point->x, height + kRippleRaise, point->z };
    Vec3f camera;
    viewport_position_get(&camera);
    const float dx = camera.x - at.x;
    const float dz = camera.z - at.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    // With the camera straight above or below, the distance is 0 and there is no direction to
    // shift in, so the point stays and the division is avoided.
    if (distance > 0.0f) {
        // Only x and z move. For a point at the origin with ground height 0 and a camera 30 along
        // x and 40 along z, the distance is 50 and the ripple lands at (12, 14, 16).
        at.x += dx / distance * kRippleTowardCamera;
        at.z += dz / distance * kRippleTowardCamera;
    }
    ParticleEmitter* e = particle_pool_get(sRippleSlot);
    if (e == nullptr) {
        return;
    }
    if (ground != nullptr) {
        // Only ground that belongs to an object is followed; with none, the ripple stays at the
        // fixed height in at.
        particle_emitter_set_height_source(e, ground, at.y);
    }
    particle_emitter_set_sprite(e, kRippleSprite);
    particle_emitter_set_alpha(e, 255);
    particle_emitter_set_fade(e, 0.0f, 0.78f);
    particle_emitter_set_frame_range(e, 0, 0);
    particle_emitter_set_frame_rate_range(e, kRippleFrameRate, kRippleFrameRate);
    // Equal to the 18-frame run at the rate above, so the ripple ends with its animation. A change
    // to one needs a change to the other.
    particle_emitter_set_lifetime_range(e, 0.7f, 0.7f);
    particle_emitter_set_position(e, &at);
    particle_emitter_set_color(e, kWaterColour);
    particle_emitter_set_scale_range(e, 0.8f, 0.8f);
    particle_emitter_set_end_scale_range(e, 0.8f, 0.8f);
    particle_emitter_spawn(e, 1);
}

// Spawns nothing itself; the caller decides how many particles to emit and when. The end scale is
// larger than the start scale, so each puff grows over its 0.3 to 0.35 s.
ParticleEmitter* fx_spray_new(const Vec3f* position) {
    ParticleEmitter* e = particle_pool_get(sSpraySlot);
    if (e == nullptr) {
        return nullptr;
    }
    particle_emitter_set_position(e, position);
    particle_emitter_set_sprite(e, kSpraySprite);
    particle_emitter_set_velocity_range(e, -10.0f, 10.0f, -10.0f, 10.0f, 240.0f, 10.0f);
    particle_emitter_set_color(e, kSprayColour);
    particle_emitter_set_fade(e, 0.2f, 0.3f);
    particle_emitter_set_scale_range(e, 0.2f, 0.4f);
    particle_emitter_set_end_scale_range(e, 0.85f, 0.9f);
    particle_emitter_set_lifetime_range(e, 0.3f, 0.35f);
    return e;
}

void fx_debris_burst(const Vec3f* position, int32_t index, int32_t count, float scale, float speed, float lifetime,
                     const int32_t colour[4], const Vec3f* spread) {
    // Callers pass only the listed indexes; any other makes no emitter.
    if (count <= 0 || (!IsDebrisModel(index) && !IsDebrisSprite(index))) {
        return;
    }
    // A fresh emitter for each burst, so bursts never compete for a pool slot.
    ParticleEmitter* e = particle_emitter_new(static_cast<uint32_t>(count));
    if (e == nullptr) {
        return;
    }
    DebrisLook(e, index, scale);
    particle_emitter_set_acceleration_range(e, 0.0f, kDebrisFall, 0.0f, 0.0f, kDebrisFall, 0.0f);
    particle_emitter_set_bounce_damping(e, 0.6f);
    particle_emitter_set_bounce_count(e, 0);
    particle_emitter_set_spawn_offset_range(e, -10.0f, -10.0f, -10.0f, 10.0f, 10.0f, 10.0f);
    particle_emitter_set_interval_range(e, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(e, lifetime, lifetime);
    if (spread != nullptr) {
        const float v = speed;
        // spread is not a plain vector here: x is the sideways reach on both horizontal axes, y
        // the lowest and z the highest vertical factor. Speed 100 with spread (1, 2, 3) gives
        // -100..100 sideways and 200..300 upward. The 350 factor does not apply on this path.
        particle_emitter_set_velocity_range(e, -v * spread->x, v * spread->y, -v * spread->x, v * spread->x,
                                            v * spread->z, v * spread->x);
    } else {
        const float v = kDebrisSpeed * speed;
        particle_emitter_set_velocity_range(e, -v, v, -v, v, 0.0f, v);
    }
    // With a null colour neither colour nor alpha is set. Otherwise the array needs four entries,
    // as the alpha is read from the last.
    if (colour != nullptr) {
        particle_emitter_set_color(e, colour);
        particle_emitter_set_alpha(e, colour[3]);
    }
    particle_emitter_set_position(e, position);
    particle_emitter_spawn(e, count);
}

void fx_actor_debris_burst(const ActorRecord* actor, int32_t index, int32_t count, float raise, float scale,
                           float speed) {
    fx_actor_debris_burst_b(actor, index, count, raise, scale, speed, kActorDebrisLifetime);
}

void fx_actor_debris_burst_b(const ActorRecord* actor, int32_t index, int32_t count, float raise, float scale,
                             float speed, float lifetime) {
    const Vec3f at = Raised(actor, raise);
    fx_debris_burst(&at, index, count, scale, speed, lifetime, nullptr, nullptr);
}

void fx_actor_debris_burst_c(const ActorRecord* actor, int32_t index, int32_t count, float raise, float scale,
                             float speed, float lifetime, const int32_t colour[4], int32_t node, const Vec3f* spread) {
    // Starts from the actor's position, so that point remains in use if the node lookup writes
    // nothing.
    Vec3f at = actor->position;
    if (node != 0) {
        model_node_position_get(actor_shared_node_table_get(), node, &at);
    }
    // Added after the lookup, so the raise counts from the node when there is one and from the
    // actor otherwise.
    at.y += raise;
    fx_debris_burst(&at, index, count, scale, speed, lifetime, colour, spread);
}
