#include "core1/sfxplayer.h"

void sfx_play_id_pitch_volume_no_water(int32_t id, float pitch, int32_t volume) {}
