// The GameConfig_ entry points: each makes sure the load has run, then answers from
// the process's configuration state, with the base game's fallback while no romhack
// is active.
#include "port/Romhack/GameConfig.h"

#include "port/Romhack/GameConfigState.h"
#include "port/Romhack/KnownHacks.h"

#include <cstring>

namespace {

// The numbers are the indices the configuration entry itself carries: ApplyTables stores each
// value under its index unchanged, so renumbering a name here would make its getter read another
// constant.
enum ConfigConstantIndex {
    NEW_GAME_MAP = 0,
    START_LEVEL_1 = 1,
    KNOW_ALL_MOVES = 3,
    ZORBLE_COST_TERMITE = 4,
    ZORBLE_COST_CROC = 5,
    ZORBLE_COST_WALRUS = 6,
    ZORBLE_COST_PUMPKIN = 7,
    ZORBLE_COST_BEE = 8,
    EGGS_NORMAL_MAX = 9,
    RED_FEATHERS_NORMAL_MAX = 10,
    GOLD_FEATHERS_NORMAL_MAX = 11,
    EGGS_VELLOMO_MAX = 12,
    RED_FEATHERS_VELLOMO_MAX = 13,
    GOLD_FEATHERS_VELLOMO_MAX = 14,
    NOTES_MAX = 15,
    PLINKETS_PER_WORLD = 16,
    HONEYCOMBS_PER_WORLD = 17,
    EXTRA_HC_START = 18,
    WARP_EXIT_TOLVARS_HOUSE = 19,
    WARP_ENTER_LAIR = 20,
    SPECIAL_LEVEL = 21,
    HIDE_PLINKETS_LEVEL = 22,
    HIDE_COLLECTIBLES_LEVEL = 23,
};

// The loaded state while a romhack is active; null for the base game.
const GameConfigState* Active() {
    // Costs little after the first call, since the load returns at its flag. The pointer answered
    // is to the one process-wide state, so its contents change with GameConfig_Reset.
    LoadGameConfig();
    const GameConfigState& state = GameConfig_State();
    return state.active ? &state : nullptr;
}

// A constant the configuration does not carry also answers -1, the value the state is filled with,
// so callers can't tell it from the base game.
int32_t Constant(ConfigConstantIndex index) {
    const GameConfigState* state = Active();
    return state != nullptr ? state->constants[index] : -1;
}

// Entry n of a table, for n inside it (compared unsigned); -1 otherwise.
template <size_t N> int32_t Entry(const std::array<int32_t, N>& table, int32_t n) {
    // The cast makes one comparison refuse both ends: n = -1 becomes 4294967295, which is beyond
    // the table.
    return static_cast<uint32_t>(n) < N ? table[n] : -1;
}

// Answers a pointer so that a missing key differs from a stored 0 or -1. It points into the map
// and is good until that entry is erased or the state is reset.
template <typename Map> const typename Map::mapped_type* Find(const Map& map, int32_t key) {
    const auto found = map.find(key);
    return found != map.end() ? &found->second : nullptr;
}

} // namespace

bool GameConfig_IsRomhackActive(void) {
    return Active() != nullptr;
}

int32_t GameConfig_GetNewGameMap(void) {
    return Constant(NEW_GAME_MAP);
}
int32_t GameConfig_GetStartLevel1(void) {
    return Constant(START_LEVEL_1);
}
int32_t GameConfig_GetKnowAllMoves(void) {
    return Constant(KNOW_ALL_MOVES);
}
int32_t GameConfig_GetEggsNormalMax(void) {
    return Constant(EGGS_NORMAL_MAX);
}
int32_t GameConfig_GetRedFeathersNormalMax(void) {
    return Constant(RED_FEATHERS_NORMAL_MAX);
}
int32_t GameConfig_GetGoldFeathersNormalMax(void) {
    return Constant(GOLD_FEATHERS_NORMAL_MAX);
}
// The three cheat maxima are the constants with VELLOMO in their names.
int32_t GameConfig_GetEggsCheatMax(void) {
    return Constant(EGGS_VELLOMO_MAX);
}
int32_t GameConfig_GetRedFeathersCheatMax(void) {
    return Constant(RED_FEATHERS_VELLOMO_MAX);
}
int32_t GameConfig_GetGoldFeathersCheatMax(void) {
    return Constant(GOLD_FEATHERS_VELLOMO_MAX);
}
int32_t GameConfig_GetNotesMax(void) {
    return Constant(NOTES_MAX);
}
int32_t GameConfig_GetNotesMaxOr100(void) {
    const int32_t notes = Constant(NOTES_MAX);
    // Only a negative value falls back: a configured 0 stays 0, while -1 gives 100.
    return notes >= 0 ? notes : 100;
}
int32_t GameConfig_GetPiecesPerWorld(void) {
    return Constant(PLINKETS_PER_WORLD);
}
int32_t GameConfig_GetHoneycombsPerWorld(void) {
    return Constant(HONEYCOMBS_PER_WORLD);
}
int32_t GameConfig_GetExtraHoneycombStart(void) {
    return Constant(EXTRA_HC_START);
}
int32_t GameConfig_GetWarpExitHome(void) {
    return Constant(WARP_EXIT_TOLVARS_HOUSE);
}
int32_t GameConfig_GetWarpEnterLair(void) {
    return Constant(WARP_ENTER_LAIR);
}
int32_t GameConfig_GetSpecialLevel(void) {
    return Constant(SPECIAL_LEVEL);
}
int32_t GameConfig_GetHidePiecesLevel(void) {
    return Constant(HIDE_PLINKETS_LEVEL);
}
int32_t GameConfig_GetHideCollectiblesLevel(void) {
    return Constant(HIDE_COLLECTIBLES_LEVEL);
}

// Writes straight into the state. A load that runs later overwrites the value if the configuration
// carries this constant, and the getter shows it only while a romhack is active.
void GameConfig_SetPiecesPerWorld(int32_t value) {
    GameConfig_State().constants[PLINKETS_PER_WORLD] = value;
}
void GameConfig_SetHoneycombsPerWorld(int32_t value) {
    GameConfig_State().constants[HONEYCOMBS_PER_WORLD] = value;
}

// The kinds don't follow the order of the constants (kind 3 reads index 7, kind 5 reads index 5),
// so each is mapped by hand instead of by an offset.
int32_t GameConfig_GetTransformCost(int32_t kind) {
    switch (kind) {
        case 2:
            return Constant(ZORBLE_COST_TERMITE);
        case 3:
            return Constant(ZORBLE_COST_PUMPKIN);
        case 4:
            return Constant(ZORBLE_COST_WALRUS);
        case 5:
            return Constant(ZORBLE_COST_CROC);
        case 6:
            return Constant(ZORBLE_COST_BEE);
        default:
            return -1;
    }
}

// -1 covers three cases: no active romhack, a door outside the table and a door the configuration
// left out.
int32_t GameConfig_GetNoteDoorCost(int32_t door) {
    const GameConfigState* state = Active();
    return state != nullptr ? Entry(state->noteDoorCosts, door) : -1;
}
int32_t GameConfig_GetPuzzleCost(int32_t puzzle) {
    const GameConfigState* state = Active();
    return state != nullptr ? Entry(state->puzzleCosts, puzzle) : -1;
}
int32_t GameConfig_GetPuzzleSize(int32_t puzzle) {
    const GameConfigState* state = Active();
    return state != nullptr ? Entry(state->puzzleSizes, puzzle) : -1;
}
int32_t GameConfig_GetPuzzleFlag(int32_t puzzle) {
    const GameConfigState* state = Active();
    return state != nullptr ? Entry(state->puzzleFlags, puzzle) : -1;
}

const char* GameConfig_GetPauseMenuTitle(int32_t row) {
    const GameConfigState* state = Active();
    if (state == nullptr || static_cast<uint32_t>(row) >= state->titles.size()) {
        return nullptr;
    }
    // Null for a row without a title. The text belongs to the state, so the pointer must not be
    // freed or kept across GameConfig_Reset.
    return state->titles[row].get();
}

int32_t GameConfig_GetWorldForMap(int32_t map) {
    const GameConfigState* state = Active();
    const int32_t* world = state != nullptr ? Find(state->worldByMap, map) : nullptr;
    return world != nullptr ? *world : -1;
}

// The outputs are written only when true is answered, and both pointers must then be valid.
bool GameConfig_GetMusicForMap(int32_t map, int32_t* main, int32_t* secondary) {
    const GameConfigState* state = Active();
    const auto* music = state != nullptr ? Find(state->musicByMap, map) : nullptr;
    if (music == nullptr) {
        return false;
    }
    *main = music->first;
    *secondary = music->second;
    return true;
}

bool GameConfig_GetSkyboxForMap(int32_t map, int32_t models[3], float scales[3], float spins[3]) {
    const GameConfigState* state = Active();
    const GameConfigSky* sky = state != nullptr ? Find(state->skyboxByMap, map) : nullptr;
    if (sky == nullptr) {
        return false;
    }
    // The sizes come from the stored arrays, because an array parameter is really a pointer and
    // sizeof(models) would give the pointer's size. The caller's arrays must hold three elements
    // each.
    std::memcpy(models, sky->models, sizeof(sky->models));
    std::memcpy(scales, sky->scales, sizeof(sky->scales));
    std::memcpy(spins, sky->spins, sizeof(sky->spins));
    return true;
}

// Hands out the stored row itself and not a copy, so it lives only as long as the state's entry.
// The type is hidden behind void because the header does not declare it.
const void* GameConfig_GetMapModelRow(int32_t map) {
    const GameConfigState* state = Active();
    return state != nullptr ? Find(state->levelModelsByMap, map) : nullptr;
}

bool GameConfig_GetLevelModelsForMap(int32_t map, int32_t* opaque, int32_t* translucent, int16_t cubeMin[3],
                                     int16_t cubeMax[3], float* scale) {
    // The cast back must name the type ApplyTables stores in levelModelsByMap. A null row stands
    // both for no romhack and for a map without a row, so no further check of the state is needed.
    const auto* row = static_cast<const MapModelDesc*>(GameConfig_GetMapModelRow(map));
    if (row == nullptr) {
        return false;
    }
    *opaque = row->opaqueAsset;
    *translucent = row->translucentAsset;
    std::memcpy(cubeMin, row->minAdjust, sizeof(row->minAdjust));
    std::memcpy(cubeMax, row->maxAdjust, sizeof(row->maxAdjust));
    *scale = row->scale;
    return true;
}

// The value is packed: 0x0203 means map 2, entrance 3.
int32_t GameConfig_GetWarpDestination(int32_t warp) {
    const GameConfigState* state = Active();
    const int32_t* destination = state != nullptr ? Find(state->warps, warp) : nullptr;
    return destination != nullptr ? *destination : -1;
}

void GameConfig_RemoveWarpOverride(int32_t warp) {
    // The load has to come first; if it ran after the erase, it would put the override back.
    // Erasing a warp that has none does nothing.
    LoadGameConfig();
    GameConfig_State().warps.erase(warp);
}

// Never null: the base game gets an empty literal, a romhack the state's own text, which a reset
// replaces.
const char* GameConfig_GetRomName(void) {
    const GameConfigState* state = Active();
    return state != nullptr ? state->romName.c_str() : "";
}

// Needs neither a load nor an active romhack, as it only searches the table of known hacks.
const char* GameConfig_LookupKnownHack(const char* digest) {
    const KnownHackEntry* row = KnownHacks_Find(digest);
    return row != nullptr ? row->name : nullptr;
}

const char* GameConfig_GetKnownHackName(void) {
    const GameConfigState* state = Active();
    if (state == nullptr) {
        return nullptr;
    }
    // Without custom code this digest is empty and finds nothing, so the ROM hash decides. The
    // result is still null when neither is known.
    const char* byCode = GameConfig_LookupKnownHack(state->customCodeSha1Hex.c_str());
    return byCode != nullptr ? byCode : GameConfig_LookupKnownHack(state->romHashHex.c_str());
}
