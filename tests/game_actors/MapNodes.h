#pragma once
// A map grid for actor tests that need map nodes: cubes -2..1 on x and z, -1..0 on y,
// with nodes appended to the cube at the origin (heap blocks the grid frees).
#include "core2/world/cube.h"

#include <vector>

namespace qztest {

// Makes the grid (which empties the spawnable list: register kinds after it).
void MapNodesGrid();
void MapNodesAdd(const std::vector<NodeProp>& nodes);
void MapNodesFree();

} // namespace qztest
