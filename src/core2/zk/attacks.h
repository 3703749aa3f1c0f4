#pragma once
/* The attack states of the normal form: the rush (19, "zkbbarge"), the mid-air peck
 * (17, "zkbpeck") and the egg shots forwards (9, "zkbegghead") and backwards (10,
 * "zkbeggass"). rush_hit_active and peck_active are declared in
 * core2/zv/movestate_queries.h. Game thread. */
#ifdef __cplusplus
extern "C" {
#endif

void rush_enter(void);
void rush_update(void);
void rush_exit(void);
/* The rush's dust behind the player, with the footstep restarted now and then. */
void rush_puff_trail(void);
void peck_enter(void);
void peck_update(void);
void peck_exit(void);
/* One peck: its sound by the count so far, and the lift that keeps the player up. */
void peck_hit_sound(void);
void egg_front_enter(void);
void egg_front_update(void);
void egg_front_exit(void);
void egg_back_enter(void);
void egg_back_update(void);
void egg_back_exit(void);

#ifdef __cplusplus
}
#endif
