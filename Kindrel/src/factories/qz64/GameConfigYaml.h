#pragma once
// The game config's hand-editable form: one document whose single top-level key
// "aGameConfig" holds a key per section (RomName, Constants, WorldByMap, ReturnToLair,
// MusicByMap, SkyboxByMap, LevelModelsByMap, PauseMenuTitles, Warps, NoteDoors,
// PlinketPuzzles, CustomCode, RomHash). Maps and worlds may be given by name or
// number, warp destinations as {Map, Entrance}. The writer puts ids in hexadecimal
// and names maps, worlds and the game's own values in comments.
#include "factories/qz64/GameConfig.h"

#include <string>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

// Fills config from the document; false with error set ("<context>: <message>") when
// the document is not one this reader accepts. The record is reset first. Throws
// nothing.
bool GameConfigFromYaml(const std::string& text, GameConfigData& config, std::string& error);

// The document of a record, ending with a newline.
std::string GameConfigToYaml(const GameConfigData& config);

// The smaller readers of the form; each raises its problem with ThrowModdingError
// under the context it is given.
// A map name, else a number up to max.
uint16_t ReadYamlMap(const YAML::Node& node, const std::string& context, uint32_t max);
// A world name, else a number up to 255.
uint16_t ReadYamlWorld(const YAML::Node& node, const std::string& context);
// {Map, Entrance} as map id << 8 | entrance: "needs a Map and an Entrance".
uint16_t ReadYamlEntrance(const YAML::Node& node, const std::string& context);
// Exactly 2 * count hex digits: "needs <2 * count> hex digits".
void ReadYamlHexBytes(const YAML::Node& node, const std::string& context, uint8_t* out, size_t count);

// The map's or world's name for comments: "unknown map" / "unknown world" past the
// tables.
std::string MapNameOf(uint32_t map);
std::string WorldNameOf(uint32_t world);

} // namespace QZ64
