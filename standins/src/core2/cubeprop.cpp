// Stand-in for the prop overlap search, the platform and the actor array's saved
// state: nothing overlaps and nothing is saved.
#include "core2/cubeprop.h"

Prop* cube_prop_overlap_next(Cube*, ActorMarker*, int32_t, int32_t, int32_t*) {
    return nullptr;
}
void platform_marker_clear(void) {}
void* actor_array_save_state(void* block, int32_t) {
    return block;
}
void actor_array_restore_state(const void*) {}
