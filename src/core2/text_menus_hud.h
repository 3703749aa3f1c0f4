#pragma once
/* Game text, menus and HUD: the operations the game core calls. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Boot: no screen transition runs and none holds a resource. */
void transition_init(void);
/* True while no screen transition runs. */
bool transition_is_idle(void);
/* Whether the screen transition is in a blocking phase. */
bool transition_is_busy(void);

/* 0 adds one pause-menu block, 1 removes one. */
void pausemenu_block_adjust(int32_t remove);

/* Clean-up on leaving a level (piece list, HUD, timers); autosave when not 0. */
void level_leave_cleanup(int32_t autosave);
/* Records the level of the entered map and tells the port. */
void section_enter(int32_t map);
/* The LevelId a map belongs to. */
int32_t map_level_of(int32_t map);
/* The level-code overlay of a level from the level-exit table; 0 when it has none. */
int32_t level_exit_overlay_get(int32_t level);

/* The cutscene actors of the game-select and intro sequences: A (first kind), B
 * (second), D (fourth); a spawn is queued once, a remove takes a live one away. */
void cutscene_actor_a_spawn(void);
void cutscene_actor_a_remove(void);
void cutscene_actor_b_spawn(void);
void cutscene_actor_b_remove(void);
void cutscene_actor_d_spawn(void);
void cutscene_actor_d_remove(void);
/* The cutscene flag the map-4 cutscene actors read. */
void cutscene_stage_flag_set(void);
/* Moves the running character parade to state 6. */
void parade_set_state6(void);

#ifdef __cplusplus
}
#endif
