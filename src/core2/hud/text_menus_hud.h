#pragma once
/* Game text, menus and HUD: the operations the game core calls. */
#include "core1/vec3.h"
#include "core2/dialog/binload.h"
#include "core2/font/print.h"
#include "core2/gc/dialoghint.h"
#include "core2/hud/textoverlay.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Boot: no screen transition runs and none holds a resource. */
void transition_init(void);
/* True while no screen transition runs. */
bool transition_is_idle(void);
/* The far clip distance of the transition camera, which the camera's near distance
 * keeps below while a transition runs. */
float transition_far_clip(void);

/* 0 adds one pause-menu block, 1 removes one. */
void pausemenu_block_adjust(int32_t remove);

/* Records the level of the entered map. */
void section_enter(int32_t map);
/* A level's start entrance and start map from its section row; 0 for a level the
 * table does not list. */
int32_t section_level_param(int32_t level);
int32_t section_level_param2(int32_t level);

/* Screen transitions: whether one is in a blocking phase, the current map's entry
 * and exit transitions, a preset, the per-frame step and the draw. */
bool transition_is_busy(void);
void transition_start_map_in(void);
void transition_start_map_out(void);
void transition_start_preset(int32_t preset);
void transition_update(void);
void transition_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void transition_relocate(void);

/* Clean-up when leaving a level; autosave not 0 saves the game. */
void level_leave_cleanup(int32_t autosave);
/* Marks the current level visited. */
void level_visit_flag_set(void);

/* The level hooks of the loaded level code. */
void level_hooks_install(void);
void level_hook_init_before(void);
void level_hook_init_after(void);
void level_hook_update(void);
void level_hook_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* The end hook of a level whose code ends before the player's end at map unload
 * (early), or after it (late). */
void level_hook_end_early(void);
void level_hook_end_late(void);
void level_hook_transition(int32_t oldState, int32_t newState);

/* Dialogs (the text bank and the text language: core2/dialog/binload.h). */
void dialog_reset(void);
void dialog_tick(void);
void dialog_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void dialog_map_unload(void);
void dialog_relocate(void);

/* HUD assets and items. */
void hud_assets_load(void);
void hud_assets_release(void);
void hud_items_init(void);
void hud_items_update(void);
void hud_items_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void hud_items_free(void);

/* The pause menu: update answers true when the pause ends. */
bool pausemenu_allowed(void);
bool pausemenu_update(void);
void pausemenu_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
bool pausemenu_is_drawing(void);
/* Entering pause mode: the main page's boxes and counters. */
void pausemenu_open(void);
void pausemenu_free(void);
void pausemenu_relocate(void);

/* The character parade. */
void parade_enter(void);
void parade_return_to_save(void);
void parade_update(void);
void credits_parade_check_start(void);
/* Whether the current parade entry carries its high flag bit. */
bool parade_current_is_flagged(void);
/* One cast row of a parade: packed map (bits 0-7), camera setup (signed, bits 8-15)
 * and the name's screen x (signed, bits 16-31); the cast name; the performer id. */
typedef struct ParadeEntry {
    uint32_t packed;
    const char* name;
    uint8_t flags;
} ParadeEntry;
/* The game's own parade table of group 0 (after the quiz) or 1 (the ending); *count
 * receives its length. */
const ParadeEntry* parade_group_table(int32_t group, int32_t* count);

/* Whether progress flag 37 or 39 / 35, 37 or 39 is set (the player's spawn flags). */
bool warp_flags_37_39_set(void);
bool warp_flags_35_37_39_set(void);
/* Whether a pending warp targets the current map (and global flag 30 is clear). */
bool warp_pending_is_current_map(void);
/* The pending warp's per-frame step and its arrival. */
void warp_update(void);
void warp_arrival_update(void);

/* The sky models of the current map: loaded with the map, drawn first in the world
 * pass (black behind a map without a sky), their turn timer advanced each frame (it
 * answers the frame time), freed when the map is left. */
void skybox_load(void);
void skybox_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
float skybox_timer_tick(void);
void skybox_free(void);
/* The hub overlay. */
void hub_overlay_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The overlay id of a level's code module; 0 for a level without one. */
int32_t level_overlay_of(int32_t level);
/* The cutscene actors of the game-select and intro sequences: A (first kind), B
 * (second), D (fourth); a spawn is queued once, a remove takes a live one away. */
void cutscene_actor_a_spawn(void);
void cutscene_actor_a_remove(void);
void cutscene_actor_b_spawn(void);
void cutscene_actor_b_remove(void);
void cutscene_actor_d_spawn(void);
void cutscene_actor_d_remove(void);
/* One frame of figure A while the pause menu's quit sequence shows it, and its draw
 * there. */
void stage_figure_a_tick(void);
void stage_figure_a_draw_for_pause(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* The cutscene flag the map-4 cutscene actors read. */
void cutscene_stage_flag_set(void);
/* Moves the running character parade to state 6. */
void parade_set_state6(void);
/* Starts the special-item timer shown with counter 20: the health roulette
 * (hud_health_roulette_start), which the health pad (prop kind 84) sets spinning. */
void hud_timer_start_counter20(void);
/* The player's ambient light colour (0 to 255 a component). */
void player_light_color_get(Vec3f* out);

#ifdef __cplusplus
}
#endif
