// Stand-in for the collision shapes of models: no hit, no bounds.
#include "core2/model/modelrender.h"

void* model_effects_block_get(void* model) {
    return nullptr;
}
bool model_bounds_get(void* model, int16_t min[3], int16_t max[3]) {
    return false;
}
bool model_collision_probe(void* model, const Vec3f* point, uint32_t flags) {
    return false;
}
