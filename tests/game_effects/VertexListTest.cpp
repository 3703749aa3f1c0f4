// Vertex list header accessors and the colour operations, over lists written here
// field by field.
#include "core2/world/vtxlist.h"

#include "core1/heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vertex_list_test {

namespace {

// A list with the header fields given and n vertices whose colours are all shade.
std::vector<uint8_t> MakeList(const std::vector<int16_t>& header, int32_t n, uint8_t shade) {
    // The header takes 24 bytes and so does a vertex. header may hold up to twelve 16-bit values,
    // and those left out stay zero.
    std::vector<uint8_t> list(24 + 24 * static_cast<size_t>(n), 0);
    std::memcpy(list.data(), header.data(), header.size() * sizeof(int16_t));
    const auto count = static_cast<uint16_t>(n);
    // Written after the header, so n replaces whatever the caller gave as the eleventh value, at
    // byte 20. The twelfth, at byte 22, is the extent.
    std::memcpy(list.data() + 20, &count, sizeof(count));
    for (int32_t v = 0; v < n; v++) {
        std::memset(list.data() + 24 + 24 * v + 18, shade, 3);
        // 77 marks the byte after the three colour bytes, so a colour write that runs one byte too
        // far is noticed.
        list[24 + 24 * v + 21] = 77;
    }
    return list;
}

// Channel 0 to 2 of a vertex. For vertex 2, channel 1 this reads byte 24 + 48 + 18 + 1 = 91.
uint8_t ColourOf(const std::vector<uint8_t>& list, int32_t vertex, int32_t channel) {
    return list[24 + 24 * static_cast<size_t>(vertex) + 18 + channel];
}

// Every header value is different, so a getter that reads a neighbouring field fails. The range
// starts at byte 24 and ends one past the last vertex, at 24 + 2 * 24 = 72.
TEST(VertexListTest, HeaderFieldsReadAsBoundsSphereCountAndExtent) {
    std::vector<uint8_t> list = MakeList({ -10, -20, -30, 10, 20, 30, 1, 2, 3, 45, 0, 99 }, 2, 0);
    int32_t min[3];
    int32_t max[3];
    bounds_get_min_max(list.data(), min, max);
    EXPECT_EQ(min[2], -30);
    EXPECT_EQ(max[1], 20);
    Vec3f centre;
    float radius = 0.0f;
    collision_sphere_get(list.data(), &centre, &radius);
    EXPECT_FLOAT_EQ(centre.z, 3.0f);
    EXPECT_FLOAT_EQ(radius, 45.0f);
    EXPECT_EQ(vtxlist_get_count(list.data()), 2);
    EXPECT_FLOAT_EQ(vtxlist_get_extent(list.data()), 99.0f);
    void* begin = nullptr;
    void* end = nullptr;
    vtxlist_range(list.data(), &begin, &end);
    EXPECT_EQ(begin, list.data() + 24);
    EXPECT_EQ(end, list.data() + list.size());
    EXPECT_EQ(vtxlist_get_vertices(list.data()), begin);
}

// With a count of 0 the setters have no vertex to write, and the whole list must stay byte for
// byte the same.
TEST(VertexListTest, EmptyListHasNoRangeAndKeepsItsColours) {
    std::vector<uint8_t> list = MakeList({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0, 0);
    void* begin = nullptr;
    void* end = nullptr;
    vtxlist_range(list.data(), &begin, &end);
    EXPECT_EQ(begin, end);
    const int32_t red[3] = { 255, 0, 0 };
    const std::vector<uint8_t> before = list;
    vtxlist_set_colour(list.data(), red);
    vtxlist_blend(list.data(), red, 0.5f, before.data());
    EXPECT_EQ(list, before);
}

TEST(VertexListTest, ColoursAreSetAndBlendedFromTheSource) {
    std::vector<uint8_t> source = MakeList({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 3, 0);
    std::vector<uint8_t> list = source;
    // 0x1FF does not fit in a byte and must be stored as 0xFF.
    const int32_t colour[3] = { 0x1FF, 100, 255 };
    vtxlist_set_colour(list.data(), colour);
    EXPECT_EQ(ColourOf(list, 2, 0), 0xFF);
    EXPECT_EQ(ColourOf(list, 2, 1), 100);
    EXPECT_EQ(list[24 + 24 * 2 + 21], 77);

    const int32_t white[3] = { 255, 255, 255 };
    struct Case {
        float factor;
        uint8_t expected;
    };
    // The source is black, so half of 255 gives 127.5, cut to 127. The order matters: 0.0 after
    // 0.5 must give 0, which holds only if the blend starts from source and not from the colours
    // already in list.
    for (const Case& c : { Case { 0.5f, 127 }, Case { 0.0f, 0 }, Case { 1.0f, 255 } }) {
        vtxlist_blend(list.data(), white, c.factor, source.data());
        for (int32_t v = 0; v < 3; v++) {
            EXPECT_EQ(ColourOf(list, v, 1), c.expected) << c.factor;
        }
    }
}

// The comparison covers all 24 + 4 * 24 = 120 bytes. The caller owns the copy and gives it back
// with heap_free.
TEST(VertexListTest, CloneCopiesHeaderAndVertices) {
    const std::vector<uint8_t> list = MakeList({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, 4, 9);
    void* copy = vtxlist_clone(list.data());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::memcmp(copy, list.data(), list.size()), 0);
    heap_free(copy);
}

} // namespace

}  // namespace vertex_list_test
