#include "core1/music.h"

void music_track_play(int32_t track, int32_t volume) {}
void music_track_stop(int32_t track) {}
void music_track_play_default(int32_t track) {}
void music_main_release(void) {}
bool music_track_is_playing(int32_t) {
    return false;
}
void music_fade_nonpersistent(int32_t, int32_t) {}
void music_duck_all(int32_t, int32_t) {}
void music_main_fade(int32_t, int32_t) {}
void music_location_lock_adjust(int32_t) {}
bool music_map_location_suspended(void) {
    return false;
}
int32_t music_map_default_track(int32_t) {
    return 0;
}
void music_location_set_variant(int32_t) {}
void music_player_set_float_params(int32_t, float, float) {}
