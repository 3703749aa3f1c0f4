/*
 * Resetting or updating the player light's colour changes nothing.
 */
#include "core2/playerlight.h"

void player_light_color_reset(void) {}
void player_light_color_update(void) {}
