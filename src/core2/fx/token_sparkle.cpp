// The token pickup sparkle: one sprite that spins, shrinks and fades out.
#include "core1/math_scalar.h"
#include "core1/spriteanim.h"
#include "core2/ch/trajectory.h"
#include "core2/fx/effects.h"
#include "core2/fx/fxprop.h"
#include "core2/fx/projectile.h"
#include "core2/fx/projectile_kinds.h"
#include "core2/util/rand.h"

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
// These indices must match those of the shared sparkle step, which reads age at 0 and start size
// at 2. The life at 1 is written by the shared spawn function.
constexpr int32_t kStartSize = 2;

// Opaque 0.08 s after the spawn, then from 0.1 s out to faint at the end of its life.
float TokenFade(float elapsed, float life) {
    // The two ramps do not meet: from 0.08 to 0.1 s the clamp holds the alpha at 255. With the
    // 0.45 s life, it is 137.5 both at 0.04 s on the way in and at 0.275 s on the way out.
    return elapsed < kFadeOutStart ? math_remap_clamped(elapsed, 0.0f, kFadeInEnd, kFaint, kOpaque)
                                   : math_remap_clamped(elapsed, kFadeOutStart, life, kOpaque, kFaint);
}

} // namespace

void fx_token_projectile_spawn(const Vec3f* position) {
    fx_timed_sparkle_spawn(kKind, position, kDuration);
}

void projectile_kind17_start(void) {
    fx_projectile_current_scratch_set(kElapsed, 0.0f);
    // Roughly 60 to 80, cut to a whole number so that the prop and the stored start size agree.
    const int32_t size = static_cast<int32_t>(rand_unit() * 20.0f + 60.0f);
    fx_projectile_current_scratch_set(kStartSize, static_cast<float>(size));
    const uint8_t prop = fx_projectile_current_prop();
    fxprop_set_asset(prop, kAsset);
    fxprop_set_size(prop, size, size);
    fxprop_set_sprite_frame(prop, kFrame);
    SpriteAnim* anim = fx_projectile_current_spriteanim();
    spriteanim_reset(anim);
    spriteanim_mode_set(anim, SPRITEANIM_STOPPED);
    // A still trajectory needs no gravity or velocity, so the sparkle stays where the token was.
    trajectory_set_mode(fx_projectile_current_trajectory(), TRAJECTORY_STILL);
}

// Ageing and release happen in the shared step; this kind supplies only its spin, its end size of
// 10 and its own fade.
void projectile_kind17_update(void) {
    fx_timed_sparkle_step(kSpinPerFrame, kEndSize, TokenFade);
}
