#pragma once
/* The burst of a found hidden-item egg: four pairs of debris bursts thrown up from
 * the egg one after another, each pair smaller, fainter, narrower and higher than the
 * one before; the first burst of a pair in the colour of the egg's variant, taken
 * from the egg colour table, the second white. Game thread. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Entries of the egg colour table, one per variant. */
#define FX_EGG_COLOURS 7

/* Entry index's colour (red, green, blue) into rgb; false outside the table. */
bool fx_egg_colour_get(int32_t index, uint8_t rgb[3]);
/* Rewrites entry index (a romhack's); nothing outside the table. The restore brings
 * back the game's colours. */
void fx_egg_colour_set(int32_t index, uint8_t red, uint8_t green, uint8_t blue);
void fx_egg_colours_restore(void);

/* Schedules the four pairs at position for an egg of variant; a variant outside the
 * table bursts white. Each pair takes the table's colour when it goes off. */
void fx_egg_burst(const Vec3f* position, int32_t variant);

#ifdef __cplusplus
}
#endif
