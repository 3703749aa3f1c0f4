#pragma once
// Model assets written by the tests in the layout the game reads: the header, an empty
// texture block, a display-list block (its count, the lists and the closing end
// command), a vertex block and a geometry command list built node by node.
#include <cstdint>
#include <cstring>
#include <vector>

namespace qztest {

class ModelImage {
  public:
    // Bounding radius and view extent of the vertex block, display lists (one
    // command each, word 0 = marker + index) and the vertices' positions.
    ModelImage(int16_t radius, int16_t extent, int32_t lists, const std::vector<float>& positions);

    // Appends a node of the opcode with its fields after the 8-byte node head;
    // answers its offset. The nodes are chained in order unless Chain says otherwise.
    uint32_t Node(int32_t opcode, const std::vector<uint8_t>& fields);
    // Sets the next-node offset of node to point at next (0: ends the list).
    void Link(uint32_t node, uint32_t next);
    // Writes a field of a node: value at the node's offset plus at.
    template <typename T> void Put(uint32_t node, uint32_t at, T value) {
        std::memcpy(mBytes.data() + node + at, &value, sizeof(T));
    }
    // Makes node the start of the geometry list.
    void Geometry(uint32_t node);
    void Flags(uint8_t flags);
    // Appends a raw block and stores its offset at the header field.
    uint32_t Block(uint32_t headerField, const std::vector<uint8_t>& bytes);

    // The display-list command of index i in the bytes (valid until the image grows).
    const void* List(const uint8_t* base, int32_t i) const { return base + mLists + 8 + 16 * i; }
    uint32_t VertexBlock() const { return mVertices; }
    std::vector<uint8_t>& Bytes() { return mBytes; }

    static constexpr uint32_t kListMarker = 0x5A000000;

  private:
    std::vector<uint8_t> mBytes;
    uint32_t mLists = 0;
    uint32_t mVertices = 0;
};

// Little helpers for node fields.
std::vector<uint8_t> Fields16(std::initializer_list<int16_t> values);
std::vector<uint8_t> Fields32(std::initializer_list<int32_t> values);

} // namespace qztest
