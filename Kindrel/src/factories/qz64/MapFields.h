#pragma once
// The field tables of the map modding form: each row names a bit field of a node
// prop's words W0-W4 or a prop's words P0-P2 by its YAML key, with its kind, default
// and offset. The writer (MapToYaml) and the reader (MapFromYaml) walk the same rows,
// so every bit is written and read back in the same place.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace QZ64 {

enum class MapFieldKind {
    Dec,    // the bits' value plus the offset
    Hex,    // the same, in hexadecimal form
    Bool,   // one bit, true or false
    Double, // the bits' value times two (angles in steps of 2 degrees)
    Flags,  // a list of "Pause" (bit 0), "Speed" (bit 1) and "Animation" (bit 2)
};

struct MapFieldDesc {
    const char* key;
    uint8_t word;
    uint8_t shift;
    uint8_t width; // 32 is the whole word
    MapFieldKind kind;
    int32_t defaultValue; // kMapFieldRequired: always written, required on reading
    int32_t offset;
};

constexpr int32_t kMapFieldRequired = -1;

// The field's bits, right-aligned: 2^width - 1, all ones for a whole word.
constexpr uint32_t MapFieldMask(const MapFieldDesc& field) {
    return field.width >= 32 ? 0xFFFFFFFFu : (1u << field.width) - 1;
}

using MapFieldTable = std::span<const MapFieldDesc>;

// Ordinary nodes: "Id" first, then "Radius" to "pad10_5"; their last row, alone, is
// "ActiveWhen" for camera zones (category 9) and "unk10_0" otherwise.
MapFieldTable OrdinaryNodeFields();
MapFieldTable OrdinaryNodeLastField(uint32_t category);
// Every waypoint's "Number" and "Next".
MapFieldTable WaypointFields();
MapFieldTable PathWaypointFields();
MapFieldTable EventWaypointFields();
// Props, by kind; the first row of sprites and models is "Sprite" or "Model".
MapFieldTable SpriteFields();
MapFieldTable ModelFields();
MapFieldTable ActorSlotFields();

// Name tables: node categories (3 "Warp" ... 10 "CollectibleZone"), event kinds
// (1 "MusicChannels" ... 7 "Cutscene") and camera types (0 "Empty" ... 4
// "ZoomPreset"). Numbers without a name give nothing.
std::optional<std::string> MapCategoryName(uint32_t category);
std::optional<std::string> MapEventKindName(uint32_t kind);
std::optional<std::string> MapCameraTypeName(uint32_t type);
std::optional<uint32_t> MapEventKindFromName(const std::string& name);
std::optional<uint32_t> MapCameraTypeFromName(const std::string& name);
std::optional<uint32_t> MapCategoryFromName(const std::string& name);

// The names of the flags kind's bits 0-2.
extern const char* const kMapFlagNames[3];

} // namespace QZ64
