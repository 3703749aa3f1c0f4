// Stand-in for the game loop: no game mode, nothing to update or draw.
#include "core2/gameloop.h"

int32_t gameloop_mode_get(void) {
    return 0;
}

bool gameloop_mode_is_special(void) {
    return false;
}

void gameloop_start(int32_t) {}
void gameloop_shutdown(void) {}
// False on every call; no work is done and no mode changes.
bool gameloop_update(void) {
    return false;
}
void gameloop_draw(int32_t) {}
float gameloop_timing_update(void) {
    return 0.0f;
}
bool gameloop_defrag_step(void) {
    return false;
}
void gameloop_world_reset_skip_set(void) {}
void gameloop_map_change_request(int32_t, int32_t, int32_t) {}
void gameloop_request_set(int32_t) {}
// Hands the entrance back unchanged and ignores the first argument: a call with (7, 3) gives 3. A
// fixed 0 would lose the entrance the caller asked for.
int32_t gameloop_map_target_set(int32_t, int32_t entrance) {
    return entrance;
}
int32_t gameloop_map_target_set_reset(int32_t, int32_t entrance) {
    return entrance;
}
void gameloop_transition_request(int32_t, int32_t) {}
void gameloop_transition_out_start(int32_t) {}
// Remains false after gameloop_world_reset_skip_set, because neither set nor clear touches a flag.
bool gameloop_world_reset_skip_get(void) {
    return false;
}
void gameloop_world_reset_skip_clear(void) {}
