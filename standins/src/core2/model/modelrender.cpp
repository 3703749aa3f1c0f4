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
void* model_collision_get(void* model) {
    return nullptr;
}
void* model_effects_block_get(void* model) {
    return nullptr;
}
void* model_mesh_list_get(void* model) {
    return nullptr;
}
void* model_vertex_block_get(void* model) {
    return nullptr;
}
void* model_anim_texture_header_get(void* model) {
    return nullptr;
}
bool model_bounds_get(void* model, int16_t min[3], int16_t max[3]) {
    return false;
}
bool model_collision_probe(void* model, const Vec3f* point, uint32_t flags) {
    return false;
}
ModelMeshInstance* model_mesh_instance_new(void* meshList, void* vertexBlock) {
    return nullptr;
}
void model_mesh_instance_free(ModelMeshInstance* instance) {}
ModelNodeTable* model_nodes_new(void) {
    return nullptr;
}
void model_nodes_free(ModelNodeTable* table) {}
void model_nodes_relocate(ModelNodeTable* table) {}
void model_draw_nodes_set(ModelNodeTable* table) {}
void model_draw_anim_texture_set(int32_t entry) {}
void model_draw_colour_set(int32_t r, int32_t g, int32_t b, int32_t a) {}
void model_draw_fade_set(bool) {}
void model_draw_scale_set(float) {}
void model_draw_pose_set(BonePose*) {}
bool model_node_position_get(const ModelNodeTable*, int32_t, Vec3f*) {
    return false;
}
