// Timed sparkles: thrown up (projectile kind 14) or scattered (kind 16), spinning,
// shrinking and fading over the lifetime their spawner gives.
#include "core1/math_scalar.h"
#include "core1/spriteanim.h"
#include "core2/ch/trajectory.h"
#include "core2/state/frametime.h"
#include "core2/fx/fxprop.h"
#include "core2/fx/projectile.h"
#include "core2/fx/projectile_kinds.h"
#include "core2/util/rand.h"

namespace {

constexpr int32_t kKindThrownUp = 14;
constexpr int32_t kKindScattered = 16;
constexpr int32_t kFrame = 12;
constexpr float kTerminal = -22000.0f;
constexpr float kEndSize = 20.0f;
constexpr float kFadeIn = 0.1f;
constexpr float kShortLife = 0.3f;
constexpr float kFaint = 20.0f;
constexpr float kOpaque = 255.0f;
constexpr float kThrownUpPeak = 210.0f;

// Scratch values.
constexpr int32_t kAge = 0;
constexpr int32_t kLife = 1;
// The shared step function reads this index as the size to shrink from, so the start function of
// any kind that uses it has to store a value here.
constexpr int32_t kStartSize = 2;

// Common setup for both kinds. Everything goes through the current projectile, so it has to run
// while the new one is current. The animation is stopped because the sprite stays on one fixed
// frame; movement comes from the free-fall trajectory.
void Start(int32_t asset, float size, float gravity, const Vec3f& velocity) {
    fx_projectile_current_scratch_set(kStartSize, size);
    const uint8_t prop = fx_projectile_current_prop();
    fxprop_set_asset(prop, asset);
    fxprop_set_size(prop, static_cast<int32_t>(size), static_cast<int32_t>(size));
    fxprop_set_sprite_frame(prop, kFrame);
    spriteanim_mode_set(fx_projectile_current_spriteanim(), SPRITEANIM_STOPPED);
    const uint8_t trajectory = fx_projectile_current_trajectory();
    trajectory_set_mode(trajectory, TRAJECTORY_FREE_FALL);
    trajectory_set_gravity(trajectory, gravity, kTerminal);
    trajectory_set_velocity(trajectory, &velocity);
}

float ThrownUpFade(float age, float life) {
    return age < kFadeIn ? math_remap_clamped(age, 0.0f, kFadeIn, kFaint, kThrownUpPeak)
                         : math_remap_clamped(age, kFadeIn, life, kThrownUpPeak, kFaint);
}

} // namespace

// A negative spawn result means there is no new projectile, so nothing may be written through the
// current-projectile calls. Prop and trajectory each get the position, since each is set
// separately.
void fx_timed_sparkle_spawn(int32_t kind, const Vec3f* position, float life) {
    if (fx_projectile_spawn(kind, 1) < 0) {
        return;
    }
    fxprop_set_position(fx_projectile_current_prop(), position);
    trajectory_set_position(fx_projectile_current_trajectory(), position);
    fx_projectile_current_scratch_set(kLife, life);
    fx_projectile_current_scratch_set(kAge, 0.0f);
}

// One update of the current projectile, shared by several kinds that differ in spin, end size and
// fade function. Spin is added per call and is not scaled by frame time, whereas size and alpha
// follow the age in seconds.
void fx_timed_sparkle_step(float spin, float endSize, float (*fade)(float age, float life)) {
    const uint8_t prop = fx_projectile_current_prop();
    const float age = fx_projectile_current_scratch_get(kAge);
    const float life = fx_projectile_current_scratch_get(kLife);
    Vec3f rotation;
    fxprop_get_rotation(prop, &rotation);
    rotation.y += spin;
    fxprop_set_rotation(prop, &rotation);
    const float startSize = fx_projectile_current_scratch_get(kStartSize);
    // Linear from start to end size: from 50 to 20 over 1 s, the size at 0.5 s is 35.
    const int32_t size = static_cast<int32_t>(math_remap_clamped(age, 0.0f, life, startSize, endSize));
    fxprop_set_size(prop, size, size);
    fxprop_set_alpha(prop, static_cast<int32_t>(fade(age, life)));
    const float next = age + frametime_delta();
    fx_projectile_current_scratch_set(kAge, next);
    // Releasing comes last because every call above works on the current projectile. The
    // comparison uses the advanced age, so the values for the old age have already been applied.
    if (next > life) {
        fx_projectile_current_release();
    }
}

// A life under 0.3 s skips the fade-in and only fades out: with a life of 0.2, the alpha at 0.1 s
// is 137.5. Longer lives rise from 20 to 255 in the first 0.1 s before fading back to 20.
float fx_sparkle_fade(float age, float life) {
    if (life < kShortLife) {
        return math_remap_clamped(age, 0.0f, life, kOpaque, kFaint);
    }
    return age < kFadeIn ? math_remap_clamped(age, 0.0f, kFadeIn, kFaint, kOpaque)
                         : math_remap_clamped(age, kFadeIn, life, kOpaque, kFaint);
}

void fx_projectile_spawn_kind14(const Vec3f* position, float lifetime) {
    fx_timed_sparkle_spawn(kKindThrownUp, position, lifetime);
}

// Offsets a copy of the position by up to 30 units either way in x and z, and by 25 to 55 units
// upward, so repeated calls at one point spread out.
void fx_projectile_spawn_kind16(const Vec3f* position, float lifetime) {
    Vec3f at = *position;
    at.x += rand_range(-30.0f, 30.0f);
    at.y += 25.0f + rand_range(0.0f, 30.0f);
    at.z += rand_range(-30.0f, 30.0f);
    fx_timed_sparkle_spawn(kKindScattered, &at, lifetime);
}

void projectile_kind14_start(void) {
    // The size is cut to a whole number before it is stored, so the size to shrink from equals the
    // one given to the prop: 87.4 becomes 87.
    const float size = static_cast<float>(static_cast<int32_t>(80.0f + 20.0f * rand_unit()));
    Vec3f velocity;
    velocity.x = rand_range(-100.0f, 100.0f);
    velocity.y = 250.0f;
    velocity.z = rand_range(-100.0f, 100.0f);
    Start(1808, size, -800.0f, velocity);
}

void projectile_kind14_update(void) {
    fx_timed_sparkle_step(9.0f, kEndSize, ThrownUpFade);
}

void projectile_kind16_start(void) {
    Vec3f velocity;
    // Drifts slowly in any direction, downward included, unlike kind 14, which always starts with
    // an upward speed of 250.
    velocity.x = rand_range(-40.0f, 40.0f);
    velocity.y = rand_range(-40.0f, 40.0f);
    velocity.z = rand_range(-40.0f, 40.0f);
    Start(1811, 50.0f, -200.0f, velocity);
}

void projectile_kind16_update(void) {
    fx_timed_sparkle_step(8.0f, kEndSize, fx_sparkle_fade);
}
