/*
 * Starting the timer has no effect, so no counter begins to run.
 */
#include "core2/hud/text_menus_hud.h"

void hud_timer_start_counter20(void) {}
