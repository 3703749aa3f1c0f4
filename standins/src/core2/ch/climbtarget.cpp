#include "core2/ch/climbtarget.h"

void climb_target_offer(const Vec3f*, const Vec3f*, float, uint8_t) {}
