/*
 * Ignores first-person state and camera input; the rotation reads back as zero even after a set.
 */
#include "core2/shared_actors.h"

void firstperson_reset(void) {}
void firstperson_set_state(int32_t) {}
void firstperson_camera_update(Vec3f*, Vec3f*) {}
void firstperson_position_set(const Vec3f*) {}
void firstperson_rotation_set(const Vec3f*) {}
void firstperson_rotation_get(Vec3f* out) {
    *out = {};
}
