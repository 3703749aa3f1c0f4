/*
 * Builds a map's setup entry as bytes: the number of cubes, the box's low and high corners, then
 * each cube with its nodes and props, then zero cameras and lights. CubeOf decides which cube a
 * position belongs to, and the record functions turn one node or prop into its bytes. One form
 * works out the box from the positions it is given; the other takes the box from the caller. Both
 * write the empty cubes too, since a cube is known by its place in the sequence.
 */
#include "support/FlatMapSetup.h"

#include "support/GraphicsResources.h"

#include <algorithm>
#include <climits>

namespace qztest {

namespace {

constexpr uint32_t kMapType = 0x515A4D50; // "QZMP"
// A node that spawns what its id names, always active.
constexpr uint8_t kSpawnCategory = 6;
constexpr uint8_t kActive = 1;
constexpr int32_t kCubeSize = 1000;

// Rounds down, not towards zero, so that cubes on both sides of the origin are 1000 units wide: 0
// to 999 is cube 0, -1 to -1000 is cube -1, and -1001 is cube -2. Plain division would put -999 to
// 999 all in cube 0.
int32_t CubeOf(int16_t coordinate) {
    return coordinate >= 0 ? coordinate / kCubeSize : -((-coordinate + kCubeSize - 1) / kCubeSize);
}

std::string EntranceNode(const EntryPoint& entry) {
    ByteWriter out;
    // The casts keep a negative coordinate's bits: -1 is written as 0xFFFF. The whole record is 28
    // bytes, field for field the layout NodeRecord writes.
    out.U16(static_cast<uint16_t>(entry.x)).U16(static_cast<uint16_t>(entry.y)).U16(static_cast<uint16_t>(entry.z));
    out.U16(0).U8(kSpawnCategory).U8(kActive); // radius, category, active
    out.U16(entry.nodeId).U8(0).U8(0);         // id, marker, pad
    out.U16(0).U32(0);                         // yaw, scale (0 is 1.0)
    out.U16(0).U16(0).U8(0).U8(0).U8(0).U8(0); // the link fields
    return out.Data();
}

// A node prop's record as the map keeps it, its packed words spread into fields.
std::string NodeRecord(const NodeProp& node) {
    const auto u8 = [](uint32_t value) { return static_cast<uint8_t>(value); };
    const auto u16 = [](uint32_t value) { return static_cast<uint16_t>(value); };
    ByteWriter out;
    out.U16(static_cast<uint16_t>(node.x)).U16(static_cast<uint16_t>(node.y)).U16(static_cast<uint16_t>(node.z));
    // The low 9 bits are the radius, the next 6 the category, and the bits from 15 up the active
    // mark. Flags of 0x8C00 give radius 0, category 6, active 1, the values EntranceNode writes
    // directly.
    out.U16(u16(node.flags & 0x1FFu)).U8(u8((node.flags >> 9) & 0x3Fu)).U8(u8(node.flags >> 15));
    out.U16(node.actorId).U8(node.triggerId).U8(node.pad);
    // The low 9 bits go out as the yaw and the bits above them as the scale.
    out.U16(u16(node.spawnWord & 0x1FFu)).U32(node.spawnWord >> 9);
    // From the low end, the link word splits into fields of 12, 12, 1, 1, 4 and 2 bits, 32 in all.
    out.U16(u16(node.linkWord & 0xFFFu)).U16(u16((node.linkWord >> 12) & 0xFFFu));
    out.U8(u8((node.linkWord >> 24) & 1u)).U8(u8((node.linkWord >> 25) & 1u)).U8(u8((node.linkWord >> 26) & 0xFu));
    out.U8(u8(node.linkWord >> 30));
    return out.Data();
}

// The 12 bytes of a stored prop, big-endian as the map resource keeps them.
std::string PropRecord(const FlatMapProp& prop) {
    ByteWriter out(true);
    out.U32(prop.data);
    out.U16(static_cast<uint16_t>(prop.x)).U16(static_cast<uint16_t>(prop.y)).U16(static_cast<uint16_t>(prop.z));
    out.U16(prop.flags);
    return out.Data();
}

} // namespace

FlatMapProp FlatMapSpriteProp(int32_t index, int16_t x, int16_t y, int16_t z, int32_t scalePercent) {
    // The index sits from bit 20 up and the scale in the 8 bits from bit 2. Index 3 at 100 percent
    // is 0x00300000 | 0x190, or 0x00300190. The mask keeps a scale above 255 from spilling into
    // the bits above its field.
    const uint32_t data = static_cast<uint32_t>(index) << 20 | static_cast<uint32_t>(scalePercent & 0xFF) << 2;
    return { data, x, y, z, 0 };
}

ZipEntry FlatMapSetupEntry(const std::string& path, const EntryPoint& entry) {
    return FlatMapSetupEntry(path, std::vector<EntryPoint> { entry });
}

ZipEntry FlatMapSetupEntry(const std::string& path, const std::vector<EntryPoint>& spawns,
                           const std::vector<FlatMapProp>& props) {
    // The box starts inside out, so the first position enclosed sets both of its ends on each
    // axis.
    int32_t low[3] = { INT32_MAX, INT32_MAX, INT32_MAX };
    int32_t high[3] = { INT32_MIN, INT32_MIN, INT32_MIN };
    const auto enclose = [&](int16_t x, int16_t y, int16_t z) {
        const int32_t cube[3] = { CubeOf(x), CubeOf(y), CubeOf(z) };
        for (int axis = 0; axis < 3; axis++) {
            low[axis] = std::min(low[axis], cube[axis]);
            high[axis] = std::max(high[axis], cube[axis]);
        }
    };
    for (const EntryPoint& spawn : spawns) {
        enclose(spawn.x, spawn.y, spawn.z);
    }
    for (const FlatMapProp& prop : props) {
        enclose(prop.x, prop.y, prop.z);
    }
    // Both ends count, hence the + 1. A spawn at (0, 0, 0) and a prop at (-1, 0, 1500) span cubes
    // -1 to 0, 0 to 0 and 0 to 1, which makes 2 * 1 * 2 = 4 cubes.
    const int32_t extent[3] = { high[0] - low[0] + 1, high[1] - low[1] + 1, high[2] - low[2] + 1 };
    ByteWriter out;
    out.U32(static_cast<uint32_t>(extent[0] * extent[1] * extent[2]));
    for (const int32_t bound : { low[0], low[1], low[2], high[0], high[1], high[2] }) {
        out.U32(static_cast<uint32_t>(bound));
    }
    // The cubes x outermost, then y, then z.
    for (int32_t x = low[0]; x <= high[0]; x++) {
        for (int32_t y = low[1]; y <= high[1]; y++) {
            for (int32_t z = low[2]; z <= high[2]; z++) {
                // The count and the records of the items standing in this cube.
                const auto inCube = [&](const auto& items, const auto& record) {
                    // The records are gathered on the side because their count has to go out ahead
                    // of them.
                    std::string bytes;
                    uint32_t count = 0;
                    for (const auto& item : items) {
                        if (CubeOf(item.x) == x && CubeOf(item.y) == y && CubeOf(item.z) == z) {
                            bytes += record(item);
                            count++;
                        }
                    }
                    out.U32(count).Bytes(bytes);
                };
                out.U32(0); // the cube's packed header, which the reader recomputes
                // Nodes come before props in a cube, and each list writes its count even when it
                // is empty.
                inCube(spawns, EntranceNode);
                inCube(props, PropRecord);
            }
        }
    }
    out.U32(0); // cameras
    out.U32(0); // lights
    return { path, GraphicsHeader(kMapType, 0) + out.Data() };
}

// The box is taken as given, not grown to fit: a node whose position falls outside it matches no
// cube and is left out. cubeMin and cubeMax are cube numbers, not units, and both are included.
ZipEntry FlatMapSetupEntry(const std::string& path, const std::vector<NodeProp>& nodes, Vec3i cubeMin, Vec3i cubeMax) {
    const int32_t low[3] = { cubeMin.x, cubeMin.y, cubeMin.z };
    const int32_t high[3] = { cubeMax.x, cubeMax.y, cubeMax.z };
    ByteWriter out;
    out.U32(static_cast<uint32_t>((high[0] - low[0] + 1) * (high[1] - low[1] + 1) * (high[2] - low[2] + 1)));
    for (const int32_t bound : { low[0], low[1], low[2], high[0], high[1], high[2] }) {
        out.U32(static_cast<uint32_t>(bound));
    }
    // Same nesting as in the form above, x outermost and z innermost.
    for (int32_t x = low[0]; x <= high[0]; x++) {
        for (int32_t y = low[1]; y <= high[1]; y++) {
            for (int32_t z = low[2]; z <= high[2]; z++) {
                std::string records;
                uint32_t count = 0;
                for (const NodeProp& node : nodes) {
                    if (CubeOf(node.x) == x && CubeOf(node.y) == y && CubeOf(node.z) == z) {
                        records += NodeRecord(node);
                        count++;
                    }
                }
                out.U32(0).U32(count).Bytes(records).U32(0); // header, nodes, no props
            }
        }
    }
    out.U32(0); // cameras
    out.U32(0); // lights
    return { path, GraphicsHeader(kMapType, 0) + out.Data() };
}

} // namespace qztest
