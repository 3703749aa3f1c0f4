#pragma once
/* The flood level of the three maps whose water rises in stages (118 to 120); the
 * stage queries are in core2/hud/text_menus_hud.h. Game thread. */

#ifdef __cplusplus
extern "C" {
#endif

/* The per-frame controller: stage heights, the countdown and the drain. */
void flood_level_update(void);
/* Stops and forgets the drain's looping sound (map unload). */
void flood_sound_stop(void);

#ifdef __cplusplus
}
#endif
