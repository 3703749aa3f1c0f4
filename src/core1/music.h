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
/* A track's default volume: the one its music resource carries, else the built-in
 * one; 0 outside tracks 0 to 175. */
int32_t music_track_default_volume(int32_t track);
/* Starts music track at its default volume. */
void music_track_play_default(int32_t track);
/* Starts track at volume (-1 its default) in its slot of 1 to 4; force restarts it
 * when it plays. play_continue keeps a playing track. */
void music_track_start(int32_t track, int32_t volume, int32_t force);
void music_track_play_continue(int32_t track, int32_t volume);
/* Slot 0: the main track at volume, its stop. */
void music_main_track_set(int32_t track, int32_t volume);
void music_main_stop(void);
/* Stops the tracks that are not persistent; stops track when its slot has faded to
 * silence (1) or not (0). */
void music_stop_nonpersistent(void);
int32_t music_track_stop_if_silent(int32_t track);
/* A track's fade with request slot request (-1 volume withdraws it). */
void music_track_fade_to_request(int32_t track, int32_t volume, int32_t step, int32_t request);
/* Slot n's current volume and track (-1 none). */
int32_t music_slot_volume_get(int32_t slot);
int32_t music_slot_track_get(int32_t slot);
/* Lets the main track stop once its fade has ended. */
void music_main_release(void);

/* Audio start-up: the music instrument bank and the six music players. */
void music_init_players(void);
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
 * to 127 over seconds (at once when no mask was set since the main track started);
 * nothing when the mask is the one last set. */
void music_channel_mask_set(int32_t player, uint32_t mask, float seconds);
/* The music instrument bank (the first bank of "assets/instrument_bank"); null before
 * the music players are set up or when it did not load. */
struct SoundBank* music_instrument_bank_get(void);
/* Called by a sequence player meeting marker controller 106 to 119 on channel: marks
 * the marker of the music player playing sequence; answers that player (6 none). */
int32_t music_player_on_marker(const struct CompactSeq* sequence, int32_t controller, int32_t channel);
/* Steps the channel fades of the music players once (once per audio frame, and when
 * a sequence player starts playing). */
void music_channel_fades_update(void);
/* Sequence-marker flag marker of music player n. */
void music_player_marker_get(int32_t player, int32_t marker, int32_t* value);
void music_player_marker_set(int32_t player, int32_t marker, int32_t value);

/* A track's fade toward volume by step, its release once faded, and its keeping
 * across map changes. */
void music_track_fade_to(int32_t track, int32_t volume, int32_t step);
void music_track_release(int32_t track);
void music_track_set_persistent(int32_t track);
void music_stop_all(void);
/* Location music: suspended for this map visit; its state at map load and unload,
 * its mode (2 enables, 3 keeps), its per-frame update and a world transition. */
void music_map_suspend_location(void);
void music_location_state_reset(void);
void music_location_state_clear(void);
void music_location_set_mode(int32_t mode);
void music_location_update(void);
void music_map_on_transition(int32_t kind);

#ifdef __cplusplus
}
#endif
