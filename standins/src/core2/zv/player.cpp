#include "core2/zv/player.h"

int32_t movestate_by_form_a(void) {
    return 0;
}
bool player_flag_2964_get(void) {
    return false;
}
bool player_is_carry_kind(int32_t) {
    return false;
}
void player_wall_info_get(uint32_t* out) {
    *out = 0;
}
bool player_can_stand_here(void) {
    return false;
}
void player_splash_effect(float) {}
void player_exit_override_set(int32_t, int32_t) {}
void player_sound_source_open(void) {}
void player_sound_source_close(void) {}
void player_sound_pair(int32_t oldState, int32_t newState) {}
void player_sound_update_fwd(void) {}
void player_sound_b(void) {}
void player_sound_a(void) {}
void player_music_timer_check(void) {}
void player_jingle_reset(void) {}
void player_camera_fixed_set(int32_t n) {}
void player_respawn_or_game_over(void) {}
void player_music_reset(void) {}
void player_music_restore(void) {}
void player_music_mode_apply(int32_t) {}
bool buster_impact_get(void) {
    return false;
}
void player_state_from_path(const Vec3f*) {}
bool movestate_is_trot(int32_t) {
    return false;
}
bool movestate_is_longleg(int32_t) {
    return false;
}
bool player_button_ability12(void) {
    return false;
}
int32_t player_camera_state_get(void) {
    return 0;
}
void player_camera_state_set(int32_t) {}
void player_camera_special_set(int32_t) {}
int32_t player_camera_request_get(void) {
    return 1;
}
void player_camera_request_set(int32_t) {}
void player_sound_param_set(int32_t, float, int32_t) {}
void player_void_out(void) {}
void player_step_stop(void) {}
