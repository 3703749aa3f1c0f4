// The sparkle that follows a node of its owner's model for a moment (projectile kind
// 8), and the countdown size step the sparkles share.
#include "core1/math_scalar.h"
#include "core1/spriteanim.h"
#include "core2/ch/trajectory.h"
#include "core2/fx/effects.h"
#include "core2/fx/fxprop.h"
#include "core2/fx/projectile.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"

#include <algorithm>

namespace {

constexpr int32_t kKind = 8;
constexpr int32_t kCountdownStart = 20;
constexpr int32_t kFollowUntil = 16;
constexpr float kAnimSpeed = 3.0f;
constexpr float kSpinPerFrame = 7.0f;
constexpr int32_t kLateAlpha = 180;
constexpr int32_t kFrame = 12;
constexpr int32_t kDefaultAsset = 1811;
constexpr float kDrift = -0.05f;
constexpr float kWobble = 2.0f;

// Indexed by the countdown, which falls from 20 to 0, so a sparkle reads it from the back: 20, 40,
// 80, then shrinking step by step to 10.
constexpr int32_t kCountdownSizes[] = { 10, 10, 15, 20, 25, 30, 35, 40, 45, 50, 54,
                                        58, 62, 66, 70, 74, 76, 78, 80, 40, 20 };
constexpr int32_t kCountdownMax = sizeof(kCountdownSizes) / sizeof(kCountdownSizes[0]) - 1;

// The sprite asset for one owner model, and whether the sparkle drifts away from the node.
struct OwnerLook {
    int32_t modelId;
    int32_t asset;
    bool drifts;
};
constexpr OwnerLook kLooks[] = {
    { 955, 1815, true },  { 956, 1819, true },  { 960, 1816, true },  { 1361, 1816, true },
    { 961, 1818, true },  { 962, 1817, true },  { 1351, 1809, false }, { 1352, 1813, false },
};

// Scratch values.
constexpr int32_t kOffset = 0;
// The offset fills three values, x, y and z, from kOffset on, so the other indexes must stay clear
// of 0 to 2.
constexpr int32_t kDriftY = 4;
constexpr int32_t kCountdown = 5;

// A null owner counts as model 0, which the table lacks, so it gets the default asset without
// drift, as an unlisted model does.
OwnerLook LookOf(const ActorMarker* owner) {
    const int32_t modelId = owner != nullptr ? marker_model_id_get(owner) : 0;
    for (const OwnerLook& look : kLooks) {
        if (look.modelId == modelId) {
            return look;
        }
    }
    return { modelId, kDefaultAsset, false };
}

} // namespace

// Serves as the projectile's owner callback: the value given at spawn comes back as the node, and
// a result of 0 makes the update hide the sparkle.
int32_t fx_marker_node_point(ActorMarker* owner, int32_t node, Vec3f* out) {
    return marker_node_position(owner, node, out) ? 1 : 0;
}

void fx_sparkle_size_step(uint8_t prop, int32_t countdown) {
    const int32_t step = std::clamp(countdown, 0, kCountdownMax);
    fxprop_set_size(prop, kCountdownSizes[step], kCountdownSizes[step]);
    // Alpha rises from 40 at step 0 to 255 at step 8 and stays there; step 4 gives 147.
    fxprop_set_alpha(prop, static_cast<int32_t>(math_remap_clamped(static_cast<float>(step), 0.0f, 8.0f, 40.0f, 255.0f)));
}

void fx_marker_sparkle_spawn(ActorMarker* marker, int32_t value, bool seen) {
    // The owner is set before the spawn, since the start routine picks the look from it.
    fx_projectile_set_next_owner(marker, value, fx_marker_node_point);
    fx_projectile_spawn(kKind, seen ? 1 : 0);
}

void projectile_kind8_start(void) {
    float* scratch = fx_projectile_current_record();
    const uint8_t prop = fx_projectile_current_prop();
    const OwnerLook look = LookOf(fx_projectile_current_owner());
    scratch[kCountdown] = static_cast<float>(kCountdownStart);
    fx_sparkle_size_step(prop, kCountdownStart);
    fxprop_set_asset(prop, look.asset);
    if (look.drifts) {
        scratch[kOffset] = rand_range(-kWobble, kWobble);
        scratch[kOffset + 1] = 0.0f;
        scratch[kOffset + 2] = rand_range(-kWobble, kWobble);
        scratch[kDriftY] = kDrift;
    }
    SpriteAnim* anim = fx_projectile_current_spriteanim();
    spriteanim_mode_set(anim, SPRITEANIM_STOPPED);
    spriteanim_speed_set(anim, kAnimSpeed);
    const uint8_t trajectory = fx_projectile_current_trajectory();
    const Vec3f still = { 0.0f, 0.0f, 0.0f };
    // The trajectory is set still and serves to store the velocity, which the update adds to the
    // offset itself.
    trajectory_set_mode(trajectory, TRAJECTORY_STILL);
    trajectory_set_velocity(trajectory, &still);
}

void projectile_kind8_update(void) {
    float* scratch = fx_projectile_current_record();
    const int32_t countdown = static_cast<int32_t>(scratch[kCountdown]) - 1;
    scratch[kCountdown] = static_cast<float>(countdown);
    // The first update brings the countdown to 19 and the 21st to -1; the return keeps the steps
    // below from running on a released projectile.
    if (countdown < 0) {
        fx_projectile_current_release();
        return;
    }
    const uint8_t prop = fx_projectile_current_prop();
    fx_sparkle_size_step(prop, countdown);
    // Countdowns 19 to 16, four updates, follow the node; from 15 to 0 the sparkle is no longer
    // moved here.
    if (countdown >= kFollowUntil) {
        Vec3f point = { 0.0f, 0.0f, 0.0f };
        ProjectileOwnerFn follow = fx_projectile_current_callback();
        const bool shown = follow != nullptr && follow(fx_projectile_current_owner(), fx_projectile_current_value(), &point) != 0;
        // The mode is not set again once following ends, so a sparkle hidden at countdown 16 is
        // not shown again by this routine.
        fxprop_set_mode(prop, shown ? 0 : FXPROP_MODE_HIDDEN);
        const uint8_t trajectory = fx_projectile_current_trajectory();
        Vec3f velocity;
        trajectory_get_velocity(trajectory, &velocity);
        // The drift builds up in the velocity: from rest, the four following updates move the
        // offset by -0.05, -0.10, -0.15 and -0.20, half a unit down in all.
        velocity.y += scratch[kDriftY];
        trajectory_set_velocity(trajectory, &velocity);
        scratch[kOffset] += velocity.x;
        scratch[kOffset + 1] += velocity.y;
        scratch[kOffset + 2] += velocity.z;
        const Vec3f at = { point.x + scratch[kOffset], point.y + scratch[kOffset + 1], point.z + scratch[kOffset + 2] };
        fxprop_set_position(prop, &at);
        return;
    }
    // Replaces the alpha that the size step has just set, so it has to come after that call.
    fxprop_set_alpha(prop, kLateAlpha);
    fxprop_set_sprite_frame(prop, kFrame);
    Vec3f rotation;
    fxprop_get_rotation(prop, &rotation);
    rotation.y += kSpinPerFrame;
    fxprop_set_rotation(prop, &rotation);
}
