/*
 * Holds the bonus completion bytes beside fixed answers: first-person state 0, puzzle index 0 and
 * zero ring poses. Setting a ring rotation does not change what is read back.
 */
#include "core2/shared_actors.h"

// Static storage starts at zero, so no puzzle is marked complete until its byte is written; valid
// indexes run from 0 to BONUS_PUZZLE_COUNT - 1.
uint8_t bonus_completed[BONUS_PUZZLE_COUNT];
int32_t firstperson_state_get(void) {
    return 0;
}
void minigame_actor_finish(void) {}
int32_t bonus_puzzle_index(void) {
    return 0;
}
void ring_object_get_position(const RingObject*, Vec3f* out) {
    *out = { 0.0f, 0.0f, 0.0f };
}
void ring_object_get_rotation(const RingObject*, Vec3f* out) {
    *out = { 0.0f, 0.0f, 0.0f };
}
void ring_object_set_rotation(RingObject*, const Vec3f*) {}
void ring_object_collide(RingObject*, const Vec3f*) {}
