#pragma once
// The game select screen's room for the program's game archive: a checkered floor, the
// three slot actors of one model (an orange block) each below the point the camera
// looks at for its slot, the zoom boxes' frame model (a yellow panel) and the white
// fonts; and the wide floor that the maps of a game's first steps stand on.
#include "BootMapModel.h"

#include "support/AssetTable.h"
#include "support/ZipFixture.h"

#include <cstdint>
#include <vector>

namespace qztest {

constexpr Rgb kSlotColour { 255, 128, 0 };
constexpr Rgb kBoxFrameColour { 255, 255, 0 };

void AddGameSelectRoom(std::vector<AssetTableRow>& rows, std::vector<ZipEntry>& assets);

// The map an existing game starts in (a map of the starting area's level, which saves
// when left) and the intro's map share this model; the starting map's setup asset and
// the node of the entrance (18) the game puts the player at.
constexpr uint32_t kStartMapModelId = 5327;
constexpr uint32_t kStartMapSetupId = 1820 + 1;
constexpr uint16_t kStartEntranceNode = 259;
// The player's model where the map asks for less detail.
constexpr uint32_t kPlayerLowDetailModelId = 845;

// A floor 8000 across of tiles of the two colours, with a green pillar 4500 high in a
// corner: the map table's rows of the starting map and of world 1 widen and narrow the
// model's box by whole cubes of 1000 (the starting map's top by four), and on this
// model the map's cubes still hold the floor.
WorldModel WideMapModel(Rgb light, Rgb dark);

// The starting map of an existing game on the wide floor of the two colours, with the
// entrance 500 units in from its centre, and the player, a block of its colour 80 units
// wide and 120 high, at both levels of detail.
void AddStartingMap(std::vector<AssetTableRow>& rows, std::vector<ZipEntry>& assets, Rgb light, Rgb dark, Rgb player);

} // namespace qztest
