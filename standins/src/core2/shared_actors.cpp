#include "core2/shared_actors.h"


uint8_t bonus_completed[BONUS_PUZZLE_COUNT];

int32_t firstperson_state_get(void) {
    return 0;
}
void ring_objects_init(void) {}
void ring_objects_free(void) {}
void ring_objects_update(void) {}
void ring_objects_on_transition(int32_t oldState, int32_t newState) {}
void shaman_hut_reset(void) {}
void shaman_hut_frame_end(void) {}
void bundle_reset(void) {}
void shaman_hint_touch_a(NodeProp*, ActorMarker*, int32_t) {}
void shaman_hint_touch_b(NodeProp*, ActorMarker*, int32_t) {}
void minigame_actor_finish(void) {}
void levelcollectible_reset(void) {}
void bundle_set_angle(float) {}
ActorRecord* bundle_spawn_at(int32_t, const Vec3f*) {
    return nullptr;
}
ActorRecord* bundle_spawn_from_actor(int32_t, ActorRecord*) {
    return nullptr;
}
void bundle_member_update(ActorRecord*) {}
uint32_t actor_movement_step(ActorRecord*, int32_t) {
    return 0;
}
bool moves_all_learned(void) {
    return false;
}
void shaman_hut_detect_kind(void) {}
void mawko_reset(void) {}
int32_t item_get_id(const ActorRecord*) {
    return -1;
}
int32_t collectible_piece_index_get(const ActorRecord*) {
    return -1;
}
