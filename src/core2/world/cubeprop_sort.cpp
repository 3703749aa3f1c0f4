// A cube's props in distance order, farthest first, from the origin or the viewport.
#include "core1/viewport.h"
#include "core2/world/cubeprop.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int32_t kMinSorted = 2;
constexpr int32_t kMaxSorted = 1024;
constexpr int32_t kSortBehaviour = 53;

// Each axis's distance counts up to 2^31, so that three squares add up without
// overflow whatever the viewport's position (it saturates at the 32-bit range).
constexpr int64_t kAxisLimit = int64_t { 1 } << 31;

uint64_t sKeys[kMaxSorted];

uint64_t AxisSquare(int32_t a, int32_t b) {
    const int64_t diff = static_cast<int64_t>(a) - b;
    const auto d = static_cast<uint64_t>(std::min<int64_t>(diff < 0 ? -diff : diff, kAxisLimit));
    return d * d;
}

uint64_t SquaredDistance(const Prop& prop, const Vec3i& from) {
    return AxisSquare(prop.x, from.x) + AxisSquare(prop.y, from.y) + AxisSquare(prop.z, from.z);
}

// Bubble sort by key, descending; equal keys keep their order. Each pass starts one
// entry before the first swap of the pass before.
void SortDescending(Prop* props, int32_t count) {
    int32_t start = 0;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        int32_t firstSwap = -1;
        for (int32_t i = start; i + 1 < count; i++) {
            if (sKeys[i] < sKeys[i + 1]) {
                std::swap(sKeys[i], sKeys[i + 1]);
                std::swap(props[i], props[i + 1]);
                if (firstSwap < 0) {
                    firstSwap = i;
                }
                swapped = true;
            }
        }
        start = firstSwap > 0 ? firstSwap - 1 : 0;
    }
}

} // namespace

void cubeprop_sort_by_distance(Cube* cube, bool fromOrigin) {
    const int32_t count = cube->propCount;
    if (count < kMinSorted || count > kMaxSorted) {
        return;
    }
    Vec3i from = { 0, 0, 0 };
    if (!fromOrigin) {
        viewport_position_get_int(&from);
    }
    for (int32_t i = 0; i < count; i++) {
        sKeys[i] = SquaredDistance(cube->props[i], from);
    }
    if (PortEnhancements_VanillaBehavior(kSortBehaviour, 1, cube, sKeys)) {
        SortDescending(cube->props, count);
    }
    cube_props_relink(cube);
}

void cube_props_sort_origin(Cube* cube) {
    cubeprop_sort_by_distance(cube, true);
}

void cube_props_sort_camera(Cube* cube) {
    cubeprop_sort_by_distance(cube, false);
}
