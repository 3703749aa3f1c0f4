#pragma once
// A map's path node as the setup data holds it: its own id, the id of the next node
// (0 at a chain's end) and its position.
#include "core2/world/cube.h"
#include "core1/vec3.h"

namespace qztest {

inline NodeProp KitPathNode(int32_t own, int32_t next, Vec3s at) {
    NodeProp node = {};
    node.x = at.x;
    node.y = at.y;
    node.z = at.z;
    node.linkWord = static_cast<uint32_t>(own) | (static_cast<uint32_t>(next) << 12);
    return node;
}

} // namespace qztest
