#pragma once
/* The cheats: each is a console variable under "gEnhancements.Cheats.", off by
 * default, whose init function (filed under that variable alone) registers the
 * cheat's listener while it is on and removes it while it is off. The registry calls
 * them at start-up and after each commit of their variable; they may run any number
 * of times. Listeners run on the game thread and push the game's own state (counters,
 * flags, timers, movement) to the cheated value. */

void Cheats_InfiniteHealth_Init(void);
void Cheats_InfiniteAir_Init(void);
void Cheats_InfiniteLives_Init(void);
void Cheats_InfiniteEggs_Init(void);
void Cheats_InfiniteRedFeathers_Init(void);
void Cheats_InfiniteGoldFeathers_Init(void);
void Cheats_InfiniteBootsSneakers_Init(void);
void Cheats_Levitate_Init(void);
void Cheats_FlyAnywhere_Init(void);
void Cheats_TrotCycle_Init(void);
void Cheats_CycleTransform_Init(void);
/* Registered only while no romhack is active (taken when the function runs). */
void Cheats_FastTransform_Init(void);
void Cheats_NoUntransform_Init(void);
