/*
 * Defines lookup tables that are filled once and only read afterwards. The vectors are addressed
 * by position and the colours by id, so the order of a vector's entries is part of its meaning.
 * Their lengths come from the initialisers alone: a dropped entry still compiles and shifts those
 * after it.
 */
#include "StartupTables.h"

namespace StartupTables {

// Same order as kSaveAbilityNames, with display wording: entry 10 is "Jump Higher" here and
// HOLD_A_JUMP_HIGHER there.
const std::vector<std::string> kMoveNames = {
    "Beak Barge",    "Beak Bomb", "Beak Buster", "Camera Control", "Claw Swipe",   "Climb",     "Eggs",
    "Feathery Flap", "Flap Flip", "Flight",      "Jump Higher",    "Ratatat Rap",  "Roll",      "Shock Jump",
    "Wading Boots",  "Dive",      "Talon Trot",  "Turbo Talon",    "Shimmerguard", "Note Door",
};

// Follows the order of kSaveWorlds, but the sixth entry is JL where that table has LAIR, and there
// is no BOSS.
const std::vector<std::string> kWorldAbbreviations = {
    "ZM", "JQC", "JV", "VQS", "ZP", "JL", "QV", "ZZW", "XQB", "ZWM", "QM",
};

// Each sprite is paired with the palette of the same asset and frame, the path ending in _TLUT;
// change both together.
const std::vector<ItemIcon> kItemIcons = {
    { "Music Note", "assets/sprite/ASSET_81B_LIVE_MUSIC_NOTE_1_0", "assets/sprite/ASSET_81B_LIVE_MUSIC_NOTE_1_TLUT" },
    { "Plinket", "assets/sprite/ASSET_80D_LIVE_PLINKET_1_0", "assets/sprite/ASSET_80D_LIVE_PLINKET_1_TLUT" },
    { "Empty Honeycomb", "assets/sprite/ASSET_81D_LIVE_EXTRA_HEALTH_MAX_1_0",
      "assets/sprite/ASSET_81D_LIVE_EXTRA_HEALTH_MAX_1_TLUT" },
    { "Zorble Token", "assets/sprite/ASSET_41A_ZORBLE_TOKEN_1_0", "assets/sprite/ASSET_41A_ZORBLE_TOKEN_1_TLUT" },
    { "Blue Wimbit", "assets/sprite/ASSET_804_WIMBIT_BLUE_0_0", "assets/sprite/ASSET_804_WIMBIT_BLUE_0_TLUT" },
    { "Green Wimbit", "assets/sprite/ASSET_803_WIMBIT_GREEN_0_0", "assets/sprite/ASSET_803_WIMBIT_GREEN_0_TLUT" },
    { "Orange Wimbit", "assets/sprite/ASSET_806_WIMBIT_ORANGE_0_0", "assets/sprite/ASSET_806_WIMBIT_ORANGE_0_TLUT" },
    { "Pink Wimbit", "assets/sprite/ASSET_805_WIMBIT_PINK_0_0", "assets/sprite/ASSET_805_WIMBIT_PINK_0_TLUT" },
    { "Yellow Wimbit", "assets/sprite/ASSET_802_WIMBIT_YELLOW_0_0", "assets/sprite/ASSET_802_WIMBIT_YELLOW_0_TLUT" },
};

// FILEPROG_31_ZM_OPEN to FILEPROG_39_ZZW_OPEN.
const std::vector<int> kWorldOpenFlags = { 49, 50, 51, 52, 53, 54, 55, 56, 57 };

// Ids 18 and 21 are both black and differ only in alpha: 18 is opaque, 21 fully transparent. The
// map is const, so look ids up with find or at; at throws for an id outside the table.
const std::map<int, std::array<float, 4>> kThemeColors = {
    { 0, { 0.55f, 0.0f, 0.0f, 1.0f } },   { 1, { 0.3f, 0.0f, 0.0f, 1.0f } },     { 2, { 0.85f, 0.55f, 0.0f, 1.0f } },
    { 3, { 0.0f, 0.55f, 0.0f, 1.0f } },   { 4, { 0.0f, 0.3f, 0.0f, 1.0f } },     { 5, { 0.0f, 0.24f, 0.8f, 1.0f } },
    { 6, { 0.0f, 0.75f, 1.0f, 1.0f } },   { 7, { 0.08f, 0.03f, 0.65f, 1.0f } },  { 8, { 0.03f, 0.0f, 0.5f, 1.0f } },
    { 9, { 0.35f, 0.0f, 0.87f, 1.0f } },  { 10, { 0.5f, 0.0f, 0.9f, 1.0f } },    { 11, { 0.31f, 0.0f, 0.67f, 1.0f } },
    { 12, { 0.37f, 0.18f, 0.0f, 1.0f } }, { 13, { 0.45f, 0.45f, 0.45f, 1.0f } }, { 14, { 0.15f, 0.15f, 0.15f, 1.0f } },
    { 15, { 0.87f, 0.3f, 0.87f, 1.0f } }, { 16, { 0.95f, 0.95f, 0.0f, 1.0f } },  { 17, { 0.0f, 0.9f, 0.9f, 1.0f } },
    { 18, { 0.0f, 0.0f, 0.0f, 1.0f } },   { 19, { 0.75f, 0.75f, 0.75f, 1.0f } }, { 20, { 1.0f, 1.0f, 1.0f, 1.0f } },
    { 21, { 0.0f, 0.0f, 0.0f, 0.0f } },
};

} // namespace StartupTables
