/*
 * Collects circles into zone entries, joins entries of one zone that overlap, and answers which
 * entry or circle holds a point. cubezone_lists_init must run before anything is added, because
 * Add drops circles for a list without an array. Lookups hand out entry and circle indexes, and
 * merging closes gaps in the lists, so an index obtained before a merge can name another entry
 * afterwards. The find functions search a list in order, while the contains functions test one
 * entry, starting with the caller's hint.
 */
#include "core2/world/cubezone.h"

#include "core1/heap.h"
#include "core2/world/cubegrid_internal.h"
#include "core2/world/cubeprop.h"
#include "core2/util/vararray.h"

namespace {

constexpr int32_t kAreaHalfHeight = 150;
constexpr uint32_t kCallerValueMask = 0x0FFFFFFFu;
constexpr uint32_t kCallerBit = 0x80000000u;
constexpr uint32_t kCamKindNoHeightTest = 0x20000000u;

typedef struct ZoneEntry {
    int32_t zoneId;
    VarArray* circles;
} ZoneEntry;

// A null slot counts as an empty list. vararray_push takes the address of the pointer and can
// replace the array, so a ZoneEntry pointer must not be kept across a push to its list.
VarArray* sLists[ZONE_LIST_COUNT];

// Gives null for a bad list, a list without an array or an index out of range, so callers may pass
// on the -1 of a failed lookup.
ZoneEntry* Entry(int32_t list, int32_t entry) {
    if (list < 0 || list >= ZONE_LIST_COUNT || sLists[list] == nullptr || entry < 0 ||
        entry >= vararray_count(sLists[list])) {
        return nullptr;
    }
    return static_cast<ZoneEntry*>(vararray_at(sLists[list], entry));
}

int32_t CircleCount(const ZoneEntry* entry) {
    return entry->circles != nullptr ? vararray_count(entry->circles) : 0;
}

ZoneCircle* Circle(const ZoneEntry* entry, int32_t circle) {
    if (circle < 0 || circle >= CircleCount(entry)) {
        return nullptr;
    }
    return static_cast<ZoneCircle*>(vararray_at(entry->circles, circle));
}

bool Overlap(const ZoneCircle* a, const ZoneCircle* b) {
    // Widening keeps the squares from overflowing 32 bits: a distance of 50000 squares to
    // 2500000000. Circles that only touch do not overlap, as radii 100 and 50 at distance 150
    // compare 22500 < 22500.
    const int64_t dx = static_cast<int64_t>(a->x) - b->x;
    const int64_t dz = static_cast<int64_t>(a->z) - b->z;
    const int64_t reach = static_cast<int64_t>(a->radius) + b->radius;
    return dx * dx + dz * dz < reach * reach;
}

bool EntriesOverlap(const ZoneEntry* p, const ZoneEntry* q) {
    for (int32_t i = 0; i < CircleCount(p); i++) {
        for (int32_t j = 0; j < CircleCount(q); j++) {
            if (Overlap(Circle(p, i), Circle(q, j))) {
                return true;
            }
        }
    }
    return false;
}

bool HoldsXZ(const ZoneCircle* circle, float x, float z) {
    const float dx = x - static_cast<float>(circle->x);
    const float dz = z - static_cast<float>(circle->z);
    const float r = static_cast<float>(circle->radius);
    // The edge is outside, so a circle of radius 0 holds no point.
    return dx * dx + dz * dz < r * r;
}

bool AppendCircle(ZoneEntry* entry, const ZoneCircle* circle) {
    if (entry->circles == nullptr) {
        entry->circles = vararray_new(sizeof(ZoneCircle), 1);
        if (entry->circles == nullptr) {
            return false;
        }
    }
    auto* slot = static_cast<ZoneCircle*>(vararray_push(&entry->circles));
    if (slot == nullptr) {
        return false;
    }
    *slot = *circle;
    return true;
}

void Add(int32_t list, int32_t zone, const ZoneCircle* circle) {
    if (sLists[list] == nullptr) {
        return;
    }
    // Only the first matching entry takes the circle, even when it bridges two. With radius 10 and
    // centres at x 0, 30 and then 15 on one z, the third joins the first entry and MergeList later
    // unites both.
    for (int32_t e = 0; e < vararray_count(sLists[list]); e++) {
        ZoneEntry* entry = Entry(list, e);
        if (entry->zoneId != zone) {
            continue;
        }
        for (int32_t c = 0; c < CircleCount(entry); c++) {
            if (Overlap(Circle(entry, c), circle)) {
                AppendCircle(entry, circle);
                return;
            }
        }
    }
    auto* entry = static_cast<ZoneEntry*>(vararray_push(&sLists[list]));
    if (entry == nullptr) {
        return;
    }
    entry->zoneId = zone;
    entry->circles = nullptr;
    AppendCircle(entry, circle);
}

void FreeList(int32_t list) {
    if (sLists[list] == nullptr) {
        return;
    }
    // The circle arrays are reached through the entries, so they are freed before the list itself.
    for (int32_t e = 0; e < vararray_count(sLists[list]); e++) {
        heap_free(Entry(list, e)->circles);
    }
    heap_free(sLists[list]);
    sLists[list] = nullptr;
}

void MergeList(int32_t list) {
    VarArray* entries = sLists[list];
    if (entries == nullptr) {
        return;
    }
    // No entry is added or removed until the last loop, so n and the pointers first and later stay
    // valid while circles move between entries.
    const int32_t n = vararray_count(entries);
    for (int32_t p = 0; p < n; p++) {
        ZoneEntry* first = Entry(list, p);
        if (CircleCount(first) == 0) {
            continue;
        }
        for (int32_t q = p + 1; q < n;) {
            ZoneEntry* later = Entry(list, q);
            if (later->zoneId == first->zoneId && CircleCount(later) > 0 && EntriesOverlap(first, later)) {
                for (int32_t c = 0; c < CircleCount(later); c++) {
                    AppendCircle(first, Circle(later, c));
                }
                // An emptied entry keeps its slot and its array; the count of 0 makes later passes
                // skip it and marks it for removal below.
                vararray_clear(later->circles);
                // first has grown and may now reach an entry passed over before, so the scan
                // restarts. Each merge empties one entry, which bounds the restarts.
                q = p + 1;
            } else {
                q++;
            }
        }
    }
    // Drop the empty entries, keeping the order of the others.
    int32_t kept = 0;
    // kept never exceeds e, so a copy lands on a slot already read.
    for (int32_t e = 0; e < n; e++) {
        ZoneEntry* entry = Entry(list, e);
        if (CircleCount(entry) == 0) {
            heap_free(entry->circles);
            continue;
        }
        *static_cast<ZoneEntry*>(vararray_at(entries, kept++)) = *entry;
    }
    while (vararray_count(entries) > kept) {
        vararray_remove_at(entries, vararray_count(entries) - 1);
    }
}

bool CamCirclePasses(const ZoneCircle* circle, const Vec3f* point, float height, uint32_t mask) {
    const uint32_t kinds = (circle->flags & CAMZONE_KIND_MASK) >> CAMZONE_KIND_SHIFT;
    if ((kinds & mask) == 0 || !HoldsXZ(circle, point->x, point->z)) {
        return false;
    }
    // A circle of all three kinds has this bit too: with mask 4 it also passes at any height,
    // while mask 5 makes it take the height test.
    if (!(mask & 1u) && (circle->flags & kCamKindNoHeightTest)) {
        return true;
    }
    const float cy = static_cast<float>(circle->y);
    return point->y + height / 2.0f >= cy && point->y - height / 2.0f < cy;
}

} // namespace

void cubezone_lists_init(void) {
    cubezone_lists_free();
    for (VarArray*& list : sLists) {
        list = vararray_new(sizeof(ZoneEntry), 0);
    }
}

void cubezone_lists_build(void) {
    for (int32_t i = 0; i < gCubeGrid.total; i++) {
        cube_special_nodes_register(&gCubeGrid.cubes[i]);
    }
    cubezone_lists_merge();
}

void cubezone_lists_merge(void) {
    for (int32_t list = 0; list < ZONE_LIST_COUNT; list++) {
        MergeList(list);
    }
}

void cubezone_lists_free(void) {
    for (int32_t list = 0; list < ZONE_LIST_COUNT; list++) {
        FreeList(list);
    }
}

// Bits 28 to 30 of value are dropped and bit 31 comes from the bit argument alone: value 5 with
// bit 1 gives 0x80000005.
void cubezone_a_add(int32_t zone, const Vec3i* position, int32_t radius, uint32_t value, int32_t bit) {
    const ZoneCircle circle = { position->x, position->y, position->z, radius,
                                (value & kCallerValueMask) | (bit != 0 ? kCallerBit : 0u) };
    Add(ZONE_LIST_A, zone, &circle);
}

void camzone_add(int32_t zone, const Vec3i* position, int32_t radius, int32_t kind) {
    // Kind 1 gives 0x10000000, 2 gives 0x20000000 and 3 gives 0x40000000; 0 or 4 keeps the full
    // mask 0x70000000.
    uint32_t kinds = CAMZONE_KIND_MASK;
    if (kind >= 1 && kind <= 3) {
        kinds = 1u << (CAMZONE_KIND_SHIFT + kind - 1);
    }
    const ZoneCircle circle = { position->x, position->y, position->z, radius, kinds };
    Add(ZONE_LIST_CAMERA, zone, &circle);
}

void cubezone_c_add(int32_t zone, const Vec3i* position, int32_t radius) {
    const ZoneCircle circle = { position->x, position->y, position->z, radius, 0 };
    Add(ZONE_LIST_C, zone, &circle);
}

int32_t cubezone_entry_count(int32_t list) {
    if (list < 0 || list >= ZONE_LIST_COUNT || sLists[list] == nullptr) {
        return 0;
    }
    return vararray_count(sLists[list]);
}

int32_t cubezone_circle_count(int32_t list, int32_t entry) {
    const ZoneEntry* e = Entry(list, entry);
    return e != nullptr ? CircleCount(e) : 0;
}

const ZoneCircle* cubezone_circle_get(int32_t list, int32_t entry, int32_t circle) {
    const ZoneEntry* e = Entry(list, entry);
    return e != nullptr ? Circle(e, circle) : nullptr;
}

int32_t cubezone_zone_id(int32_t list, int32_t entry) {
    const ZoneEntry* e = Entry(list, entry);
    return e != nullptr ? e->zoneId : -1;
}

// Answers the index of the entry, not its zone id. Both height limits are exclusive: a circle at y
// 100 takes points from above -50 to below 250.
int32_t cubezone_a_find(const Vec3f* point) {
    for (int32_t e = 0; e < cubezone_entry_count(ZONE_LIST_A); e++) {
        const ZoneEntry* entry = Entry(ZONE_LIST_A, e);
        for (int32_t c = 0; c < CircleCount(entry); c++) {
            const ZoneCircle* circle = Circle(entry, c);
            if (point->y > static_cast<float>(circle->y - kAreaHalfHeight) &&
                point->y < static_cast<float>(circle->y + kAreaHalfHeight) && HoldsXZ(circle, point->x, point->z)) {
                return e;
            }
        }
    }
    return -1;
}

// Unlike cubezone_a_find this ignores height, so a point already inside stays inside however far
// it rises or falls. Circle rejects a bad hint, which leaves the scan to decide.
int32_t cubezone_a_contains(const Vec3f* point, int32_t entry, int32_t hint) {
    const ZoneEntry* e = Entry(ZONE_LIST_A, entry);
    if (e == nullptr) {
        return -1;
    }
    const ZoneCircle* hinted = Circle(e, hint);
    if (hinted != nullptr && HoldsXZ(hinted, point->x, point->z)) {
        return hint;
    }
    for (int32_t c = 0; c < CircleCount(e); c++) {
        if (HoldsXZ(Circle(e, c), point->x, point->z)) {
            return c;
        }
    }
    return -1;
}

int32_t cubezone_a_flag(int32_t entry, int32_t circle) {
    const ZoneCircle* c = cubezone_circle_get(ZONE_LIST_A, entry, circle);
    return c != nullptr && (c->flags & kCallerBit) ? 1 : 0;
}

int32_t camzone_find(const Vec3f* point, float height, uint32_t mask) {
    for (int32_t e = 0; e < cubezone_entry_count(ZONE_LIST_CAMERA); e++) {
        const ZoneEntry* entry = Entry(ZONE_LIST_CAMERA, e);
        if (!camzone_enabled(entry->zoneId)) {
            continue;
        }
        for (int32_t c = 0; c < CircleCount(entry); c++) {
            if (CamCirclePasses(Circle(entry, c), point, height, mask)) {
                return e;
            }
        }
    }
    return -1;
}

int32_t camzone_contains(const Vec3f* point, int32_t entry, int32_t hint, float height, uint32_t mask) {
    const ZoneEntry* e = Entry(ZONE_LIST_CAMERA, entry);
    // Enabling is checked again here, so a zone switched off is left on the next call even if the
    // point has not moved.
    if (e == nullptr || !camzone_enabled(e->zoneId)) {
        return -1;
    }
    const ZoneCircle* hinted = Circle(e, hint);
    if (hinted != nullptr && CamCirclePasses(hinted, point, height, mask)) {
        return hint;
    }
    for (int32_t c = 0; c < CircleCount(e); c++) {
        if (CamCirclePasses(Circle(e, c), point, height, mask)) {
            return c;
        }
    }
    return -1;
}

// The current entry is tried first, so a point in two overlapping zones stays with the one it was
// in, even if the other comes earlier in the list. When the search finds nothing, camzone_contains
// gets entry -1 and answers -1, which also resets *entry.
bool camzone_track(const Vec3f* point, int32_t* entry, int32_t* circle, float height, uint32_t mask) {
    if (*entry == -1) {
        *entry = camzone_find(point, height, mask);
    }
    *circle = camzone_contains(point, *entry, *circle == -1 ? 0 : *circle, height, mask);
    if (*circle == -1) {
        *entry = camzone_find(point, height, mask);
        *circle = camzone_contains(point, *entry, 0, height, mask);
    }
    if (*circle == -1) {
        *entry = -1;
        return false;
    }
    return true;
}

int32_t camzone_id(int32_t entry) {
    return cubezone_zone_id(ZONE_LIST_CAMERA, entry);
}

// Height plays no part; the first entry in list order wins.
int32_t cubezone_c_find(const Vec3i* point) {
    for (int32_t e = 0; e < cubezone_entry_count(ZONE_LIST_C); e++) {
        const ZoneEntry* entry = Entry(ZONE_LIST_C, e);
        for (int32_t c = 0; c < CircleCount(entry); c++) {
            if (HoldsXZ(Circle(entry, c), static_cast<float>(point->x), static_cast<float>(point->z))) {
                return e;
            }
        }
    }
    return -1;
}

int32_t cubezone_c_id(int32_t entry) {
    return cubezone_zone_id(ZONE_LIST_C, entry);
}
