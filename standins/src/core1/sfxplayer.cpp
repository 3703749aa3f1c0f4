#include "core1/sfxplayer.h"

void sfx_play_id_pitch_volume_no_water(int32_t id, float pitch, int32_t volume) {}
void sfx_play_at_no_water(int32_t id, float pitch, int32_t volume, const Vec3f* position, float nearDistance,
                          float farDistance) {}
