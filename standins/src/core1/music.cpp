#include "core1/music.h"

void music_track_play(int32_t track, int32_t volume) {}
void music_track_stop(int32_t track) {}
void music_track_play_default(int32_t track) {}
void music_main_release(void) {}
void music_init(void) {}
void music_free_all(void) {}
void music_map_state_reset(void) {}
void music_slots_relocate(void) {}
void music_update(void) {}
void music_all_fade_request(int32_t target, int32_t duration, int32_t kind) {}
void music_slot5_set_track(int32_t track) {}
void music_slot5_stop(void) {}
int32_t music_map_default_track(int32_t map) {
    return 0;
}
bool music_map_location_suspended(void) {
    return false;
}
bool music_track_is_playing(int32_t) {
    return false;
}
void music_fade_nonpersistent(int32_t, int32_t) {}
void music_duck_all(int32_t, int32_t) {}
void music_main_fade(int32_t, int32_t) {}
void music_main_fade_request(int32_t, int32_t, int32_t) {}
void music_main_fade_handle(int32_t, int32_t, uint8_t*) {}
void music_location_lock_adjust(int32_t) {}
void music_location_set_variant(int32_t) {}
void music_track_fade_to(int32_t, int32_t, int32_t) {}
void music_track_release(int32_t) {}
void music_track_set_persistent(int32_t) {}
void music_stop_all(void) {}
void music_map_suspend_location(void) {}
void music_location_state_reset(void) {}
void music_location_state_clear(void) {}
void music_location_set_mode(int32_t) {}
void music_location_update(void) {}
void music_map_on_transition(int32_t) {}
