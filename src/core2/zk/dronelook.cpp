// Drone command 2: the first-person look. The view sits at the player's eye and the
// stick turns it; B, A or C-up ends the look, as do going under water in the normal
// form and leaving the ground.
#include "core1/sfxplayer.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/util/heading.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/zv/playerpredicates.h"
#include "core2/ch/shared_actors.h"
#include "core2/zk/drone.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playerstate.h"
#include "port/Controller/ControlScheme.h"

namespace {

constexpr int32_t kFlagFirstPerson = 23;
constexpr int32_t kViewReady = 2;
constexpr float kTurnRate = 90.0f;
constexpr int32_t kEndButtons[] = { 9, 8, 12 };

Vec3f sView;

float Wrap(float angle) {
    while (angle >= 360.0f) {
        angle -= 360.0f;
    }
    while (angle < 0.0f) {
        angle += 360.0f;
    }
    return angle;
}

// Up to 70 degrees one way and 55 the other.
float ClampPitch(float pitch) {
    pitch = Wrap(pitch);
    if (pitch > 180.0f) {
        return pitch < 305.0f ? 305.0f : pitch;
    }
    return pitch > 70.0f ? 70.0f : pitch;
}

void FollowEye(void) {
    Vec3f eye;
    player_point_get(PLAYER_POINT_EYE, &eye);
    firstperson_position_set(&eye);
}

bool LookEnds(void) {
    for (int32_t button : kEndButtons) {
        if (player_button_pressed(button)) {
            return true;
        }
    }
    if (player_transform_get() == 1 && player_water_mode() == 0 && player_is_underwater()) {
        return true;
    }
    // Standing still on a floor the player is not falling at all: only off the floor
    // does the landing test say whether it has left the ground.
    return !player_is_underwater() && !groundprobe_on_floor() && !player_landing_within(25.0f);
}

} // namespace

void drone_look_enter(void) {
    player_sound_param_set(301, 1.2f, 12000);
    const FormAnim anim = drone_anim_r_get();
    player_anim_play_loop(anim.id, anim.seconds);
    player_modes_set(1, 1, 3, 2);
    player_target_speed_set(0.0f);
    player_velocity_set(nullptr);
    camera_first_person_enter();
    FollowEye();
    player_rotation_get(&sView);
    sView = { 0.0f, Wrap(sView.y + 180.0f), 0.0f };
    firstperson_rotation_set(&sView);
    player_flag_set(kFlagFirstPerson);
}

void drone_look_update(void) {
    if (firstperson_state_get() == kViewReady) {
        const float step = kTurnRate * frametime_delta();
        sView.x = ClampPitch(sView.x - CameraSettings_InvertYSign() * player_stick_y_get() * step);
        sView.y = Wrap(sView.y - CameraSettings_FirstPersonInvertXSign() * player_stick_x_get() * step);
        sView.z = 0.0f;
        firstperson_rotation_set(&sView);
        heading_set_target(Wrap(sView.y + 180.0f));
    }
    FollowEye();
    if (LookEnds()) {
        movestate_set(drone_idle_state_get());
    }
}

void drone_look_exit(void) {
    if (player_lock_count() == 0) {
        sfx_play_id_pitch_volume(302, 1.2f, 12000);
    }
    camera_first_person_leave();
    player_flag_clear(kFlagFirstPerson);
}

