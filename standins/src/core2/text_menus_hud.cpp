#include "core2/text_menus_hud.h"

void transition_init(void) {}
bool transition_is_idle(void) {
    return true;
}
void pausemenu_block_adjust(int32_t) {}
int32_t map_level_of(int32_t) {
    return 0;
}
int32_t level_exit_overlay_get(int32_t) {
    return 0;
}
void cutscene_actor_a_spawn(void) {}
void cutscene_actor_a_remove(void) {}
void cutscene_actor_b_spawn(void) {}
void cutscene_actor_b_remove(void) {}
void cutscene_actor_d_spawn(void) {}
void cutscene_actor_d_remove(void) {}
void cutscene_stage_flag_set(void) {}
void parade_set_state6(void) {}
void level_leave_cleanup(int32_t) {}
void section_enter(int32_t) {}
bool transition_is_busy(void) {
    return false;
}
