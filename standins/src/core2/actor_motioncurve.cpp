/*
 * Hit data reads as empty: the speeds and argument are 0, the origin is the zero vector and the
 * marker is null. The setters store nothing, so a value set before a read does not come back.
 */
#include "core2/actor_motioncurve.h"

float motioncurve_hit_speed_h(void) {
    return 0.0f;
}
void motioncurve_hit_speed_h_set(float) {}
float motioncurve_hit_speed_v(void) {
    return 0.0f;
}
void motioncurve_hit_speed_v_set(float) {}
void motioncurve_hit_origin_get(Vec3f* out) {
    vec3f_clear(out);
}
void motioncurve_hit_origin_set(const Vec3f*) {}
ActorMarker* motioncurve_hit_marker(void) {
    return nullptr;
}
void motioncurve_hit_marker_set(ActorMarker*) {}
int32_t motioncurve_hit_arg(void) {
    return 0;
}
void motioncurve_hit_arg_set(int32_t) {}
