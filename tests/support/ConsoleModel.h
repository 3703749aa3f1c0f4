#pragma once
// Console models written by the tests, big-endian, section by section: each section
// is appended where the model ends (at a multiple of 4) and its offset entered in
// the 52-byte header.
#include "support/GraphicsResources.h"

#include <cstdint>
#include <string>
#include <vector>

namespace modeltest {

// Header fields that hold a section offset.
enum class Section : uint32_t {
    GeoLayout = 0x04,
    Textures = 0x08, // 16 bits wide
    DisplayList = 0x0C,
    Vertices = 0x10,
    Shapes = 0x14,
    Bones = 0x18,
    Collision = 0x1C,
    CameraAreas = 0x20,
    Meshes = 0x24,
    VertexBoneMap = 0x28,
    AnimTextures = 0x2C,
};

class ConsoleModel {
  public:
    explicit ConsoleModel(uint32_t magic = 0x0B, uint16_t geoType = 0, uint16_t triCount = 0, uint16_t vertCount = 0);

    // Appends the section's bytes and returns its offset.
    uint32_t Add(Section section, const qztest::ByteWriter& bytes);
    // Enters an offset without bytes (a section placed anywhere).
    void SetOffset(Section section, uint32_t offset);
    // Appends bytes that belong to no section.
    void Pad(size_t count);
    const std::string& Bytes() const { return mBytes; }
    std::vector<uint8_t> Data() const { return std::vector<uint8_t>(mBytes.begin(), mBytes.end()); }

  private:
    std::string mBytes;
};

// A big-endian writer.
inline qztest::ByteWriter Be() {
    return qztest::ByteWriter(true);
}

} // namespace modeltest
