#include "core2/map/blockers.h"

#include "core1/heap.h"
#include "core2/util/vararray.h"

#include <algorithm>

namespace {

VarArray* sBlockers;

struct Box {
    float lo[3];
    float hi[3];
};

Box box_of(float x1, float y1, float z1, float x2, float y2, float z2, float radius) {
    Box box;
    const float a[3] = { x1, y1, z1 };
    const float b[3] = { x2, y2, z2 };
    for (int32_t i = 0; i < 3; i++) {
        box.lo[i] = std::min(a[i], b[i]) - radius;
        box.hi[i] = std::max(a[i], b[i]) + radius;
    }
    return box;
}

// Apart when on some axis one box lies wholly below or above the other; touching
// counts as apart.
bool boxes_meet(const Box& p, const Box& q) {
    for (int32_t i = 0; i < 3; i++) {
        if (p.hi[i] <= q.lo[i] || p.lo[i] >= q.hi[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

void map_blockers_init(void) {
    map_blockers_free();
    sBlockers = vararray_new(sizeof(MapBlocker), 2);
}

void map_blockers_free(void) {
    if (sBlockers != nullptr) {
        heap_free(sBlockers);
        sBlockers = nullptr;
    }
}

bool map_blockers_clear_of(const Vec3f* a, const Vec3f* b, float radius) {
    if (sBlockers == nullptr) {
        return true;
    }
    const Box query = box_of(a->x, a->y, a->z, b->x, b->y, b->z, radius);
    const int32_t count = vararray_count(sBlockers);
    for (int32_t i = 0; i < count; i++) {
        const auto* blocker = static_cast<const MapBlocker*>(vararray_at(sBlockers, i));
        if (blocker->active &&
            boxes_meet(query, box_of(blocker->x1, blocker->y1, blocker->z1, blocker->x2, blocker->y2, blocker->z2,
                                     blocker->radius))) {
            return false;
        }
    }
    return true;
}

int32_t map_blocker_add(const Vec3f* a, const Vec3f* b, float radius) {
    if (sBlockers == nullptr || !map_blockers_clear_of(a, b, radius)) {
        return 0;
    }
    const int32_t count = vararray_count(sBlockers);
    int32_t index = 0;
    while (index < count && static_cast<const MapBlocker*>(vararray_at(sBlockers, index))->active) {
        index++;
    }
    MapBlocker* blocker;
    if (index < count) {
        blocker = static_cast<MapBlocker*>(vararray_at(sBlockers, index));
    } else {
        blocker = static_cast<MapBlocker*>(vararray_push(&sBlockers));
        if (blocker == nullptr) {
            return 0;
        }
    }
    *blocker = { a->x, a->y, a->z, b->x, b->y, b->z, radius, 1 };
    return index + 1;
}

MapBlocker* map_blocker_get(int32_t n) {
    if (sBlockers == nullptr || n < 1 || n > vararray_count(sBlockers)) {
        return nullptr;
    }
    auto* blocker = static_cast<MapBlocker*>(vararray_at(sBlockers, n - 1));
    blocker->active = 0;
    return blocker;
}
