/*
 * Offered climb targets are dropped, so the base reads as the zero vector and both heights and the
 * value as 0.
 */
#include "core2/ch/climbtarget.h"
#include "core1/vec3.h"

void climb_target_offer(const Vec3f*, const Vec3f*, float, uint8_t) {}
void climb_target_base_get(Vec3f* out) {
    vec3f_clear(out);
}
float climb_target_base_height(void) {
    return 0.0f;
}
float climb_target_top_height(void) {
    return 0.0f;
}
float climb_target_value(void) {
    return 0.0f;
}
