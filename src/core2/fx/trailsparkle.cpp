// The trail sparkle projectile kind, and the burst of them a splash into water throws.
#include "core2/fx/trailsparkle.h"

#include "core1/math_scalar.h"
#include "core1/spriteanim.h"
#include "core2/ch/trajectory.h"
#include "core2/fx/effects.h"
#include "core2/state/frametime.h"
#include "core2/fx/fxprop.h"
#include "core2/fx/projectile.h"
#include "core2/fx/projectile_kinds.h"
#include "core2/util/rand.h"

namespace {

constexpr int32_t kKind = 11;
constexpr int32_t kBaseAsset = 1808;
constexpr int32_t kRenderType = 12;
constexpr float kThrowSpeed = 100.0f;
constexpr float kGravity = -600.0f;
constexpr float kTerminal = -22000.0f;
constexpr float kSpinPerFrame = 8.0f;
constexpr float kEndSize = 20.0f;

// Scratch values.
constexpr int32_t kAge = 0;
constexpr int32_t kLife = 1;
// Not the index the shared timed sparkle step reads, which is 2. This kind therefore has an update
// of its own.
constexpr int32_t kStartSize = 8;

// Settings for sparkles spawned later. They keep their values until set again, so a caller that
// needs a particular look sets both before spawning.
int32_t sVariant = 0;
int32_t sSize = 0;

} // namespace

void fx_projectile11_set_variant(int32_t variant) {
    sVariant = variant;
}

void fx_projectile11_set_size(int32_t size) {
    sSize = size;
}

// The current-projectile calls are valid here only after a successful spawn, so a negative result
// leaves at once and the request is dropped.
void fx_projectile_spawn_kind11(const Vec3f* position, float life) {
    if (fx_projectile_spawn(kKind, 1) < 0) {
        return;
    }
    fxprop_set_position(fx_projectile_current_prop(), position);
    trajectory_set_position(fx_projectile_current_trajectory(), position);
    fx_projectile_current_scratch_set(kLife, life);
    fx_projectile_current_scratch_set(kAge, 0.0f);
}

void projectile_kind11_start(void) {
    // Each sparkle keeps its own copy of the size, so a later change of the shared setting does
    // not alter the shrinking of those already in flight.
    fx_projectile_current_scratch_set(kStartSize, static_cast<float>(sSize));
    const uint8_t prop = fx_projectile_current_prop();
    // The variant is an offset from the base asset: 0 gives 1808, 3 gives 1811. It is not
    // range-checked.
    fxprop_set_asset(prop, kBaseAsset + sVariant);
    fxprop_set_size(prop, sSize, sSize);
    fxprop_set_sprite_type(prop, kRenderType);
    SpriteAnim* anim = fx_projectile_current_spriteanim();
    spriteanim_reset(anim);
    spriteanim_mode_set(anim, SPRITEANIM_STOPPED);
    Vec3f velocity;
    // Each axis is drawn separately from -100 to 100, so sparkles spawned at one point fly apart,
    // some of them downward at first.
    velocity.x = rand_range(-kThrowSpeed, kThrowSpeed);
    velocity.y = rand_range(-kThrowSpeed, kThrowSpeed);
    velocity.z = rand_range(-kThrowSpeed, kThrowSpeed);
    const uint8_t trajectory = fx_projectile_current_trajectory();
    trajectory_set_mode(trajectory, TRAJECTORY_FREE_FALL);
    trajectory_set_gravity(trajectory, kGravity, kTerminal);
    trajectory_set_velocity(trajectory, &velocity);
}

void projectile_kind11_update(void) {
    const uint8_t prop = fx_projectile_current_prop();
    const float age = fx_projectile_current_scratch_get(kAge);
    const float life = fx_projectile_current_scratch_get(kLife);
    const float startSize = fx_projectile_current_scratch_get(kStartSize);
    // The roll is a fixed step per update, while size and alpha depend on the age in seconds.
    fxprop_add_roll(prop, kSpinPerFrame);
    // With a start size of 50 and a life of 0.5 s, the size at 0.25 s is 35. A start size below 20
    // would grow instead of shrink.
    const int32_t size = static_cast<int32_t>(math_remap_clamped(age, 0.0f, life, startSize, kEndSize));
    fxprop_set_size(prop, size, size);
    fxprop_set_alpha(prop, static_cast<int32_t>(fx_sparkle_fade(age, life)));
    const float next = age + frametime_delta();
    fx_projectile_current_scratch_set(kAge, next);
    // Kept at the end, after the last use of the current projectile.
    if (next > life) {
        fx_projectile_current_release();
    }
}

void fx_sprite_trail_burst(const Vec3f* position) {
    // The splash's sparkles: plain trail sparkles of a middle size thrown up from the point.
    constexpr int32_t kBurstCount = 6;
    constexpr int32_t kBurstSize = 50;
    constexpr float kBurstLife = 0.5f;
    if (position == nullptr) {
        return;
    }
    // Both settings are made before the loop because the start function reads them. They stay at 0
    // and 50 after the burst, so later spawns inherit them unless they are set again.
    fx_projectile11_set_variant(0);
    fx_projectile11_set_size(kBurstSize);
    // A spawn that fails is skipped without ending the loop, so a burst may show fewer than six
    // sparkles.
    for (int32_t n = 0; n < kBurstCount; n++) {
        fx_projectile_spawn_kind11(position, kBurstLife);
    }
}
