#pragma once
/* The HUD counters that show the item counters. */
#include <stdint.h>

/* Shows HUD counter n, easing its displayed value toward the item count. */
void hud_counter_show(int32_t n);
/* Whether HUD counter n is shown, or showing with an active timer. */
bool hud_counter_is_active(int32_t n);
/* Resets the 44 HUD counters to the current item counts. */
void hud_counters_reset(void);
