#pragma once
/* What the movement-state families answer about themselves: which ids belong to a
 * family and the few flags of a running state that the query facade reads (the
 * attack kind, the movement class and the water mode), and what the touches set for
 * them. Each family's module owns its part. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

bool movestate_is_flying(int32_t state);
/* At the water's surface; under water. */
bool movestate_is_swimming(int32_t state);
bool movestate_is_underwater(int32_t state);

/* State 17 (mid-air peck) and state 19 (rush): while they hit. */
bool peck_active(void);
bool rush_hit_active(void);
/* State 42 (flight dive): the dive flag. */
int32_t player_fly_value_get(void);
/* State 49 (roll): while it hits. */
bool roll_active(void);
/* States 110 and 112 (crocodile): the bite, and the reaction flag interrupt 24 sets. */
bool croc_bite_active(void);
bool croc_reaction_flag_get(void);
void movestate_croc_flag_set(void);
/* State 5 (jump): set while the jump started from the water. */
bool jump_water_flag_get(void);

/* What the touches set for the states: the long-leg states' duration (seconds) and a
 * soft next rebound of the ground pound. */
void longleg_duration_set(float seconds);
void buster_soft_bounce_set(int32_t soft);

#ifdef __cplusplus
}
#endif
