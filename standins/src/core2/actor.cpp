// Stand-in for the actor array: no marker has an actor.
#include "core2/actor.h"

// Null for every marker, so callers must test the result before using it.
ActorRecord* marker_get_actor(ActorMarker* marker) {
    return nullptr;
}
uint32_t actor_flag_word_get(const ActorRecord* actor) {
    return 0;
}
// The actor is not read, so a null one makes no difference; the output is cleared rather than left
// unset.
void actor_position_get(const ActorRecord* actor, Vec3f* out) {
    vec3f_clear(out);
}
void actor_position_set(ActorRecord* actor, const Vec3f* position) {}
void actor_yaw_set(ActorRecord* actor, float yaw) {}

ActorMarker* actor_marker_get(ActorRecord*) {
    return nullptr;
}
int32_t actor_state_get(const ActorRecord*) {
    return 0;
}
void actor_state_play(ActorRecord*, int32_t) {}
// Stays 0 after actor_state_word_set, which stores nothing.
uint32_t actor_state_word_get(const ActorRecord*) {
    return 0;
}
void actor_state_word_set(ActorRecord*, uint32_t) {}
void actor_flag_word_set(ActorRecord*, uint32_t) {}
uint32_t actor_extra_flags_get(const ActorRecord*) {
    return 0;
}
void actor_extra_flags_set(ActorRecord*, uint32_t) {}
float actor_yaw_get(const ActorRecord*) {
    return 0.0f;
}
void actor_path_index_set(ActorRecord*, int32_t) {}
void actor_path_progress_set(ActorRecord*, float) {}
// No id is ever found, so a caller takes its not-found path.
ActorRecord* actor_find_by_id(int32_t) {
    return nullptr;
}
void actor_remove(ActorMarker*) {}
// Null comes back instead of a marker, and no collision state changes.
ActorMarker* marker_collidable_clear(ActorRecord*) {
    return nullptr;
}
void marker_free_callback_set(ActorMarker*, MarkerFreeFn) {}
int32_t marker_kind_get(const ActorMarker*) {
    return 0;
}
// Empty braces value-initialise the vector, so every component becomes 0.
void marker_position_get(const ActorMarker*, Vec3i* out) {
    *out = {};
}
void marker_on_path_set(ActorMarker*) {}
// Accepts every pair, so this filter rejects no marker.
bool marker_filter_accepts(ActorMarker*, ActorMarker*) {
    return true;
}
