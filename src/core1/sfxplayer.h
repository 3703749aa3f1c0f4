#pragma once
/* The game's sound effects. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sound ids 0 to 1000 name sounds of the sound-effect bank, ids above 1000 sounds of
 * the music instrument bank (id - 1001). Volumes run 0 to 32,767 (22,000 the default,
 * 32,760 full); pitch is a ratio (1.0 unchanged).
 *
 * A packed sound word holds the id in bits 0-10, the volume / 32 in bits 11-20 and the
 * pitch x 1023 in bits 21-31; packed distances the near distance in the low 16 bits and
 * the far distance in the high 16 bits. */
#define SFX_VOLUME_DEFAULT 22000
#define SFX_VOLUME_FULL 32760
int32_t sfx_packed_sound(uint32_t word);
int32_t sfx_packed_volume(uint32_t word);
float sfx_packed_pitch(uint32_t word);

/* Sound slots 1 to 34; 0 names no slot and every operation given it does nothing. */
#define SFX_SLOT_COUNT 34
/* Playback modes: manual (freed only when released), one-shot (freed when it ends),
 * held (stopped on the first update without a play call), owned by a sound source. */
enum SfxSlotMode { SFX_MODE_MANUAL = 0, SFX_MODE_ONCE = 1, SFX_MODE_HELD = 2, SFX_MODE_SOURCE = 3 };
/* Water modes: none, muffled above water, muffled under water. */
enum SfxWaterMode { SFX_WATER_NONE = 0, SFX_WATER_ABOVE = 1, SFX_WATER_UNDER = 2 };

/* Game start: the voice handles, the slots and the keyed slots. */
void sfx_slots_reset(void);
/* The lowest free slot, reset to the defaults (0 when all are taken); with a sound id and
 * a playback mode, not started. */
uint8_t sfx_slot_alloc(void);
uint8_t sfx_slot_alloc_sound(int32_t sound, int32_t mode);
/* Starts the slot's sound (a quiet one-shot, volume 100 or less, is not started; a held
 * slot already sounding goes on). */
void sfx_slot_play(uint8_t slot);
/* Stops the slot's sound and keeps the slot; release also frees it once its voice ended. */
void sfx_slot_stop(uint8_t slot);
void sfx_slot_release(uint8_t slot);
/* Releases every slot and updates until all are free (or a game reset or a silent audio
 * thread ends the wait). */
void sfx_slots_stop_all_wait(void);
/* Per game frame: pitch ramps and wanders, distance volume and pan, water, parking of
 * inaudible looping sounds, freeing of finished slots. */
void sfx_slots_update(void);
void sfx_update(void);

void sfx_slot_set_sound(uint8_t slot, int32_t sound);
void sfx_slot_set_volume(uint8_t slot, int32_t volume);
void sfx_slot_set_pitch(uint8_t slot, float pitch);
void sfx_slot_set_reverb(uint8_t slot, int32_t amount);
void sfx_slot_set_mode(uint8_t slot, int32_t mode);
/* 0 none, 1 muffled above water, 2 muffled under water; other values change nothing. */
void sfx_slot_set_water_mode(uint8_t slot, int32_t mode);
/* The volume factor of water mode which (1 or 2). */
void sfx_slot_set_water_factor(uint8_t slot, int32_t which, float factor);
void sfx_slot_set_smooth_pan(uint8_t slot, int32_t on);
void sfx_slot_set_positional(uint8_t slot, int32_t on);
/* Full volume within near, the minimum volume from far on; makes the slot positional. */
void sfx_slot_set_distances(uint8_t slot, float nearDistance, float farDistance);
void sfx_slot_set_position(uint8_t slot, const Vec3f* position);
/* Called with the slot when its sound is stopped or released. */
typedef void (*SfxSlotEndFn)(uint8_t slot);
void sfx_slot_set_end_callback(uint8_t slot, SfxSlotEndFn callback);
/* The pitch moves by rate per second until it reaches limit. */
void sfx_slot_set_pitch_ramp(uint8_t slot, float pitch, float limit, float rate);
/* The pitch wanders within [lower, upper] by up to step per second. */
void sfx_slot_set_pitch_wander(uint8_t slot, float lower, float upper, float step);
/* One step of the pitch toward [lower, upper], or a random step within it. */
void sfx_slot_pitch_step_toward(uint8_t slot, float lower, float upper, float step);
/* Sets volume scaled by the listener's distance to position (1 within near, 0 from far
 * on); answers the volume set. */
int32_t sfx_slot_set_volume_by_distance(uint8_t slot, int32_t volume, const Vec3f* position, float nearDistance,
                                        float farDistance);

/* 1.0 and 0 for slot 0. */
float sfx_slot_get_pitch(uint8_t slot);
int32_t sfx_slot_get_volume(uint8_t slot);
bool sfx_slot_is_playing(uint8_t slot);
/* Whether sound id loops; whether the sound banks hold it. */
bool sfx_sound_loops(int32_t id);
bool sfx_sound_exists(int32_t id);
/* The effect mix every slot adds (amount x 127) and scales by. */
void sfx_set_global_reverb(float amount, float scale);

/* One-call plays of a one-shot slot; the random values come from the sound stream. */
void sfx_play_id(int32_t id);
void sfx_play_id_default(int32_t id);
void sfx_play_id_no_water(int32_t id);
void sfx_play_id_loud_no_water(int32_t id);
void sfx_play_id_volume(int32_t id, int32_t volume);
void sfx_play_id_volume_no_water(int32_t id, int32_t volume);
void sfx_play_id_pitch(int32_t id, float pitch);
void sfx_play_id_pitch_no_water(int32_t id, float pitch);
void sfx_play_id_pitch_volume(int32_t id, float pitch, int32_t volume);
void sfx_play_id_pitch_volume_water1(int32_t id, float pitch, int32_t volume);
void sfx_play_id_pitch_volume_no_water(int32_t id, float pitch, int32_t volume);
void sfx_play_id_flags(int32_t id, float pitch, int32_t volume, int32_t reverb);
void sfx_play_id_random_pitch(int32_t id, float lower, float upper);
void sfx_play_id_random_pitch_no_water(int32_t id, float lower, float upper);
void sfx_play_id_random_pitch_volume(int32_t id, float pitchLower, float pitchUpper, int32_t volumeLower,
                                     int32_t volumeUpper);
void sfx_play_id_random_pitch_volume_no_water(int32_t id, float pitchLower, float pitchUpper, int32_t volumeLower,
                                              int32_t volumeUpper);
void sfx_play_packed(uint32_t word);

/* One-shots at a position, heard fully within nearDistance and not at all from
 * farDistance on (nothing plays there). */
void sfx_play_at_mode(int32_t id, float pitch, int32_t volume, const Vec3f* position, float nearDistance,
                      float farDistance, int32_t waterMode);
void sfx_play_at(int32_t id, float pitch, int32_t volume, const Vec3f* position, float nearDistance,
                 float farDistance);
void sfx_play_at_water1(int32_t id, float pitch, int32_t volume, const Vec3f* position, float nearDistance,
                        float farDistance);
void sfx_play_at_no_water(int32_t id, float pitch, int32_t volume, const Vec3f* position, float nearDistance,
                          float farDistance);
void sfx_play_at_random_pitch(int32_t id, float lower, float upper, int32_t volume, const Vec3f* position,
                              float nearDistance, float farDistance);
void sfx_play_at_random_pitch_water1(int32_t id, float lower, float upper, int32_t volume, const Vec3f* position,
                                     float nearDistance, float farDistance);
void sfx_play_packed_at(uint32_t word, const Vec3f* position, uint32_t distances);
/* Pitch around a (useA) or b, spread wide, from the gameplay stream; near 1,000, far
 * 2,300. Answers 0 when useA was set, else 1. */
int32_t sfx_play_at_pitch_spread(int32_t id, float a, float b, float spread, int32_t volume, int32_t useA,
                                 const Vec3f* position);

/* Ten keyed slots through which level actors own one looping sound per key. */
void sfx_keyslot_init(void);
/* Plays the sound of sound index: a one-shot when it does not loop, else in the key's
 * slot, replacing the key's previous sound. */
void sfx_keyslot_play(int32_t key, int32_t soundIndex, int32_t volume, float pitch);
void sfx_keyslot_stop(int32_t key);
void sfx_keyslots_free(void);

/* Sound sources: long-running sounds that fade in, hold with a wandering volume and
 * pitch, fade out and free themselves. Index 0 names no source. */
void sfx_sources_init(void);
void sfx_sources_free(void);
void sfx_sources_relocate(void);
int32_t sfx_source_new(int32_t sound);
bool sfx_source_is_active(int32_t index);
void sfx_source_stop(int32_t index);
void sfx_source_set_pitch_range(int32_t index, float lower, float upper, float step);
void sfx_source_set_pitch_ramp(int32_t index, float startTime, float endTime, float startPitch, float endPitch);
/* Seconds of fade-in, hold and fade-out; the _restart form starts the envelope again. */
void sfx_source_set_envelope(int32_t index, float attack, float sustain, float release);
void sfx_source_set_envelope_restart(int32_t index, float attack, float sustain, float release);
/* The held volume wanders within [low, high] by up to wander a frame. */
void sfx_source_set_volumes(int32_t index, int32_t low, int32_t high, int32_t wander);
void sfx_source_place(int32_t index, const Vec3f* position, int32_t nearDistance, int32_t farDistance);
void sfx_source_set_water_mode(int32_t index, int32_t mode);
/* Restart: play the sound again whenever it has stopped. */
void sfx_source_set_option(int32_t index, int32_t restart);
/* The number of map loads the source survives. */
void sfx_source_keep_alive(int32_t index, int32_t mapLoads);
/* Per game frame; at every map load. */
void sfx_sources_update(void);
void sfx_sources_expire(void);

/* The map scan for a prop of actor id 22 (at map load); missing is 1 when the current
 * map has none, else 0. */
void map_scan_marker22(void);
int32_t map_marker22_missing(void);
/* The ambience emitter of maps with marker props 47 and 48: a particle stream between
 * them with a looping sound at its middle. */
void mapfx_emitter_init(void);
void mapfx_emitter_update(void);
void mapfx_emitter_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void mapfx_emitter_free(void);
/* Whether the player stands within r of (x, z) horizontally. */
bool zone_player_near(float x, float z, float r);
/* The zone presence of maps 7, 49 and 140: reset to 0 at the player's set-up, worked
 * out once per player update and whenever the player is placed. */
void zone_presence_reset(void);
void zone_presence_update(void);
int32_t zone_presence_get(void);

#ifdef __cplusplus
}
#endif
