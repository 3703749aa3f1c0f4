#pragma once
/* The six music players behind the music slots: each owns a compact sequence and a
 * sequence player (a synthesizer client on the audio thread) and changes track in two
 * steps, a pending change made by the slots and its application by
 * music_players_update once per game frame. Game thread, except where noted. */
#include "core1/audiolib/seqplayer.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MUSIC_PLAYERS 6
/* Tracks with a sequence (0 to 172) and with a default volume (0 to 175). */
#define MUSIC_SEQUENCE_TRACKS 173
#define MUSIC_TRACKS 176
#define MUSIC_TRACK_ASSET_BASE 5398
#define MUSIC_MARKER_FIRST 106
#define MUSIC_MARKER_LAST 119
#define MUSIC_MARKERS (MUSIC_MARKER_LAST - MUSIC_MARKER_FIRST + 1)

typedef struct MusicPlayer {
    int16_t volume;
    uint8_t pending;
    uint8_t paused;
    CompactSeq sequence;
    SeqPlayer player;
    uint8_t markerFlags[MUSIC_MARKERS];
    uint8_t markerValues[MUSIC_MARKERS];
    int16_t track;
    int16_t pendingTrack;
    float a;
    float b;
} MusicPlayer;

/* Player n (0 to 5); null otherwise. */
MusicPlayer* music_player_get(int32_t player);

/* The built-in default volume of a track (0 outside 0 to 175). */
int32_t music_track_builtin_volume(int32_t track);

void music_player_assign_track(int32_t player, int32_t track);
void music_player_set_volume(int32_t player, int32_t volume);
void music_player_set_tempo(int32_t player, int32_t tempo);
/* Under the audio lock. */
void music_player_start_track(int32_t player, int32_t track);
void music_players_update(void);
/* Stops every player and waits until their sequences have stopped; the wait ends early
 * on a game reset or when the audio thread has ended or stalls. */
void music_players_stop_all_wait(void);
void music_tracks_unload_all(void);
bool music_player_is_idle(int32_t player);
uint32_t music_player_position(int32_t player);

/* A sequence for track from outside the asset loader (tests, tools): loaded as the
 * asset loader would load it. The bytes must outlive their use. */
void music_track_sequence_set(int32_t track, const uint8_t* data, uint32_t size);

/* Channel fades of the players' MIDI channels. */
void music_channel_fade_to(int32_t player, int32_t channel, int32_t target, float seconds);
/* Frees every channel fade and marks the main channel mask unset (-1). */
void music_channel_fades_reset(void);
/* The main channel mask last applied; -1 unset. */
int32_t music_main_channel_mask_get(void);

/* The sequence players' vibrato and tremolo oscillators (audio thread). */
void music_osc_pool_init(SeqPlayerConfig* config);
int32_t music_osc_init(void** state, float* value, uint8_t type, uint8_t rate, uint8_t depth, uint8_t delay);
int32_t music_osc_update(void* state, float* value);
void music_osc_stop(void* state);

#ifdef __cplusplus
}
#endif
