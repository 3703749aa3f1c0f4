#pragma once
/* Aiming the beak bomb ("gEnhancements.Gameplay.BeakBombAiming"): while B is held the
 * bomb's wind-up holds at phase 0.6, the stick turns the aim and the camera (dynamic
 * camera kind 22) sits on it; the bomb leaves along the camera's look when B is let
 * go. Game thread. */

/* The init function, filed under the variable; it may run any number of times. */
void BeakBombAiming_Init(void);
/* The update of the dynamic camera's aiming controller (kind 22): the camera 120 units
 * along the aim from the player and 60 higher, looking back along it; outside the
 * dive it hands the camera back to the flight camera (kind 4). */
void BeakBombAiming_Apply();
/* One frame's turn of the aim by the stick (each axis -1..1) over seconds: 120 degrees
 * a second of yaw (wrapped into [0, 360)), 90 of pitch (kept in [-80, 80]). */
void BeakBombAiming_Turn(float stickX, float stickY, float seconds);
/* The aim in degrees. */
void BeakBombAiming_Angles(float* yaw, float* pitch);
