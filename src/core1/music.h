#pragma once
/* The game's music tracks. */
#include <stdint.h>

/* Starts music track at volume, restarting it when it plays. */
void music_track_play(int32_t track, int32_t volume);
/* Stops music track when it plays. */
void music_track_stop(int32_t track);
/* Starts music track at its default volume. */
void music_track_play_default(int32_t track);
/* Lets the main track stop once its fade has ended. */
void music_main_release(void);
