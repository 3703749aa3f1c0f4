/*
 * Builds a model asset in one growing byte vector whose header, at offset 0, refers to the blocks
 * by offset. The constructor lays down the header and the texture, display-list and vertex blocks;
 * Node and Block append behind them, while Link, Geometry and Flags patch fields already written.
 * Offsets stay good as the vector grows, but pointers into it may not. Values are stored in the
 * host's byte order.
 */
#include "support/ModelImage.h"

namespace qztest {

namespace {

template <typename T> void Append(std::vector<uint8_t>& out, T value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Pads with zeros to a multiple of 8: a size of 13 grows to 16, and 16 stays.
void Align(std::vector<uint8_t>& out) {
    while (out.size() % 8 != 0) {
        out.push_back(0);
    }
}

} // namespace

std::vector<uint8_t> Fields16(std::initializer_list<int16_t> values) {
    std::vector<uint8_t> out;
    for (const int16_t v : values) {
        Append(out, v);
    }
    return out;
}

std::vector<uint8_t> Fields32(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (const int32_t v : values) {
        Append(out, v);
    }
    return out;
}

ModelImage::ModelImage(int16_t radius, int16_t extent, int32_t lists, const std::vector<float>& positions) {
    mBytes.assign(48, 0);
    // Texture block: no textures.
    const uint32_t textures = static_cast<uint32_t>(mBytes.size());
    mBytes.resize(mBytes.size() + 8, 0);
    // This offset is stored in 16 bits, unlike the 32-bit ones of the other blocks; it is 48 here.
    Put<int16_t>(0, 8, static_cast<int16_t>(textures));
    mLists = static_cast<uint32_t>(mBytes.size());
    mBytes.resize(mBytes.size() + 8, 0);
    for (int32_t i = 0; i < lists; i++) {
        Append<uint64_t>(mBytes, kListMarker + static_cast<uint32_t>(i));
        Append<uint64_t>(mBytes, 0);
    }
    // The command count, and the end command that closes the block.
    Put<uint32_t>(0, mLists, static_cast<uint32_t>(lists));
    Append<uint64_t>(mBytes, 0xB8000000);
    Append<uint64_t>(mBytes, 0);
    Put<int32_t>(0, 12, static_cast<int32_t>(mLists));
    mVertices = static_cast<uint32_t>(mBytes.size());
    // Three floats make a vertex, and a remainder is dropped here and in the loop below: 7 floats
    // give 2 vertices.
    const int16_t count = static_cast<int16_t>(positions.size() / 3);
    // Nine zero shorts and the three values after them make a 24-byte block head. Each vertex
    // takes 24 bytes too: 12 of position and 12 of zeros.
    for (const int16_t v : { 0, 0, 0, 0, 0, 0, 0, 0, 0 }) {
        Append(mBytes, v);
    }
    Append(mBytes, radius);
    Append(mBytes, count);
    Append(mBytes, extent);
    for (size_t i = 0; i + 2 < positions.size(); i += 3) {
        Append(mBytes, positions[i]);
        Append(mBytes, positions[i + 1]);
        Append(mBytes, positions[i + 2]);
        for (int pad = 0; pad < 12; pad++) {
            mBytes.push_back(0);
        }
    }
    Put<int32_t>(0, 16, static_cast<int32_t>(mVertices));
    Align(mBytes);
}

uint32_t ModelImage::Node(int32_t opcode, const std::vector<uint8_t>& fields) {
    Align(mBytes);
    const auto node = static_cast<uint32_t>(mBytes.size());
    Append(mBytes, opcode);
    // The next-node offset starts at 0, so a node ends the list until Link sets it.
    Append<int32_t>(mBytes, 0);
    mBytes.insert(mBytes.end(), fields.begin(), fields.end());
    return node;
}

void ModelImage::Link(uint32_t node, uint32_t next) {
    // The offset is relative to the node itself: from 200 to 232 it is 32, and a link backwards
    // comes out negative.
    Put<int32_t>(node, 4, next != 0 ? static_cast<int32_t>(next - node) : 0);
}

void ModelImage::Geometry(uint32_t node) {
    Put<int32_t>(0, 4, static_cast<int32_t>(node));
}

void ModelImage::Flags(uint8_t flags) {
    Put<uint8_t>(0, 10, flags);
}

uint32_t ModelImage::Block(uint32_t headerField, const std::vector<uint8_t>& bytes) {
    Align(mBytes);
    const auto offset = static_cast<uint32_t>(mBytes.size());
    mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
    Put<int32_t>(0, headerField, static_cast<int32_t>(offset));
    return offset;
}

} // namespace qztest
