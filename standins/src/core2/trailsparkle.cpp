/*
 * Projectile variant and size are not kept, and spawning creates nothing.
 */
#include "core2/trailsparkle.h"

void fx_projectile11_set_variant(int32_t) {}
void fx_projectile11_set_size(int32_t) {}
void fx_projectile_spawn_kind11(const Vec3f*, float) {}
