#pragma once
/* The cast parades beyond the game core's entry points (core2/hud/text_menus_hud.h): the
 * starts, the steps and the questions world actors ask. Global flags carry the
 * requests between maps: 31 a parade runs, 32 one is requested, 192 the requested one
 * is the final parade, 193 the final parade runs. Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Requests the first parade unless one runs. */
void credits_parade_start(void);
/* Requests the final parade unless one runs, remembering the collected pieces. */
void credits_parade_force_start(void);
/* Step n of the parade (1 first parade, 2 final parade, 3 visit the row, 4 name in,
 * 5 name shown, 6 name out, 7 next row, 8 leave); the state becomes n. */
void parade_step(int32_t n);
/* The current row's performer; 0 without a row. */
int32_t parade_current_value(void);

#ifdef __cplusplus
}
#endif
