/*
 * Converts node props and props between the console's 32-bit words and the host record, and does
 * the arithmetic of the cell grid. Each word conversion has its inverse here, and the two must
 * change together or bits end up in other fields. The grid functions take the same bounds array
 * and rest on the inclusive extents: their product is the cell count, and those of y and z are the
 * strides of the cell index.
 */
#include "factories/qz64/MapData.h"

#include <bit>
#include <cstdint>

namespace QZ64 {

MapNodePropData NodePropFromWords(const MapNodeWords& w) {
    MapNodePropData node;
    node.x = static_cast<uint16_t>(w[0] >> 16);
    node.y = static_cast<uint16_t>(w[0]);
    node.z = static_cast<uint16_t>(w[1] >> 16);
    // The console packs radius, category and flag from the top of the half-word down, packed1 from
    // bit 0 up. Radius 100, category 9 and a set flag are 0x3213 in the word and 0x9264 here.
    node.packed1 = static_cast<uint16_t>(((w[1] >> 7) & 0x1FF) | ((w[1] >> 1) & 0x3F) << 9 | (w[1] & 1) << 15);
    node.id = static_cast<uint16_t>(w[2] >> 16);
    node.marker = static_cast<uint8_t>(w[2] >> 8);
    node.padB = static_cast<uint8_t>(w[2]);
    // A rotation left by 9; NodePropToWords rotates right by 9 to undo it.
    node.packed3 = (w[3] >> 23) | (w[3] & 0x7FFFFF) << 9;
    node.packed4 = (w[4] >> 20) | ((w[4] >> 8) & 0xFFF) << 12 | ((w[4] >> 7) & 1) << 24 | ((w[4] >> 6) & 1) << 25 |
                   ((w[4] >> 2) & 0xF) << 26 | (w[4] & 3) << 30;
    return node;
}

MapNodeWords NodePropToWords(const MapNodePropData& node) {
    const uint32_t p1 = node.packed1;
    const uint32_t p4 = node.packed4;
    return {
        static_cast<uint32_t>(node.x) << 16 | node.y,
        static_cast<uint32_t>(node.z) << 16 | (p1 & 0x1FF) << 7 | ((p1 >> 9) & 0x3F) << 1 | (p1 >> 15),
        static_cast<uint32_t>(node.id) << 16 | static_cast<uint32_t>(node.marker) << 8 | node.padB,
        (node.packed3 & 0x1FF) << 23 | node.packed3 >> 9,
        (p4 & 0xFFF) << 20 | ((p4 >> 12) & 0xFFF) << 8 | ((p4 >> 24) & 1) << 7 | ((p4 >> 25) & 1) << 6 |
            ((p4 >> 26) & 0xF) << 2 | p4 >> 30,
    };
}

MapPropWords PropToWords(const MapPropData& prop) {
    MapPropWords words {};
    for (size_t i = 0; i < words.size(); i++) {
        words[i] = static_cast<uint32_t>(prop[i * 4]) << 24 | static_cast<uint32_t>(prop[i * 4 + 1]) << 16 |
                   static_cast<uint32_t>(prop[i * 4 + 2]) << 8 | prop[i * 4 + 3];
    }
    return words;
}

MapPropData PropFromWords(const MapPropWords& words) {
    MapPropData prop {};
    for (size_t i = 0; i < words.size(); i++) {
        for (size_t b = 0; b < 4; b++) {
            prop[i * 4 + b] = static_cast<uint8_t>(words[i] >> (24 - 8 * b));
        }
    }
    return prop;
}

// Bit 0 is tested first, so a P2 with both low bits set is an actor slot.
MapPropKind PropKind(const MapPropWords& words) {
    if (words[2] & 1) {
        return MapPropKind::ActorSlot;
    }
    return (words[2] & 2) ? MapPropKind::Model : MapPropKind::Sprite;
}

const char* PropKindName(MapPropKind kind) {
    switch (kind) {
        case MapPropKind::ActorSlot:
            return "ActorSlot";
        case MapPropKind::Model:
            return "Model";
        case MapPropKind::Sprite:
            break;
    }
    return "Sprite";
}

// Slots count from 1: slot 0 would wrap to an index far outside the array.
float MapCameraNodeData::SlotFloat(size_t slot) const {
    return std::bit_cast<float>(slots[slot - 1]);
}

void MapCameraNodeData::SetSlotFloat(size_t slot, float value) {
    slots[slot - 1] = std::bit_cast<uint32_t>(value);
}

int64_t MapExtent(const std::array<int32_t, 6>& bounds, int axis) {
    // Widened before subtracting, since the full int32_t range spans 2^32 cells. Bounds -2 to 3
    // give 6.
    const int64_t extent = static_cast<int64_t>(bounds[axis + 3]) - bounds[axis] + 1;
    return extent > 0 ? extent : 0;
}

int64_t MapCellCount(const std::array<int32_t, 6>& bounds) {
    // Each extent may pass 2^32, so the products saturate: any count past the cell
    // limit is as good as infinite.
    int64_t count = 1;
    for (int axis = 0; axis < 3; axis++) {
        const int64_t extent = MapExtent(bounds, axis);
        if (extent != 0 && count > INT64_MAX / extent) {
            return INT64_MAX;
        }
        count *= extent;
    }
    return count;
}

// Extents 2, 3 and 4 from minimum 0 put cell (1, 2, 3) at (1 * 3 + 2) * 4 + 3 = 23, the last of
// 24. The cell must lie inside the bounds, as nothing is checked here.
size_t MapCellIndex(const std::array<int32_t, 6>& bounds, int32_t x, int32_t y, int32_t z) {
    const int64_t index =
        ((static_cast<int64_t>(x) - bounds[MinX]) * MapExtent(bounds, 1) + (static_cast<int64_t>(y) - bounds[MinY])) *
            MapExtent(bounds, 2) +
        (static_cast<int64_t>(z) - bounds[MinZ]);
    return static_cast<size_t>(index);
}

int32_t MapCellOfPosition(const std::array<int32_t, 6>& bounds, int axis, int16_t position) {
    float f = static_cast<float>(position) / 1000.0f;
    // Without this step -1 and 1 would both truncate to cell 0; with it, -1 becomes -1.001 and
    // lands in cell -1.
    if (position < 0) {
        f -= 1.0f;
    }
    int32_t cell = static_cast<int32_t>(f);
    if (cell > bounds[axis + 3]) {
        cell = bounds[axis + 3];
    }
    if (cell < bounds[axis]) {
        cell = bounds[axis];
    }
    return cell;
}

} // namespace QZ64
