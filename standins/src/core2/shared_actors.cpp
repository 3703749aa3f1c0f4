#include "core2/shared_actors.h"

void spawnqueue_frame_begin(void) {}
void spawnqueue_run(void) {}

const QZCollisionTri* collision_query_all_tri(const Vec3f*, Vec3f*, Vec3f*, uint32_t) {
    return nullptr;
}
const QZCollisionTri* collision_query_all_swept(const Vec3f*, Vec3f*, float, Vec3f*, int32_t, uint32_t) {
    return nullptr;
}
const QZCollisionTri* collision_query_all_sphere(const Vec3f*, float, Vec3f*, uint32_t) {
    return nullptr;
}

void collision_provider_add(CollisionLineFn, CollisionSweptFn, CollisionSphereFn) {}
float groundprobe_water_height(void) {
    return 0.0f;
}
float groundprobe_floor_height(void) {
    return 0.0f;
}
bool groundprobe_flag_enabled(void) {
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
void shaman_hint_touch_a(NodeProp*, ActorMarker*, int32_t) {}
void shaman_hint_touch_b(NodeProp*, ActorMarker*, int32_t) {}
void minigame_actor_finish(void) {}
