// The token pickup sparkle: one sprite that spins, shrinks and fades out.
#include "core1/math_scalar.h"
#include "core1/spriteanim.h"
#include "core2/ch/trajectory.h"
#include "core2/frametime.h"
#include "core2/fx/effects.h"
#include "core2/fx/fxprop.h"
#include "core2/fx/projectile.h"
#include "core2/rand.h"

namespace {

constexpr int32_t kKind = 17;
constexpr int32_t kAsset = 1816;
constexpr int32_t kFrame = 12;
constexpr float kDuration = 0.45f;
constexpr float kSpinPerFrame = 9.0f;
constexpr float kEndSize = 10.0f;
constexpr float kFadeInEnd = 0.08f;
constexpr float kFadeOutStart = 0.1f;
constexpr float kFaint = 20.0f;
constexpr float kOpaque = 255.0f;

// Scratch values.
constexpr int32_t kElapsed = 0;
constexpr int32_t kLife = 1;
constexpr int32_t kStartSize = 2;

} // namespace

void fx_token_projectile_spawn(const Vec3f* position) {
    if (fx_projectile_spawn(kKind, 1) < 0) {
        return;
    }
    fxprop_set_position(fx_projectile_current_prop(), position);
    trajectory_set_position(fx_projectile_current_trajectory(), position);
    fx_projectile_current_scratch_set(kLife, kDuration);
}

void projectile_kind17_start(void) {
    fx_projectile_current_scratch_set(kElapsed, 0.0f);
    const int32_t size = static_cast<int32_t>(rand_unit() * 20.0f + 60.0f);
    fx_projectile_current_scratch_set(kStartSize, static_cast<float>(size));
    const uint8_t prop = fx_projectile_current_prop();
    fxprop_set_asset(prop, kAsset);
    fxprop_set_size(prop, size, size);
    fxprop_set_sprite_frame(prop, kFrame);
    SpriteAnim* anim = fx_projectile_current_spriteanim();
    spriteanim_reset(anim);
    spriteanim_mode_set(anim, SPRITEANIM_STOPPED);
    trajectory_set_mode(fx_projectile_current_trajectory(), TRAJECTORY_STILL);
}

void projectile_kind17_update(void) {
    const uint8_t prop = fx_projectile_current_prop();
    const float elapsed = fx_projectile_current_scratch_get(kElapsed);
    const float life = fx_projectile_current_scratch_get(kLife);
    Vec3f rotation;
    fxprop_get_rotation(prop, &rotation);
    rotation.y += kSpinPerFrame;
    fxprop_set_rotation(prop, &rotation);
    const float startSize = fx_projectile_current_scratch_get(kStartSize);
    const int32_t size = static_cast<int32_t>(math_remap_clamped(elapsed, 0.0f, life, startSize, kEndSize));
    fxprop_set_size(prop, size, size);
    const float alpha = elapsed < kFadeOutStart ? math_remap_clamped(elapsed, 0.0f, kFadeInEnd, kFaint, kOpaque)
                                                : math_remap_clamped(elapsed, kFadeOutStart, life, kOpaque, kFaint);
    fxprop_set_alpha(prop, static_cast<int32_t>(alpha));
    const float next = elapsed + frametime_delta();
    fx_projectile_current_scratch_set(kElapsed, next);
    if (next > life) {
        fx_projectile_current_release();
    }
}
