// The first-person view: the camera eases from where it is to the player's eyes, looks
// around there with the stick, and eases back; the player model is hidden while the
// camera is close to the eyes.
#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core2/state/frametime.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/nc/camera_smoothing.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves a camera between an outside pose and the player's eyes, one step per call of
// firstperson_camera_update. The state picks the step, and a timer running from 1 to 0 seconds
// drives both eases. The target position and rotation come from the setters, and looking around
// hands the target rotation to the stick code. Entering turns into looking and leaving into done
// when the timer ends; off and done leave the caller's camera untouched.
enum ViewState : uint8_t {
    kOff = 0,
    kEntering = 1,
    kLooking = 2,
    kLeaving = 3,
    kDone = 4,
};

constexpr float kNear = 40.0f;

// Position and rotation are the pose handed out, target is the pose at the eyes, and saved is
// where the current entry began.
struct FirstPersonView {
    Vec3f position;
    Vec3f rotation;
    Vec3f targetPosition;
    Vec3f targetRotation;
    Vec3f savedPosition;
    Vec3f savedRotation;
    float timer;
    uint8_t state;
};

FirstPersonView sView = {};

float* At(Vec3f& v, int32_t k) {
    return k == 0 ? &v.x : (k == 1 ? &v.y : &v.z);
}

float Get(const Vec3f& v, int32_t k) {
    return k == 0 ? v.x : (k == 1 ? v.y : v.z);
}

bool NearTarget() {
    const float dx = sView.position.x - sView.targetPosition.x;
    const float dy = sView.position.y - sView.targetPosition.y;
    const float dz = sView.position.z - sView.targetPosition.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) < kNear;
}

void CountDown() {
    // Stopping at exactly 0 is what lets Enter and Leave test for equality.
    sView.timer = std::max(sView.timer - frametime_delta(), 0.0f);
}

void Enter() {
    CountDown();
    for (int32_t k = 0; k < 3; k++) {
        *At(sView.position, k) =
            math_remap_sine_eased(sView.timer, 1.0f, 0.0f, Get(sView.savedPosition, k), Get(sView.targetPosition, k));
        // The turn uses the last half second, while the position uses the whole second. It is
        // added as a difference and wrapped: 350 with a turn of 20 ends at 10.
        const float turn = math_angle_diff(Get(sView.targetRotation, k), Get(sView.savedRotation, k));
        *At(sView.rotation, k) = math_angle_wrap_360(Get(sView.savedRotation, k) +
                                                     math_remap_sine_eased(sView.timer, 0.5f, 0.0f, 0.0f, turn));
    }
    if (sView.timer == 0.0f) {
        sView.state = kLooking;
    }
    if (NearTarget() && player_model_visible()) {
        player_mode_value_set(0);
    }
}

void Look() {
    sView.position = sView.targetPosition;
    camera_rotation_approach_set_params(10.0f, 20.0f, 120.0f, 200.0f);
    camera_first_person_angles(&sView.targetRotation, &sView.rotation);
    sView.rotation.z = 0.0f;
}

// The end pose is the caller's camera, read anew on each call, so the view still meets it if it
// moves meanwhile.
void Leave(const Vec3f& position, const Vec3f& rotation) {
    CountDown();
    for (int32_t k = 0; k < 3; k++) {
        *At(sView.position, k) =
            math_remap_sine_eased(sView.timer, 1.0f, 0.0f, Get(sView.targetPosition, k), Get(position, k));
        // Mirrors Enter: the turn takes the first half second and is finished while the position
        // is still moving.
        const float turn = math_angle_diff(Get(rotation, k), Get(sView.targetRotation, k));
        *At(sView.rotation, k) = math_angle_wrap_360(Get(sView.targetRotation, k) +
                                                     math_remap_sine_eased(sView.timer, 1.0f, 0.5f, 0.0f, turn));
    }
    if (sView.timer == 0.0f) {
        sView.state = kDone;
    }
    // The visibility test keeps the mode from being set again on each later step.
    if (!NearTarget() && !player_model_visible()) {
        player_mode_value_set(1);
    }
}

} // namespace

void firstperson_reset(void) {
    sView = {};
}

void firstperson_set_state(int32_t state) {
    if (state == kEntering) {
        // Coming back in while still leaving starts from the view's own pose, so the picture
        // doesn't jump to the game camera first.
        if (sView.state == kLeaving) {
            sView.savedPosition = sView.position;
            sView.savedRotation = sView.rotation;
        } else {
            camera_position_get(&sView.position);
            camera_rotation_get(&sView.rotation);
            sView.savedPosition = sView.position;
            sView.savedRotation = sView.rotation;
        }
        sView.timer = 1.0f;
    } else if (state == kLeaving) {
        sView.timer = 1.0f;
    }
    sView.state = static_cast<uint8_t>(state);
}

void firstperson_position_set(const Vec3f* point) {
    sView.targetPosition = *point;
}

void firstperson_rotation_set(const Vec3f* angles) {
    sView.targetRotation = { math_angle_wrap_360(angles->x), math_angle_wrap_360(angles->y),
                             math_angle_wrap_360(angles->z) };
}

int32_t firstperson_state_get(void) {
    return sView.state;
}

void firstperson_rotation_get(Vec3f* out) {
    *out = sView.targetRotation;
}

// Measured against the target position, the eyes, in whatever state the view is.
bool firstperson_near_start(void) {
    return NearTarget();
}

void firstperson_camera_update(Vec3f* position, Vec3f* rotation) {
    switch (sView.state) {
        case kEntering:
            Enter();
            break;
        case kLooking:
            Look();
            break;
        case kLeaving:
            Leave(*position, *rotation);
            break;
        default:
            return;
    }
    *position = sView.position;
    *rotation = sView.rotation;
}
