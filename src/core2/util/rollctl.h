#pragma once
/* The player's roll controller, turned toward its target by an eased step every
 * frame (see AngleController). Angles are kept in [0, 360). Game thread. */

/* Angles 0, maximum rate 700 degrees per second, ease factor 7.5. */
void rollctl_reset(void);
float rollctl_current(void);
void rollctl_set_target(float angle);
void rollctl_snap_to_target(void);
void rollctl_rates_set(float maxRate, float ease);
void rollctl_update(void);
