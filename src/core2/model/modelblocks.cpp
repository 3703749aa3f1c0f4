// The blocks of a model asset as the renderer and its users reach them.
#include "core2/model/modelrender_internal.h"

using modelrender::Block;

void* model_texture_block_get(void* model) {
    return Block(model, modelrender::kTextures);
}
void* model_dlist_block_get(void* model) {
    return Block(model, modelrender::kDisplayLists);
}
void* model_vertex_block_get(void* model) {
    return Block(model, modelrender::kVertices);
}
void* model_collision_get(void* model) {
    return Block(model, modelrender::kCollision);
}
void* model_bone_table_get(void* model) {
    return Block(model, modelrender::kBones);
}
void* model_collision_mesh_get(void* model) {
    return Block(model, modelrender::kCollisionMesh);
}
void* model_mesh_list_get(void* model) {
    return Block(model, modelrender::kMeshes);
}
void* model_anim_texture_header_get(void* model) {
    return Block(model, modelrender::kAnimTextures);
}
