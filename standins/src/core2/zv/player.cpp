#include "core2/zv/player.h"

bool player_in_play(void) {
    return false;
}
int32_t player_lock_kind_get(void) {
    return 0;
}
int32_t movestate_current(void) {
    return 0;
}
int32_t player_water_mode(void) {
    return 0;
}
void player_interrupt(int32_t n) {}
