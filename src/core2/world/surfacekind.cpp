/*
 * Turns a triangle's flags into a surface kind in one of two ways, chosen by bit 31: directly
 * through a value table, or through a row of five kinds belonging to the map. Both ways read the
 * same bits 8 to 12 differently.
 */
#include "core2/world/surfacekind.h"

namespace {

constexpr uint32_t kFlagKindNamed = 0x80000000u;
constexpr uint32_t kFlagKindMask = 0x1F00u;
constexpr int32_t kFlagKindShift = 8;

// The kind named by bits 8 to 12 of flags with bit 31 set, by that value.
constexpr uint8_t kKindsByValue[] = { 1, 10, 9, 6, 5, 3, 7, 8, 2, 11, 1, 1, 1, 1, 1, 1 };

struct MapKinds {
    int16_t map;
    uint8_t kinds[5];
};

// The row with map 0 ends the search, so new rows must go before it.
const MapKinds kMapKinds[] = {
    { 1, { 1, 7, 6, 5, 1 } },
    { 2, { 1, 5, 6, 1, 1 } },
    { 7, { 2, 5, 6, 1, 1 } },
    { 38, { 1, 5, 1, 1, 1 } },
    { 11, { 1, 9, 10, 8, 1 } },
    { 13, { 8, 11, 1, 1, 1 } },
    { 18, { 2, 6, 1, 1, 1 } },
    { 19, { 6, 1, 1, 6, 1 } },
    { 20, { 6, 1, 1, 1, 1 } },
    { 21, { 6, 1, 1, 1, 1 } },
    { 22, { 6, 1, 1, 1, 1 } },
    { 26, { 6, 1, 1, 1, 1 } },
    { 27, { 1, 7, 6, 12, 5 } },
    { 33, { 1, 9, 10, 8, 1 } },
    { 34, { 1, 9, 10, 8, 1 } },
    { 35, { 1, 9, 10, 8, 1 } },
    { 39, { 3, 5, 3, 1, 1 } },
    { 49, { 9, 10, 5, 6, 1 } },
    { 70, { 3, 1, 1, 1, 1 } },
    { 114, { 1, 8, 11, 3, 5 } },
    { 111, { 1, 3, 3, 1, 1 } },
    { 64, { 1, 6, 5, 3, 7 } },
    { 0, {} },
};

// Which of the map's five kinds the flags pick.
int32_t KindPosition(uint32_t flags) {
    // The highest set bit wins: 0x1800 gives 4, 0x600 gives 2.
    if (flags & 0x1000u) {
        return 4;
    }
    if (flags & 0x800u) {
        return 3;
    }
    if (flags & 0x400u) {
        return 2;
    }
    return (flags >> 9) & 1;
}

} // namespace

int32_t map_surface_kind_get(int32_t map, uint32_t flags) {
    if (flags & kFlagKindNamed) {
        const uint32_t value = (flags & kFlagKindMask) >> kFlagKindShift;
        // The five bits reach 31 but the table has 16 entries, so larger values take the default.
        // 0x80000300 has value 3 and gives kind 6.
        return value < sizeof(kKindsByValue) ? kKindsByValue[value] : SURFACE_KIND_DEFAULT;
    }
    for (const MapKinds* row = kMapKinds; row->map != 0; row++) {
        if (row->map == map) {
            return row->kinds[KindPosition(flags)];
        }
    }
    return SURFACE_KIND_DEFAULT;
}
