/*
 * Derives three lookup maps from one constant table, so that names, component counts and byte
 * sizes cannot drift apart.
 */
#include "factories/ArrayTypeTables.h"

#include <array>

namespace QZ64 {

namespace {

// bytes covers the whole element, not one component: Vec3s has 3 components of 2 bytes, hence 6.
struct ArrayTypeRow {
    const char* name;
    uint32_t components;
    uint32_t bytes;
};

// By type id.
constexpr std::array<ArrayTypeRow, 16> kArrayTypes = { {
    { "u8", 1, 1 },
    { "s8", 1, 1 },
    { "u16", 1, 2 },
    { "s16", 1, 2 },
    { "u32", 1, 4 },
    { "s32", 1, 4 },
    { "u64", 1, 8 },
    { "f32", 1, 4 },
    { "f64", 1, 8 },
    { "Vec2f", 2, 8 },
    { "Vec3f", 3, 12 },
    { "Vec3s", 3, 6 },
    { "Vec3i", 3, 12 },
    { "Vec3iu", 3, 12 },
    { "Vec4f", 4, 16 },
    { "Vec4s", 4, 8 },
} };

// The id is the row's index, so inserting or moving a row renumbers the ones after it. pick
// returns the key and value for a row; emplace would keep the first of two equal keys.
template <typename Key, typename Value, typename Pick> std::unordered_map<Key, Value> BuildTable(Pick pick) {
    std::unordered_map<Key, Value> table;
    for (uint32_t id = 0; id < kArrayTypes.size(); id++) {
        table.emplace(pick(id, kArrayTypes[id]));
    }
    return table;
}

} // namespace

const std::unordered_map<std::string, uint32_t> ArrayTypeNames = BuildTable<std::string, uint32_t>(
    [](uint32_t id, const ArrayTypeRow& row) { return std::pair<std::string, uint32_t>(row.name, id); });

const std::unordered_map<uint32_t, uint32_t> ArrayTypeComponentCounts =
    BuildTable<uint32_t, uint32_t>([](uint32_t id, const ArrayTypeRow& row) { return std::pair(id, row.components); });

const std::unordered_map<uint32_t, uint32_t> ArrayTypeByteSizes =
    BuildTable<uint32_t, uint32_t>([](uint32_t id, const ArrayTypeRow& row) { return std::pair(id, row.bytes); });

} // namespace QZ64
