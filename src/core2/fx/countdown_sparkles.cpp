// The countdown sparkles thrown from beside the player (projectile kind 2), following
// an owner (kinds 9, 10, 12 and 13) or thrown around an owner actor (kind 15): each
// counts down from its start, sized by the countdown, follows for its first steps and
// then stays, falls or flies on its own until the countdown runs out.
#include "core1/init.h"
#include "core1/spriteanim.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/trajectory.h"
#include "core2/state/frametime.h"
#include "core2/fx/fxprop.h"
#include "core2/fx/projectile.h"
#include "core2/fx/projectile_kinds.h"
#include "core2/util/rand.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"

#include <cmath>

namespace {

// The one sprite frame Settle shows once a sparkle has stopped following its owner.
constexpr int32_t kFrame = 12;
// Added once per update and not scaled by the frame time.
constexpr float kSpinPerFrame = 7.0f;
constexpr float kTerminal = -22000.0f;
constexpr float kThrowGravity = -700.0f;
constexpr float kLaunchStep = 45.0f;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Scratch values.
enum Scratch {
    // These are indices into the current projectile's float record. The offset takes three slots,
    // 0 to 2, so a new value must not use 1 or 2.
    kOffset = 0,
    kCountdown = 5,
    kBig = 6,
    kSkip = 7,
};

// The angle kinds 2 and 15 throw along; each throw turns it by 45 degrees.
float sLaunchAngle;
// Kind 15's every-tenth counter: the tenth sparkle is a big one.
int32_t sTenth;

// Returns the angle from before the turn, so successive throws go 0, 45, 90 up to 315 and then 0
// again. Kinds 2 and 15 share the one angle, so a throw of either kind moves the other on.
float NextLaunchAngle() {
    const float angle = sLaunchAngle;
    sLaunchAngle = std::fmod(sLaunchAngle + kLaunchStep, 360.0f);
    return angle;
}

// The record belongs to whichever projectile is current, so the helpers built on this work only
// inside a projectile's start or update. The pointer is fetched anew in each helper rather than
// kept.
float* Scratch() {
    return fx_projectile_current_record();
}

Vec3f Offset() {
    const float* s = Scratch();
    return { s[kOffset], s[kOffset + 1], s[kOffset + 2] };
}

void SetOffset(const Vec3f& offset) {
    float* s = Scratch();
    s[kOffset] = offset.x;
    s[kOffset + 1] = offset.y;
    s[kOffset + 2] = offset.z;
}

// The common start of the kinds here. The prop is sized for the full countdown at once, so its
// first drawn size does not depend on an update having run.
void Begin(int32_t asset, int32_t countdown, const Vec3f& offset) {
    const uint8_t prop = fx_projectile_current_prop();
    Scratch()[kCountdown] = static_cast<float>(countdown);
    fx_sparkle_size_step(prop, countdown);
    fxprop_set_asset(prop, asset);
    spriteanim_mode_set(fx_projectile_current_spriteanim(), SPRITEANIM_STOPPED);
    SetOffset(offset);
}

// With no velocity of its own, the sparkle moves only where PlaceAt or FollowThenFall puts its
// prop.
void Still() {
    const uint8_t trajectory = fx_projectile_current_trajectory();
    const Vec3f zero = { 0.0f, 0.0f, 0.0f };
    trajectory_set_mode(trajectory, TRAJECTORY_STILL);
    trajectory_set_velocity(trajectory, &zero);
}

// Angle 0 throws along +z and 90 along +x. A speed of 250 at 45 degrees gives about 177 on each
// horizontal axis, while the vertical speed is passed separately.
void Throw(const Vec3f& from, float speed, float vertical) {
    const uint8_t trajectory = fx_projectile_current_trajectory();
    const float angle = NextLaunchAngle() * kDegToRad;
    const Vec3f velocity = { speed * std::sin(angle), vertical, speed * std::cos(angle) };
    trajectory_set_mode(trajectory, TRAJECTORY_FREE_FALL);
    trajectory_set_gravity(trajectory, kThrowGravity, kTerminal);
    trajectory_set_position(trajectory, &from);
    trajectory_set_velocity(trajectory, &velocity);
}

// One count down (when counting this update); false once it has run out and the
// projectile is released, else the prop is sized by the countdown.
bool Count(bool counting) {
    // The test is below zero, so a countdown of 20 that counts on every update is still shown at 0
    // after the 20th and is released on the 21st. When not counting, the size is set again from
    // the unchanged value. Callers must return on false, because the projectile has been released.
    float* s = Scratch();
    if (counting) {
        s[kCountdown] -= 1.0f;
    }
    if (s[kCountdown] < 0.0f) {
        fx_projectile_current_release();
        return false;
    }
    fx_sparkle_size_step(fx_projectile_current_prop(), static_cast<int32_t>(s[kCountdown]));
    return true;
}

int32_t Countdown() {
    return static_cast<int32_t>(Scratch()[kCountdown]);
}

bool EvenFrame() {
    return (game_frame_count() & 1) == 0;
}

// The owner's point; with showHidden the prop is hidden when the owner was not seen.
Vec3f OwnerPoint(bool showHidden) {
    // The point stays zero when there is no callback. Without showHidden the prop's visibility is
    // left as it was.
    Vec3f point = { 0.0f, 0.0f, 0.0f };
    ProjectileOwnerFn follow = fx_projectile_current_callback();
    const bool seen =
        follow != nullptr && follow(fx_projectile_current_owner(), fx_projectile_current_value(), &point) != 0;
    if (showHidden) {
        fxprop_set_mode(fx_projectile_current_prop(), seen ? 0 : FXPROP_MODE_HIDDEN);
    }
    return point;
}

void PlaceAt(const Vec3f& point, const Vec3f& offset) {
    const Vec3f at = { point.x + offset.x, point.y + offset.y, point.z + offset.z };
    fxprop_set_position(fx_projectile_current_prop(), &at);
}

void Spin() {
    const uint8_t prop = fx_projectile_current_prop();
    Vec3f rotation;
    fxprop_get_rotation(prop, &rotation);
    rotation.y += kSpinPerFrame;
    fxprop_set_rotation(prop, &rotation);
}

void Settle(int32_t alpha) {
    const uint8_t prop = fx_projectile_current_prop();
    fxprop_set_alpha(prop, alpha);
    fxprop_set_sprite_frame(prop, kFrame);
}

// Follows the owner's point until the countdown drops below followFrom, the offset
// sinking by fall per second; then sinks on its own at fallAfter per second.
void FollowThenFall(int32_t followFrom, float fall, float fallAfter) {
    // The sinking is scaled by the frame time. While following, the fall accumulates in the stored
    // offset, so it adds to the owner's movement instead of being overwritten by the next
    // placement.
    const float dt = frametime_delta();
    if (Countdown() >= followFrom) {
        Vec3f offset = Offset();
        offset.y -= fall * dt;
        SetOffset(offset);
        PlaceAt(OwnerPoint(false), offset);
        return;
    }
    // From here the prop's own position is the starting point, so the sparkle falls on from where
    // it was last placed, without a jump and without asking for the owner.
    const uint8_t prop = fx_projectile_current_prop();
    Vec3f at;
    fxprop_get_position(prop, &at);
    at.y -= fallAfter * dt;
    fxprop_set_position(prop, &at);
    Settle(255);
}

int32_t RandomChannel(float low, float high) {
    return static_cast<int32_t>(rand_range(low, high));
}

} // namespace

void projectile_kind2_start(void) {
    Vec3f player;
    player_pos_get(&player);
    const float facing = player_facing_get() * kDegToRad;
    // The height is 50 to 85 above the player. The sideways jitter of 10 is added to a point 48
    // units out along the facing, where facing 0 means +z.
    Vec3f offset = { rand_range(-10.0f, 10.0f), 50.0f + 35.0f * rand_unit(), rand_range(-10.0f, 10.0f) };
    offset.x += 48.0f * std::sin(facing);
    offset.z += 48.0f * std::cos(facing);
    Begin(1811, 20, offset);
    fxprop_set_position(fx_projectile_current_prop(), &player);
    Throw(player, 250.0f, 250.0f);
}

void projectile_kind2_update(void) {
    if (!Count(true)) {
        return;
    }
    // Count has already run, so from a start of 20 the sparkle is placed beside the player at 19,
    // 18, 17 and 16. From 15 on only the throw's trajectory moves it, and it spins.
    if (Countdown() < 16) {
        Spin();
        return;
    }
    Vec3f player;
    Vec3f velocity;
    player_pos_get(&player);
    player_velocity_get(&velocity);
    const float dt = frametime_delta();
    // Leads the player by one frame of horizontal movement, so the sparkle keeps up with a running
    // player. The height is not led.
    const Vec3f point = { player.x + dt * velocity.x, player.y, player.z + dt * velocity.z };
    PlaceAt(point, Offset());
}

void projectile_kind9_start(void) {
    Begin(1808, 20, { rand_range(-50.0f, 50.0f), -65.0f, rand_range(-50.0f, 50.0f) });
    fxprop_set_color(fx_projectile_current_prop(), 225, 255, 0);
    Still();
}

void projectile_kind9_update(void) {
    if (!Count(true)) {
        return;
    }
    // Follows at 19 to 16. After that nothing moves it, as its trajectory is still, and it stays
    // at its last place at alpha 190.
    if (Countdown() > 15) {
        PlaceAt(OwnerPoint(true), Offset());
        return;
    }
    Settle(190);
}

void projectile_kind10_start(void) {
    Begin(1807, 20, { rand_range(-40.0f, 40.0f), rand_range(-40.0f, 40.0f), rand_range(-40.0f, 40.0f) });
    fxprop_set_color(fx_projectile_current_prop(), 255, 230, 245);
    Still();
}

void projectile_kind10_update(void) {
    // Counting on even frames only makes the countdown of 20 last about twice as many frames.
    // Following ends once the value drops from 19 to 18.
    if (Count(EvenFrame())) {
        FollowThenFall(19, 200.0f, 200.0f);
    }
}

void projectile_kind12_start(void) {
    const int32_t red = RandomChannel(210.0f, 255.0f);
    const int32_t green = RandomChannel(190.0f, 255.0f);
    const int32_t blue = RandomChannel(200.0f, 255.0f);
    Begin(1807, 14, { rand_range(-40.0f, 40.0f), 0.0f, rand_range(-40.0f, 40.0f) });
    fxprop_set_color(fx_projectile_current_prop(), red, green, blue);
    Still();
}

void projectile_kind12_update(void) {
    if (Count(EvenFrame())) {
        // Both fall rates are 40, so the sinking does not change speed when the sparkle leaves its
        // owner.
        FollowThenFall(13, 40.0f, 40.0f);
    }
}

void projectile_kind13_start(void) {
    int32_t asset = 1809;
    // Asset 1809 has a chance of 25 percent; the rest is split evenly, 37.5 percent each for 1814
    // and 1808.
    if (rand_unit() >= 0.25f) {
        asset = rand_unit() < 0.5f ? 1814 : 1808;
    }
    Begin(asset, 20, { rand_range(-30.0f, 30.0f), rand_range(-30.0f, 30.0f), rand_range(-30.0f, 30.0f) });
    fxprop_set_color(fx_projectile_current_prop(), 255, 255, 255);
    Still();
}

void projectile_kind13_update(void) {
    if (Count(true)) {
        // This kind counts on every update, so it follows only at 19. From 18 on it drops on its
        // own, at 200 instead of 80 per second.
        FollowThenFall(19, 80.0f, 200.0f);
    }
}

void projectile_kind15_start(void) {
    // The counter is stepped before the test, so from zero the first nine sparkles see 1 to 9 and
    // the tenth wraps to 0 and is big. It is shared by all owners.
    sTenth = (sTenth + 1) % 10;
    const bool big = sTenth == 0;
    Begin(1811, 20, { rand_range(-10.0f, 10.0f), 10.0f + 45.0f * rand_unit(), rand_range(-10.0f, 10.0f) });
    Scratch()[kBig] = big ? 1.0f : 0.0f;
    Scratch()[kSkip] = 0.0f;
    spriteanim_speed_set(fx_projectile_current_spriteanim(), big ? 16.0f : 3.0f);
    const float speed = big ? 400.0f + rand_range(-75.0f, 75.0f) : 250.0f + rand_range(-50.0f, 50.0f);
    ActorRecord* owner = marker_get_actor(fx_projectile_current_owner());
    const Vec3f from = owner != nullptr ? owner->position : Vec3f { 0.0f, 0.0f, 0.0f };
    fxprop_set_position(fx_projectile_current_prop(), &from);
    // A big sparkle gets a speed of 325 to 475 and rises at 1.5 times that; a small one gets 200
    // to 300 and rises at the same rate.
    Throw(from, speed, (big ? 1.5f : 1.0f) * speed);
}

void projectile_kind15_update(void) {
    float* s = Scratch();
    bool counting = true;
    if (s[kBig] != 0.0f) {
        // A big sparkle flips kSkip on each update and counts only when it becomes 1: the first
        // update counts, the second does not. It therefore lasts about twice as long as a small
        // one.
        s[kSkip] = s[kSkip] != 0.0f ? 0.0f : 1.0f;
        counting = s[kSkip] != 0.0f;
    }
    if (!Count(counting)) {
        return;
    }
    if (Countdown() < 16) {
        Spin();
        return;
    }
    ActorRecord* owner = marker_get_actor(fx_projectile_current_owner());
    // With the owner gone there is nothing to follow, so the prop is not placed; the countdown has
    // already been stepped and still ends the sparkle.
    if (owner == nullptr) {
        return;
    }
    const float dt = frametime_delta();
    const Vec3f point = { owner->position.x + dt * owner->velocity.x, owner->position.y,
                          owner->position.z + dt * owner->velocity.z };
    PlaceAt(point, Offset());
}
