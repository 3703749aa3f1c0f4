#include "core2/shared_actors.h"

uint8_t bonus_completed[BONUS_PUZZLE_COUNT];
int32_t firstperson_state_get(void) {
    return 0;
}
void minigame_actor_finish(void) {}
int32_t bonus_puzzle_index(void) {
    return 0;
}
int32_t bonus_cursor_value(void) {
    return 0;
}
