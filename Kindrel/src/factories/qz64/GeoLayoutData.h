#pragma once
// A model's geometry layout: the command tree the game's model renderer walks (bones,
// levels of detail, sorted halves, selectors, display lists to draw). The record is
// the flat list of commands in the order they were read, each with its position in
// the layout image; chains and children are relative offsets between positions. The
// ROM reader, the modding reader and every exporter share it, and this header
// describes each command's fields once for all of them.
#include "factories/BaseFactory.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace QZ64 {

// One field of a command. The alternatives stand in the order of GeoKind; reading a
// value as another kind than it holds throws std::bad_variant_access.
using GeoValue = std::variant<uint8_t, int8_t, uint16_t, int16_t, uint32_t, int32_t, float>;

enum class GeoKind : uint8_t { U8, S8, U16, S16, U32, S32, F32 };

struct GeoCommand {
    uint32_t opcode = 0;
    // Offset of the next command of the same chain from this one; 0 ends the chain.
    uint32_t next = 0;
    std::vector<GeoValue> values;
    // Position in the layout image.
    uint32_t offset = 0;

    bool operator==(const GeoCommand&) const = default;
};

class GeoLayoutData : public IParsedData {
  public:
    std::vector<GeoCommand> commands;
};

inline constexpr uint32_t kGeoUnknownCmd0 = 0;
inline constexpr uint32_t kGeoLastOpcode = 16;
inline constexpr uint32_t kGeoSkinning = 5;
inline constexpr uint32_t kGeoSelector = 12;
inline constexpr uint32_t kGeoUnknownCmdF = 15;
// The consoleAt of a field the console reader does not keep: it reads as 0.
inline constexpr uint8_t kGeoNotKept = 0xFF;

// A field at a fixed place of a command, in the order of the command's values.
struct GeoField {
    const char* key;   // its key in the modding file; null when the file has none
    GeoKind kind;      // the kind of its value
    uint8_t at;        // byte offset in the (little-endian) layout image
    uint8_t width;     // bytes it takes there
    uint8_t consoleAt; // byte offset in the console's big-endian layout, or kGeoNotKept
    bool child;        // an offset of a child chain from the command
};

// The list some commands carry behind their fixed fields.
enum class GeoTail : uint8_t {
    None,
    DlOffsets,    // Skinning: u16 entries from +10, a u16 0 behind the last
    ChildOptions, // Selector: one u32 child per option from +12, the count in value 0
    Ids,          // UnknownCmdF: u8 ids from +12, the count in value 1
};

struct GeoCommandShape {
    std::span<const GeoField> fields;
    GeoTail tail;
    uint32_t size; // bytes of a command without a tail
};

// The shape of a command; opcode must be kGeoLastOpcode or less.
const GeoCommandShape& GeoShapeOf(uint32_t opcode);
// The command's name in files and messages ("LoadDL"), empty above kGeoLastOpcode.
const std::string& GeoCommandName(uint32_t opcode);
// The opcode named so, if any.
std::optional<uint32_t> GeoOpcodeNamed(const std::string& name);

// The command's bytes in the layout image: its fixed size plus its tail.
uint32_t GeoCommandSize(const GeoCommand& command);
// Where the command's child offsets stand in its values, in field order.
std::vector<size_t> GeoChildSlots(const GeoCommand& command);
// The number of child fields a command of the opcode has apart from a Selector's
// options.
size_t GeoFixedChildCount(uint32_t opcode);

// The number a value holds, widened; a float's value truncated.
int64_t GeoValueNumber(const GeoValue& value);
// The largest child offset a field of the kind can hold (0 for a float).
int64_t GeoKindMax(GeoKind kind);
// A value of the kind holding number, which must fit.
GeoValue MakeGeoValue(GeoKind kind, int64_t number);

} // namespace QZ64
