#pragma once
/* The player's heading (yaw) controller. The current movement state chooses how
 * heading_update turns it: mode 1 eased with a maximum rate of 700 degrees per
 * second and an ease factor of 7.5, mode 2 at the constant turn speed, mode 3 eased
 * with the rates of heading_rates_set; any other mode leaves it alone. Angles are
 * kept in [0, 360). Game thread. */
#include <stdint.h>

enum HeadingMode {
    HEADING_MODE_EASED = 1,
    HEADING_MODE_CONSTANT = 2,
    HEADING_MODE_EASED_OWN_RATES = 3,
};

/* Angles 0, rates 700 and 7.5, turn speed 360 degrees per second, mode 1. */
void heading_reset(void);
float heading_current(void);
float heading_target(void);
void heading_set_target(float angle);
void heading_set_current(float angle);
void heading_snap_to_target(void);
void heading_rates_set(float maxRate, float ease);
void heading_mode_set(int32_t mode);
/* Sets the constant turn speed so that a turn from the current angle to the target
 * takes seconds; answers the speed. */
float heading_set_turn_time(float seconds);
/* One eased step with the given rates. */
void heading_turn_eased(float maxRate, float ease);
/* Advances one frame in the current mode. */
void heading_update(void);
