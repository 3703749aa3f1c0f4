// Stand-in for the platform and the actor array's saved state: nothing is saved.
#include "core2/cubeprop.h"

void platform_marker_clear(void) {}
void* actor_array_save_state(void* block, int32_t) {
    return block;
}
void actor_array_restore_state(const void*) {}
