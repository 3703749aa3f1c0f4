/*
 * Answers every sound request with silence. Play, slot, source and zone calls return without
 * keeping anything, so no order of calls matters and a value that is set cannot be read back. The
 * queries give fixed answers: zero for slot and source numbers, pitch and volume, and false for
 * whether a slot is playing or a sound exists.
 */
#include "core1/sfxplayer.h"

void sfx_play_id_pitch_volume_no_water(int32_t id, float pitch, int32_t volume) {}
void sfx_play_at_no_water(int32_t id, float pitch, int32_t volume, const Vec3f* position, float nearDistance,
                          float farDistance) {}

void sfx_play_id_pitch_volume(int32_t, float, int32_t) {}
void sfx_play_packed_at(uint32_t, const Vec3f*, uint32_t) {}
// Every call gives slot 0, so callers share one number; the slot functions below ignore it.
uint8_t sfx_slot_alloc(void) {
    return 0;
}
void sfx_slot_set_sound(uint8_t, int32_t) {}
void sfx_slot_set_mode(uint8_t, int32_t) {}
void sfx_slot_set_pitch(uint8_t, float) {}
void sfx_slot_set_volume(uint8_t, int32_t) {}
// Gives 0.0 even after sfx_slot_set_pitch(0, 1.5f), because the setter drops its value.
float sfx_slot_get_pitch(uint8_t) {
    return 0.0f;
}
int32_t sfx_slot_get_volume(uint8_t) {
    return 0;
}
void sfx_slot_play(uint8_t) {}
void sfx_slot_release(uint8_t) {}
void sfx_slot_stop(uint8_t) {}
// False right after sfx_slot_play too, so a loop that waits for a sound to end leaves at once.
bool sfx_slot_is_playing(uint8_t) {
    return false;
}
int32_t sfx_source_new(int32_t) {
    return 0;
}
void sfx_source_set_pitch_range(int32_t, float, float, float) {}
void sfx_source_keep_alive(int32_t, int32_t) {}
void sfx_source_set_volumes(int32_t, int32_t, int32_t, int32_t) {}
void sfx_source_set_envelope(int32_t, float, float, float) {}
void sfx_play_id_pitch(int32_t, float) {}
void sfx_slots_reset(void) {}
void sfx_update(void) {}
void sfx_play_packed(uint32_t request) {}
void sfx_sources_init(void) {}
void sfx_sources_update(void) {}
void sfx_sources_expire(void) {}
void sfx_sources_free(void) {}
void sfx_sources_relocate(void) {}
void sfx_keyslot_init(void) {}
void sfx_keyslots_free(void) {}
void map_scan_marker22(void) {}
// Zero whether or not map_scan_marker22 ran first, as the scan records nothing.
int32_t map_marker22_missing(void) {
    return 0;
}
void mapfx_emitter_init(void) {}
void mapfx_emitter_update(void) {}
void mapfx_emitter_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {}
void mapfx_emitter_free(void) {}
void zone_presence_reset(void) {}
void zone_presence_update(void) {}
int32_t zone_presence_get(void) {
    return 0;
}
void sfx_play_id(int32_t) {}
void sfx_keyslot_stop(int32_t) {}
void sfx_set_global_reverb(float) {}
bool sfx_sound_exists(int32_t) {
    return false;
}
void sfx_play_at(int32_t, float, int32_t, const Vec3f*, float, float) {}
void sfx_play_at_water1(int32_t, float, int32_t, const Vec3f*, float, float) {}
void sfx_slot_set_water_mode(uint8_t, int32_t) {}
// The callback is dropped, not stored, so it is not called when a slot is stopped or released.
void sfx_slot_set_end_callback(uint8_t, SfxSlotEndFn) {}
