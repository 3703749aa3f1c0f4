#include "support/FlatMapSetup.h"

#include "support/GraphicsResources.h"

namespace qztest {

namespace {

constexpr uint32_t kMapType = 0x515A4D50; // "QZMP"
// A node that spawns what its id names, always active.
constexpr uint8_t kSpawnCategory = 6;
constexpr uint8_t kActive = 1;
constexpr int32_t kCubeSize = 1000;

int32_t CubeOf(int16_t coordinate) {
    return coordinate >= 0 ? coordinate / kCubeSize : -((-coordinate + kCubeSize - 1) / kCubeSize);
}

std::string EntranceNode(const EntryPoint& entry) {
    ByteWriter out;
    out.U16(static_cast<uint16_t>(entry.x)).U16(static_cast<uint16_t>(entry.y)).U16(static_cast<uint16_t>(entry.z));
    out.U16(0).U8(kSpawnCategory).U8(kActive); // radius, category, active
    out.U16(entry.nodeId).U8(0).U8(0);         // id, marker, pad
    out.U16(0).U32(0);                         // yaw, scale (0 is 1.0)
    out.U16(0).U16(0).U8(0).U8(0).U8(0).U8(0); // the link fields
    return out.Data();
}

} // namespace

ZipEntry FlatMapSetupEntry(const std::string& path, const EntryPoint& entry) {
    ByteWriter out;
    out.U32(1);
    const int32_t cube[3] = { CubeOf(entry.x), CubeOf(entry.y), CubeOf(entry.z) };
    for (int bound = 0; bound < 6; bound++) {
        out.U32(static_cast<uint32_t>(cube[bound % 3])); // min x, y, z then max x, y, z: the one cube
    }
    out.U32(0); // the cube's packed header, which the reader recomputes
    out.U32(1).Bytes(EntranceNode(entry));
    out.U32(0); // props
    out.U32(0); // cameras
    out.U32(0); // lights
    return { path, GraphicsHeader(kMapType, 0) + out.Data() };
}

} // namespace qztest
