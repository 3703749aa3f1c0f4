/*
 * Keeps one constant row per geometry command, indexed by opcode, and derives command sizes, child
 * positions and field access from those rows. A command's values run parallel to the fields of its
 * row, with the entries of a tail list appended behind them. The ROM walk fills the values in that
 * order and the image writer reads them back in it, so a change to a row affects both sides at
 * once. The remaining helpers convert between plain numbers and the typed values that the rows
 * call for.
 */
#include "factories/qz64/GeoLayoutData.h"

#include "factories/qz64/GameTables.h"

#include <array>
#include <limits>

namespace QZ64 {

namespace {

using K = GeoKind;

// Builds a field that sits at the same offset in the console layout and in the image, with the
// width following from the kind: Plain("boneId", K::U8, 9) takes 1 byte at +9 in both. A field
// that is widened or dropped has to be spelled out as a GeoField instead.
constexpr GeoField Plain(const char* key, GeoKind kind, uint8_t at) {
    const uint8_t width = kind == K::U8 || kind == K::S8 ? 1 : kind == K::U16 || kind == K::S16 ? 2 : 4;
    return { key, kind, at, width, at, false };
}

// A child offset has no key of its own; the child flag is what makes GeoChildSlots and
// GeoFixedChildCount pick it up.
constexpr GeoField Child(GeoKind kind, uint8_t at) {
    GeoField field = Plain(nullptr, kind, at);
    field.child = true;
    return field;
}

constexpr std::array kUnknownCmd0 = { Child(K::U16, 8), Plain("shouldRotatePitch", K::U16, 10), Plain("x", K::F32, 12),
                                      Plain("y", K::F32, 16), Plain("z", K::F32, 20) };
// The console keeps the order in the second byte of a u16 and the second child in the
// second half of a u32; the image widens both.
constexpr std::array kSort = {
    Plain("x1", K::F32, 8),
    Plain("y1", K::F32, 12),
    Plain("z1", K::F32, 16),
    Plain("x2", K::F32, 20),
    Plain("y2", K::F32, 24),
    Plain("z2", K::F32, 28),
    GeoField { "layoutOrder", K::U8, 32, 2, 33, false },
    Child(K::U16, 34),
    GeoField { nullptr, K::U16, 36, 4, 38, true },
};
constexpr std::array kBone = { Child(K::U8, 8), Plain("boneId", K::U8, 9), Plain("unkBoneInfo", K::U16, 10) };
constexpr std::array kLoadDL = { Plain("dlIndex", K::U16, 8), Plain("triCount", K::U16, 10) };
// Four bytes without a key, still kept as values so that the image carries them over. Three
// opcodes share this array.
constexpr std::array kNop = { Plain(nullptr, K::U8, 8), Plain(nullptr, K::U8, 9), Plain(nullptr, K::U8, 10),
                              Plain(nullptr, K::U8, 11) };
constexpr std::array kSkinning = { Plain("dlOffsetPreviousBone", K::U16, 8) };
constexpr std::array kBranch = { Plain("cmdTargetOffset", K::U32, 8) };
// The first u16 is not kept: it reads and writes as 0.
constexpr std::array kUnknownCmd7 = { GeoField { nullptr, K::U16, 8, 2, kGeoNotKept, false },
                                      Plain("dlIndex", K::U16, 10) };
constexpr std::array kLod = { Plain("maxDistance", K::F32, 8), Plain("minDistance", K::F32, 12), Plain("x", K::F32, 16),
                              Plain("y", K::F32, 20),          Plain("z", K::F32, 24),           Child(K::U32, 28) };
constexpr std::array kReferencePoint = { Plain("referencePointIndex", K::U16, 8), Plain("boneIndex", K::U16, 10),
                                         Plain("boneOffsetX", K::F32, 12), Plain("boneOffsetY", K::F32, 16),
                                         Plain("boneOffsetZ", K::F32, 20) };
// The count must stay the first value and a u16: the ROM walk takes the number of options from
// value 0 with std::get<uint16_t>.
constexpr std::array kSelector = { Plain(nullptr, K::U16, 8), Plain("selectorIndex", K::U16, 10) };
constexpr std::array kDrawDistance = { Plain("negX", K::S16, 8),  Plain("negY", K::S16, 10), Plain("negZ", K::S16, 12),
                                       Plain("posX", K::S16, 14), Plain("posY", K::S16, 16), Plain("posZ", K::S16, 18),
                                       Child(K::S16, 20),         Plain("unk16", K::S16, 22) };
constexpr std::array kUnknownCmdE = { Plain("x", K::S16, 8),  Plain("y", K::S16, 10),
                                      Plain("z", K::S16, 12), Plain("distance", K::S16, 14),
                                      Child(K::S16, 16),      Plain("animMtxId", K::S16, 18) };
// Value 1 is the unnamed u8 that holds the number of ids in the tail, so the fields before it
// cannot be reordered without changing the ROM walk.
constexpr std::array kUnknownCmdF = { Child(K::U16, 8), Plain(nullptr, K::U8, 10), Plain("flags", K::U8, 11) };
constexpr std::array kUnknownCmd10 = { Plain("wrapMode", K::S32, 8) };

// The row number is the opcode, so rows must stay in opcode order. Each row holds only a span,
// which is valid because the field arrays have static storage. The size includes the 8 bytes of
// opcode and next: Bone has fields up to +11 and so takes 12. For a command with a tail, the size
// is just the part that the ROM walk checks before it reads the fixed fields.
const std::array<GeoCommandShape, kGeoLastOpcode + 1> kShapes = { {
    { kUnknownCmd0, GeoTail::None, 24 },
    { kSort, GeoTail::None, 40 },
    { kBone, GeoTail::None, 12 },
    { kLoadDL, GeoTail::None, 12 },
    { kNop, GeoTail::None, 12 },
    { kSkinning, GeoTail::DlOffsets, 12 },
    { kBranch, GeoTail::None, 12 },
    { kUnknownCmd7, GeoTail::None, 12 },
    { kLod, GeoTail::None, 32 },
    { kNop, GeoTail::None, 12 },
    { kReferencePoint, GeoTail::None, 24 },
    { kNop, GeoTail::None, 12 },
    { kSelector, GeoTail::ChildOptions, 12 },
    { kDrawDistance, GeoTail::None, 24 },
    { kUnknownCmdE, GeoTail::None, 20 },
    { kUnknownCmdF, GeoTail::Ids, 12 },
    { kUnknownCmd10, GeoTail::None, 12 },
} };

} // namespace

const GeoCommandShape& GeoShapeOf(uint32_t opcode) {
    // An opcode above kGeoLastOpcode throws std::out_of_range here, so callers that want their own
    // message test the opcode first.
    return kShapes.at(opcode);
}

const std::string& GeoCommandName(uint32_t opcode) {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::string kNone;
    const auto found = GeoLayoutCommandNames.find(opcode);
    return found != GeoLayoutCommandNames.end() ? found->second : kNone;
}

std::optional<uint32_t> GeoOpcodeNamed(const std::string& name) {
    for (const auto& [opcode, commandName] : GeoLayoutCommandNames) {
        if (commandName == name) {
            return opcode;
        }
    }
    return std::nullopt;
}

// The formulas count from the number of values, which includes the fixed fields. Skinning has 1
// fixed value, so 3 entries make 4 values and 2 * 4 + 10 = 18 bytes: 10 before the list, 6 of
// entries and 2 for the closing 0. A Selector has 2 fixed values, so 2 options give 4 * 4 + 4 =
// 20. UnknownCmdF has 3, so 5 ids give 8 + 9 = 17; the result is not rounded up to a multiple of
// 4.
uint32_t GeoCommandSize(const GeoCommand& command) {
    const auto values = static_cast<uint32_t>(command.values.size());
    switch (GeoShapeOf(command.opcode).tail) {
        case GeoTail::DlOffsets:
            return 2 * values + 10;
        case GeoTail::ChildOptions:
            return 4 * values + 4;
        case GeoTail::Ids:
            return values + 9;
        case GeoTail::None:
            break;
    }
    return GeoShapeOf(command.opcode).size;
}

std::vector<size_t> GeoChildSlots(const GeoCommand& command) {
    const GeoCommandShape& shape = GeoShapeOf(command.opcode);
    std::vector<size_t> slots;
    for (size_t i = 0; i < shape.fields.size(); i++) {
        if (shape.fields[i].child) {
            slots.push_back(i);
        }
    }
    if (shape.tail == GeoTail::ChildOptions) {
        // Options start right behind the fixed values, so a Selector with 3 options yields slots
        // 2, 3 and 4.
        for (size_t i = shape.fields.size(); i < command.values.size(); i++) {
            slots.push_back(i);
        }
    }
    return slots;
}

size_t GeoFixedChildCount(uint32_t opcode) {
    size_t count = 0;
    for (const GeoField& field : GeoShapeOf(opcode).fields) {
        count += field.child ? 1 : 0;
    }
    return count;
}

// Signed kinds keep their sign, so an S16 of -16 comes back as -16. A float must lie within the
// range of int64_t, as the conversion is undefined beyond it.
int64_t GeoValueNumber(const GeoValue& value) {
    return std::visit([](auto number) { return static_cast<int64_t>(number); }, value);
}

// For signed kinds this is the positive limit, 32767 for S16 against 65535 for U16.
int64_t GeoKindMax(GeoKind kind) {
    switch (kind) {
        case K::U8:
            return std::numeric_limits<uint8_t>::max();
        case K::S8:
            return std::numeric_limits<int8_t>::max();
        case K::U16:
            return std::numeric_limits<uint16_t>::max();
        case K::S16:
            return std::numeric_limits<int16_t>::max();
        case K::U32:
            return std::numeric_limits<uint32_t>::max();
        case K::S32:
            return std::numeric_limits<int32_t>::max();
        case K::F32:
            break;
    }
    return 0;
}

// Each cast produces exactly the variant alternative of the kind, which the image writer later
// checks. A number that does not fit is cut without an error: 70000 as U16 becomes 4464.
GeoValue MakeGeoValue(GeoKind kind, int64_t number) {
    switch (kind) {
        case K::U8:
            return static_cast<uint8_t>(number);
        case K::S8:
            return static_cast<int8_t>(number);
        case K::U16:
            return static_cast<uint16_t>(number);
        case K::S16:
            return static_cast<int16_t>(number);
        case K::U32:
            return static_cast<uint32_t>(number);
        case K::S32:
            return static_cast<int32_t>(number);
        case K::F32:
            break;
    }
    return static_cast<float>(number);
}

} // namespace QZ64
