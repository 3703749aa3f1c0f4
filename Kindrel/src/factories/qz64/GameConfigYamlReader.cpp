// The game config's modding document into its record, strictly: every number is
// bounded, every name known, and the first problem ends the read.
#include "factories/qz64/GameConfigYaml.h"
#include "factories/qz64/GameNames.h"
#include "factories/qz64/ModdingYaml.h"
#include "utils/ExtractorLog.h"
#include "utils/HexFormat.h"

#include <algorithm>
#include <stdexcept>

namespace QZ64 {

namespace {

// The value stored for KNOW_ALL_MOVES: true. The YAML writer has its own copy, and the two must
// agree for a record to survive a round trip.
constexpr uint16_t kKnowAllMoves = 3992;
constexpr uint32_t kPuzzleCostLimit = 32;
// The largest length that fits the one byte the blob keeps for a title's length.
constexpr size_t kMaxText = 255;

// Calls read(key, key text, value) for each entry of root[section]; an absent or
// empty section has none.
template <typename Read> void ForEachEntry(const YAML::Node& root, const char* section, Read read) {
    const YAML::Node node = root[section];
    // The test for an absent key must come first, since yaml-cpp throws when asked for the type of
    // a node that a failed lookup returned. A key with nothing after it is a null node and counts
    // as empty.
    if (!node || node.IsNull()) {
        return;
    }
    if (!node.IsMap()) {
        ThrowModdingError(section, "isn't a map");
    }
    for (const auto& entry : node) {
        // The key is passed both as a node, for the number and name readers, and as text, for
        // error contexts such as "Warps 0x10".
        read(entry.first, entry.first.as<std::string>(), entry.second);
    }
}

// A text with escapes, at most 255 bytes.
std::string ReadConfigText(const YAML::Node& node, const std::string& context) {
    // The limit applies after the escapes are resolved, so an escape counts as the bytes it stands
    // for and not as the characters typed.
    std::string text = UnescapeText(node.as<std::string>());
    if (text.size() > kMaxText) {
        ThrowModdingError(context, "longer than 255 characters");
    }
    return text;
}

// map[key] as a map, required.
uint16_t RequireYamlMap(const YAML::Node& map, const char* key, const std::string& context) {
    // Tested here so that a missing key is reported by name, with the section and entry it belongs
    // to.
    if (!map[key]) {
        ThrowModdingError(context, std::string("needs ") + key);
    }
    return ReadYamlMap(map[key], context + " " + key, 0xFFFF);
}

// yaml-cpp throws when the key is missing or its value isn't a number; GameConfigFromYaml turns
// that into its error text.
float ReadFloat(const YAML::Node& map, const char* key) {
    return map[key].as<float>();
}

void ReadConstants(const YAML::Node& root, GameConfigData& config) {
    ForEachEntry(root, "Constants", [&](const YAML::Node&, const std::string& name, const YAML::Node& value) {
        // Names must match exactly, including case. The position found becomes the stored index.
        const auto found = std::find_if(ConfigConstantNames.begin(), ConfigConstantNames.end(),
                                        [&](const char* known) { return name == known; });
        if (found == ConfigConstantNames.end()) {
            ThrowModdingError("Constants", name + " isn't a setting");
        }
        const uint16_t index = static_cast<uint16_t>(found - ConfigConstantNames.begin());
        const std::string context = "Constants " + name;
        uint16_t stored;
        // The cases are positions in ConfigConstantNames and match those in the writer's
        // EmitConstant, so the three must change together.
        switch (index) {
            case 0:
            case 1:
            case 2:
                stored = ReadYamlMap(value, context, 0xFFFF);
                break;
            case 3: {
                bool known = false;
                // The setting takes a boolean or a number. A plain number such as 3992 doesn't
                // decode as a boolean and falls to the other branch.
                if (value.IsScalar() && YAML::convert<bool>::decode(value, known)) {
                    if (!known) {
                        // False adds no entry at all, rather than one with value 0. The return
                        // leaves only this callback, so the next setting is still read.
                        return;
                    }
                    stored = kKnowAllMoves;
                } else {
                    stored = static_cast<uint16_t>(ReadYamlUnsigned(value, context, 0xFFFF));
                }
                break;
            }
            case 19:
            case 20:
                stored = ReadYamlEntrance(value, context);
                break;
            case 21:
            case 22:
            case 23:
                stored = ReadYamlWorld(value, context);
                break;
            default:
                stored = static_cast<uint16_t>(ReadYamlUnsigned(value, context, 0xFFFF));
                break;
        }
        config.constants.push_back({ index, stored });
    });
}

// Each table's callback builds one record entry and appends it in document order. Entries aren't
// merged: a map given once by name and once by number yields two.
void ReadMapTables(const YAML::Node& root, GameConfigData& config) {
    ForEachEntry(root, "WorldByMap", [&](const YAML::Node& key, const std::string&, const YAML::Node& value) {
        const uint16_t map = ReadYamlMap(key, "WorldByMap", 0xFFFF);
        config.worldByMap.push_back({ map, ReadYamlWorld(value, "WorldByMap") });
    });
    ForEachEntry(root, "ReturnToLair", [&](const YAML::Node& key, const std::string& text, const YAML::Node& value) {
        const std::string context = "ReturnToLair " + text;
        GameConfigReturnToLair entry;
        // The key is a plain index of at most 255 here, not a map; the map is in the value.
        entry.index = static_cast<uint8_t>(ReadYamlUnsigned(key, context, 255));
        entry.map = RequireYamlMap(value, "Map", context);
        entry.exit = static_cast<uint16_t>(RequireYamlUnsigned(value, "Exit", context, 0xFFFF));
        config.returnToLair.push_back(entry);
    });
    ForEachEntry(root, "MusicByMap", [&](const YAML::Node& key, const std::string& text, const YAML::Node& value) {
        const std::string context = "MusicByMap " + text;
        GameConfigMusic entry;
        entry.map = ReadYamlMap(key, context, 0xFFFF);
        entry.track = static_cast<uint16_t>(RequireYamlUnsigned(value, "Track", context, 0xFFFF));
        entry.alternate = static_cast<uint16_t>(RequireYamlUnsigned(value, "Alternate", context, 0xFFFF));
        config.musicByMap.push_back(entry);
    });
    ForEachEntry(root, "SkyboxByMap", [&](const YAML::Node& key, const std::string& text, const YAML::Node& value) {
        const std::string context = "SkyboxByMap " + text;
        GameConfigSkybox entry;
        entry.map = ReadYamlMap(key, context, 0xFFFF);
        // The sequence test comes before the size, and the count must match exactly because the
        // loop below indexes value up to layers.size(). Two layers or four are refused.
        if (!value.IsSequence() || value.size() != entry.layers.size()) {
            ThrowModdingError(context, "needs three layers");
        }
        for (size_t i = 0; i < entry.layers.size(); i++) {
            const YAML::Node layer = value[i];
            entry.layers[i].model = RequireYamlSigned(layer, "Model", context);
            entry.layers[i].scale = ReadFloat(layer, "Scale");
            entry.layers[i].spin = ReadFloat(layer, "Spin");
        }
        config.skyboxByMap.push_back(entry);
    });
    ForEachEntry(root, "LevelModelsByMap",
                 [&](const YAML::Node& key, const std::string& text, const YAML::Node& value) {
                     const std::string context = "LevelModelsByMap " + text;
                     GameConfigLevelModels entry;
                     entry.map = ReadYamlMap(key, context, 0xFFFF);
                     entry.opaque = RequireYamlSigned(value, "Opaque", context);
                     entry.translucent = RequireYamlSigned(value, "Translucent", context);
                     // Fills the array in place; the count passed is the array's own size, so the
                     // list's expected length follows the record type.
                     RequireYamlNumberList(value, "CubeMin", entry.cubeMin.data(), entry.cubeMin.size(), context);
                     RequireYamlNumberList(value, "CubeMax", entry.cubeMax.data(), entry.cubeMax.size(), context);
                     entry.scale = ReadFloat(value, "Scale");
                     config.levelModelsByMap.push_back(entry);
                 });
}

// Keys here are positions in fixed-size tables, so each is bounded by its table's count minus one.
// This is what makes the narrowing casts below lossless.
void ReadIndexedTables(const YAML::Node& root, GameConfigData& config) {
    ForEachEntry(root, "PauseMenuTitles", [&](const YAML::Node& key, const std::string& text, const YAML::Node& value) {
        const std::string context = "PauseMenuTitles " + text;
        const uint32_t index = ReadYamlUnsigned(key, context, kConfigTitleCount - 1);
        config.pauseMenuTitles.push_back({ static_cast<uint8_t>(index), ReadConfigText(value, context) });
    });
    ForEachEntry(root, "Warps", [&](const YAML::Node& key, const std::string& text, const YAML::Node& value) {
        const std::string context = "Warps " + text;
        const uint32_t warp = ReadYamlUnsigned(key, context, kConfigWarpCount - 1);
        // The destination is packed as map << 8 | entrance, the form that EmitEntrance takes apart
        // again.
        config.warps.push_back({ static_cast<uint16_t>(warp), ReadYamlEntrance(value, context) });
    });
    ForEachEntry(root, "NoteDoors", [&](const YAML::Node& key, const std::string& text, const YAML::Node& value) {
        const std::string context = "NoteDoors " + text;
        const uint32_t door = ReadYamlUnsigned(key, context, kConfigDoorCount - 1);
        const uint32_t cost = ReadYamlUnsigned(value, context, 0xFFFF);
        config.noteDoors.push_back({ static_cast<uint8_t>(door), static_cast<uint16_t>(cost) });
    });
    ForEachEntry(root, "PlinketPuzzles", [&](const YAML::Node& key, const std::string& text, const YAML::Node& value) {
        const std::string context = "PlinketPuzzles " + text;
        GameConfigPuzzle entry;
        entry.index = static_cast<uint8_t>(ReadYamlUnsigned(key, context, kConfigPuzzleCount - 1));
        entry.cost = static_cast<uint8_t>(RequireYamlUnsigned(value, "Cost", context, 255));
        entry.size = static_cast<uint8_t>(RequireYamlUnsigned(value, "Size", context, 255));
        entry.flag = static_cast<uint16_t>(RequireYamlUnsigned(value, "Flag", context, 0xFFFF));
        // Only a warning: the entry is still stored. It covers indices 0 to 8 and starts at a cost
        // of 33.
        if (entry.index < 9 && entry.cost > kPuzzleCostLimit) {
            KINDREL_LOG_WARN("[aGameConfig] {}: a picture needing more than {} plinkets can't be finished", context,
                             kPuzzleCostLimit);
        }
        config.plinketPuzzles.push_back(entry);
    });
}

void ReadFingerprints(const YAML::Node& root, GameConfigData& config) {
    // These two sections are single values and not lists, so their presence is recorded in a flag,
    // which WriteGameConfig and GameConfigToYaml test before writing them.
    if (const YAML::Node code = root["CustomCode"]) {
        config.hasCustomCode = true;
        config.customCodeRamBase = RequireYamlUnsigned(code, "RamBase", "CustomCode", 0xFFFFFFFF);
        // The array's size sets the digits required: a 20-byte SHA-1 needs 40.
        ReadYamlHexBytes(code["Sha1"], "CustomCode Sha1", config.customCodeSha1.data(), config.customCodeSha1.size());
        config.customCodeKind = static_cast<uint16_t>(RequireYamlUnsigned(code, "Kind", "CustomCode", 0xFFFF));
    }
    if (const YAML::Node hash = root["RomHash"]) {
        config.hasRomHash = true;
        ReadYamlHexBytes(hash, "RomHash", config.romHash.data(), config.romHash.size());
    }
}

} // namespace

uint16_t ReadYamlMap(const YAML::Node& node, const std::string& context, uint32_t max) {
    // Only a scalar can be a name. Names are tried first, and text that isn't one is then read as
    // a number.
    if (node.IsScalar()) {
        if (const auto map = MapIdFromName(node.Scalar())) {
            return *map;
        }
    }
    return static_cast<uint16_t>(ReadYamlUnsigned(node, context, max));
}

uint16_t ReadYamlWorld(const YAML::Node& node, const std::string& context) {
    if (node.IsScalar()) {
        if (const auto world = WorldIdFromName(node.Scalar())) {
            return *world;
        }
    }
    // Plain numbers stop at 255, although the result is a 16-bit value.
    return static_cast<uint16_t>(ReadYamlUnsigned(node, context, 255));
}

uint16_t ReadYamlEntrance(const YAML::Node& node, const std::string& context) {
    // IsMap is tested first because yaml-cpp throws its own error when a scalar is subscripted,
    // and that would replace this message.
    if (!node.IsMap() || !node["Map"] || !node["Entrance"]) {
        ThrowModdingError(context, "needs a Map and an Entrance");
    }
    // Both numbers are limited to 255 since each gets one byte of the result: map 0x1C with
    // entrance 5 gives 0x1C05.
    const uint16_t map = ReadYamlMap(node["Map"], context + " Map", 255);
    const uint32_t entrance = RequireYamlUnsigned(node, "Entrance", context, 255);
    return static_cast<uint16_t>(map << 8 | entrance);
}

void ReadYamlHexBytes(const YAML::Node& node, const std::string& context, uint8_t* out, size_t count) {
    // Read as text and not as a number, which keeps leading zeros and allows more digits than an
    // integer could hold.
    const std::string text = node.as<std::string>();
    if (text.size() != 2 * count) {
        ThrowModdingError(context, "needs " + std::to_string(2 * count) + " hex digits");
    }
    const auto digit = [&](size_t at) {
        const int value = HexDigitValue(text[at]);
        if (value < 0) {
            // The position in the message counts from 1, while at counts from 0.
            ThrowModdingError(context, "character " + std::to_string(at + 1) + " isn't a hex digit");
        }
        return value;
    };
    for (size_t i = 0; i < count; i++) {
        // The first digit of a pair is the high half: "3F" gives 3 << 4 | 15 = 0x3F.
        out[i] = static_cast<uint8_t>(digit(2 * i) << 4 | digit(2 * i + 1));
    }
}

bool GameConfigFromYaml(const std::string& text, GameConfigData& config, std::string& error) {
    // Clears what an earlier read left behind. After a failure the record may hold the entries
    // read before the problem, so callers should use it only when true is returned.
    config = GameConfigData {};
    try {
        const YAML::Node document = YAML::Load(text);
        // A document that is a list or a single value has no keys to look up, so an empty node
        // takes its place and fails the next test.
        const YAML::Node root = document.IsMap() ? document["aGameConfig"] : YAML::Node();
        // The order matters again: IsMap would throw on the node returned for a missing key.
        if (!root || !root.IsMap()) {
            error = "no aGameConfig map";
            return false;
        }
        if (const YAML::Node name = root["RomName"]) {
            config.romName = ReadConfigText(name, "RomName");
        }
        // The readers append to separate parts of the record and don't depend on one another;
        // their order only decides which of several problems is reported.
        ReadConstants(root, config);
        ReadMapTables(root, config);
        ReadIndexedTables(root, config);
        ReadFingerprints(root, config);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

} // namespace QZ64
