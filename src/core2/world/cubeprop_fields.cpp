// Plain field access to props and node props for the game's modules.
#include "core2/world/cubegrid.h"
#include "core2/world/cubeprop.h"

// Reads and writes single fields of props and node props through pointers the caller must know to
// be valid; only the list lookup checks its input, giving null for a null cube or an index out of
// range.
void prop_position_get(const Prop* prop, Vec3i* out) {
    *out = { prop->x, prop->y, prop->z };
}

int32_t nodeprop_actor_id_get(const NodeProp* node) {
    return node->actorId;
}

int32_t nodeprop_byte_get(const NodeProp* node) {
    return node->triggerId;
}

uint32_t nodeprop_spawn_word_get(const NodeProp* node) {
    return node->spawnWord;
}

void nodeprop_spawn_word_set(NodeProp* node, uint32_t word) {
    node->spawnWord = word;
}

// Gives two results in one call: the position through out and the radius as the return value.
int32_t nodeprop_position_get(const NodeProp* node, Vec3i* out) {
    nodeprop_position_to_vec3i(node, out);
    return nodeprop_radius_get(node);
}

NodeProp* nodeprop_list_item(Cube* cube, int32_t i) {
    return cube != nullptr && i >= 0 && i < cube->nodePropCount ? &cube->nodeProps[i] : nullptr;
}
