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

/* 0 adds one pause-menu block, 1 removes one. */
void pausemenu_block_adjust(int32_t remove);

/* Records the level of the entered map. */
void section_enter(int32_t map);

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
void level_hook_end_before(void);
void level_hook_end_after(void);
void level_hook_transition(int32_t oldState, int32_t newState);

/* Dialogs and the text bank. */
void dialog_language_reset(void);
/* Takes index as the text language when it is below the port's language count. */
void dialog_language_set(int32_t index);
/* The text language index in use. */
int32_t dialog_language_get(void);
void dialog_bank_reset(void);
void dialog_reset(void);
void dialog_tick(void);
void dialog_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void dialog_map_unload(void);
void dialog_relocate(void);

/* Fonts, the per-map font texture and the print buffer. */
void font_init(void);
void font_free_all(void);
void font_load_for_map(void);
void font_free_map_texture(void);
void font_map_texture_tick(void);
void font_print_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void font_relocate(void);
/* Font slots (0 the dialog font, 2 the Japanese font): whether the slot holds a
 * sprite, giving it a sprite from asset_fetch (the slot releases the one it held),
 * and its glyph set, built against a font texture. */
bool font_slot_has_sprite(int32_t slot);
void font_slot_set_sprite(int32_t slot, void* sprite);
void font_slot_free_glyphs(int32_t slot);
void font_build_glyphs(int32_t slot, int32_t texture);
/* The current map's font texture. */
int32_t font_map_texture_id(void);
/* Builds the pause menu's font against a font texture. */
void font_load_pause_texture(int32_t texture);
/* Sets the scale of the print buffer's most recent request; nothing without one. */
void font_print_set_last_scale(float scale);

/* The screen print list: queued screen prints drawn once per frame. */
void printlist_create(void);
void printlist_free(void);
void printlist_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void printlist_relocate(void);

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
void pausemenu_totals_open(void);
void pausemenu_free(void);
void pausemenu_relocate(void);

/* The character parade. */
void parade_enter(void);
void parade_return_to_save(void);
void parade_update(void);
void credits_parade_check_start(void);
/* Whether the current parade entry carries its high flag bit. */
bool parade_current_is_flagged(void);
/* One character of a parade: its packed placement value, its cast name and flags. */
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
/* The pending warp's per-frame step, its arrival and its sound. */
void warp_update(void);
void warp_arrival_update(void);
void warp_sound_stop(void);

/* The map overlay (sky) and the hub overlay. */
void map_overlay_load(void);
void map_overlay_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void map_overlay_free(void);
void map_overlay_timer_tick(void);
void hub_overlay_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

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
/* Shows the hint bound to progress flag n, once. */
void dialog_hint_progress(int32_t n);

#ifdef __cplusplus
}
#endif
