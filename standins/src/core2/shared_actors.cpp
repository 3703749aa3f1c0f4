#include "core2/shared_actors.h"

void spawnqueue_frame_begin(void) {}
void spawnqueue_run(void) {}

// No recording: the neutral frame.
bool demo_next_input(OSContPad* pad, int32_t* retraces) {
    pad->button = 0;
    pad->stick_x = 0;
    pad->stick_y = 0;
    *retraces = 2;
    return false;
}

const QZCollisionTri* collision_query_all_tri(const Vec3f*, Vec3f*, Vec3f*, uint32_t) {
    return nullptr;
}
const QZCollisionTri* collision_query_all_swept(const Vec3f*, Vec3f*, float, Vec3f*, int32_t, uint32_t) {
    return nullptr;
}
const QZCollisionTri* collision_query_all_sphere(const Vec3f*, float, Vec3f*, uint32_t) {
    return nullptr;
}
