#include "core2/zv/player.h"

int32_t movestate_by_form_a(void) {
    return 0;
}
int32_t player_water_mode(void) {
    return 0;
}
void player_interrupt(int32_t n) {}
void player_node_pos(Vec3f* out) {
    *out = {};
}
void player_rotation_get(Vec3f* out) {
    *out = {};
}
void player_pos_get(Vec3f* out) {
    vec3f_clear(out);
}
float player_floor_height_get(void) {
    return 0.0f;
}
float player_facing_get(void) {
    return 0.0f;
}
int32_t player_movement_class(void) {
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
void player_offset_to(const Vec3f*) {}
void player_interrupt_transform(int32_t) {}
void player_sound_source_open(void) {}
void player_sound_source_close(void) {}
void player_sound_pair(int32_t oldState, int32_t newState) {}
void player_sound_update_fwd(void) {}
void player_sound_b(void) {}
void player_sound_a(void) {}
void player_music_timer_check(void) {}
bool player_state_is_65(void) {
    return false;
}
void player_jingle_reset(void) {}
void player_model_mode_set(int32_t mode) {}
void player_camera_fixed_set(int32_t n) {}
void player_respawn_or_game_over(void) {}
void player_music_reset(void) {}
void player_music_restore(void) {}
void player_music_mode_apply(int32_t) {}
ActorMarker* player_marker_get(void) {
    return nullptr;
}
bool buster_impact_get(void) {
    return false;
}
void player_interrupt_with_point(int32_t, const Vec3f*) {}
void player_state_from_path(const Vec3f*) {}
bool player_movement_free(void) {
    return false;
}
bool player_state_interruptible(void) {
    return false;
}
void player_pos_fetch(Vec3f* out) {
    vec3f_clear(out);
}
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
uint32_t player_collision_mask_get(void) {
    return 0x400000;
}
int32_t player_attack_kind(ActorMarker*) {
    return 0;
}
int32_t player_interrupt31(int32_t) {
    return 0;
}
void player_void_out(void) {}
void player_step_stop(void) {}
bool player_model_visible(void) {
    return false;
}
int32_t player_option_get(void) {
    return 0;
}
