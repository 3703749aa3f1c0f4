#include "core1/music.h"

void music_track_play(int32_t track, int32_t volume) {}
void music_track_stop(int32_t track) {}
void music_track_play_default(int32_t track) {}
void music_main_release(void) {}
