#pragma once
/* The pause menu's exit item restored. The init function, filed under
 * "gEnhancements.Gameplay.ReturnToLair", registers the exit item's answer whatever the
 * variable and the drawing changes while it is on and no romhack is active; it may
 * run any number of times. Game thread. */
void ReturnToLair_Init(void);
