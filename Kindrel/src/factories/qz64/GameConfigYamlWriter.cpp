// A game-config record as its modding document: ids in hexadecimal, with comments
// naming maps, worlds and the game's own values.
#include "factories/qz64/GameConfigYaml.h"
#include "factories/qz64/GameNames.h"
#include "factories/qz64/ModdingYaml.h"
#include "utils/Sha1.h"

namespace QZ64 {

namespace {

// Must equal the reader's constant of the same name, which turns true back into this number.
constexpr uint16_t kKnowAllMoves = 3992;

// Undoes the packing of ReadYamlEntrance: 0x1C05 becomes Map 0x1c and Entrance 5. Hex affects just
// the next scalar, so the entrance comes out in decimal.
void EmitEntrance(YAML::Emitter& out, uint16_t value) {
    out << YAML::Flow << YAML::BeginMap;
    out << YAML::Key << "Map" << YAML::Value << YAML::Hex << (value >> 8);
    out << YAML::Key << "Entrance" << YAML::Value << (value & 0xFF);
    // The comment follows the closing brace, since inside a flow map on one line it would swallow
    // the rest.
    out << YAML::EndMap << YAML::Comment(MapNameOf(value >> 8));
}

// Hexadecimal when not negative, decimal otherwise.
void EmitModel(YAML::Emitter& out, int16_t model) {
    // Hexadecimal stream output drops the sign, so -1 would appear as 0xffff and no longer read
    // back as a negative number.
    if (model >= 0) {
        out << YAML::Hex;
    }
    out << model;
}

void EmitConstant(YAML::Emitter& out, const GameConfigConstant& constant) {
    // The bound protects the name table; an index past it is written as a bare number.
    if (constant.index < kConfigConstantCount) {
        out << YAML::Key << ConfigConstantNames[constant.index] << YAML::Value;
    } else {
        out << YAML::Key << constant.index << YAML::Value;
    }
    // Writes each setting in the form that ReadConstants expects for the same index, so a case
    // moved here must move there too.
    switch (constant.index) {
        case 0:
        case 1:
        case 2:
            out << YAML::Hex << constant.value << YAML::Comment(MapNameOf(constant.value));
            break;
        case 3:
            // Only this exact value becomes true. Others, including 0, stay numbers, which the
            // reader takes through its numeric branch.
            if (constant.value == kKnowAllMoves) {
                out << true;
            } else {
                out << constant.value;
            }
            break;
        case 19:
        case 20:
            EmitEntrance(out, constant.value);
            break;
        case 21:
        case 22:
        case 23:
            out << YAML::Hex << constant.value << YAML::Comment(WorldNameOf(constant.value));
            break;
        default:
            out << constant.value;
            break;
    }
}

// A section's block map, when its list has entries.
template <typename T, typename Emit>
void EmitSection(YAML::Emitter& out, const char* key, const std::vector<T>& list, Emit emit) {
    // Leaving out the key loses nothing, because the reader treats an absent section as one
    // without entries.
    if (list.empty()) {
        return;
    }
    out << YAML::Key << key << YAML::Value << YAML::BeginMap;
    for (const T& entry : list) {
        // The callback must emit one key and one value per entry, or the surrounding map is
        // malformed.
        emit(entry);
    }
    out << YAML::EndMap;
}

// Map ids are keys in hexadecimal. Hex is repeated before each number that needs it because it
// lasts for one scalar only.
void EmitMapTables(YAML::Emitter& out, const GameConfigData& config) {
    EmitSection(out, "WorldByMap", config.worldByMap, [&](const GameConfigWorldByMap& entry) {
        out << YAML::Key << YAML::Hex << entry.map << YAML::Value << YAML::Hex << entry.world
            << YAML::Comment(MapNameOf(entry.map) + " -> " + WorldNameOf(entry.world));
    });
    EmitSection(out, "ReturnToLair", config.returnToLair, [&](const GameConfigReturnToLair& entry) {
        // yaml-cpp writes a one-byte integer as a character, so the index is widened to come out
        // as digits.
        out << YAML::Key << static_cast<uint32_t>(entry.index) << YAML::Value << YAML::Flow << YAML::BeginMap;
        out << YAML::Key << "Map" << YAML::Value << YAML::Hex << entry.map;
        out << YAML::Key << "Exit" << YAML::Value << YAML::Hex << entry.exit;
        out << YAML::EndMap << YAML::Comment(MapNameOf(entry.map));
    });
    EmitSection(out, "MusicByMap", config.musicByMap, [&](const GameConfigMusic& entry) {
        out << YAML::Key << YAML::Hex << entry.map << YAML::Value << YAML::Flow << YAML::BeginMap;
        out << YAML::Key << "Track" << YAML::Value << YAML::Hex << entry.track;
        out << YAML::Key << "Alternate" << YAML::Value << YAML::Hex << entry.alternate;
        out << YAML::EndMap << YAML::Comment(MapNameOf(entry.map));
    });
    EmitSection(out, "SkyboxByMap", config.skyboxByMap, [&](const GameConfigSkybox& entry) {
        // The comment is placed after the key here: the layers take a line each, and a comment
        // after the sequence would stand beside the last layer.
        out << YAML::Key << YAML::Hex << entry.map << YAML::Comment(MapNameOf(entry.map));
        out << YAML::Value << YAML::BeginSeq;
        for (const GameConfigSkyLayer& layer : entry.layers) {
            // Flow is set again for each layer, giving a block list whose items are one-line maps.
            out << YAML::Flow << YAML::BeginMap << YAML::Key << "Model" << YAML::Value;
            EmitModel(out, layer.model);
            out << YAML::Key << "Scale" << YAML::Value << layer.scale;
            out << YAML::Key << "Spin" << YAML::Value << layer.spin << YAML::EndMap;
        }
        out << YAML::EndSeq;
    });
    EmitSection(out, "LevelModelsByMap", config.levelModelsByMap, [&](const GameConfigLevelModels& entry) {
        out << YAML::Key << YAML::Hex << entry.map << YAML::Value << YAML::Flow << YAML::BeginMap;
        out << YAML::Key << "Opaque" << YAML::Value;
        EmitModel(out, entry.opaque);
        out << YAML::Key << "Translucent" << YAML::Value;
        EmitModel(out, entry.translucent);
        // The corners go out as nested lists in array order, the order in which
        // RequireYamlNumberList fills them again.
        out << YAML::Key << "CubeMin" << YAML::Value << YAML::Flow << YAML::BeginSeq;
        for (int16_t corner : entry.cubeMin) {
            out << corner;
        }
        out << YAML::EndSeq << YAML::Key << "CubeMax" << YAML::Value << YAML::Flow << YAML::BeginSeq;
        for (int16_t corner : entry.cubeMax) {
            out << corner;
        }
        out << YAML::EndSeq << YAML::Key << "Scale" << YAML::Value << entry.scale;
        out << YAML::EndMap << YAML::Comment(MapNameOf(entry.map));
    });
}

void EmitIndexedTables(YAML::Emitter& out, const GameConfigData& config) {
    EmitSection(out, "PauseMenuTitles", config.pauseMenuTitles, [&](const GameConfigTitle& entry) {
        out << YAML::Key << static_cast<uint32_t>(entry.index) << YAML::Value;
        // EscapeText writes the value into the emitter itself; UnescapeText in the reader's
        // ReadConfigText is its counterpart.
        EscapeText(out, entry.text);
        // An index past the title table has no former title to quote, so it is written without a
        // comment.
        if (entry.index < kConfigTitleCount) {
            out << YAML::Comment(std::string("was ") + VanillaPauseMenuTitles[entry.index]);
        }
    });
    EmitSection(out, "Warps", config.warps, [&](const GameConfigWarp& entry) {
        out << YAML::Key << YAML::Hex << entry.warp << YAML::Value;
        EmitEntrance(out, entry.destination);
    });
    EmitSection(out, "NoteDoors", config.noteDoors, [&](const GameConfigNoteDoor& entry) {
        out << YAML::Key << static_cast<uint32_t>(entry.index) << YAML::Value << entry.cost;
        // Keys count from 0 but the comment counts doors from 1: key 3 is annotated "door 4, was
        // 350". The bound guards the cost table.
        if (entry.index < kConfigDoorCount) {
            out << YAML::Comment("door " + std::to_string(entry.index + 1) + ", was " +
                                 std::to_string(VanillaNoteDoorCosts[entry.index]));
        }
    });
    EmitSection(out, "PlinketPuzzles", config.plinketPuzzles, [&](const GameConfigPuzzle& entry) {
        out << YAML::Key << static_cast<uint32_t>(entry.index) << YAML::Value << YAML::Flow << YAML::BeginMap;
        // Cost and size are widened for the same reason as the index, to be written as digits and
        // not as characters.
        out << YAML::Key << "Cost" << YAML::Value << static_cast<uint32_t>(entry.cost);
        out << YAML::Key << "Size" << YAML::Value << static_cast<uint32_t>(entry.size);
        out << YAML::Key << "Flag" << YAML::Value << YAML::Hex << entry.flag << YAML::EndMap;
    });
}

} // namespace

std::string MapNameOf(uint32_t map) {
    // Accepts ids beyond the table because the stored values are 16-bit and may name no known map.
    return map < MapNames.size() ? MapNames[map] : "unknown map";
}

std::string WorldNameOf(uint32_t world) {
    return world < WorldNames.size() ? WorldNames[world] : "unknown world";
}

// Builds one outer map with the single key aGameConfig, whose value holds the sections. A section
// is emitted only when the record has something for it, so the two maps opened here are closed
// together at the end.
std::string GameConfigToYaml(const GameConfigData& config) {
    YAML::Emitter out;
    out.SetIndent(2);
    out << YAML::BeginMap << YAML::Key << "aGameConfig" << YAML::Value << YAML::BeginMap;
    // An empty name is left out; the reader then leaves romName in its reset state.
    if (!config.romName.empty()) {
        out << YAML::Key << "RomName" << YAML::Value;
        EscapeText(out, config.romName);
    }
    EmitSection(out, "Constants", config.constants,
                [&](const GameConfigConstant& constant) { EmitConstant(out, constant); });
    EmitMapTables(out, config);
    EmitIndexedTables(out, config);
    if (config.hasCustomCode) {
        out << YAML::Key << "CustomCode" << YAML::Value << YAML::Flow << YAML::BeginMap;
        out << YAML::Key << "RamBase" << YAML::Value << YAML::Hex << config.customCodeRamBase;
        // Written as hex text, the form ReadYamlHexBytes turns back into bytes.
        out << YAML::Key << "Sha1" << YAML::Value << Sha1Text(config.customCodeSha1.data());
        out << YAML::Key << "Kind" << YAML::Value << config.customCodeKind << YAML::EndMap;
    }
    if (config.hasRomHash) {
        out << YAML::Key << "RomHash" << YAML::Value << Sha1Text(config.romHash.data());
    }
    out << YAML::EndMap << YAML::EndMap;
    // The emitter's text is copied into a string, since the buffer belongs to out and ends with
    // this function. The newline is added by hand.
    return std::string(out.c_str()) + "\n";
}

} // namespace QZ64
