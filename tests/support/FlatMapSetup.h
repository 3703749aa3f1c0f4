#pragma once
// A flat map for the program's game archive, written by the test: the setup entry of
// a map, the cubes that hold its spawn points (the entrance the player starts at, or
// the actors the map shows). Written apart from the extractor's map writer.
#include "support/ZipFixture.h"

#include "core1/vec3.h"
#include "core2/world/cube.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

// The map the game boots into, and its setup asset (the setup assets start at 1820).
constexpr int32_t kBootMap = 31;
constexpr uint32_t kBootMapSetupId = 1820 + kBootMap;
// The player's model asset.
constexpr uint32_t kPlayerModelId = 846;

struct EntryPoint {
    // The node id of the entrance (1 is the first the game looks for) and its position.
    uint16_t nodeId;
    int16_t x, y, z;
};

// A prop of the map's cubes as the map stores it: its data word, position and flags.
struct FlatMapProp {
    uint32_t data;
    int16_t x, y, z;
    uint16_t flags;
};
// A sprite prop of sprite index (the sprite asset 1394 + index) at a point, shown at
// scale percent of the sprite's size (at most 255).
FlatMapProp FlatMapSpriteProp(int32_t index, int16_t x, int16_t y, int16_t z, int32_t scalePercent = 100);

// The "QZMP" entry at path: the cube of 1000 units that holds the entrance's position,
// with the entrance in it; no cameras, no lights.
ZipEntry FlatMapSetupEntry(const std::string& path, const EntryPoint& entry);
// The same with several always-active spawn points (each spawning what its id names)
// and props, over the box of cubes that holds them all.
ZipEntry FlatMapSetupEntry(const std::string& path, const std::vector<EntryPoint>& spawns,
                           const std::vector<FlatMapProp>& props = {});

// The same with the node props as the game holds them (spawn points, entrances,
// triggers; the world kit's KitNode and its kin make them) over the cubes from cubeMin
// to cubeMax, each node in the cube that holds its position.
ZipEntry FlatMapSetupEntry(const std::string& path, const std::vector<NodeProp>& nodes, Vec3i cubeMin, Vec3i cubeMax);

} // namespace qztest
