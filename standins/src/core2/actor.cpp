// Stand-in for the actor array: no marker has an actor.
#include "core2/actor.h"

ActorRecord* marker_get_actor(ActorMarker* marker) {
    return nullptr;
}
uint32_t actor_flag_word_get(const ActorRecord* actor) {
    return 0;
}
void actor_position_get(const ActorRecord* actor, Vec3f* out) {
    vec3f_clear(out);
}
void actor_position_set(ActorRecord* actor, const Vec3f* position) {}
void actor_yaw_set(ActorRecord* actor, float yaw) {}
