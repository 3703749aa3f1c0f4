#pragma once
/* The backports' init functions, filed with the init-function registry under their
 * variables; each may run any number of times. Game thread. */

/* "gEnhancements.Backports.EggAim": the aimed shot's frame listener; clears a shot on
 * its way. */
void EggAim_Init(void);
/* The egg launch listener, registered whatever the variable (filed under "*"). */
void EggAimSpawn_Init(void);
/* "gEnhancements.Backports.Combrest": health regeneration; its counters start again. */
void Combrest_Init(void);
/* "gEnhancements.Backports.BeakBomb": the beak bomb's flight past its range while B is
 * held, for a red feather a second, and its steering by the stick once launched. */
void DuskleBeakBomb_Init(void);
/* "gEnhancements.Backports.FastSwim": A held during the under-water strokes kicks the
 * legs and adds 120 to each stroke's push; also ends a kick in progress. */
void FastSwim_Init(void);
/* "gEnhancements.Backports.Roll": the steered roll that walks on at its end; also
 * ends a curled pose in progress. */
void DuskleRoll_Init(void);
