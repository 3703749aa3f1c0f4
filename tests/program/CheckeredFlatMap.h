#pragma once
// The boot map that the flat-map program cases play on: a floor of 16 by 16 tiles of
// 250 units in green and blue, which is also its ground, with the entrance 500 units
// in from its centre; with a player, a magenta box 80 units wide and 120 high.
#include "WindowPicture.h"

#include "support/AssetTable.h"
#include "support/FlatMapSetup.h"
#include "support/ZipFixture.h"

#include <vector>

namespace qztest {

inline constexpr Rgb kFlatMapLightTile { 0, 255, 0 };
inline constexpr Rgb kFlatMapDarkTile { 0, 0, 255 };
inline constexpr Rgb kFlatMapPlayer { 255, 0, 255 };

struct CheckeredFlatMap {
    bool withPlayer = false;
    // Whether the floor's geometry reaches its triangles through cull commands.
    bool cullCommands = false;
    std::vector<FlatMapProp> props;
    // Spawn points beside the entrance, each spawning the actor its id names.
    std::vector<EntryPoint> spawns;
};

// What the game archive holds for the map: its asset table rows and entries.
struct GameArchiveParts {
    std::vector<AssetTableRow> rows;
    std::vector<ZipEntry> assets;
};

GameArchiveParts CheckeredFlatMapParts(const CheckeredFlatMap& map = {});

// Whether the floor's green tiles show, plain or through a window's background: a window
// that covers the whole screen darkens them, but their green stays the strongest channel.
bool ShowsTheLightTiles(const WindowPicture& picture);

} // namespace qztest
