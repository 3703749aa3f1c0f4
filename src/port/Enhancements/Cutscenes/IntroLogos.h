#pragma once
/* The port's boot logo sequence: while the boot sequence is 0 ("Default"), every map
 * load preloads the port's own logo model and animations under the game's asset ids,
 * and the boot logo maps take the port's xylophone texture when an archive holds one.
 * Filed under "gSettings.BootSequence"; the listener runs on the game thread. */

/* Registers or removes the map-load listener after the current boot sequence. */
void IntroLogos_Init(void);
