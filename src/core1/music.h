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
/* Whether track plays in some slot. */
bool music_track_is_playing(int32_t track);
/* Fades every track but the persistent ones to volume over step. */
void music_fade_nonpersistent(int32_t volume, int32_t step);
/* Ducks every track to volume over step. */
void music_duck_all(int32_t volume, int32_t step);
/* Fades the main track to volume over step. */
void music_main_fade(int32_t volume, int32_t step);
/* 0 adds one to the location-music lock, any other value removes one. */
void music_location_lock_adjust(int32_t remove);
/* Whether the location music of the map is suspended. */
bool music_map_location_suspended(void);
/* The main track of map. */
int32_t music_map_default_track(int32_t map);
/* The location-music variant the location update reads. */
void music_location_set_variant(int32_t variant);
/* Two float parameters of music player n (0 to 4). */
void music_player_set_float_params(int32_t player, float a, float b);
