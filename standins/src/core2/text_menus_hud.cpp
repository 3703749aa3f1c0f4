/*
 * Cutscene actors are neither spawned nor removed, the stage figure does not tick or draw, and the
 * flag and timer calls record nothing.
 */
#include "core2/text_menus_hud.h"

void cutscene_actor_a_spawn(void) {}
void cutscene_actor_a_remove(void) {}
void cutscene_actor_b_spawn(void) {}
void cutscene_actor_b_remove(void) {}
void cutscene_actor_d_spawn(void) {}
void cutscene_actor_d_remove(void) {}
void stage_figure_a_tick(void) {}
void stage_figure_a_draw_for_pause(struct Gfx**, struct Mtx**, struct Vtx**) {}
void cutscene_stage_flag_set(void) {}
void hud_timer_start_counter20(void) {}
