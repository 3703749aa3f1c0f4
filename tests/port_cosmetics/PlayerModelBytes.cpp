/*
 * Assembles the bytes of a small model in memory, starting from the geometry and display lists
 * that ModelImage lays out. The function then overwrites one command in each list with a texture
 * path pointer, colours the vertices, and appends a texture table followed by the texture data.
 * The offset of that table goes into the header at the end. All of this edits the image's own
 * buffer in place, and the appends can move it, so positions are kept as offsets and not as
 * pointers.
 */
#include "PlayerModelBytes.h"

#include "support/ModelImage.h"

#include <cstring>

namespace qztest {

namespace playermodel {

namespace {
// Texture path pointers as the port's display lists hold them.
alignas(16) const char kFurPalettePath[] = "__VRK__assets/model/ASSET_34D_MODEL_tex_12_TLUT";
alignas(16) const char kFurTexelsPath[] = "__VRK__assets/model/ASSET_34D_MODEL_tex_12";
alignas(16) const char kOutOfRangePath[] = "__VRK__assets/model/ASSET_34D_MODEL_tex_40";
} // namespace

// The header's extern declarations give these const arrays external linkage; without them they
// would be private to this file.
const uint8_t kVertexColours[3][3] = { { 0xfa, 0x6f, 0x12 }, { 0xfa, 0x6f, 0x13 }, { 0x00, 0x4a, 0xe0 } };
const char* const kListPaths[3] = { kFurPalettePath, kFurTexelsPath, kOutOfRangePath };

} // namespace playermodel

namespace {

using namespace playermodel;

const uint8_t kFurShades[][3] = { { 0xcc, 0x56, 0x0b }, { 0xae, 0x47, 0x07 }, { 0x83, 0x32, 0x03 } };

// Writes the value in the host's byte order, unlike the palette entries, which are stored high
// byte first.
template <typename T> void Append(std::vector<uint8_t>& out, T value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

} // namespace

std::vector<uint8_t> PlayerModelBytes(uint32_t extraData, uint32_t extraVertices) {
    const uint32_t vertexCount = 3 + extraVertices;
    std::vector<float> positions;
    for (uint32_t i = 0; i < vertexCount; i++) {
        positions.insert(positions.end(), { static_cast<float>(i % 50), 0.0f, 0.0f });
    }
    ModelImage image(100, 100, 3, positions);
    const uint32_t first = image.Node(3, Fields16({ 0, 0 }));
    const uint32_t second = image.Node(3, Fields16({ 1, 0 }));
    const uint32_t third = image.Node(3, Fields16({ 2, 0 }));
    image.Geometry(first);
    image.Link(first, second);
    image.Link(second, third);
    image.Link(third, 0);
    std::vector<uint8_t>& bytes = image.Bytes();
    for (int i = 0; i < 3; i++) {
        const auto* base = bytes.data();
        // Turned into an offset from the start of the buffer, since List answers with a pointer to
        // const.
        const auto at = static_cast<size_t>(static_cast<const uint8_t*>(image.List(base, i)) - base);
        const uint64_t w0 = 0xFD100000;
        // The command holds a real address, so the bytes make sense only within this process. The
        // path arrays have static storage, which keeps the pointers valid after the function
        // returns.
        const auto w1 = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(kListPaths[i]));
        std::memcpy(bytes.data() + at, &w0, 8);
        std::memcpy(bytes.data() + at + 8, &w1, 8);
    }
    for (uint32_t i = 0; i < vertexCount; i++) {
        // Vertex 3 takes shade 0, vertex 4 shade 1, and so on in turn.
        const uint8_t* colour = i < 3 ? kVertexColours[i] : kFurShades[i % 3];
        // Vertices start 24 bytes into the block, are 24 bytes apart and hold their colour at byte
        // 18. Vertex 2 is thus coloured at 24 + 48 + 18 = 90; the byte after the three colour
        // bytes is left as it was.
        std::memcpy(bytes.data() + image.VertexBlock() + 24 + 24 * i + 18, colour, 3);
    }
    while (bytes.size() % 8 != 0) {
        bytes.push_back(0);
    }
    // The offset is kept in 16 signed bits, so everything before the table must stay below 32768
    // bytes, which limits extraVertices.
    const auto textures = static_cast<int16_t>(bytes.size());
    const uint32_t dataSize = kTextures * kTextureSlot + extraData;
    Append<uint32_t>(bytes, dataSize);
    Append<uint16_t>(bytes, kTextures);
    Append<uint16_t>(bytes, 0);
    for (uint32_t i = 0; i < kTextures; i++) {
        Append<uint32_t>(bytes, i * kTextureSlot);
        Append<uint16_t>(bytes, 0x01);
        Append<uint16_t>(bytes, 0);
        Append<uint8_t>(bytes, 8);
        Append<uint8_t>(bytes, 8);
        // Six zero bytes bring each table entry to 16 bytes: 4 + 2 + 2 + 1 + 1 + 6.
        bytes.resize(bytes.size() + 6, 0);
    }
    const size_t data = bytes.size();
    bytes.resize(data + dataSize, 0);
    for (uint32_t i = 0; i < kTextures; i++) {
        for (const auto [slot, colour] : { std::pair { 0, kBrown }, std::pair { 1, kGrey } }) {
            // High byte first: kBrown, 0x7981, is stored as 0x79 then 0x81. For texture 12 that is
            // at data + 768.
            bytes[data + i * kTextureSlot + 2 * slot] = static_cast<uint8_t>(colour >> 8);
            bytes[data + i * kTextureSlot + 2 * slot + 1] = static_cast<uint8_t>(colour);
        }
    }
    std::memcpy(bytes.data() + 8, &textures, 2);
    return bytes;
}

} // namespace qztest
