/*
 * Turns the stick into a heading target according to the current mode, then has the heading
 * controller move toward it; the tilt functions set pitch and roll targets from the floor normal
 * instead. Mode and threshold are file-wide state that stays in force until changed or reset, so
 * they have to be set before the update they are meant for. The tilt reads the heading as it
 * stands at the call, so calling it after the update uses the newly turned heading.
 */
#include "core2/zv/facing.h"

#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core1/vec3.h"
#include "core2/ch/playerprobe.h"
#include "core2/util/heading.h"
#include "core2/util/pitchctl.h"
#include "core2/util/rollctl.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"

#include <cmath>

namespace {

constexpr float kStickXDeadZone = 0.03f;

int32_t sMode = FACING_MODE_STICK;
float sThreshold;

} // namespace

void player_facing_reset(void) {
    heading_reset();
    sThreshold = 0.0f;
    sMode = FACING_MODE_STICK;
}

void player_move_mode_set(int32_t mode) {
    sMode = mode;
}

int32_t player_move_mode_get(void) {
    return sMode;
}

void player_facing_threshold_set(float degrees) {
    sThreshold = degrees;
}

void player_facing_update(void) {
    const bool stickHeld = player_stick_magnitude_get() != 0.0f;
    switch (sMode) {
        case FACING_MODE_STICK:
            if (stickHeld) {
                heading_set_target(player_stick_world_yaw());
            }
            break;
        case FACING_MODE_TURN_ONLY:
            // No new target is set, but heading_update below still runs, so a turn already begun
            // carries on.
            break;
        case FACING_MODE_STICK_SNAP:
            if (stickHeld) {
                heading_set_target(player_stick_world_yaw());
                // The snap has to come after the new target, since it jumps to whichever target is
                // set.
                heading_snap_to_target();
            }
            break;
        case FACING_MODE_STICK_AWAY:
            if (stickHeld) {
                heading_set_target(player_stick_world_yaw() + 180.0f);
            }
            break;
        case FACING_MODE_STICK_X_TURN: {
            const float x = player_stick_x_get();
            if (std::fabs(x) > kStickXDeadZone) {
                // The step is added to the target, not to the current heading, so a held stick
                // moves it further on each update.
                heading_set_target(heading_target() + math_remap_signed(x, 0.0f, 1.0f, 1.0f, 6.0f));
            }
            break;
        }
        case FACING_MODE_STICK_THRESHOLD:
            if (stickHeld) {
                const float yaw = player_stick_world_yaw();
                // The comparison is inclusive, so a threshold of 0 accepts any held stick
                // direction.
                if (std::fabs(math_angle_diff(heading_target(), yaw)) >= sThreshold) {
                    heading_set_target(yaw);
                }
            }
            break;
        default:
            // Mode 2 and unknown modes leave the heading alone.
            return;
    }
    heading_update();
}

void player_tilt_to_floor(bool reverse, float scale) {
    Vec3f normal;
    groundprobe_floor_normal_get(&normal);
    const float facing = reverse ? math_angle_wrap_360(heading_current() + 180.0f) : heading_current();
    Vec3f components;
    vec3f_steer_components(facing, &normal, &components, scale);
    pitchctl_set_target(math_angle_wrap_360(components.x));
    rollctl_set_target(math_angle_wrap_360(components.z));
}

void player_tilt_to_floor_full(bool reverse) {
    player_tilt_to_floor(reverse, 1.0f);
}
