// The blocks of a model asset as the renderer and its users reach them.
#include "core2/model/modelrender_internal.h"

using modelrender::Block;

// Like the getters below, this hands out a pointer into the model's own bytes, valid only as long
// as the model is.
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
// Measures from the block to the end of the model, not the block's own length: a block at 600 in a
// model of 1000 bytes gives 400. A missing block, or one outside modelSize, gives 0.
int32_t model_collision_mesh_size_get(void* model, int32_t modelSize) {
    const void* block = Block(model, modelrender::kCollisionMesh);
    if (block == nullptr) {
        return 0;
    }
    const int64_t offset = static_cast<const uint8_t*>(block) - static_cast<const uint8_t*>(model);
    return offset > 0 && offset < modelSize ? static_cast<int32_t>(modelSize - offset) : 0;
}
void* model_mesh_list_get(void* model) {
    return Block(model, modelrender::kMeshes);
}
// This block has the layout anim_texture_setup reads: four channels of 8 bytes.
void* model_anim_texture_header_get(void* model) {
    return Block(model, modelrender::kAnimTextures);
}
void* model_effects_block_get(void* model) {
    return Block(model, modelrender::kCollisionMesh);
}

// The vertex block opens with six 16-bit values: the minimum at bytes 0, 2 and 4, the maximum at
// 6, 8 and 10. Without a vertex block both arrays are filled with zeros and the answer is false.
bool model_bounds_get(void* model, int16_t min[3], int16_t max[3]) {
    const void* vertices = Block(model, modelrender::kVertices);
    for (uint32_t axis = 0; axis < 3; axis++) {
        min[axis] = vertices != nullptr ? modelrender::Read<int16_t>(vertices, 2 * axis) : 0;
        max[axis] = vertices != nullptr ? modelrender::Read<int16_t>(vertices, 6 + 2 * axis) : 0;
    }
    return vertices != nullptr;
}
