/*
 * Makes a prop float: it bobs on a sine wave, dips and tilts under the player's weight and springs
 * up when the player leaves. ring_bob_init records the rest position and rotation and must run
 * before ring_bob_update. Each update finds out whether the player stands on the prop, picks
 * targets for sink and tilt, and eases the current values toward them. The position and rotation
 * are rebuilt from the rest values each time, so the motion does not drift.
 */
#include "core2/fx/floating_bob.h"

#include "core2/ch/playerprobe.h"
#include "core2/world/collision_mesh.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"

#include <cmath>

namespace {

constexpr int32_t kGroundKeptMap = 34;
constexpr uint32_t kGroundMask = 0xF800FF0Fu;
constexpr float kGroundAbove = 1000.0f;
constexpr float kGroundBelow = 200.0f;
constexpr uint32_t kStandFlags = 256;
// Compared with a squared distance, so the reach is about 224 units.
constexpr float kStandRadiusSq = 50000.0f;
constexpr float kTiltFactor = 0.25f;
constexpr float kDip = -32.0f;
constexpr float kSettle = -7.0f;
constexpr float kDipSettleBelow = -20.0f;
constexpr float kSpring = 10.0f;
constexpr float kSpringSettleAbove = 5.0f;
constexpr float kTiltSmoothing = 0.075f;
constexpr float kSinkSmoothing = 0.2f;

// The ground under point on the map: its height, or false.
bool GroundBelow(const Vec3f& point, float* height) {
    const Vec3f from = { point.x, point.y + kGroundAbove, point.z };
    // Not const: the collision call writes the point it hit back into it, and the height is read
    // from there.
    Vec3f to = { point.x, point.y - kGroundBelow, point.z };
    Vec3f normal;
    if (mapmodel_collision_line(&from, &to, &normal, kGroundMask) == nullptr) {
        return false;
    }
    *height = to.y;
    return true;
}

bool PlayerStandsOn(const FloatingBob* bob) {
    // The floor flags must equal 256 exactly; any further bit set makes the test fail.
    if (groundprobe_floor_flags() != kStandFlags || !player_in_water_sinking()) {
        return false;
    }
    Vec3f player;
    player_pos_get(&player);
    const float dx = player.x - bob->restPosition.x;
    const float dy = player.y - bob->restPosition.y;
    const float dz = player.z - bob->restPosition.z;
    return dx * dx + dy * dy + dz * dz < kStandRadiusSq;
}

// bob->standing still holds the previous update's answer here, which is how stepping on and
// stepping off are noticed.
void UpdateTargets(FloatingBob* bob, bool standing) {
    if (!standing) {
        bob->targetTilt = { 0.0f, 0.0f, 0.0f };
        // Stepping off aims at 10 above rest; once sink has passed 5, the target returns to 0.
        if (bob->standing) {
            bob->targetSink = kSpring;
        } else if (bob->sink > kSpringSettleAbove) {
            bob->targetSink = 0.0f;
        }
        return;
    }
    Vec3f player;
    player_pos_get(&player);
    const float yaw = bob->restRotation.y * static_cast<float>(M_PI) / 180.0f;
    const float dz = bob->restPosition.z - player.z;
    const float dx = bob->restPosition.x - player.x;
    // Turns the player's offset into the prop's own axes. With yaw 0 and the player 40 units
    // toward +z, dz is -40 and the x tilt becomes 10 degrees.
    bob->targetTilt.x = -(cosf(yaw) * dz + sinf(yaw) * dx) * kTiltFactor;
    bob->targetTilt.z = (cosf(yaw) * dx - sinf(yaw) * dz) * kTiltFactor;
    // Stepping on aims at -32; after sink has gone below -20 the target eases to -7, where the
    // prop rests under load.
    if (!bob->standing) {
        bob->targetSink = kDip;
    } else if (bob->sink < kDipSettleBelow) {
        bob->targetSink = kSettle;
    }
}

} // namespace

void ring_bob_init(FloatingBob* bob, PropObject* object) {
    *bob = FloatingBob {};
    // Degrees per second, so a full bob takes 3.6 to 4.5 seconds and props side by side fall out
    // of step.
    bob->bobSpeed = rand_range(80.0f, 100.0f);
    propobject_position_get(object, &bob->restPosition);
    propobject_rotation_get(object, &bob->restRotation);
    float ground;
    if (map_current_id() == kGroundKeptMap && GroundBelow(bob->restPosition, &ground)) {
        bob->groundGap = bob->restPosition.y - ground;
    }
}

void ring_bob_update(FloatingBob* bob, PropObject* object, float dt) {
    bob->time += dt;
    const bool standing = PlayerStandsOn(bob);
    UpdateTargets(bob, standing);
    // Stored only after UpdateTargets has compared it with the new answer.
    bob->standing = standing ? 1 : 0;

    const float phase = bob->time * bob->bobSpeed * static_cast<float>(M_PI) / 180.0f;
    bob->offset.y = 10.0f * sinf(phase);
    bob->bobAngles.y = 2.0f * sinf(phase);
    bob->bobAngles.x = 4.5f * cosf(phase);

    float ground;
    if (map_current_id() == kGroundKeptMap && GroundBelow(bob->restPosition, &ground)) {
        // Keeps the height above the ground found at the start, so the prop rises and falls with
        // ground that moves.
        bob->restPosition.y = ground + bob->groundGap;
    }
    const Vec3f to = {
        bob->restPosition.x + bob->offset.x + bob->extraOffset.x,
        bob->restPosition.y + bob->sink + bob->offset.y,
        bob->restPosition.z + bob->offset.z + bob->extraOffset.z,
    };
    propobject_move_to(object, &to);

    bob->tilt.x += (bob->targetTilt.x - bob->tilt.x) * kTiltSmoothing;
    bob->tilt.z += (bob->targetTilt.z - bob->tilt.z) * kTiltSmoothing;
    // Each call covers a fifth of the remaining way: from 0 toward -32 it gives -6.4, -11.5,
    // -15.6, -18.9 and -21.5, so the dip turns after five calls. The prop was already moved above,
    // so the new sink shows at the next update.
    bob->sink += (bob->targetSink - bob->sink) * kSinkSmoothing;

    const Vec3f rotation = {
        bob->restRotation.x + bob->bobAngles.x + bob->tilt.x,
        bob->restRotation.y + bob->bobAngles.y,
        bob->restRotation.z + bob->tilt.z,
    };
    propobject_rotation_set(object, &rotation);
}
