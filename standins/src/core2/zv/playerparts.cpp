/*
 * Setting the respawn point records nothing, so no position is remembered.
 */
#include "core2/zv/playerparts.h"

void player_respawn_point_set(void) {}
