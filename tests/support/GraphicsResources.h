#pragma once
// Graphics resource entries (display lists, vertices, matrices, textures) written
// by the tests themselves: the 64-byte binary header and the payloads, in either
// byte order, and the graphics factories registered with a loader.
#include "yarro/Gfx.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corran {
class ResourceLoader;
}

namespace qztest {

constexpr uint32_t kTextureType = 0x4F544558;     // "OTEX"
constexpr uint32_t kVertexType = 0x4F565458;      // "OVTX"
constexpr uint32_t kDisplayListType = 0x4F444C54; // "ODLT"
constexpr uint32_t kMatrixType = 0x4F4D5458;      // "OMTX"

// Appends fixed-size values in one byte order.
class ByteWriter {
  public:
    explicit ByteWriter(bool bigEndian = false) : mBigEndian(bigEndian) {}

    ByteWriter& U8(uint8_t value);
    ByteWriter& U16(uint16_t value);
    ByteWriter& U32(uint32_t value);
    ByteWriter& U64(uint64_t value);
    ByteWriter& F32(float value);
    ByteWriter& Bytes(const std::string& bytes);
    const std::string& Data() const { return mData; }

  private:
    ByteWriter& Value(uint64_t value, size_t size);

    bool mBigEndian;
    std::string mData;
};

// The 64-byte header: byte order (0 little, 1 big), custom flag, type, version, id.
std::string GraphicsHeader(uint32_t type, int32_t version, bool bigEndian = false, bool custom = false);

// A display-list payload: the microcode id, 7 filler bytes, then each command as
// two 32-bit words (the low halves of w0 and w1).
std::string DisplayListPayload(uint8_t microcode, const std::vector<Gfx>& commands, bool bigEndian = false);

// One vertex as the binary payload stores it.
struct PayloadVertex {
    int16_t x, y, z;
    uint16_t flag;
    int16_t s, t;
    uint8_t r, g, b, a;
};
// The count, then 16 bytes per vertex; count overrides the number written first.
std::string VertexPayload(const std::vector<PayloadVertex>& vertices, bool bigEndian = false, int64_t count = -1);

std::string MatrixPayload(const float (&elements)[16], bool bigEndian = false);

struct PayloadTexture {
    uint32_t type = 1;
    uint32_t width = 0;
    uint32_t height = 0;
    // Version 1 only.
    uint32_t flags = 0;
    float lineScale = 1.0f;
    float rowScale = 1.0f;
    // The size field; -1 writes the image's length.
    int64_t imageDataSize = -1;
    std::string image;
};
std::string TexturePayload(const PayloadTexture& texture, int32_t version, bool bigEndian = false);

// Header and payload together.
std::string DisplayListEntry(uint8_t microcode, const std::vector<Gfx>& commands);
std::string VertexEntry(const std::vector<PayloadVertex>& vertices);
std::string MatrixEntry(const float (&elements)[16]);
std::string TextureEntry(const PayloadTexture& texture, int32_t version = 0);

// Registers the texture, vertex, display-list and matrix factories, binary and XML.
void RegisterGraphicsFactories(Corran::ResourceLoader& loader);

} // namespace qztest
