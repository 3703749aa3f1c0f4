#include "core2/model/modelrender.h"

void model_draw_selector_set(int32_t n, int32_t value) {}

const int16_t* model_mesh_instance_list_get(const ModelMeshInstance*) {
    return nullptr;
}
void model_mesh_vertex_foreach(ModelMeshInstance*, int32_t, ModelMeshVertexFn, void*) {}
void model_mesh_bounds_get2(ModelMeshInstance*, int32_t, int16_t min[3], int16_t max[3]) {
    for (int i = 0; i < 3; i++) {
        min[i] = max[i] = 0;
    }
}

float model_draw_distance_swap(float distance) {
    return distance;
}
void model_draw_always_set(bool) {}
void model_draw_mode_set(int32_t) {}
void model_draw_selectors_clear(void) {}
void model_draw(Gfx**, Mtx**, Vtx**, const Vec3f*, const Vec3f*, float, void*, void*) {}
