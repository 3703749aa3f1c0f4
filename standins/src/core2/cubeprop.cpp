// Stand-in for prop collision and the actor array's saved state: nothing is hit and
// nothing is saved.
#include "core2/cubeprop.h"

Prop* cube_prop_overlap_next(Cube*, ActorMarker*, int32_t, int32_t, int32_t*) {
    return nullptr;
}
const QZCollisionTri* cube_collision_segment(Cube*, const Vec3f*, Vec3f*, Vec3f*, uint32_t) {
    return nullptr;
}
const QZCollisionTri* cube_collision_swept(Cube*, const Vec3f*, Vec3f*, float, Vec3f*, int32_t, uint32_t) {
    return nullptr;
}
const QZCollisionTri* cube_collision_sphere(Cube*, const Vec3f*, float, Vec3f*, uint32_t) {
    return nullptr;
}
void platform_marker_clear(void) {}
void* actor_array_save_state(void* block, int32_t) {
    return block;
}
void actor_array_restore_state(const void*) {}
