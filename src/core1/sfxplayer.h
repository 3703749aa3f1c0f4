#pragma once
/* The game's sound effects. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Plays sound id at pitch and volume, unaffected by water. */
void sfx_play_id_pitch_volume_no_water(int32_t id, float pitch, int32_t volume);
/* Plays sound id once at position, heard fully within nearDistance and not beyond
 * farDistance, unaffected by water. */
void sfx_play_at_no_water(int32_t id, float pitch, int32_t volume, const Vec3f* position, float nearDistance,
                          float farDistance);

/* Plays sound id once at position as sfx_play_at_no_water does, muffled by water,
 * or in water mode 1 (muffled above water). */
void sfx_play_at(int32_t id, float pitch, int32_t volume, const Vec3f* position, float nearDistance,
                 float farDistance);
void sfx_play_at_water1(int32_t id, float pitch, int32_t volume, const Vec3f* position, float nearDistance,
                        float farDistance);
/* Plays sound id at pitch. */
void sfx_play_id_pitch(int32_t id, float pitch);
/* Plays sound id at pitch and volume. */
void sfx_play_id_pitch_volume(int32_t id, float pitch, int32_t volume);

/* Sound slots 1 to 34: sfx_slot_alloc answers 0 when none is free. */
uint8_t sfx_slot_alloc(void);
void sfx_slot_set_sound(uint8_t slot, int32_t sound);
void sfx_slot_set_mode(uint8_t slot, int32_t mode);
void sfx_slot_set_pitch(uint8_t slot, float pitch);
void sfx_slot_set_volume(uint8_t slot, int32_t volume);
float sfx_slot_get_pitch(uint8_t slot);
int32_t sfx_slot_get_volume(uint8_t slot);
void sfx_slot_play(uint8_t slot);
void sfx_slot_release(uint8_t slot);
/* Stops the slot's sound and keeps the slot. */
void sfx_slot_stop(uint8_t slot);
bool sfx_slot_is_playing(uint8_t slot);
/* 0 none, 1 muffled above water, 2 muffled under water. */
void sfx_slot_set_water_mode(uint8_t slot, int32_t mode);
/* Called with the slot when its sound ends. */
typedef void (*SfxSlotEndFn)(uint8_t slot);
void sfx_slot_set_end_callback(uint8_t slot, SfxSlotEndFn callback);

/* Looping sound sources: made by sound id, kept alive a number of frames at a time,
 * shaped by an envelope in seconds. */
int32_t sfx_source_new(int32_t sound);
void sfx_source_set_pitch_range(int32_t index, float low, float high, float rate);
void sfx_source_keep_alive(int32_t index, int32_t frames);
void sfx_source_set_volumes(int32_t index, int32_t a, int32_t b, int32_t c);
void sfx_source_set_envelope(int32_t index, float attack, float hold, float release);

/* Game start: the sound-effect slots. Per frame: their update. */
void sfx_slots_reset(void);
void sfx_update(void);
/* Plays a packed sound request word. */
void sfx_play_packed(uint32_t request);
/* Plays a packed sound request word at position; distances holds the near distance
 * in its low 16 bits and the far distance in its high 16 bits. */
void sfx_play_packed_at(uint32_t request, const Vec3f* position, uint32_t distances);
/* The sound sources. */
void sfx_sources_init(void);
void sfx_sources_update(void);
void sfx_sources_expire(void);
void sfx_sources_free(void);
void sfx_sources_relocate(void);
/* The keyed sound slots of the level's actors. */
void sfx_keyslot_init(void);
void sfx_keyslots_free(void);
/* The map's sound markers and ambience emitters. */
void map_scan_marker22(void);
/* 1 when the current map has no node prop of actor id 22, else 0. */
int32_t map_marker22_missing(void);
void mapfx_emitter_init(void);
void mapfx_emitter_update(void);
void mapfx_emitter_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void mapfx_emitter_free(void);
/* The zone presence of maps 7, 49 and 140: reset to 0 at the player's set-up, worked
 * out once per player update and whenever the player is placed. */
void zone_presence_reset(void);
void zone_presence_update(void);
/* The zone presence worked out last (1 and 2: the player is in the zone's water). */
int32_t zone_presence_get(void);

/* Plays sound id at full volume. */
void sfx_play_id(int32_t id);
/* Whether the sound banks know sound id. */
bool sfx_sound_exists(int32_t id);
/* Stops keyed sound slot n. */
void sfx_keyslot_stop(int32_t n);
/* The global reverb amount of the slot effect mixes. */
void sfx_set_global_reverb(float amount);

#ifdef __cplusplus
}
#endif
