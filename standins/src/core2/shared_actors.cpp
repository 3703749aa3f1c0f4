#include "core2/shared_actors.h"


uint8_t bonus_completed[BONUS_PUZZLE_COUNT];


float groundprobe_water_height(void) {
    return 0.0f;
}
float groundprobe_floor_height(void) {
    return 0.0f;
}
bool groundprobe_flag_enabled(void) {
    return false;
}
bool groundprobe_busy(void) {
    return false;
}
bool actor_touch_dispatch(ActorMarker*, ActorMarker*) {
    return false;
}
int32_t groundprobe_value_b(void) {
    return 0;
}
bool groundprobe_floor_flags_test(uint32_t) {
    return false;
}
int32_t firstperson_state_get(void) {
    return 0;
}
int32_t splinepath_find_between(const Vec3i*, const Vec3i*) {
    return -1;
}
int32_t splinepath_find_at_point(const Vec3i*) {
    return -1;
}
SplinePath* splinepath_get(int32_t) {
    return nullptr;
}
void splinepaths_build(void) {}
void splinepaths_free(void) {}
void splinepaths_relocate(void) {}
void shaman_hut_reset(void) {}
void shaman_hut_frame_end(void) {}
void shaman_hint_touch_a(NodeProp*, ActorMarker*, int32_t) {}
void shaman_hint_touch_b(NodeProp*, ActorMarker*, int32_t) {}
void minigame_actor_finish(void) {}
void levelcollectible_reset(void) {}
void actor_path_step(ActorRecord*) {}
void splinepath_set_first_point(int32_t, const Vec3f*) {}
bool moves_all_learned(void) {
    return false;
}
void* touch_sphere_new(void) {
    return nullptr;
}
void touch_sphere_sweep(void*, const Vec3f*, const Vec3f*, float, const Vec3f*, const QZCollisionTri*, void*,
                        const Vec3f*) {}
bool touch_sphere_test(void*, const Vec3f*, const Vec3f*, float, const Vec3f*, void*, const Vec3f*, Vec3f*) {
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
