#pragma once
// A level's map: the grid of 1000-unit cells over its bounds, the node props and props
// placed in each cell, the camera nodes and the lighting vectors. The one record that
// the ROM reader, the "QZMP" resource and its reader, the modding YAML and the C
// output share.
#include "factories/BaseFactory.h"

#include <array>
#include <cstdint>
#include <vector>

namespace QZ64 {

// One node prop in host order, every bit of the console's five big-endian words
// W0-W4 kept (see NodePropFromWords for the layout).
struct MapNodePropData {
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t z = 0;
    uint16_t packed1 = 0; // bits 0-8 radius, 9-14 category, 15 waypoint flag
    uint16_t id = 0;
    uint8_t marker = 0;
    uint8_t padB = 0;
    uint32_t packed3 = 0; // bits 0-8 yaw, 9-31 scale
    uint32_t packed4 = 0; // W4's six fields, from its top bits down

    bool operator==(const MapNodePropData&) const = default;

    uint16_t Radius() const { return packed1 & 0x1FF; }
    uint8_t Category() const { return (packed1 >> 9) & 0x3F; }
    bool IsWaypoint() const { return (packed1 >> 15) != 0; }
    uint16_t Yaw() const { return packed3 & 0x1FF; }
    uint32_t Scale() const { return packed3 >> 9; }
};

using MapNodeWords = std::array<uint32_t, 5>;

MapNodePropData NodePropFromWords(const MapNodeWords& words);
MapNodeWords NodePropToWords(const MapNodePropData& node);

// A prop's 12 bytes exactly as the ROM holds them: big-endian words P0, P1, P2.
using MapPropData = std::array<uint8_t, 12>;
using MapPropWords = std::array<uint32_t, 3>;

MapPropWords PropToWords(const MapPropData& prop);
MapPropData PropFromWords(const MapPropWords& words);

// A prop's kind, from P2: bit 0 an actor slot, else bit 1 a model, else a sprite.
enum class MapPropKind { Sprite, ActorSlot, Model };
MapPropKind PropKind(const MapPropWords& words);
const char* PropKindName(MapPropKind kind);

struct MapCubeData {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    // 1 when the ROM gave the cell a content block that held nothing.
    uint8_t empty = 0;
    std::vector<MapNodePropData> nodeProps;
    std::vector<MapPropData> props;

    bool operator==(const MapCubeData&) const = default;
};

// Camera types and the number of 4-byte body slots.
enum class MapCameraType : uint8_t { Empty = 0, Pivot = 1, Static = 2, Dolly = 3, ZoomPreset = 4 };
constexpr size_t kMapCameraSlots = 13;

struct MapCameraNodeData {
    uint16_t index = 0;
    uint8_t type = 0;
    // Slot n (1-13) at [n - 1], floats by their bit pattern; unused slots are 0.
    std::array<uint32_t, kMapCameraSlots> slots {};

    bool operator==(const MapCameraNodeData&) const = default;

    float SlotFloat(size_t slot) const;
    void SetSlotFloat(size_t slot, float value);
};

struct MapLightData {
    std::array<float, 3> position {};
    std::array<float, 2> fade {};
    std::array<int32_t, 3> color {};

    bool operator==(const MapLightData&) const = default;
};

enum MapBound { MinX, MinY, MinZ, MaxX, MaxY, MaxZ };

class MapData : public IParsedData {
  public:
    // Cell indexes, inclusive: min x, min y, min z, max x, max y, max z.
    std::array<int32_t, 6> bounds {};
    // One cell per grid position, x outermost and z innermost (CellIndex).
    std::vector<MapCubeData> cubes;
    std::vector<MapCameraNodeData> cameras;
    std::vector<MapLightData> lights;

    bool operator==(const MapData& other) const {
        return bounds == other.bounds && cubes == other.cubes && cameras == other.cameras && lights == other.lights;
    }
};

// The most cells a map may hold; larger bounds are refused wherever they are read.
constexpr int64_t kMapMaxCells = 65536;

// max - min + 1 of an axis (0 MinX ... 2 MinZ), 0 when that is not positive.
int64_t MapExtent(const std::array<int32_t, 6>& bounds, int axis);
// The product of the three extents.
int64_t MapCellCount(const std::array<int32_t, 6>& bounds);
// The index of cell (x, y, z) in a full grid over bounds.
size_t MapCellIndex(const std::array<int32_t, 6>& bounds, int32_t x, int32_t y, int32_t z);
// The cell of a position coordinate on an axis: p / 1000 in single precision, one
// less for negative p, truncated toward zero, clamped to the axis's bounds (so -1000
// is cell -2).
int32_t MapCellOfPosition(const std::array<int32_t, 6>& bounds, int axis, int16_t position);

} // namespace QZ64
