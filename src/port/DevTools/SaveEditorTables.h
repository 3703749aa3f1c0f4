#pragma once
// The fixed tables of the save editor: the ammunition counters, the order of the
// worlds, the world-opening and warp-cauldron progress flags, and where every empty
// honeycomb, plinket and token lies. Built before main, read-only afterwards.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct AmmoEntry {
    int32_t baseMaximum;
    std::string name;
    int32_t item; // the item counter
};

extern const std::vector<AmmoEntry> AmmoEntries;
// The level ids in the order the progress tab lists the worlds.
extern const std::vector<int32_t> WorldDisplayOrder;
// World-opening progress flag → the level it opens.
extern const std::unordered_map<int32_t, int32_t> WorldUnlockLevels;
// Entry i names progress flag 73 + i; entries 6 and 7 are the unused cauldrons.
extern const std::vector<std::string> CauldronNames;
extern const std::unordered_map<int32_t, const char*> HoneycombDescriptions;
extern const std::unordered_map<int32_t, const char*> PlinketDescriptions;
extern const std::unordered_map<int32_t, const char*> ZorbleTokenDescriptions;

// The progress flag that doubles an ammunition counter's capacity.
int32_t AmmoCapacityFlag(int32_t item);
// Where the collectible lies; "" for an id the table does not hold.
const char* GetHoneycombDescription(int32_t id);
const char* GetPlinketDescription(int32_t id);
const char* GetZorbleTokenDescription(int32_t id);
