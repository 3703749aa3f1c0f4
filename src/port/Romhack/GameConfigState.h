#pragma once
// The process's romhack configuration as the GameConfig_ entry points answer it, and
// the load that fills it from a parsed game-config record. Shared by the entry points
// (GameConfig.cpp) and the load (GameConfigLoad.cpp) only.
#include "core2/map/mapmodel.h"
#include "factories/qz64/GameConfig.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

struct GameConfigSky {
    int32_t models[3];
    float scales[3];
    float spins[3];
};

struct GameConfigState {
    GameConfigState();

    bool loadAttempted = false;
    bool active = false;
    std::string romName;
    std::array<int32_t, QZ64::kConfigConstantCount> constants;
    std::array<int32_t, QZ64::kConfigDoorCount> noteDoorCosts;
    std::array<int32_t, QZ64::kConfigPuzzleCount> puzzleCosts;
    std::array<int32_t, QZ64::kConfigPuzzleCount> puzzleSizes;
    std::array<int32_t, QZ64::kConfigPuzzleCount> puzzleFlags;
    // Owned zero-terminated copies; null where the configuration gives none.
    std::array<std::unique_ptr<char[]>, QZ64::kConfigTitleCount> titles;
    std::unordered_map<int32_t, int32_t> worldByMap;
    std::unordered_map<int32_t, std::pair<int32_t, int32_t>> musicByMap;
    std::unordered_map<int32_t, GameConfigSky> skyboxByMap;
    // Rows in the game's own map-model layout, so the game can take one as it stands.
    std::unordered_map<int32_t, MapModelDesc> levelModelsByMap;
    // Warp number -> packed destination (map << 8 | entrance).
    std::unordered_map<int32_t, int32_t> warps;
    std::string customCodeSha1Hex;
    std::string romHashHex;
    uint32_t ramBase = 0;
    int32_t kind = -1;
};

// The one state of the process, in the base-game form until a load applies a record.
GameConfigState& GameConfig_State();

// Applies a parsed record to state and logs which romhack it is. setupIds are the
// asset ids of the archives' map setups: a warp is kept only when its map has one.
void GameConfig_Apply(GameConfigState& state, const QZ64::GameConfigData& config, const std::set<uint32_t>& setupIds);
