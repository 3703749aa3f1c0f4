/*
 * Counters are never shown, so each one reports itself inactive, even straight after
 * hud_counter_show.
 */
#include "core2/hudcounters.h"

void hud_counter_show(int32_t n) {}
bool hud_counter_is_active(int32_t n) {
    return false;
}
void hud_counters_reset(void) {}
