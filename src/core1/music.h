#pragma once
/* The game's music tracks. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starts music track at volume, restarting it when it plays. */
void music_track_play(int32_t track, int32_t volume);
/* Stops music track when it plays. */
void music_track_stop(int32_t track);
/* Starts music track at its default volume. */
void music_track_play_default(int32_t track);
/* Lets the main track stop once its fade has ended. */
void music_main_release(void);

/* The six music slots and the map music state. */
void music_init(void);
void music_free_all(void);
void music_map_state_reset(void);
void music_slots_relocate(void);
/* Per-frame music update. */
void music_update(void);
/* Fades every playing track toward target (-1 back to its own volume) over duration
 * with request slot kind. */
void music_all_fade_request(int32_t target, int32_t duration, int32_t kind);
/* The reserved slot 5 (game-mode music). */
void music_slot5_set_track(int32_t track);
void music_slot5_stop(void);
/* The default track of a map (0 none), its preload and its unload. */
int32_t music_map_default_track(int32_t map);
void music_track_preload(int32_t track);
void music_track_unload(int32_t track);
/* Whether the map music location is suspended. */
bool music_map_location_suspended(void);

/* Whether track plays in some slot. */
bool music_track_is_playing(int32_t track);
/* Fades every track but the persistent ones to volume over step. */
void music_fade_nonpersistent(int32_t volume, int32_t step);
/* Ducks every track to volume over step. */
void music_duck_all(int32_t volume, int32_t step);
/* Fades the main track to volume over step. */
void music_main_fade(int32_t volume, int32_t step);
/* Fades the main track to volume (-1 withdraws the request) over step with request
 * slot slot. */
void music_main_fade_request(int32_t volume, int32_t step, int32_t slot);
/* Fades the main track to volume over step through a caller-held 4-bit channel
 * handle (0 none), which it updates. */
void music_main_fade_handle(int32_t volume, int32_t step, uint8_t* handle);
/* 0 adds one to the location-music lock, any other value removes one. */
void music_location_lock_adjust(int32_t remove);
/* The location-music variant the location update reads. */
void music_location_set_variant(int32_t variant);
/* Two float parameters of music player n (0 to 4). */
void music_player_set_float_params(int32_t player, float a, float b);
/* Fades the channels of music player n outside the 16-bit mask to 0 and those in it
 * to 127 over time. */
void music_channel_mask_set(int32_t player, uint32_t mask, int32_t time);
/* Sequence-marker flag marker of music player n. */
void music_player_marker_get(int32_t player, int32_t marker, int32_t* value);
void music_player_marker_set(int32_t player, int32_t marker, int32_t value);

#ifdef __cplusplus
}
#endif
