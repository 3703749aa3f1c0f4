#pragma once
// The game-config blob: what a romhack changes of the values the port otherwise takes
// from its own tables (start maps, costs and maxima, per-map world, music, skybox and
// level models, pause-menu titles, warps, note doors, picture puzzles). A small
// little-endian binary: "QZCF", u16 version 1, u16 section count, u8 name length and
// the name, then sections of u16 id, u16 entry count and the entries in the id's
// layout. Each section holds only what differs from the game.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace QZ64 {

// Section ids, and the order in which both producers write them.
enum GameConfigSection : uint16_t {
    kConfigConstants = 1,
    kConfigWorldByMap = 2,
    kConfigReturnToLair = 3,
    kConfigMusicByMap = 4,
    kConfigSkyboxByMap = 5,
    kConfigLevelModelsByMap = 6,
    kConfigNoteDoors = 7,
    kConfigPlinketPuzzles = 8,
    kConfigPauseMenuTitles = 9,
    kConfigWarps = 10,
    kConfigCustomCode = 11,
    kConfigRomHash = 12,
    kConfigCustomCodeKind = 13,
};

inline constexpr size_t kConfigConstantCount = 24;
inline constexpr size_t kConfigTitleCount = 13;
inline constexpr size_t kConfigDoorCount = 12;
inline constexpr size_t kConfigPuzzleCount = 11;
inline constexpr size_t kConfigWarpCount = 558;

// Constant names by index (NEW_GAME_MAP ... HIDE_COLLECTIBLES_LEVEL).
extern const std::array<const char*, kConfigConstantCount> ConfigConstantNames;

// The game's own values that a romhack's are compared against.
struct VanillaPuzzle {
    uint8_t cost;
    uint8_t size;
    uint16_t flag;
};
extern const std::array<uint16_t, kConfigDoorCount> VanillaNoteDoorCosts;
extern const std::array<VanillaPuzzle, kConfigPuzzleCount> VanillaPlinketPuzzles;
extern const std::array<const char*, kConfigTitleCount> VanillaPauseMenuTitles;

struct GameConfigConstant {
    uint16_t index = 0;
    uint16_t value = 0;

    bool operator==(const GameConfigConstant&) const = default;
};
struct GameConfigWorldByMap {
    uint16_t map = 0;
    uint16_t world = 0;

    bool operator==(const GameConfigWorldByMap&) const = default;
};
struct GameConfigReturnToLair {
    uint8_t index = 0;
    uint16_t map = 0;
    uint16_t exit = 0;

    bool operator==(const GameConfigReturnToLair&) const = default;
};
struct GameConfigMusic {
    uint16_t map = 0;
    uint16_t track = 0;
    uint16_t alternate = 0;

    bool operator==(const GameConfigMusic&) const = default;
};
struct GameConfigSkyLayer {
    int16_t model = 0;
    float scale = 0;
    float spin = 0;

    bool operator==(const GameConfigSkyLayer&) const = default;
};
struct GameConfigSkybox {
    uint16_t map = 0;
    std::array<GameConfigSkyLayer, 3> layers {};

    bool operator==(const GameConfigSkybox&) const = default;
};
struct GameConfigLevelModels {
    uint16_t map = 0;
    int16_t opaque = 0;
    int16_t translucent = 0;
    std::array<int16_t, 3> cubeMin {};
    std::array<int16_t, 3> cubeMax {};
    float scale = 0;

    bool operator==(const GameConfigLevelModels&) const = default;
};
struct GameConfigTitle {
    uint8_t index = 0;
    std::string text;

    bool operator==(const GameConfigTitle&) const = default;
};
struct GameConfigWarp {
    uint16_t warp = 0;
    uint16_t destination = 0; // map id << 8 | entrance

    bool operator==(const GameConfigWarp&) const = default;
};
struct GameConfigNoteDoor {
    uint8_t index = 0;
    uint16_t cost = 0;

    bool operator==(const GameConfigNoteDoor&) const = default;
};
struct GameConfigPuzzle {
    uint8_t index = 0;
    uint8_t cost = 0;
    uint8_t size = 0;
    uint16_t flag = 0;

    bool operator==(const GameConfigPuzzle&) const = default;
};

// The common record of the blob, its YAML form and its writer; lists keep the order
// of the blob or document.
struct GameConfigData {
    std::string romName;
    std::vector<GameConfigConstant> constants;
    std::vector<GameConfigWorldByMap> worldByMap;
    std::vector<GameConfigReturnToLair> returnToLair;
    std::vector<GameConfigMusic> musicByMap;
    std::vector<GameConfigSkybox> skyboxByMap;
    std::vector<GameConfigLevelModels> levelModelsByMap;
    std::vector<GameConfigTitle> pauseMenuTitles;
    std::vector<GameConfigWarp> warps;
    std::vector<GameConfigNoteDoor> noteDoors;
    std::vector<GameConfigPuzzle> plinketPuzzles;
    bool hasCustomCode = false;
    uint32_t customCodeRamBase = 0;
    std::array<uint8_t, 20> customCodeSha1 {};
    uint16_t customCodeKind = 0;
    bool hasRomHash = false;
    std::array<uint8_t, 20> romHash {};

    bool operator==(const GameConfigData&) const = default;
};

// Fills config from a blob; false with error set ("not a QZCF game config", "unknown
// game config version", "unknown game config section <id>", "game config ends
// early"). The record is reset first. Entries whose index lies outside its table
// (constant 0-23, title 0-12, door 0-11, puzzle 0-10, warp 0-557) are dropped with a
// warning, so nothing handed on can index past a table. Throws nothing.
bool ReadGameConfig(const std::vector<uint8_t>& blob, GameConfigData& config, std::string& error);

// The blob of a record; a record with nothing in it gives the 9-byte header.
std::vector<uint8_t> WriteGameConfig(const GameConfigData& config);

// The blob of a romhack ROM (big-endian, as loaded), named name (cut to 255 bytes):
// what its patched overlay, game-data block, warp code, note doors and picture
// puzzles change; empty when the ROM is no oversized romhack or changes nothing.
// romHash is the ROM's SHA-1 text; the first form takes the loaded cartridge's.
std::vector<uint8_t> BuildGameConfigBlob(const std::vector<uint8_t>& rom, const std::string& name);
std::vector<uint8_t> BuildGameConfigBlob(const std::vector<uint8_t>& rom, const std::string& name,
                                         const std::string& romHash);

} // namespace QZ64
