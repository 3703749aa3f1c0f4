#include "core2/zv/player.h"

bool player_in_play(void) {
    return false;
}
int32_t player_lock_kind_get(void) {
    return 0;
}
void player_lock_push_or_pop(int32_t kind) {}
int32_t movestate_current(void) {
    return 0;
}
int32_t movestate_by_form_a(void) {
    return 0;
}
int32_t player_water_mode(void) {
    return 0;
}
void player_interrupt(int32_t n) {}
void player_flag_clear(int32_t n) {}
void player_node_pos(Vec3f* out) {
    *out = {};
}
void player_rotation_get(Vec3f* out) {
    *out = {};
}
void player_carry_state_reset(void) {}
void path_spline_point_clamped(const SplinePath*, float, Vec3f* out) {
    vec3f_clear(out);
}
