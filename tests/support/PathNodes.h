#pragma once
// A map's path node as the setup data holds it: its own id, the id of the next node
// (0 at a chain's end) and its position; and a chain's event node that pauses the actors
// passing it.
#include "core2/world/cube.h"
#include "core1/vec3.h"

#include <cstring>

namespace qztest {

inline NodeProp KitPathNode(int32_t own, int32_t next, Vec3s at) {
    NodeProp node = {};
    node.x = at.x;
    node.y = at.y;
    node.z = at.z;
    node.linkWord = static_cast<uint32_t>(own) | (static_cast<uint32_t>(next) << 12);
    return node;
}

// An event node at t on its chain's path (the bits of t in x and y) whose ordinary
// event pauses the actor quarters / 4 seconds; it lies in a cube of its own choosing
// (WorldKitMap::NodeIn).
inline NodeProp KitPathPause(int32_t own, int32_t next, float t, int32_t quarters) {
    uint32_t bits;
    std::memcpy(&bits, &t, sizeof(bits));
    NodeProp node = KitPathNode(own, next, { static_cast<int16_t>(bits >> 16), static_cast<int16_t>(bits & 0xFFFF), 0 });
    node.flags = NODEPROP_FLAG_ACTIVE;
    node.triggerId = 1;
    // The event's motion word is the spawn word turned left by 9; the pause is its bits 1-11.
    const uint32_t motion = static_cast<uint32_t>(quarters & 0x7FF) << 1;
    node.spawnWord = (motion << 9) | (motion >> 23);
    return node;
}

} // namespace qztest
