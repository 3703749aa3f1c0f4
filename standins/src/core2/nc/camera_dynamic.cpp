#include "core2/nc/camera_dynamic.h"

void camera_dynamic_init(void) {}
void camera_dynamic_update(void) {}
void camera_look_at_focus(Vec3f*, const Vec3f*) {}
void camera_reset_to_player(void) {}
void camera_place_behind_player(void) {}
void camera_controller_leave(void) {}
void camera_controller_select(int32_t) {}
void camera_dynamic_set_active(bool) {}
void camera_trigger_handler(NodeProp*, ActorMarker*, int32_t) {}
void camera_trigger_handler_2(NodeProp*, ActorMarker*, int32_t) {}
int32_t camera_controller_kind(void) {
    return 0;
}
void camera_dynamic_set_kind(int32_t) {}
void camera_spring_set_params(float, float) {}
void camera_target_distance_update(void) {}
void camera_rotation_spring_clear(void) {}
bool camerazone_allows_zoom3(void) {
    return false;
}
float camera_stick_yaw_get(void) {
    return 0.0f;
}
void camera_stick_yaw_set(float) {}
void camera_position_get(Vec3f* out) {
    *out = {};
}
void camera_snapshot_position(void) {}
void camera_target_get(Vec3f* out) {
    *out = {};
}
float camera_target_height(void) {
    return 0.0f;
}
float camera_height_param_get(void) {
    return 0.0f;
}
void camera_snapshot_target_set(const Vec3f*) {}
void camera_spring_update(void) {}
bool camera_collision_adjust(void) {
    return false;
}
int32_t camera_controller_follow(int32_t) {
    return 1;
}
void camera_snapshot_check_passed(void) {}
void camera_angles_to(const Vec3f*, const Vec3f*, Vec3f* out) {
    *out = {};
}
void camera_rotation_set(const Vec3f*) {}
bool camera_controller_pivot_update(float) {
    return false;
}
bool camera_controller_flag(void) {
    return false;
}
bool camera_controller_timer_done(void) {
    return false;
}
bool camera_controller_yaw_settled(void) {
    return false;
}
void camera_controller_face_player_back(void) {}
void camera_controller_set_param(float) {}
void camera_height_params_set(float, float, float) {}
void camera_controller_load_setup_a(int32_t) {}
void camera_controller_load_setup_b(int32_t) {}
