/*
 * Holds the rows that tie each YAML key to a bit range, and the lookups between numbers and names.
 * Callers pick a table by the kind of node or prop and walk it as a span over constant arrays,
 * which stay valid for the whole run. Shifts and words refer to the console's layout (W0-W4,
 * P0-P2), not to the packed members of MapNodePropData, so a node has to pass through
 * NodePropToWords before a row fits it. The same bits carry different keys in different tables,
 * which makes the choice of table part of the format.
 */
#include "factories/qz64/MapFields.h"

#include "factories/qz64/GameTables.h"

#include <array>

namespace QZ64 {

namespace {

using K = MapFieldKind;
// Stands in the default column of rows that have no default.
constexpr int32_t R = kMapFieldRequired;

// Ordinary nodes up to "pad10_5"; their last field depends on the category.
constexpr MapFieldDesc kOrdinary[] = {
    { "Id", 2, 16, 16, K::Hex, R, 0 },    { "Radius", 1, 7, 9, K::Dec, 0, 0 },  { "Yaw", 3, 23, 9, K::Dec, 0, 0 },
    { "Scale", 3, 0, 23, K::Dec, 0, 0 },  { "Marker", 2, 8, 8, K::Dec, 0, 0 },  { "Number", 4, 20, 12, K::Dec, 0, 0 },
    { "Next", 4, 8, 12, K::Dec, 0, 0 },   { "padB", 2, 0, 8, K::Hex, 0, 0 },    { "pad10_7", 4, 7, 1, K::Dec, 0, 0 },
    { "unk10_6", 4, 6, 1, K::Dec, 1, 0 }, { "pad10_5", 4, 2, 4, K::Dec, 0, 0 },
};
constexpr MapFieldDesc kUnk10_0[] = { { "unk10_0", 4, 0, 2, K::Dec, 0, 0 } };
constexpr MapFieldDesc kActiveWhen[] = { { "ActiveWhen", 4, 0, 2, K::Dec, 0, 0 } };

// Path and event tables leave these 24 bits of word 4 out, so a waypoint needs this table as well
// as its own.
constexpr MapFieldDesc kWaypoint[] = {
    { "Number", 4, 20, 12, K::Dec, 0, 0 },
    { "Next", 4, 8, 12, K::Dec, 0, 0 },
};

// Reuses bits that ordinary nodes give to other fields: "Link", "TurnSpeed" and "Blend" fill the
// upper half of word 1, where an ordinary node has its z. Bit 0 of word 3 has no row here or in
// kEvent.
constexpr MapFieldDesc kPath[] = {
    { "Apply", 2, 8, 3, K::Flags, 0, 0 },      { "Pause", 3, 1, 11, K::Dec, 0, 0 },
    { "WaitsForCue", 4, 5, 1, K::Bool, 0, 0 }, { "Speed", 3, 12, 11, K::Dec, 0, 0 },
    { "Anim", 2, 22, 10, K::Hex, 0, 0 },       { "AnimDuration", 2, 11, 11, K::Dec, 0, 0 },
    { "AnimMode", 1, 1, 3, K::Dec, 0, 0 },     { "HeadingMode", 1, 4, 3, K::Dec, 0, 0 },
    { "Yaw", 3, 23, 9, K::Dec, 0, 0 },         { "Pitch", 1, 7, 9, K::Dec, 0, 0 },
    { "Link", 1, 20, 12, K::Dec, 0, 0 },       { "Blend", 1, 16, 2, K::Dec, 0, 0 },
    { "TurnSpeed", 1, 18, 2, K::Dec, 0, 0 },   { "SmoothTurn", 4, 6, 1, K::Bool, 0, 0 },
    { "Backward", 4, 0, 1, K::Bool, 0, 0 },    { "pad8", 2, 0, 8, K::Hex, 0, 0 },
    { "pad10_7", 4, 7, 1, K::Dec, 0, 0 },      { "pad10_5", 4, 2, 3, K::Dec, 0, 0 },
    { "unk10_1", 4, 1, 1, K::Dec, 0, 0 },
};

// "Slot" and "Backward" share the low byte of word 4, which kPath splits into six fields.
constexpr MapFieldDesc kEvent[] = {
    { "Value", 1, 16, 16, K::Hex, 0, 0 },  { "Arg", 1, 4, 12, K::Dec, 0, 0 },
    { "Volume", 2, 8, 24, K::Hex, 0, 0 },  { "Slot", 4, 1, 7, K::Dec, 0, 0 },
    { "Dialog", 3, 21, 1, K::Bool, 0, 0 }, { "DialogText", 3, 13, 8, K::Hex, 0, 0 },
    { "JumpTo", 3, 1, 12, K::Dec, 0, 0 },  { "Backward", 4, 0, 1, K::Bool, 0, 0 },
    { "pad8", 2, 0, 8, K::Hex, 0, 0 },     { "unkC_23", 3, 22, 2, K::Dec, 0, 0 },
    { "padC", 3, 24, 8, K::Hex, 0, 0 },
};

// The offset is added to the stored bits: 10 in the top 12 bits of P0 reads as 1404, written
// 0x57C. Bits 0 and 1 of P2 have no row because PropKind takes the kind from them, and both are 0
// for a sprite.
constexpr MapFieldDesc kSprite[] = {
    { "Sprite", 0, 20, 12, K::Hex, R, 1394 },
    { "Scale", 0, 2, 8, K::Dec, 0, 0 },
    { "Frame", 2, 11, 5, K::Dec, 0, 0 },
    { "Phase", 2, 6, 5, K::Dec, 0, 0 },
    { "Mirrored", 0, 1, 1, K::Bool, 0, 0 },
    { "unk8_5", 2, 5, 1, K::Dec, 0, 0 },
    { "isNotFeatherEggOrNote", 2, 4, 1, K::Dec, 0, 0 },
    { "unk8_3", 2, 3, 1, K::Dec, 0, 0 },
    { "isCollisionResolved", 2, 2, 1, K::Dec, 0, 0 },
    { "unk0_19", 0, 19, 1, K::Dec, 0, 0 },
    { "pad0_0", 0, 0, 1, K::Dec, 0, 0 },
};

// Angles are stored halved, so 45 in the "Yaw" bits stands for 90 degrees and 255 for 510.
constexpr MapFieldDesc kModel[] = {
    { "Model", 0, 20, 12, K::Hex, R, 721 },
    { "Yaw", 0, 8, 8, K::Double, 0, 0 },
    { "Roll", 0, 0, 8, K::Double, 0, 0 },
    { "Scale", 2, 8, 8, K::Dec, 0, 0 },
    { "padB_7", 2, 6, 2, K::Dec, 0, 0 },
    { "unkB_5", 2, 5, 1, K::Dec, 0, 0 },
    { "unkB_4", 2, 4, 1, K::Dec, 1, 0 },
    { "unk8_3", 2, 3, 1, K::Dec, 0, 0 },
    { "isCollisionResolved", 2, 2, 1, K::Dec, 0, 0 },
    { "pad0_19", 0, 16, 4, K::Dec, 0, 0 },
};

// "Mirrored" sits in P2 here but in P0 for sprites, since "Marker" takes the whole of P0. Bit 1 of
// P2 gets a row because bit 0 alone already makes the prop an actor slot.
constexpr MapFieldDesc kActorSlot[] = {
    { "Frame", 2, 11, 5, K::Dec, 0, 0 },      { "Phase", 2, 6, 5, K::Dec, 0, 0 },
    { "Mirrored", 2, 5, 1, K::Bool, 0, 0 },   { "isNotFeatherEggOrNote", 2, 4, 1, K::Dec, 0, 0 },
    { "unk8_3", 2, 3, 1, K::Dec, 0, 0 },      { "isCollisionResolved", 2, 2, 1, K::Dec, 0, 0 },
    { "isModelProp", 2, 1, 1, K::Dec, 0, 0 }, { "Marker", 0, 0, 32, K::Hex, 0, 0 },
};

// The position in the array is the number stored in the map, so entries cannot be reordered. Kind
// 0 has no name.
constexpr std::array<const char*, 8> kEventKindNames = { nullptr,     "MusicChannels", "PlayTrack", "PlaySound",
                                                         "StopTrack", "StopSound",     "MapFlag",   "Cutscene" };
constexpr std::array<const char*, 5> kCameraTypeNames = { "Empty", "Pivot", "Static", "Dolly", "ZoomPreset" };

template <size_t N> std::optional<uint32_t> FindName(const std::array<const char*, N>& names, const std::string& name) {
    // Null entries are skipped before the comparison, as comparing a std::string with a null
    // pointer is undefined.
    for (size_t i = 0; i < N; i++) {
        if (names[i] != nullptr && name == names[i]) {
            return static_cast<uint32_t>(i);
        }
    }
    return std::nullopt;
}

} // namespace

// Indexed by bit number: an "Apply" value of 5 has bits 0 and 2 set and so means "Pause" and
// "Animation".
const char* const kMapFlagNames[3] = { "Pause", "Speed", "Animation" };

MapFieldTable OrdinaryNodeFields() {
    return kOrdinary;
}

MapFieldTable OrdinaryNodeLastField(uint32_t category) {
    return category == 9 ? MapFieldTable(kActiveWhen) : MapFieldTable(kUnk10_0);
}

MapFieldTable WaypointFields() {
    return kWaypoint;
}

MapFieldTable PathWaypointFields() {
    return kPath;
}

MapFieldTable EventWaypointFields() {
    return kEvent;
}

MapFieldTable SpriteFields() {
    return kSprite;
}

MapFieldTable ModelFields() {
    return kModel;
}

MapFieldTable ActorSlotFields() {
    return kActorSlot;
}

std::optional<std::string> MapCategoryName(uint32_t category) {
    const auto name = MapObjectCategoryNames.find(category);
    return name != MapObjectCategoryNames.end() ? std::optional(name->second) : std::nullopt;
}

// A walk over the whole table, which is keyed by number; the first entry with a matching name
// wins.
std::optional<uint32_t> MapCategoryFromName(const std::string& name) {
    for (const auto& [category, text] : MapObjectCategoryNames) {
        if (text == name) {
            return category;
        }
    }
    return std::nullopt;
}

std::optional<std::string> MapEventKindName(uint32_t kind) {
    return kind < kEventKindNames.size() && kEventKindNames[kind] != nullptr ? std::optional(kEventKindNames[kind])
                                                                             : std::nullopt;
}

std::optional<uint32_t> MapEventKindFromName(const std::string& name) {
    return FindName(kEventKindNames, name);
}

// The range check is enough here, since no camera type name is null.
std::optional<std::string> MapCameraTypeName(uint32_t type) {
    return type < kCameraTypeNames.size() ? std::optional(kCameraTypeNames[type]) : std::nullopt;
}

std::optional<uint32_t> MapCameraTypeFromName(const std::string& name) {
    return FindName(kCameraTypeNames, name);
}

} // namespace QZ64
