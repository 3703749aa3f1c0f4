#pragma once
/* The HUD counters: one display per item counter 0..43, each drawn by its family
 * (sprite or model score, a meter, the creature heads, the lives) and moved by its
 * HUD item kind. The number on screen counts toward the real count once the display
 * has arrived, with step sounds of rising pitch and jingles. Game thread only. */
#include "core2/scorequeue/huditem.h"

#include <stdint.h>

#define HUD_COUNTER_COUNT 44

/* Shows HUD counter n, easing its displayed value toward the item count when it is
 * already shown (at once for counters 0..5 and 23). */
void hud_counter_show(int32_t n);
void hud_counter_hide(int32_t n);
/* Whether HUD counter n is shown, or showing with an active timer. */
bool hud_counter_is_active(int32_t n);
bool hud_counter_is_shown(int32_t n);
/* Showing or shown. */
bool hud_counter_is_visible(int32_t n);
/* Shown, or showing and just arrived. */
bool hud_counter_is_in_place(int32_t n);
/* The integer on screen: (int)(displayed + 0.01). */
int32_t hud_counter_displayed(int32_t n);
/* Puts value on screen for counter n at once, without counting toward it. */
void hud_counter_displayed_set(int32_t n, int32_t value);
/* Resets the 44 HUD counters to the current item counts, without sounds. */
void hud_counters_reset(void);
/* The sound of each counted step, the jingle when counting ends and the jingle
 * replayed every 8 frames while counting: used by the next counting run, cleared
 * when it ends (0: none). */
void hud_counter_set_step_sound(int32_t n, int32_t sound);
void hud_counter_set_done_jingle(int32_t n, int32_t track);
void hud_counter_set_tick_jingle(int32_t n, int32_t track);
/* The HUD item of counter n; null outside 0..43 or before the HUD was set up. */
HudItem* hud_counter_item(int32_t n);

/* Air segments (0..6) lit for an air count. */
int32_t hud_air_segments(int32_t air);
/* Starts the health roulette: the shown health spins and stops on a random value. */
void hud_health_roulette_start(void);
/* Plays the animation of counter n's sprite score once more. */
void hud_sprite_counter_restart_anim(int32_t n);
