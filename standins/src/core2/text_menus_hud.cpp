#include "core2/text_menus_hud.h"

void transition_init(void) {}
bool transition_is_idle(void) {
    return true;
}
float transition_far_clip(void) {
    return 300.0f;
}
bool warp_pending_is_current_map(void) {
    return false;
}
void section_enter(int32_t map) {}
int32_t section_level_param(int32_t) {
    return 0;
}
int32_t section_level_param2(int32_t) {
    return 0;
}
bool transition_is_busy(void) {
    return false;
}
void transition_start_map_in(void) {}
void transition_start_map_out(void) {}
void transition_start_preset(int32_t preset) {}
void transition_update(void) {}
void transition_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {}
void transition_relocate(void) {}
void level_visit_flag_set(void) {}
void level_hooks_install(void) {}
void level_hook_init_before(void) {}
void level_hook_init_after(void) {}
void level_hook_update(void) {}
void level_hook_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {}
void level_hook_end_before(void) {}
void level_hook_end_after(void) {}
void level_hook_transition(int32_t oldState, int32_t newState) {}
void parade_enter(void) {}
void parade_return_to_save(void) {}
void parade_update(void) {}
bool parade_current_is_flagged(void) {
    return false;
}
void credits_parade_check_start(void) {}
const ParadeEntry* parade_group_table(int32_t, int32_t* count) {
    if (count != nullptr) {
        *count = 0;
    }
    return nullptr;
}
void warp_update(void) {}
void warp_arrival_update(void) {}
void warp_sound_stop(void) {}
void map_overlay_load(void) {}
void map_overlay_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {}
void map_overlay_free(void) {}
void map_overlay_timer_tick(void) {}
void hub_overlay_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {}
int32_t level_exit_overlay_get(int32_t) {
    return 0;
}
void cutscene_actor_a_spawn(void) {}
void cutscene_actor_a_remove(void) {}
void cutscene_actor_b_spawn(void) {}
void cutscene_actor_b_remove(void) {}
void cutscene_actor_d_spawn(void) {}
void cutscene_actor_d_remove(void) {}
void stage_figure_a_tick(void) {}
void stage_figure_a_draw_for_pause(struct Gfx**, struct Mtx**, struct Vtx**) {}
void cutscene_stage_flag_set(void) {}
void parade_set_state6(void) {}
bool warp_flags_37_39_set(void) {
    return false;
}
bool warp_flags_35_37_39_set(void) {
    return false;
}
void hud_timer_start_counter20(void) {}
void player_light_color_get(Vec3f* out) {
    *out = { 255.0f, 255.0f, 255.0f };
}
void parade_actor_spawn(int32_t) {}
