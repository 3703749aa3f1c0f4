/*
 * Lookup tables indexed by position: setting names for the modding document, and the game's own
 * door costs, puzzles and pause menu titles.
 */
#include "factories/qz64/GameConfig.h"

namespace QZ64 {

// The position is the setting's stored index, and both the YAML reader and writer switch on it: 0
// to 2 are maps, 19 and 20 entrances, 21 to 23 worlds. Inserting a name would shift them.
const std::array<const char*, kConfigConstantCount> ConfigConstantNames = {
    "NEW_GAME_MAP",
    "START_LEVEL_1",
    "START_LEVEL_2",
    "KNOW_ALL_MOVES",
    "ZORBLE_COST_TERMITE",
    "ZORBLE_COST_CROC",
    "ZORBLE_COST_WALRUS",
    "ZORBLE_COST_PUMPKIN",
    "ZORBLE_COST_BEE",
    "EGGS_NORMAL_MAX",
    "RED_FEATHERS_NORMAL_MAX",
    "GOLD_FEATHERS_NORMAL_MAX",
    "EGGS_VELLOMO_MAX",
    "RED_FEATHERS_VELLOMO_MAX",
    "GOLD_FEATHERS_VELLOMO_MAX",
    "NOTES_MAX",
    "PLINKETS_PER_WORLD",
    "HONEYCOMBS_PER_WORLD",
    "EXTRA_HC_START",
    "WARP_EXIT_TOLVARS_HOUSE",
    "WARP_ENTER_LAIR",
    "SPECIAL_LEVEL",
    "HIDE_PLINKETS_LEVEL",
    "HIDE_COLLECTIBLES_LEVEL",
};

const std::array<uint16_t, kConfigDoorCount> VanillaNoteDoorCosts = { 50,  180, 260, 350, 450, 640,
                                                                      765, 810, 828, 846, 864, 882 };

// The third number plus the second gives the next row's third: 93 + 1 = 94, 118 + 4 = 122.
const std::array<VanillaPuzzle, kConfigPuzzleCount> VanillaPlinketPuzzles = { {
    { 1, 1, 93 },
    { 2, 2, 94 },
    { 5, 3, 96 },
    { 7, 3, 99 },
    { 8, 4, 102 },
    { 9, 4, 106 },
    { 10, 4, 110 },
    { 12, 4, 114 },
    { 15, 4, 118 },
    { 25, 5, 122 },
    { 4, 3, 127 },
} };

const std::array<const char*, kConfigTitleCount> VanillaPauseMenuTitles = {
    "GAME TOTAL",        "QUENDLE MOUNTAIN",   "JELVESSA'S LAIR", "ZORBLE'S MOUNTAIN", "JEZZEL QUELMISH COVE",
    "JORRUM'S CAVERN",   "VORBLEQUIP SWAMP",   "ZILBERY PEAK",    "QUASBI'S VALLEY",   "ZOBBLY WEMPLE MANSION",
    "XANDRY QODDLE BAY", "ZICKLE ZOCKLE WOOD", "STOP 'N' JUBB",
};

} // namespace QZ64
