/*
 * Values meant for the player table are dropped, whatever the two arguments are.
 */
#include "core2/zv/playervalues.h"

void player_value_table_set(int32_t, int32_t) {}
