/*
 * Presents a camera that never moves. Mode, controller kind, angles, positions and heights read as
 * zero, and the setters, setup loads and update steps keep nothing, so no call affects a later
 * read. The vector getters still write a zero result, so callers need not clear the output first.
 */
#include "core2/nc/camera.h"

int32_t camera_get_mode(void) {
    return 0;
}
void camera_reset_to_player(void) {}
void camera_set_mode_dynamic(void) {}
void camera_static_use_setup(int32_t n) {}
void camera_static_set(const Vec3f*, const Vec3f*) {}
void camera_init(void) {}
void camera_setups_reset_flags(void) {}
// The stream is neither read nor advanced, so its position is the same after the call.
void camera_setups_load(struct SetupStream* stream) {}
void camera_map_start(void) {}
void camera_setups_clear(void) {}
void camera_setups_relocate(void) {}
void camera_reset_mode_none(void) {}
void camera_script_clear(void) {}
void camera_script_end_check(void) {}
void camera_update_late(void) {}
void camera_set_world_mode(int32_t oldState, int32_t newState) {}
void camera_get_clip_planes(float* nearDistance, float* farDistance) {}
// No display commands are added and the three pointers do not advance.
void camera_fog_draw_hook(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {}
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
// Still 0.0 after camera_stick_yaw_set(90.0f), since that setter drops its argument.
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
// Gives 1 for every argument, where the other integer queries here give 0.
int32_t camera_controller_follow(int32_t) {
    return 1;
}
void camera_snapshot_check_passed(void) {}
// Neither point is read, so even two equal points, which have no direction between them, give zero
// angles.
void camera_angles_to(const Vec3f*, const Vec3f*, Vec3f* out) {
    *out = {};
}
void camera_rotation_set(const Vec3f*) {}
void camera_shake_start(int32_t, float, float) {}
void camera_shake_set_amplitude(int32_t, float) {}
void camera_shake_set_decay(int32_t, float) {}
void camera_shake_trigger(int32_t) {}
// Zero for every index, also after camera_shake_set_amplitude, which stores nothing.
float camera_shake_amplitude_get(int32_t) {
    return 0.0f;
}
void camera_shake_ramp_set(int32_t, float, float, float) {}
