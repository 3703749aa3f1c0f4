// Vertex list header accessors and vertex colours.
#include "core2/world/vtxlist.h"

#include "core1/heap.h"

#include <cstring>

namespace {

constexpr size_t kColourOffset = 18;

// Reads the n-th signed 16-bit header field; memcpy keeps the read valid at any alignment.
int16_t Field(const void* list, int32_t n) {
    int16_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(list) + 2 * n, sizeof(value));
    return value;
}

// Field indexes, not byte offsets: kExtent 11 lies at byte 22. Index 10 is the vertex count, which
// is read separately because it is unsigned.
enum : int32_t { kMin = 0, kMax = 3, kCentre = 6, kRadius = 9, kExtent = 11 };

// Vertex 2 has its colour at 24 + 2 x 24 + 18 = byte 90 of the list.
uint8_t* Colour(void* list, int32_t vertex) {
    return static_cast<uint8_t*>(list) + VTXLIST_HEADER_SIZE + static_cast<size_t>(vertex) * VTXLIST_VERTEX_SIZE +
           kColourOffset;
}

size_t Size(const void* list) {
    return VTXLIST_HEADER_SIZE + static_cast<size_t>(vtxlist_get_count(list)) * VTXLIST_VERTEX_SIZE;
}

} // namespace

void* vtxlist_get_vertices(void* list) {
    return static_cast<uint8_t*>(list) + VTXLIST_HEADER_SIZE;
}

// Read unsigned, since a count of 40000 would turn negative as a signed field and spoil every size
// and loop built on it.
int32_t vtxlist_get_count(const void* list) {
    uint16_t count;
    std::memcpy(&count, static_cast<const uint8_t*>(list) + 20, sizeof(count));
    return count;
}

float vtxlist_get_extent(const void* list) {
    return static_cast<float>(Field(list, kExtent));
}

// With no vertices both pointers are equal.
void vtxlist_range(void* list, void** begin, void** end) {
    *begin = vtxlist_get_vertices(list);
    *end = static_cast<uint8_t*>(list) + Size(list);
}

void bounds_get_min_max(const void* list, int32_t min[3], int32_t max[3]) {
    for (int32_t i = 0; i < 3; i++) {
        min[i] = Field(list, kMin + i);
        max[i] = Field(list, kMax + i);
    }
}

void collision_sphere_get(const void* list, Vec3f* centre, float* radius) {
    centre->x = static_cast<float>(Field(list, kCentre));
    centre->y = static_cast<float>(Field(list, kCentre + 1));
    centre->z = static_cast<float>(Field(list, kCentre + 2));
    *radius = static_cast<float>(Field(list, kRadius));
}

void* vtxlist_clone(const void* list) {
    const size_t size = Size(list);
    void* copy = heap_calloc(size);
    if (copy != nullptr) {
        std::memcpy(copy, list, size);
    }
    return copy;
}

// Values are masked, not clamped: 256 becomes 0. The byte after blue is left alone.
void vtxlist_set_colour(void* list, const int32_t colour[3]) {
    const int32_t count = vtxlist_get_count(list);
    for (int32_t v = 0; v < count; v++) {
        uint8_t* c = Colour(list, v);
        for (int32_t i = 0; i < 3; i++) {
            c[i] = static_cast<uint8_t>(colour[i] & 0xFF);
        }
    }
}

// Factor 0 keeps the source and 1 gives the colour; source 200, colour 100 and factor 0.25 give
// 175. Each source byte is read before its counterpart is written, so both lists may be the same.
// The loop follows the destination's count.
void vtxlist_blend(void* destination, const int32_t colour[3], float factor, const void* source) {
    const int32_t count = vtxlist_get_count(destination);
    for (int32_t v = 0; v < count; v++) {
        uint8_t* out = Colour(destination, v);
        const uint8_t* in = Colour(const_cast<void*>(source), v);
        for (int32_t i = 0; i < 3; i++) {
            const float s = static_cast<float>(in[i]);
            out[i] = static_cast<uint8_t>(static_cast<int32_t>((static_cast<float>(colour[i]) - s) * factor + s));
        }
    }
}
