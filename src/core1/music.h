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
/* The main track of a map (the game configuration's when it overrides the map's
 * music), its preload and its unload. */
int32_t music_map_default_track(int32_t map);
/* The map's row of the map music table (0, the first row, for a map not in it); maps
 * 97, 63 and 44 take other rows while hidden item 1, 2 or 3 is held. */
int32_t music_map_table_index(int32_t map);
/* The main and secondary (-1 none) tracks of the current map's location music. */
int32_t music_map_track_get(void);
int32_t music_map_ambient_track_get(void);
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
/* Not 0 counts the location-music hold counter up, 0 down. */
void music_location_lock_adjust(int32_t on);
/* Stores the location-music variant the map's events choose. */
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

/* A track's fade toward volume by step, its release once faded, and whether it is
 * kept when the music that is not persistent stops. */
void music_track_fade_to(int32_t track, int32_t volume, int32_t step);
void music_track_release(int32_t track);
void music_track_set_persistent(int32_t track, int32_t persistent);
void music_stop_all(void);
/* Starts track at its default volume after delay seconds and stops it duration
 * seconds later. */
void music_track_play_timed(int32_t track, float delay, float duration);
/* Fades the main track (main_fade_timed) or all music (all_duck_timed) to silence by
 * step and withdraws that fade after seconds. */
void music_main_fade_timed(int32_t step, float seconds);
void music_all_duck_timed(int32_t step, float seconds);
/* Slots holding a track; whether track is the main one; the slot of 1 to 4 that holds
 * track, else the first free one, else -1. */
int32_t music_active_count(void);
bool music_is_main_track(int32_t track);
int32_t music_slot_index_of(int32_t track);
/* The tempo (microseconds a quarter note) of the player of track's slot. */
void music_track_set_tempo(int32_t track, int32_t tempo);
/* The main player's marker 106 flag, cleared when it was set. */
int32_t music_main_marker106_take(void);
/* Location music: suspended for this map visit (the next activation of the world
 * does not restart it); its state at map load and unload. */
void music_map_suspend_location(void);
void music_location_state_reset(void);
void music_location_state_clear(void);
/* A change of the world state (2 active, 3 unloading, 1 held): the location music is
 * enabled while the world is active (set_mode), started when it becomes active, and all
 * music ducked while it is held (on_transition). */
void music_location_set_mode(int32_t previous, int32_t next);
void music_map_on_transition(int32_t previous, int32_t next);
/* Per frame: the location volumes and the main track's channel mask by the player's
 * place on the map. "VanillaBehavior" 91 (default true) is asked first with the
 * stored player position (three int32) and the update's tracks and volumes below; a
 * false answer leaves the frame's update to the listener. */
void music_location_update(void);
typedef struct MusicLocationTracks {
    int32_t mainTrack;
    int32_t secondaryTrack;
    int32_t mainVolume;
    int32_t secondaryVolume;
} MusicLocationTracks;
/* The volumes of the current map's two tracks for the player's position; starts them
 * (stopping the music that is not persistent first when asked); fades the tracks to
 * them with step (0: 500) through the location's request. */
void music_location_compute(void);
void music_location_start(int32_t stopNonpersistent);
void music_location_apply(int32_t step);
/* Location box n (4 or 5) holds the stored position, bounds excluded. */
bool music_location_in_box(int32_t box);
/* The main track's channel mask over 3 seconds (listeners may change it); the first
 * mask under water and the second elsewhere; a mask over seconds. */
void music_location_set_mask(int32_t mask);
void music_location_set_mask_by_water(int32_t underWater, int32_t elsewhere);
void music_channel_mask_set_main(int32_t mask, float seconds);

#ifdef __cplusplus
}
#endif
