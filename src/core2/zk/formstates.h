#pragma once
/* The transformation forms' movement states that the state table holds: the ant's
 * hurt, death and look, the crocodile (zkcroc), the pumpkin (zkpumpkin), the walrus on
 * foot and on its sled (zkwalrus) and the bee (zkbeemain), with the form steps other
 * modules ask for. Every handler runs on the game thread inside the state machine. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Ant: hurt (62 with sound 56, 159 with sound 86), death (67, exit form_death_exit
 * of core2/zk/formcommon.h) and the first-person look (142). */
void ant_hurt_enter(void);
void ant_hurt2_enter(void);
void ant_hurt_update(void);
void ant_hurt_exit(void);
void ant_death_enter(void);
void ant_death_update(void);
void ant_look_enter(void);
void ant_look_update(void);
void ant_look_exit(void);

/* Crocodile. The target speed of the stick (375 or the port's value, 500 with the
 * running shoes), the shoes' per-frame routine every update runs first, and the
 * settings given back when a state outside the form follows. */
float croc_target_speed(void);
void croc_shoes_update(void);
void croc_leave_form_settings(void);
void croc_idle_enter(void);
void croc_idle_update(void);
void croc_ground_exit(void);
void croc_walk_enter(void);
void croc_walk_update(void);
void croc_jump_enter(void);
void croc_jump_update(void);
void croc_jump_exit(void);
void croc_fall_enter(void);
void croc_fall_update(void);
void croc_form_exit(void);
void croc_knockback_enter(void);
void croc_knockback2_enter(void);
void croc_knockback_update(void);
void croc_dying_enter(void);
void croc_dying_update(void);
void croc_bite_enter(void);
void croc_bite_update(void);
void croc_bite_exit(void);
void croc_eat_enter(void);
void croc_eat_update(void);
void croc_eat_exit(void);
/* The eaten object's draw scale while eating. */
float croc_eaten_scale_get(void);
void croc_reaction_enter(void);
void croc_reaction_update(void);
void croc_rest_enter(void);
void croc_rest_update(void);
void croc_rest_exit(void);
void croc_drone_update(void);
void croc_drone_exit(void);

/* Pumpkin. */
void pumpkin_idle_enter(void);
void pumpkin_idle_update(void);
void pumpkin_ground_exit(void);
void pumpkin_walk_enter(void);
void pumpkin_walk_update(void);
void pumpkin_jump_enter(void);
void pumpkin_jump_update(void);
void pumpkin_jump_exit(void);
void pumpkin_fall_enter(void);
void pumpkin_fall_update(void);
void pumpkin_form_exit(void);
void pumpkin_knockback_enter(void);
void pumpkin_knockback2_enter(void);
void pumpkin_knockback_update(void);
void pumpkin_knockback_exit(void);
void pumpkin_dying_enter(void);
void pumpkin_dying_update(void);
void pumpkin_dying_exit(void);
void pumpkin_drain_enter(void);
void pumpkin_drain_update(void);
void pumpkin_drain_exit(void);
void pumpkin_rest_enter(void);
void pumpkin_rest_update(void);
void pumpkin_rest_exit(void);
void pumpkin_drone_exit(void);

/* Walrus on foot. walrus_cleanup gives back the normal settings unless the next
 * state is a walrus state; the sled's set-up and exit show and hide the sled. */
bool walrus_state_is(int32_t state);
void walrus_cleanup(void);
float walrus_walk_speed(void);
void walrus_jump_sound_next(void);
void walrus_stand_enter(void);
void walrus_stand_update(void);
void walrus_ground_exit(void);
void walrus_walk_enter(void);
void walrus_walk_update(void);
void walrus_jump_enter(void);
void walrus_jump_update(void);
void walrus_jump_exit(void);
void walrus_fall_enter(void);
void walrus_fall_update(void);
void walrus_form_exit(void);
void walrus_hurt_enter(void);
void walrus_knockback_enter(void);
void walrus_hurt_update(void);
void walrus_hurt_exit(void);
void walrus_dying_enter(void);
void walrus_dying_update(void);
void walrus_timeout_enter(void);
void walrus_timeout_update(void);
void walrus_timeout_exit(void);
void walrus_drone_enter(void);
void walrus_drone_exit(void);

/* Walrus sled. The top speed is 700, up to 1050 uphill while A is held or was let go
 * less than three frames ago; the interrupt takes the player off the sled on 43. */
float walrus_sled_top_speed(void);
float walrus_sled_speed(void);
void walrus_sled_setup(void);
void walrus_sled_exit(void);
void walrus_sled_interrupt(void);
void sled_ride_enter(void);
void sled_ride_update(void);
void sled_ride_exit(void);
void sled_jump_enter(void);
void sled_jump_update(void);
void sled_jump_exit(void);
void sled_fall_enter(void);
void sled_fall_update(void);
void sled_look_enter(void);
void sled_look_update(void);
void sled_look_exit(void);
void sled_drone_enter(void);
void sled_drone_exit(void);

/* Bee. */
void bee_enter_form_settings(void);
void bee_leave_form_settings(void);
void bee_idle_enter(void);
void bee_idle_update(void);
void bee_ground_exit(void);
void bee_walk_enter(void);
void bee_walk_update(void);
void bee_jump_enter(void);
void bee_jump_update(void);
void bee_jump_exit(void);
void bee_fall_enter(void);
void bee_fall_update(void);
void bee_form_exit(void);
void bee_knockback_enter(void);
void bee_knockback2_enter(void);
void bee_knockback_update(void);
void bee_knockback_exit(void);
void bee_dying_enter(void);
void bee_dying_update(void);
void bee_dying_exit(void);
void bee_rest_enter(void);
void bee_rest_update(void);
void bee_rest_exit(void);
void bee_drone_enter(void);
void bee_drone_exit(void);
void bee_takeoff_enter(void);
void bee_takeoff_update(void);
void bee_flight_enter(void);
void bee_flight_update(void);
void bee_flight_exit(void);

#ifdef __cplusplus
}
#endif
