#pragma once
// The map setup image: a map record written back as the tagged byte stream the game
// reads when it loads a map, values in the host's byte order.
#include "factories/qz64/MapData.h"

#include <cstdint>
#include <vector>

// Cube contents, cameras and lights of map. A cube keeps at most 255 node props and
// 255 props (the stream's counts are one byte); the rest are dropped with a warning.
std::vector<uint8_t> QZMapReader_BuildSetupBinary(const QZ64::MapData& map);
