/*
 * Keeps the world fixed: the level is 0, entry from the hub is false and demo transitions are kind
 * 0. Resets, map events, blockers and demo playback return without recording anything, so their
 * order does not matter here.
 */
#include "core2/map/world_reset.h"

int32_t map_current_level(void) {
    return 0;
}

void warp_dispatch_trigger(NodeProp*, ActorMarker*) {}
bool world_reset_entered_from_hub(void) {
    return false;
}
void world_reset(int32_t map) {}
void world_leave_level(void) {}
void world_level_update(void) {}
void mapevent_init(void) {}
void mapevent_update(void) {}
void mapevent_free(void) {}
void mapevent_set_active(int32_t oldState, int32_t newState) {}
void map_blockers_init(void) {}
void map_blockers_free(void) {}
void demo_begin_playback(int32_t map, int32_t entrance) {}
void demo_end_playback(void) {}
void demo_update(void) {}
int32_t demo_transition_kind(int32_t map, int32_t entrance) {
    return 0;
}
