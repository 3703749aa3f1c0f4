// The player's particles: the splash of going under water, the surface ripples, the
// side puffs of a run, the trot's dust and the spring's puff.
#include "core2/zk/player_effects.h"

#include "core2/ch/floortracker.h"
#include "core2/ch/playerprobe.h"
#include "core2/fx/effects.h"
#include "core2/fx/particle.h"
#include "core2/fx/pooled_effects.h"
#include "core2/fx/projectile_kinds.h"
#include "core2/fx/small_effects.h"
#include "core2/fx/splash.h"
#include "core2/util/heading.h"
#include "core1/math_scalar.h"
#include "core2/util/rand.h"
#include "core2/fx/trailsparkle.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodel.h"

#include <cmath>

namespace {

constexpr int32_t kSplashKind = 3;
constexpr float kDripSpread = 35.0f;
constexpr float kBubbleDepth = 30.0f;
constexpr float kBubbleSpread = 20.0f;
constexpr float kSidePuffSpeed = 100.0f;
constexpr float kStrokeDripSpread = 8.0f;
constexpr float kStrokeFan = 35.0f;

// The spring's puff: a trail sparkle of variant 2 and size 80 living 0.5 s, within 30
// of the player on x and z and 60 to 70 above it.
constexpr int32_t kSpringPuffVariant = 2;
constexpr int32_t kSpringPuffSize = 80;
constexpr float kSpringPuffLife = 0.5f;
constexpr float kSpringPuffReach = 30.0f;
constexpr float kSpringPuffLow = 60.0f;
constexpr float kSpringPuffHigh = 70.0f;

// The trot's dust: reach by the speed up to 1000, scattered up to 10 on x and z, raised
// 4, living 0.45 s.
constexpr float kDustTopSpeed = 1000.0f;
constexpr float kDustScatter = 10.0f;
constexpr float kDustRaise = 4.0f;
constexpr float kDustLife = 0.45f;

bool sLeftSide;

// Whether this update's probe found a water surface.
bool WaterFound() {
    return groundprobe_water_fresh() && groundprobe_water_height() != WATER_HEIGHT_NONE;
}

// The player's position on the water surface the probe found.
Vec3f OnSurface() {
    Vec3f at;
    player_pos_get(&at);
    at.y = groundprobe_water_height();
    return at;
}

} // namespace

void player_splash_effect(float) {
    if (!WaterFound()) {
        return;
    }
    const Vec3f at = OnSurface();
    ParticleEmitter* drops = fx_drips_new(&at, kDripSpread);
    fx_splash_spawn(kSplashKind, &at);
    if (drops != nullptr) {
        particle_emitter_set_velocity_range(drops, -350.0f, 300.0f, -350.0f, 350.0f, 500.0f, 350.0f);
        particle_emitter_spawn(drops, 10);
        particle_emitter_set_velocity_range(drops, -150.0f, 500.0f, -150.0f, 150.0f, 800.0f, 150.0f);
        particle_emitter_spawn(drops, 10);
    }
    fx_sprite_trail_burst(&at);
    const Vec3f below = { at.x, at.y - kBubbleDepth, at.z };
    if (ParticleEmitter* bubbles = fx_bubbles_new(&below, kBubbleSpread, at.y); bubbles != nullptr) {
        particle_emitter_set_velocity_range(bubbles, -60.0f, -250.0f, -60.0f, 60.0f, -150.0f, 60.0f);
        particle_emitter_spawn(bubbles, 8);
    }
}

void player_water_ripple(int32_t size) {
    const Vec3f at = OnSurface();
    fx_splash_spawn_with(size, &at, groundprobe_water_record());
}

void player_stroke_splash(int32_t hand) {
    if (!WaterFound()) {
        return;
    }
    Vec3f at;
    player_model_node_point_get(hand == 1 ? 7 : 8, &at);
    at.y = groundprobe_water_height();
    ParticleEmitter* drops = fx_drips_new(&at, kStrokeDripSpread);
    if (drops == nullptr) {
        return;
    }
    // Pitch from the vertical and speed: a fan of drops out around the heading.
    const float heading = heading_current();
    particle_emitter_set_velocity_range_alt(drops, -140.0f, heading - kStrokeFan, 200.0f, -120.0f, heading + kStrokeFan,
                                            250.0f);
    particle_emitter_spawn(drops, 3);
    particle_emitter_set_velocity_range_alt(drops, -100.0f, heading - kStrokeFan, 300.0f, -90.0f, heading + kStrokeFan,
                                            400.0f);
    particle_emitter_spawn(drops, 2);
}

void player_side_puff(void) {
    if (groundprobe_water_height() > player_pos_y()) {
        return;
    }
    sLeftSide = !sLeftSide;
    if (player_horizontal_speed() > kSidePuffSpeed) {
        fx_puff_at_offset(player_move_yaw_get() + (sLeftSide ? -20.0f : 20.0f), 20.0f);
    }
}

void player_trot_dust(float near, float far) {
    Vec3f at;
    player_pos_get(&at);
    const float reach = math_remap_clamped(player_horizontal_speed(), 0.0f, kDustTopSpeed, near, far);
    const float yaw = player_facing_get() * static_cast<float>(M_PI) / 180.0f;
    at.x += reach * std::sin(yaw) + rand_range(-kDustScatter, kDustScatter);
    at.y += kDustRaise;
    at.z += reach * std::cos(yaw) + rand_range(-kDustScatter, kDustScatter);
    fx_projectile_spawn_kind14(&at, kDustLife);
}

void player_spring_puff(void) {
    Vec3f at;
    player_pos_get(&at);
    at.x += rand_range(-kSpringPuffReach, kSpringPuffReach);
    at.y += rand_range(kSpringPuffLow, kSpringPuffHigh);
    at.z += rand_range(-kSpringPuffReach, kSpringPuffReach);
    fx_projectile11_set_variant(kSpringPuffVariant);
    fx_projectile11_set_size(kSpringPuffSize);
    fx_projectile_spawn_kind11(&at, kSpringPuffLife);
}
