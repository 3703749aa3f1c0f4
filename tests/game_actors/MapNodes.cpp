#include "MapNodes.h"

#include "core1/heap.h"
#include "core2/world/cubegrid.h"
#include "core2/actor/spawnable.h"

#include <cstring>

namespace qztest {

void MapNodesGrid() {
    const Vec3i min = { -2, -1, -2 };
    const Vec3i max = { 1, 0, 1 };
    cubegrid_create_bounds(&min, &max, 1);
    spawnable_init();
}

void MapNodesAdd(const std::vector<NodeProp>& nodes) {
    const Vec3i origin = { 0, 0, 0 };
    Cube* cube = cubegrid_at_position(&origin);
    std::vector<NodeProp> list(cube->nodeProps, cube->nodeProps + cube->nodePropCount);
    list.insert(list.end(), nodes.begin(), nodes.end());
    heap_free(cube->nodeProps);
    cube->nodeProps = static_cast<NodeProp*>(heap_calloc(sizeof(NodeProp) * list.size()));
    std::memcpy(cube->nodeProps, list.data(), sizeof(NodeProp) * list.size());
    cube->nodePropCount = static_cast<uint16_t>(list.size());
}

void MapNodesFree() {
    cubegrid_free();
}

} // namespace qztest
