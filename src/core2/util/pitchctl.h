#pragma once
/* The player's pitch controller, turned toward its target by an eased step every
 * frame (see AngleController). Angles are kept in [0, 360). Game thread. */

/* Angles 0, maximum rate 500 degrees per second, ease factor 0.8. */
void pitchctl_reset(void);
float pitchctl_current(void);
float pitchctl_target(void);
void pitchctl_set_target(float angle);
void pitchctl_snap_to_target(void);
void pitchctl_rates_set(float maxRate, float ease);
void pitchctl_update(void);
