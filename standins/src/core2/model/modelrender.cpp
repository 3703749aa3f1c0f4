// Stand-in for the collision shapes and mesh queries of models: no mesh, no hit.
#include "core2/model/modelrender.h"

const int16_t* model_mesh_instance_list_get(const ModelMeshInstance*) {
    return nullptr;
}
void model_mesh_vertex_foreach(ModelMeshInstance*, int32_t, ModelMeshVertexFn, void*) {}
void model_mesh_bounds_get2(ModelMeshInstance*, int32_t, int16_t min[3], int16_t max[3]) {
    for (int i = 0; i < 3; i++) {
        min[i] = max[i] = 0;
    }
}

void* model_effects_block_get(void* model) {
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
