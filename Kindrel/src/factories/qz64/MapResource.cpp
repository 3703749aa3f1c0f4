/*
 * Writes a MapData as the binary resource and reads it back. After the header come the cell count,
 * the bounds, the cells with their node props and props, then the cameras and the lights, each
 * list led by its count. Nothing in the stream marks where a value starts, so writer and reader
 * must agree on every width and on the order, and a change to one needs the same change in the
 * other. The reader throws inside and turns a failure into a log line and a null pointer at its
 * outer edge.
 */
#include "factories/qz64/MapResource.h"

#include "archive/ResourceHeader.h"
#include "factories/qz64/MapFactory.h"
#include "streams/ByteOrder.h"
#include "utils/ExtractorLog.h"

#include <cstring>
#include <fmt/format.h>
#include <stdexcept>

namespace QZ64 {

namespace {

// How many 4-byte body slots a camera type stores, and how many of them, from slot 1
// on, are floats; the one after those is a u32.
struct CameraLayout {
    // Leading slots that hold floats; writer and reader use just the sum of both counts, as slots
    // travel as raw 32-bit values.
    size_t floats;
    size_t words;
};

// Decides how many bytes follow a camera's type, for writer and reader alike. The sum may not pass
// kMapCameraSlots, or the loops over slots would leave the array; Dolly uses all 13. Unknown types
// have no body.
CameraLayout CameraBodyLayout(uint8_t type) {
    switch (static_cast<MapCameraType>(type)) {
        case MapCameraType::Pivot:
            return { 10, 1 };
        case MapCameraType::Static:
            return { 6, 0 };
        case MapCameraType::Dolly:
            return { 12, 1 };
        case MapCameraType::ZoomPreset:
            return { 0, 1 };
        case MapCameraType::Empty:
            break;
    }
    return { 0, 0 };
}

// Spreads the packed members over separate values, 28 bytes per node. The casts set the width of
// each value, so dropping one would shift everything after it.
void WriteNodeProp(QLN::BinaryWriter& writer, const MapNodePropData& node) {
    writer.Write(node.x);
    writer.Write(node.y);
    writer.Write(node.z);
    writer.Write(static_cast<uint16_t>(node.packed1 & 0x1FF));
    writer.Write(static_cast<uint8_t>((node.packed1 >> 9) & 0x3F));
    writer.Write(static_cast<uint8_t>(node.packed1 >> 15));
    writer.Write(node.id);
    writer.Write(node.marker);
    writer.Write(node.padB);
    writer.Write(static_cast<uint16_t>(node.packed3 & 0x1FF));
    writer.Write(static_cast<uint32_t>(node.packed3 >> 9));
    writer.Write(static_cast<uint16_t>(node.packed4 & 0xFFF));
    writer.Write(static_cast<uint16_t>((node.packed4 >> 12) & 0xFFF));
    writer.Write(static_cast<uint8_t>((node.packed4 >> 24) & 1));
    writer.Write(static_cast<uint8_t>((node.packed4 >> 25) & 1));
    writer.Write(static_cast<uint8_t>((node.packed4 >> 26) & 0xF));
    writer.Write(static_cast<uint8_t>(node.packed4 >> 30));
}

// Reads the entry's values in its byte order, checking before each read that the
// bytes are there.
class EntryCursor {
  public:
    // The entry must hold at least a full header, since its first byte is read here and reading
    // starts right behind it. A first byte of 1 turns byte swapping on. The cursor keeps a
    // reference, so the entry has to outlive it.
    explicit EntryCursor(const std::vector<uint8_t>& entry)
        : mEntry(entry), mPosition(BinaryResourceHeader::Size), mSwap(entry[0] == 1) {}

    template <typename T> T Read() {
        T value;
        Take(reinterpret_cast<char*>(&value), sizeof(T));
        return mSwap ? QLN::SwapBytes(value) : value;
    }
    uint8_t ReadByte() { return Read<uint8_t>(); }
    void Skip(size_t count) { Take(nullptr, count); }
    // Raw bytes, never reversed.
    void ReadRaw(uint8_t* out, size_t count) { Take(reinterpret_cast<char*>(out), count); }

  private:
    void Take(char* out, size_t count) {
        // Compares with the bytes left instead of adding count to the position, so a large count
        // cannot overflow. The subtraction cannot wrap, because the position starts within the
        // entry and passes this test before each move.
        if (count > mEntry.size() - mPosition) {
            throw std::runtime_error("the resource ends early");
        }
        if (out != nullptr) {
            std::memcpy(out, mEntry.data() + mPosition, count);
        }
        mPosition += count;
    }

    const std::vector<uint8_t>& mEntry;
    size_t mPosition;
    bool mSwap;
};

// Undoes WriteNodeProp. Each read is a statement of its own because the cursor moves with it, and
// the operands of one | expression have no fixed order of evaluation.
MapNodePropData ReadNodeProp(EntryCursor& cursor) {
    MapNodePropData node;
    node.x = cursor.Read<uint16_t>();
    node.y = cursor.Read<uint16_t>();
    node.z = cursor.Read<uint16_t>();
    // The masks keep a value that is too wide out of its neighbours: a radius of 0x201 is cut to 1
    // instead of also setting the lowest category bit.
    const uint32_t radius = cursor.Read<uint16_t>() & 0x1FF;
    const uint32_t category = cursor.ReadByte() & 0x3F;
    const uint32_t waypoint = cursor.ReadByte() & 1;
    node.packed1 = static_cast<uint16_t>(radius | category << 9 | waypoint << 15);
    node.id = cursor.Read<uint16_t>();
    node.marker = cursor.ReadByte();
    node.padB = cursor.ReadByte();
    const uint32_t yaw = cursor.Read<uint16_t>() & 0x1FF;
    const uint32_t scale = cursor.Read<uint32_t>() & 0x7FFFFF;
    node.packed3 = yaw | scale << 9;
    const uint32_t field1 = cursor.Read<uint16_t>() & 0xFFF;
    const uint32_t field2 = cursor.Read<uint16_t>() & 0xFFF;
    const uint32_t field3 = cursor.ReadByte() & 1;
    const uint32_t field4 = cursor.ReadByte() & 1;
    const uint32_t field5 = cursor.ReadByte() & 0xF;
    const uint32_t field6 = cursor.ReadByte() & 3;
    node.packed4 = field1 | field2 << 12 | field3 << 24 | field4 << 25 | field5 << 26 | field6 << 30;
    return node;
}

// The grid's shape as the reader needs it: positive extents whose product is a
// signed 32-bit number, since cell coordinates are computed from a cell's index, and
// one cell listed for every cell of the bounds, so that every cell lies inside them.
void CheckGrid(const std::array<int32_t, 6>& bounds, uint32_t cubeCount) {
    for (int axis = 0; axis < 3; axis++) {
        const int64_t extent = static_cast<int64_t>(bounds[axis + 3]) - bounds[axis] + 1;
        if (extent <= 0) {
            throw std::runtime_error("the resource's bounds hold no cell, yet it lists cells");
        }
    }
    // MapCellCount saturates, so even the widest bounds compare correctly here.
    if (MapCellCount(bounds) > INT32_MAX) {
        throw std::runtime_error("the resource's bounds hold too many cells");
    }
    if (MapCellCount(bounds) != cubeCount) {
        throw std::runtime_error(
            fmt::format("the resource lists {} cells where its bounds hold {}", cubeCount, MapCellCount(bounds)));
    }
}

std::shared_ptr<MapData> ReadPayload(const std::vector<uint8_t>& entry) {
    EntryCursor cursor(entry);
    auto map = std::make_shared<MapData>();
    const uint32_t cubeCount = cursor.Read<uint32_t>();
    for (int32_t& bound : map->bounds) {
        bound = cursor.Read<int32_t>();
    }
    // With no cells the bounds go unchecked and an extent may be 0. The divisions by extents below
    // then never run, because the loop has no pass.
    if (cubeCount != 0) {
        CheckGrid(map->bounds, cubeCount);
    }
    const int64_t extentY = MapExtent(map->bounds, 1);
    const int64_t extentZ = MapExtent(map->bounds, 2);
    for (uint32_t i = 0; i < cubeCount; i++) {
        // Recomputed from the cell on writing, and too narrow for large counts, so the reader
        // relies on the full counts that follow.
        cursor.Skip(4); // the packed header word
        MapCubeData cube;
        // Inverts MapCellIndex, as cells are stored without coordinates of their own. With x from
        // -1 to 0, y from 0 to 2 and z from 0 to 3, i = 17 gives x = 17 / 12 - 1 = 0, y = 4 % 3 =
        // 1 and z = 17 % 4 = 1.
        cube.x = static_cast<int32_t>(i / (extentY * extentZ) + map->bounds[MinX]);
        cube.y = static_cast<int32_t>((i / extentZ) % extentY + map->bounds[MinY]);
        cube.z = static_cast<int32_t>(i % extentZ + map->bounds[MinZ]);
        const uint32_t nodeCount = cursor.Read<uint32_t>();
        // No space is reserved from the count, so a count beyond the real data ends in the
        // cursor's exception and not in one huge allocation.
        for (uint32_t n = 0; n < nodeCount; n++) {
            cube.nodeProps.push_back(ReadNodeProp(cursor));
        }
        const uint32_t propCount = cursor.Read<uint32_t>();
        for (uint32_t n = 0; n < propCount; n++) {
            MapPropData prop {};
            // Props stay in the ROM's big-endian byte order whatever the entry's own order is.
            cursor.ReadRaw(prop.data(), prop.size());
            cube.props.push_back(prop);
        }
        map->cubes.push_back(std::move(cube));
    }
    const uint32_t cameraCount = cursor.Read<uint32_t>();
    for (uint32_t i = 0; i < cameraCount; i++) {
        MapCameraNodeData camera;
        camera.index = cursor.Read<uint16_t>();
        camera.type = cursor.ReadByte();
        const CameraLayout layout = CameraBodyLayout(camera.type);
        // Float slots are read as integers too, which keeps their bit pattern. Slots beyond the
        // layout stay 0.
        for (size_t slot = 0; slot < layout.floats + layout.words; slot++) {
            camera.slots[slot] = cursor.Read<uint32_t>();
        }
        map->cameras.push_back(camera);
    }
    const uint32_t lightCount = cursor.Read<uint32_t>();
    for (uint32_t i = 0; i < lightCount; i++) {
        MapLightData light;
        for (float& value : light.position) {
            value = cursor.Read<float>();
        }
        for (float& value : light.fade) {
            value = cursor.Read<float>();
        }
        for (int32_t& value : light.color) {
            value = cursor.Read<int32_t>();
        }
        map->lights.push_back(light);
    }
    return map;
}

} // namespace

// Builds the 32-bit cell header from x, y and z in 5 bits each, the node and prop counts in 6 bits
// each and the node count again in 5. Values wrap to their width: -1 becomes 31, and 70 nodes
// become 6 in the wider field. Cell (-1, 0, 2) with 3 nodes and 1 prop gives 0xF8041823.
uint32_t PackMapCellHeader(const MapCubeData& cube) {
    const uint32_t nodes = static_cast<uint32_t>(cube.nodeProps.size());
    const uint32_t props = static_cast<uint32_t>(cube.props.size());
    return (static_cast<uint32_t>(cube.x) & 31) << 27 | (static_cast<uint32_t>(cube.y) & 31) << 22 |
           (static_cast<uint32_t>(cube.z) & 31) << 17 | (nodes & 63) << 11 | (props & 63) << 5 | (nodes & 31);
}

void WriteMapResource(QLN::BinaryWriter& writer, const MapData& map) {
    WriteResourceHeader(writer, ResourceType::Map, 0);
    writer.Write(static_cast<uint32_t>(map.cubes.size()));
    for (const int32_t bound : map.bounds) {
        writer.Write(bound);
    }
    // Cells go out in vector order without x, y, z or the empty flag. The vector must therefore be
    // the full grid in MapCellIndex order, and a cell read back has empty at 0.
    for (const MapCubeData& cube : map.cubes) {
        writer.Write(PackMapCellHeader(cube));
        writer.Write(static_cast<uint32_t>(cube.nodeProps.size()));
        for (const MapNodePropData& node : cube.nodeProps) {
            WriteNodeProp(writer, node);
        }
        writer.Write(static_cast<uint32_t>(cube.props.size()));
        for (const MapPropData& prop : cube.props) {
            writer.Write(reinterpret_cast<const char*>(prop.data()), prop.size());
        }
    }
    writer.Write(static_cast<uint32_t>(map.cameras.size()));
    for (const MapCameraNodeData& camera : map.cameras) {
        writer.Write(camera.index);
        writer.Write(camera.type);
        // Such a camera is still written, as index and type alone. The reader expects no body for
        // it either, so the data behind it stays aligned.
        if (camera.type > 4) {
            KINDREL_LOG_WARN("[QZ64:MAP] Binary export: unknown camera type {}", camera.type);
        }
        const CameraLayout layout = CameraBodyLayout(camera.type);
        for (size_t slot = 0; slot < layout.floats + layout.words; slot++) {
            writer.Write(camera.slots[slot]);
        }
    }
    writer.Write(static_cast<uint32_t>(map.lights.size()));
    for (const MapLightData& light : map.lights) {
        for (const float value : light.position) {
            writer.Write(value);
        }
        for (const float value : light.fade) {
            writer.Write(value);
        }
        for (const int32_t value : light.color) {
            writer.Write(value);
        }
    }
}

std::shared_ptr<MapData> ReadMapResource(const std::vector<uint8_t>& entry) {
    try {
        // Has to come before the cursor is built, which reads the first byte and counts the
        // remaining bytes from the header's end.
        if (entry.size() < BinaryResourceHeader::Size) {
            throw std::runtime_error("the resource is under 64 bytes");
        }
        return ReadPayload(entry);
    } catch (const std::exception& error) {
        KINDREL_LOG_ERROR("[QZ64:MAP] {}", error.what());
        return nullptr;
    }
}

ExportResult MapBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                       YAML::Node&, std::string*) {
    QLN::BinaryWriter writer;
    // The cast is unchecked, so data must really be a MapData.
    WriteMapResource(writer, *std::static_pointer_cast<MapData>(data));
    writer.Finish(write);
    return std::nullopt;
}

} // namespace QZ64
