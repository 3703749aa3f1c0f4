// "zktimeout": the time-outs that end a life or a visit when the player module asks:
// one on the water surface (13), one on the ground (83). The player turns toward the
// camera, the time-out music plays, and the ending is the void-out's.
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/anim/animctrl.h"
#include "core2/nc/camera_follow_high.h"
#include "core2/util/heading.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/appearance.h"
#include "core2/zv/eyelids.h"
#include "core2/zv/facing.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playercamera.h"

namespace {

constexpr int32_t kTimeoutTrack = 60;
constexpr int32_t kWaterTimer = 0;
constexpr int32_t kGroundAnim = 119;

void FaceCameraWithMusic() {
    player_target_speed_set(0.0f);
    player_camera_special_set(13);
    heading_set_target(player_yaw_to_camera() + 35.0f);
    player_camera_height_set(80.0f);
    music_main_fade(0, 4000);
    music_track_play_default(kTimeoutTrack);
}

} // namespace

void timeout_water_enter(void) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_reset(ctl);
        player_idle_anim_for_form(ctl);
        anim_controller_mode_set(ctl, ANIM_MODE_LOOP);
        anim_controller_start(ctl);
    }
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_FROZEN);
    FaceCameraWithMusic();
    player_collidable_clear();
    player_timer_set(kWaterTimer, 2.9f);
}

void timeout_water_update(void) {
    if (player_timer_step(kWaterTimer)) {
        player_void_out();
    }
}

void timeout_water_exit(void) {
    player_ripsy_upper_set(0);
    player_camera_release();
    music_stop_all();
}

void timeout_ground_enter(void) {
    player_anim_play_once(kGroundAnim, 3.2f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_HEADING);
    FaceCameraWithMusic();
    player_ripsy_upper_set(1);
    player_collidable_clear();
}

// The crossing at 0.8421 is tested before the one at 0.84: a frame passing both starts
// the eyelids opening and then ends the time-out.
void timeout_ground_update(void) {
    if (player_anim_crossed(0.0625f)) {
        player_eyes_close();
    }
    if (player_anim_crossed(0.18f)) {
        sfx_play_id_pitch_volume(1003, 1.0f, 17984);
    }
    if (player_anim_crossed(0.8421f)) {
        player_appearance_channel_lower(0, 0.3f);
        player_appearance_channel_lower(1, 0.3f);
    }
    if (player_anim_crossed(0.84f)) {
        player_void_out();
    }
}

void timeout_ground_exit(void) {
    player_eyes_open();
    player_camera_release();
}
