/*
 * Builds binary graphics resources in memory, so that loader tests can run on exact bytes.
 * ByteWriter appends values in a chosen byte order, the payload functions use it to lay out one
 * kind of resource, and the entry functions put a header in front of a payload. Header and payload
 * take their byte order separately, so a caller who combines them by hand must pass the same order
 * to both. The last function registers the factories that parse these types.
 */
#include "support/GraphicsResources.h"

#include "corran/resource/ResourceLoader.h"
#include "yarro/resource/factory/DisplayListFactory.h"
#include "yarro/resource/factory/MatrixFactory.h"
#include "yarro/resource/factory/TextureFactory.h"
#include "yarro/resource/factory/VertexFactory.h"

#include <bit>

namespace qztest {

// Appends the low size bytes of value and drops higher bits. For 0x1234 with size 2, big-endian
// shifts by 8 and then 0, giving 12 34, while little-endian gives 34 12. Size must not exceed 8,
// since a 64-bit value can't be shifted by 64 or more.
ByteWriter& ByteWriter::Value(uint64_t value, size_t size) {
    for (size_t i = 0; i < size; i++) {
        const size_t shift = mBigEndian ? 8 * (size - 1 - i) : 8 * i;
        mData.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
    return *this;
}

ByteWriter& ByteWriter::U8(uint8_t value) {
    return Value(value, 1);
}

ByteWriter& ByteWriter::U16(uint16_t value) {
    return Value(value, 2);
}

ByteWriter& ByteWriter::U32(uint32_t value) {
    return Value(value, 4);
}

ByteWriter& ByteWriter::U64(uint64_t value) {
    return Value(value, 8);
}

ByteWriter& ByteWriter::F32(float value) {
    return Value(std::bit_cast<uint32_t>(value), 4);
}

ByteWriter& ByteWriter::Bytes(const std::string& bytes) {
    mData += bytes;
    return *this;
}

// The fields take 20 bytes and zeros pad them to 64, so a payload appended to the result starts at
// offset 64. The byte-order flag is a single byte and therefore reads the same in either order.
std::string GraphicsHeader(uint32_t type, int32_t version, bool bigEndian, bool custom) {
    ByteWriter header(bigEndian);
    header.U8(bigEndian ? 1 : 0).U8(custom ? 1 : 0).U16(0);
    header.U32(type).U32(static_cast<uint32_t>(version)).U64(0xDEADBEEFDEADBEEF);
    std::string bytes = header.Data();
    bytes.resize(64, '\0');
    return bytes;
}

std::string DisplayListPayload(uint8_t microcode, const std::vector<Gfx>& commands, bool bigEndian) {
    ByteWriter payload(bigEndian);
    // Seven zero bytes after the microcode bring the first command to offset 8. Two commands then
    // give 8 + 2 * 8 = 24 bytes.
    payload.U8(microcode).Bytes(std::string(7, '\0'));
    for (const Gfx& command : commands) {
        // Each command word is stored as 32 bits, so the upper half of a wider value, such as a
        // 64-bit pointer, is lost.
        payload.U32(static_cast<uint32_t>(command.w0)).U32(static_cast<uint32_t>(command.w1));
    }
    return payload.Data();
}

std::string VertexPayload(const std::vector<PayloadVertex>& vertices, bool bigEndian, int64_t count) {
    ByteWriter payload(bigEndian);
    // A negative count means the real number of vertices. Any other count is written as given,
    // even if it disagrees with the data: a count of 5 with two vertices writes 5 followed by only
    // 32 bytes of vertices.
    payload.U32(static_cast<uint32_t>(count < 0 ? static_cast<int64_t>(vertices.size()) : count));
    for (const PayloadVertex& v : vertices) {
        payload.U16(static_cast<uint16_t>(v.x)).U16(static_cast<uint16_t>(v.y)).U16(static_cast<uint16_t>(v.z));
        payload.U16(v.flag).U16(static_cast<uint16_t>(v.s)).U16(static_cast<uint16_t>(v.t));
        payload.U8(v.r).U8(v.g).U8(v.b).U8(v.a);
    }
    return payload.Data();
}

std::string MatrixPayload(const float (&elements)[16], bool bigEndian) {
    ByteWriter payload(bigEndian);
    for (const float element : elements) {
        payload.F32(element);
    }
    return payload.Data();
}

std::string TexturePayload(const PayloadTexture& texture, int32_t version, bool bigEndian) {
    ByteWriter payload(bigEndian);
    payload.U32(texture.type).U32(texture.width).U32(texture.height);
    // Version 1 puts 12 more bytes before the size field, so the image starts at payload offset 28
    // instead of 16.
    if (version == 1) {
        payload.U32(texture.flags).F32(texture.lineScale).F32(texture.rowScale);
    }
    // A negative imageDataSize selects the image's real length; zero or more is written unchanged,
    // which lets a test declare a size that doesn't match the bytes.
    const int64_t size = texture.imageDataSize < 0 ? static_cast<int64_t>(texture.image.size()) : texture.imageDataSize;
    payload.U32(static_cast<uint32_t>(size)).Bytes(texture.image);
    return payload.Data();
}

std::string DisplayListEntry(uint8_t microcode, const std::vector<Gfx>& commands) {
    return GraphicsHeader(kDisplayListType, 0) + DisplayListPayload(microcode, commands);
}

std::string VertexEntry(const std::vector<PayloadVertex>& vertices) {
    return GraphicsHeader(kVertexType, 0) + VertexPayload(vertices);
}

std::string MatrixEntry(const float (&elements)[16]) {
    return GraphicsHeader(kMatrixType, 0) + MatrixPayload(elements);
}

// The version goes to both calls because it sets the header field and also decides which fields
// the payload has.
std::string TextureEntry(const PayloadTexture& texture, int32_t version) {
    return GraphicsHeader(kTextureType, version) + TexturePayload(texture, version);
}

// Textures get one factory per version, as their two layouts differ. Vertices and display lists
// can also be loaded from XML, while textures and matrices are registered as binary only.
void RegisterGraphicsFactories(Corran::ResourceLoader& loader) {
    using Corran::ResourceFormat;
    loader.RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryTextureV0>(), ResourceFormat::Binary,
                                   "Texture", kTextureType, 0);
    loader.RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryTextureV1>(), ResourceFormat::Binary,
                                   "Texture", kTextureType, 1);
    loader.RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryVertexV0>(), ResourceFormat::Binary,
                                   "Vertex", kVertexType, 0);
    loader.RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryXMLVertexV0>(), ResourceFormat::XML,
                                   "Vertex", kVertexType, 0);
    loader.RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryDisplayListV0>(),
                                   ResourceFormat::Binary, "DisplayList", kDisplayListType, 0);
    loader.RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryXMLDisplayListV0>(), ResourceFormat::XML,
                                   "DisplayList", kDisplayListType, 0);
    loader.RegisterResourceFactory(std::make_shared<Yarro::ResourceFactoryBinaryMatrixV0>(), ResourceFormat::Binary,
                                   "Matrix", kMatrixType, 0);
}

} // namespace qztest
