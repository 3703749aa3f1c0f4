#pragma once
/* The player's table of values that level scripts set for its movement states (entry 1
 * is raised while an instrument duet expects the player's notes). Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLAYER_VALUE_TABLE_ENTRIES 8

/* Entries outside 0 to PLAYER_VALUE_TABLE_ENTRIES - 1 are ignored. */
void player_value_table_set(int32_t entry, int32_t value);
/* The entry's value; 0 for an entry outside the table. */
int32_t player_value_table_get(int32_t entry);

#ifdef __cplusplus
}
#endif
