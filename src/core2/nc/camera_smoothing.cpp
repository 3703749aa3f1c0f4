/*
 * Steps the shared camera record gDynamicCamera, or variables the caller owns, toward targets
 * passed in on each call. Setters store gains, dampings and limits in the record and the update
 * calls read them back, so the parameters have to be set before the first step. The position
 * spring, the rotation approach and camera_value_approach repeat a small fixed step
 * camera_substeps() times, while the other springs and the accelerating angle take one step per
 * call from frametime_delta(). The blend keeps its own state in the record and changes just the
 * position and rotation handed to it.
 */
#include "core2/nc/camera_smoothing.h"

#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core2/state/frametime.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_dynamic_internal.h"

namespace {

// The wall code works on this same record: its relocation writes position and clears both spring
// velocities, so keep no copy of them between calls.
DynamicCamera& sCam = gDynamicCamera;

// One sub-step's share of a second (the springs' sub-steps are 1/300 s) and the
// rotation spring's damping scale; both products are taken in double precision.
constexpr double kSubstep = 0.003333;
constexpr double kRotationDamping = 0.0333;
// Five steps of 1/300 s cover 1/60 s, so a frame that took two retraces runs ten steps instead of
// larger ones.
constexpr int32_t kSubstepsPerRetrace = 5;

// Angle approach: the slowest speed inside the window.
constexpr float kApproachMinSpeed = 10.0f;
// An angle spring snaps within this many degrees.
constexpr float kAngleSnap = 0.5f;

// A moved value overshot its target: it moved farther than the gap, toward it.
bool Overshoots(float step, float gap) {
    // The product demands equal signs: step 3 with gap 2 overshoots, step -3 with gap 2 is still
    // moving away and does not. A zero gap gives false.
    return math_fabsf(step) > math_fabsf(gap) && step * gap > 0.0f;
}

// Velocity is distance per sub-step, not per second. It is drawn toward gap * kSubstep * gain by
// the share kSubstep * damping: from rest with gap 10, gain 30 and damping 60, the wanted velocity
// is 1.0, the share 0.2, and the first move 0.2.
void AxisSpring(float* position, float* velocity, float target) {
    const float gap = target - *position;
    *velocity = static_cast<float>(*velocity + (gap * kSubstep * sCam.positionSpring.gain - *velocity) * kSubstep *
                                                   sCam.positionSpring.damping);
    // Unlike Overshoots, this also accepts a zero product, so an axis already on its target drops
    // any leftover velocity instead of drifting past.
    if (math_fabsf(*velocity) > math_fabsf(gap) && *velocity * gap >= 0.0f) {
        *velocity = 0.0f;
        *position = target;
    }
    *position += *velocity;
}

// Velocity is in degrees per call. The frame time scales only the wanted velocity; the damping
// share is the same however long the frame was.
void AngleSpringStep(float* angle, float* velocity, float target, float dt) {
    const float gap = math_angle_diff(target, *angle);
    *velocity = static_cast<float>(*velocity + (gap * dt * sCam.rotationSpring.gain - *velocity) * kRotationDamping *
                                                   sCam.rotationSpring.damping);
    // Zeroing the velocity matters for the final line too, which still runs: it then adds nothing
    // and just wraps the target.
    if (Overshoots(*velocity, gap)) {
        *velocity = 0.0f;
        *angle = target;
    }
    *angle = math_angle_wrap_360(*angle + *velocity);
}

// Gives the move for one sub-step in degrees. With gain 4, limit 90 and gap 90 the raw step is
// 1.2, but the limit allows 0.3, which over five sub-steps is 1.5 degrees per retrace.
float ApproachStep(float gain, float limit, float gap) {
    const float step = static_cast<float>(gain * kSubstep * gap);
    return math_clamp_symmetric(step, static_cast<float>(limit * kSubstep));
}

// The gap is measured again in each sub-step, so the motion slows as it closes. There is no
// velocity to carry over and no snap; roll is left alone.
void Approach(const Vec3f* target, Vec3f* current) {
    const int32_t n = camera_substeps();
    for (int32_t i = 0; i < n; i++) {
        const float pitchStep =
            ApproachStep(sCam.approachPitchGain, sCam.approachPitchLimit, math_angle_diff(target->x, current->x));
        const float yawStep =
            ApproachStep(sCam.approachYawGain, sCam.approachYawLimit, math_angle_diff(target->y, current->y));
        current->x = math_angle_wrap_360(current->x + pitchStep);
        current->y = math_angle_wrap_360(current->y + yawStep);
    }
}

} // namespace

int32_t camera_substeps(void) {
    return kSubstepsPerRetrace * frametime_retraces();
}

void camera_spring_set_params(float gain, float damping) {
    sCam.positionSpring.gain = gain;
    sCam.positionSpring.damping = damping;
}

void camera_spring_update(const Vec3f* target) {
    Vec3f& velocity = sCam.positionSpring.velocity;
    if (camera_is_updating()) {
        // Without this the spring would carry the speed from before the cut into its next ordinary
        // step.
        vec3f_clear(&velocity);
        sCam.position = *target;
        return;
    }
    const int32_t n = camera_substeps();
    // The axes are independent, so one may snap to its target some sub-steps before the others.
    for (int32_t i = 0; i < n; i++) {
        AxisSpring(&sCam.position.x, &velocity.x, target->x);
        AxisSpring(&sCam.position.y, &velocity.y, target->y);
        AxisSpring(&sCam.position.z, &velocity.z, target->z);
    }
}

void camera_rotation_spring_set_params(float gain, float damping) {
    sCam.rotationSpring.gain = gain;
    sCam.rotationSpring.damping = damping;
}

// Roll is copied only by the immediate snap; the spring itself moves pitch and yaw and leaves roll
// as it was.
void camera_rotation_spring_update(const Vec3f* target) {
    Vec3f& velocity = sCam.rotationSpring.velocity;
    if (camera_is_updating()) {
        vec3f_clear(&velocity);
        sCam.rotation = *target;
        return;
    }
    const float dt = frametime_delta();
    AngleSpringStep(&sCam.rotation.x, &velocity.x, target->x, dt);
    AngleSpringStep(&sCam.rotation.y, &velocity.y, target->y, dt);
}

void camera_rotation_spring_clear(void) {
    vec3f_clear(&sCam.rotationSpring.velocity);
}

void camera_rotation_approach_set_params(float pitchGain, float yawGain, float pitchLimit, float yawLimit) {
    sCam.approachPitchGain = pitchGain;
    sCam.approachYawGain = yawGain;
    sCam.approachPitchLimit = pitchLimit;
    sCam.approachYawLimit = yawLimit;
}

void camera_rotation_approach(const Vec3f* target) {
    Approach(target, &sCam.rotation);
}

void camera_first_person_angles(const Vec3f* target, Vec3f* current) {
    Approach(target, current);
}

void camera_angle_approach_accel(float target, float* angle, float* speed, float acceleration, float maxSpeed,
                                 float window) {
    // The exact comparison can succeed because the overshoot branch below stores target itself in
    // the angle.
    if (*angle == target) {
        *speed = 0.0f;
        return;
    }
    const float dt = frametime_delta();
    const float gap = math_angle_diff(target, *angle);
    // Inside the window the speed comes from the gap alone and the earlier speed is discarded. Its
    // minimum keeps the angle from creeping ever slower, so a step finally exceeds the gap and
    // snaps.
    if (math_fabsf(gap) < window) {
        *speed = math_remap_signed(gap, 0.0f, window, kApproachMinSpeed, maxSpeed);
    } else {
        *speed += gap > 0.0f ? acceleration * dt : -acceleration * dt;
        *speed = math_clamp_symmetric(*speed, maxSpeed);
    }
    // Speed is in degrees per second: at 90 and a frame of 1/30 s the step is 3, so a remaining
    // gap of 2 ends on the target.
    const float step = *speed * dt;
    if (Overshoots(step, gap)) {
        *speed = 0.0f;
        *angle = target;
    } else {
        *angle = math_angle_wrap_360(*angle + step);
    }
}

void camera_angle_spring(float target, float* angle, float* velocity, float gain, float damping) {
    const float gap = math_angle_diff(target, *angle);
    *velocity = static_cast<float>((gap * frametime_delta() * gain - *velocity) * kRotationDamping * damping);
    if (math_fabsf(gap) < kAngleSnap || Overshoots(*velocity, gap)) {
        *velocity = 0.0f;
        *angle = target;
    }
    *angle = math_angle_wrap_360(*angle + *velocity);
}

// No time factor enters, so gain and damping are per sub-step. With gap 10, gain 0.1 and damping
// 0.5 from rest, the velocity is 0.5, then 0.725 for the remaining gap of 9.5.
void camera_value_approach(float* velocity, float* value, float target, float gain, float damping) {
    const int32_t n = camera_substeps();
    for (int32_t i = 0; i < n; i++) {
        const float gap = target - *value;
        *velocity += (gap * gain - *velocity) * damping;
        if (math_fabsf(*velocity) > math_fabsf(gap) && *velocity * gap >= 0.0f) {
            *velocity = 0.0f;
            *value = target;
            return;
        }
        *value += *velocity;
    }
}

void camera_blend_reset(void) {
    sCam.blend.state = 0;
}

// Call this while the record still holds the old view, since that is captured here. State 1 means
// captured, 2 fading, 0 no blend.
void camera_blend_start(float seconds) {
    CameraBlend& blend = sCam.blend;
    blend.remaining = seconds;
    blend.total = seconds;
    blend.fromPosition = sCam.position;
    blend.fromRotation = sCam.rotation;
    blend.state = 1;
}

void camera_blend_apply(Vec3f* position, Vec3f* rotation) {
    CameraBlend& blend = sCam.blend;
    if (blend.state == 0) {
        return;
    }
    // The offset is measured once, against the first view the new controller delivers. Later
    // movement of that controller then shows through while the offset fades.
    if (blend.state == 1) {
        vec3f_sub(&blend.positionOffset, &blend.fromPosition, position);
        blend.rotationOffset = { math_angle_diff(blend.fromRotation.x, rotation->x),
                                 math_angle_diff(blend.fromRotation.y, rotation->y), 0.0f };
        blend.state = 2;
    }
    blend.remaining -= frametime_delta();
    // This also ends a blend of zero seconds on its first call, before total is used as a range.
    if (blend.remaining <= 0.0f) {
        blend.state = 0;
        return;
    }
    // With 0.5 of 2 seconds left the share is 0.25, so an offset of 100 still adds 25.
    const float share = math_remap_clamped(blend.remaining, 0.0f, blend.total, 0.0f, 1.0f);
    position->x += blend.positionOffset.x * share;
    position->y += blend.positionOffset.y * share;
    position->z += blend.positionOffset.z * share;
    rotation->x = math_angle_wrap_360(rotation->x + blend.rotationOffset.x * share);
    rotation->y = math_angle_wrap_360(rotation->y + blend.rotationOffset.y * share);
    rotation->z = 0.0f;
}

void camera_angles_to(Vec3f* out, const Vec3f* target) {
    camera_angles_from_points(out, target, &sCam.position);
}

void camera_view_angles_direct(Vec3f* out, const Vec3f* eye, const Vec3f* target) {
    float pitch = 0.0f;
    float yaw = 0.0f;
    vec3f_angles_between(target->x, target->y, target->z, eye->x, eye->y, eye->z, &pitch, &yaw);
    *out = { -pitch, yaw, 0.0f };
}

// Pitch and yaw turn a vector of length distance that lies along z, and the result is added to
// center.
void camera_offset_from(Vec3f* out, const Vec3f* center, float pitch, float yaw, float distance) {
    Vec3f offset;
    vec3f_rotate_pitch_yaw_deg(&offset, pitch, yaw, 0.0f, 0.0f, distance);
    vec3f_add(out, center, &offset);
}

// The direction runs from the second point toward the first, so the argument order decides which
// way the yaw faces.
float camera_yaw_away_from(const Vec3f* from, const Vec3f* to) {
    Vec3f d;
    vec3f_sub(&d, from, to);
    float yaw = 0.0f;
    vec3f_yaw_of(&d, &yaw);
    return yaw;
}
