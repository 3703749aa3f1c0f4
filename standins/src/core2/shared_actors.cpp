#include "core2/shared_actors.h"

uint8_t bonus_completed[BONUS_PUZZLE_COUNT];
int32_t firstperson_state_get(void) {
    return 0;
}
void shaman_hut_reset(void) {}
void shaman_hut_frame_end(void) {}
void shaman_hint_touch_a(NodeProp*, ActorMarker*, int32_t) {}
void shaman_hint_touch_b(NodeProp*, ActorMarker*, int32_t) {}
void minigame_actor_finish(void) {}
void levelcollectible_reset(void) {}
bool moves_all_learned(void) {
    return false;
}
bool moves_learned_for_lesson(int32_t) {
    return false;
}
void shaman_hut_detect_kind(void) {}
int32_t item_get_id(const ActorRecord*) {
    return -1;
}
int32_t collectible_piece_index_get(const ActorRecord*) {
    return -1;
}
int32_t item_pending_id_get(void) {
    return 0;
}
void item_pending_id_set(int32_t) {}
