#pragma once
// The warp tool, body of the gameplay tools' "Warps" tab: buttons for every known
// entrance of every map grouped by world, the entrance props of the loaded map, and a
// warp to typed coordinates. A map load marks the props stale; the next draw asks the
// game thread for a new scan and shows the last one that came back. Warps and position
// changes are handed to the game thread too, so none runs while it updates the world.
// Drawing is main-thread only.
#include "core1/vec3.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct WarpDestination {
    int32_t map;
    int32_t entrance;
    const char* label;
};

struct MapName {
    const char* full;
    const char* shortName;
};

// An entrance marked by a prop of the loaded map, at its position in map units.
struct EntranceProp {
    int32_t entrance;
    int32_t x, y, z;
};

inline constexpr size_t kWarpDestinationCount = 305;
inline constexpr size_t kMapNameCount = 154;

// Every warp button, in order; also the entrance names (the first row of a map and
// entrance).
extern const std::array<WarpDestination, kWarpDestinationCount> WarpDestinationTable;
// By map id.
extern const std::array<MapName, kMapNameCount> MapNameTable;

// The map's names; "Unknown" for ids outside the table.
MapName Warps_MapName(int32_t map);
// Whether entrances of that number are marked by a prop (1..25 and 91..98).
bool Warps_IsPropEntrance(int32_t entrance);
// The label of the first destination of the map and entrance, else null.
const char* Warps_EntranceName(int32_t map, int32_t entrance);
// The button label of a destination within the group whose main map is given.
std::string Warps_DestinationLabel(const WarpDestination& row, int32_t mainMap);
// "Entrance N - name  (x, y, z)", "unnamed" for an entrance without a destination.
std::string Warps_FormatEntranceProp(int32_t map, const EntranceProp& prop);
// The three typed coordinates as a position; nothing when one holds no number or lies
// outside the float range. Leading blanks are skipped and text after the number
// ignored.
std::optional<Vec3f> Warps_ParseCoordinates(const std::array<std::string, 3>& typed);
// The entrance props of the loaded map, in entrance order. Game thread.
std::vector<EntranceProp> Warps_ScanEntranceProps();

void Warps_DrawTab();
void Warps_DrawCurrentMap(int32_t map);
void Warps_DrawDestinations(int32_t currentMap);
void Warps_DrawPlayerPosition();

// Init function (under "*"): (re-)registers Warps_OnMapLoad, once however often it runs.
void Warps_RegisterHooks();
// "OnMapLoad" listener: marks the entrance props stale.
void Warps_OnMapLoad(void* event);
