#pragma once
// Expected regions of the lair (56 to 76), the start area (117), Quasbi's Valley (48 to
// 55) and Zorble's Mountain (97 to 100): ids, names, maps, every location and exit with
// its stored text ("" for the always-true rule) and the event ids in order.
#include <cstdint>
#include <utility>
#include <vector>

struct RegionRow {
    int32_t id;
    const char* name;
    uint16_t map;
    std::vector<std::pair<int32_t, const char*>> locations; // by check id
    std::vector<std::pair<int32_t, const char*>> exits;     // by target region id
    std::vector<int32_t> events;
};

// In region id order.
const std::vector<RegionRow>& HubWorldRows();
