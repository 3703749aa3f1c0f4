#pragma once
/* The game's sound effects. */
#include "core1/vec3.h"

#include <stdint.h>

/* Plays sound id at pitch and volume, unaffected by water. */
void sfx_play_id_pitch_volume_no_water(int32_t id, float pitch, int32_t volume);
/* Plays sound id once at position, heard fully within nearDistance and not beyond
 * farDistance, unaffected by water. */
void sfx_play_at_no_water(int32_t id, float pitch, int32_t volume, const Vec3f* position, float nearDistance,
                          float farDistance);
