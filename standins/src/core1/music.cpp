/*
 * Music calls have no effect: the setters and updates return at once and keep no state, the
 * default track is 0 for every map, and the location is never reported as suspended.
 */
#include "core1/music.h"

void music_map_state_reset(void) {}
int32_t music_map_default_track(int32_t map) {
    return 0;
}
bool music_map_location_suspended(void) {
    return false;
}
void music_location_lock_adjust(int32_t) {}
void music_location_set_variant(int32_t) {}
void music_map_suspend_location(void) {}
void music_location_state_reset(void) {}
void music_location_state_clear(void) {}
void music_location_set_mode(int32_t) {}
void music_location_update(void) {}
void music_map_on_transition(int32_t) {}
