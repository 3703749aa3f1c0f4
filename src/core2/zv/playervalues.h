#pragma once
/* The player's table of values that level scripts set for its movement states (entry 1
 * is raised while an instrument duet expects the player's notes). Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void player_value_table_set(int32_t entry, int32_t value);

#ifdef __cplusplus
}
#endif
