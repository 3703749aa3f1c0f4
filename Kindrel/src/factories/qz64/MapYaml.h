#pragma once
// The map's modding form: one YAML document whose single top-level key is the asset's
// symbol, holding "Bounds", "EmptyCells" (only when a cell has an empty content
// block), "Nodes", "Props", "Cameras" and "Lights". Node props and props name their
// bit fields by the rows of MapFields.h and write only what differs from a row's
// default; a node's or prop's "Cell" is written only when its position does not
// already tell it (waypoints always carry one); a waypoint's "Fraction" that is a NaN
// is written as its bits in hexadecimal ("0x7FC00001") and read back so. The reader
// is strict: unknown or repeated keys, numbers that do not fit, cells outside the
// bounds and grids over 65536 cells end the read with one message naming where the
// problem is ("Nodes[3] Radius: ...").
#include "factories/qz64/MapData.h"
#include "factories/qz64/MapFields.h"

#include <set>
#include <span>
#include <string>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

std::string MapToYaml(const MapData& map, const std::string& symbol);

// Fills map from the text; false with error set ("<context>: <message>") when the
// text is not a map document this reader accepts. Throws nothing.
bool MapFromYaml(const std::string& text, MapData& map, std::string& error);

// Writes the rows of table for words into the current flow mapping.
void WriteMapFields(YAML::Emitter& emitter, std::span<const uint32_t> words, MapFieldTable table);
// Reads the rows of table from node into words; context names the element.
void ReadMapFields(const YAML::Node& node, std::span<uint32_t> words, MapFieldTable table, const std::string& context);

// The smaller readers of the form; each raises its problem with ThrowModdingError
// (ModdingYaml.h) under the context it is given. CheckMapKeys: "isn't a map", "has
// no field called <key>", "has <key> twice". ReadFractionBits: a waypoint's
// "Fraction", a float or a "0x" word of its bits. The list readers: "needs a <key>", "needs <count>
// numbers", "\"<text>\" isn't a number". The name readers take a name of their
// table or else a number up to 63 (categories), 255 (camera types) or 7 (events).
void CheckMapKeys(const YAML::Node& node, const std::set<std::string>& allowed, const std::string& context);
void RequireYamlIntList(const YAML::Node& map, const std::string& key, int32_t* out, size_t count,
                        const std::string& context);
void RequireYamlFloatList(const YAML::Node& map, const std::string& key, float* out, size_t count,
                          const std::string& context);
float RequireYamlFloat(const YAML::Node& map, const std::string& key, const std::string& context);
uint32_t ReadFractionBits(const YAML::Node& map, const std::string& context);
uint32_t ReadMapCategory(const YAML::Node& node, const std::string& context);
uint32_t ReadCameraType(const YAML::Node& node, const std::string& context);
uint32_t ReadEventKind(const YAML::Node& node, const std::string& context);

} // namespace QZ64
