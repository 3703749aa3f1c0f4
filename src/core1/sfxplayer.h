#pragma once
/* The game's sound effects. */
#include <stdint.h>

/* Plays sound id at pitch and volume, unaffected by water. */
void sfx_play_id_pitch_volume_no_water(int32_t id, float pitch, int32_t volume);
