/*
 * Ring objects have no pose here: position and rotation read as zero vectors, and setting a
 * rotation or colliding changes nothing.
 */
#include "core2/ch/shared_actors.h"

void ring_object_get_position(const RingObject*, Vec3f* out) {
    *out = { 0.0f, 0.0f, 0.0f };
}
void ring_object_get_rotation(const RingObject*, Vec3f* out) {
    *out = { 0.0f, 0.0f, 0.0f };
}
void ring_object_set_rotation(RingObject*, const Vec3f*) {}
void ring_object_collide(RingObject*, const Vec3f*) {}
