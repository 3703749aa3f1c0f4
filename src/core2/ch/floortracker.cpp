/*
 * Casts vertical segments around one point to keep a record of the floor and of the water surface.
 * Callers set point, mask and reach, run floortracker_update and then read the getters, which
 * return what the tracker holds. An update runs the search of the current mode, and that search
 * picks the mode for the next update from the water it met and the depth between surface and
 * floor. A search that records nothing leaves the older height and triangle standing, so the fresh
 * flags tell whether the last update settled them.
 */
#include "core2/ch/floortracker.h"

#include "core1/heap.h"
#include "core1/init.h"
#include "core2/ch/collisionproviders.h"
#include "core2/world/groundprobe.h"
#include "core2/map/mapmodel.h"
#include "core2/ch/shared_actors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSplitLength = 500.0f;
constexpr float kSplitOverlap = 1.0f;
constexpr uint8_t kFullSearches = 5;
// The full water search looks from below the point up to far above it.
constexpr float kFullSearchBelow = -100.0f;
constexpr float kFullSearchAbove = 7000.0f;
constexpr float kDryWaterReach = 150.0f;
constexpr float kDryWaterMargin = 10.0f;
constexpr float kDryWaterBelow = -5.0f;
constexpr float kDryFloorDepth = -1300.0f;
constexpr float kDryUnderWaterDepth = -450.0f;
constexpr float kShallowFloorReach = 100.0f;
constexpr float kShallowWaterBand = 50.0f;
constexpr float kDeepFloorReach = 60.0f;
constexpr float kDeepFloorDepth = -390.0f;
constexpr float kDeepWaterBand = 70.0f;
constexpr float kDeepHighAbove = 120.0f;
// Water depths (surface minus floor) that leave the shallow mode.
constexpr float kDepthDry = -20.0f;
constexpr float kDepthDeep = 100.0f;

bool IsWater(uint32_t flags) {
    return (flags & WATER_SURFACE_BITS) != 0;
}

// Fresh means that the search reached an answer; FLOOR_HEIGHT_NONE says the answer is no floor.
// floorTri keeps the last triangle, so check the height before using the record.
void ClearFloor(FloorTracker* t) {
    t->floorFresh = 1;
    t->floorFlags = 0;
    t->floorExtra = 0;
    t->floorHeight = FLOOR_HEIGHT_NONE;
    t->floorOwner = nullptr;
    t->floorNormal = { 0.0f, 1.0f, 0.0f };
}

void RecordFloor(FloorTracker* t, const QZCollisionTri* tri, const VerticalHit& hit) {
    collision_hit_copy(&t->floorTri, tri);
    t->floorHeight = hit.height;
    t->floorFresh = 1;
    t->floorFlags = hit.flags;
    t->floorExtra = hit.extra;
    t->floorOwner = hit.owner;
    t->floorNormal = hit.normal;
}

void RecordWater(FloorTracker* t, const QZCollisionTri* tri, const VerticalHit& hit) {
    collision_hit_copy(&t->waterTri, tri);
    t->waterHeight = hit.height;
    t->waterFresh = 1;
}

void NoWater(FloorTracker* t) {
    // Lies below FLOOR_HEIGHT_NONE, so surface minus floor is negative even when both are absent:
    // -10000 + 9000 = -1000.
    t->waterHeight = WATER_HEIGHT_NONE;
    t->waterFresh = 1;
}

// Offsets of the point that bracket the last water height by band.
float WaterOffset(const FloorTracker* t, float band) {
    // Last surface 200, point 150: a band of 50 gives 100 and -50 gives 0, so the query spans
    // heights 250 down to 150.
    return t->waterHeight - t->point.y + band;
}

// Above the surface, or the surface lies well below the floor.
bool Emerged(const FloorTracker* t) {
    return t->point.y > t->waterHeight || t->waterHeight - t->floorHeight < kDepthDry;
}

// Grants one missed water query, which DeepSearch spends before it gives the water up.
void GoDeep(FloorTracker* t) {
    t->mode = FLOOR_TRACKER_DEEP;
    t->waterGrace = 1;
}

void DrySearch(FloorTracker* t) {
    VerticalHit hit;
    // A fast fall may pass the surface between two updates, so the query starts above the previous
    // height: a fall of 300 starts it 310 up, a rise or small move 160 up.
    const float waterStart = std::max(t->prevPoint.y - t->point.y, kDryWaterReach) + kDryWaterMargin;
    bool waterFound = false;
    if (const QZCollisionTri* water =
            vertical_probe_split(&t->point, waterStart, kDryWaterBelow, WATER_SURFACE_MASK, &hit)) {
        RecordWater(t, water, hit);
        waterFound = true;
    }
    const QZCollisionTri* tri = vertical_probe_split(&t->point, t->floorReach, kDryFloorDepth, t->floorMask, &hit);
    if (tri == nullptr) {
        ClearFloor(t);
        if (!waterFound) {
            NoWater(t);
        } else if (t->waterHeight > t->point.y) {
            t->mode = FLOOR_TRACKER_SHALLOW;
        }
        return;
    }
    const uint32_t throughWater = t->floorMask | WATER_SURFACE_BITS;
    if (IsWater(hit.flags)) {
        RecordWater(t, tri, hit);
        if (hit.height > t->floorHeight && hit.height > t->point.y) {
            t->mode = FLOOR_TRACKER_SHALLOW;
        }
        const QZCollisionTri* floor =
            vertical_probe_split(&t->point, t->floorReach, kDryUnderWaterDepth, throughWater, &hit);
        if (floor == nullptr) {
            ClearFloor(t);
        } else if (hit.normal.y >= 0.0f) {
            RecordFloor(t, floor, hit);
        }
        return;
    }
    // A downward normal means the underside of something, which is no floor unless the triangle
    // has two sides.
    if (hit.normal.y >= 0.0f || (hit.flags & COLLISION_TRI_TWO_SIDED) != 0) {
        RecordFloor(t, tri, hit);
        if (waterFound) {
            t->mode = FLOOR_TRACKER_SHALLOW;
        } else {
            NoWater(t);
        }
        return;
    }
    // A ceiling above the floor: look again from just below it.
    const float below = hit.height - t->point.y;
    // With the ceiling 40 above the point the segment runs from 39 to -1260; the 1 keeps it off
    // the same ceiling.
    const QZCollisionTri* floor =
        vertical_probe_split(&t->point, below - 1.0f, below + kDryFloorDepth, throughWater, &hit);
    if (floor != nullptr) {
        RecordFloor(t, floor, hit);
    } else {
        ClearFloor(t);
    }
}

void ShallowSearch(FloorTracker* t) {
    VerticalHit hit;
    const QZCollisionTri* floor =
        vertical_probe_split(&t->point, kShallowFloorReach, kDryFloorDepth, t->floorMask | WATER_SURFACE_BITS, &hit);
    if (floor != nullptr && hit.normal.y >= 0.0f) {
        RecordFloor(t, floor, hit);
    }
    if (const QZCollisionTri* water = vertical_probe(&t->point, WaterOffset(t, kShallowWaterBand),
                                                     WaterOffset(t, -kShallowWaterBand), WATER_SURFACE_MASK, &hit)) {
        RecordWater(t, water, hit);
    }
    // The flag is already set when the full search found water in this same update, so a miss in
    // the narrow band ends the mode only in updates without that search.
    if (!t->waterFresh) {
        t->mode = FLOOR_TRACKER_DRY;
    } else if (!t->floorFresh) {
        GoDeep(t);
    } else if (Emerged(t)) {
        t->mode = FLOOR_TRACKER_DRY;
    } else if (t->waterHeight - t->floorHeight > kDepthDeep) {
        // Surface 250 over floor 130 is 120 deep and comes here; exactly 100 stays shallow, as
        // DeepSearch goes back at 100 or less.
        GoDeep(t);
    }
}

// More than 120 above the last floor the queries take turns, floor on odd frames and water on even
// ones; nearer to it both run. After ClearFloor the height is -9000, so bottomless water normally
// counts as high.
void DeepSearch(FloorTracker* t) {
    VerticalHit hit;
    const bool high = t->point.y - t->floorHeight > kDeepHighAbove;
    const bool odd = (game_frame_count_masked(1) & 1) != 0;
    if (!high || odd) {
        // On a high odd frame no water query follows, so without the carried flag the check below
        // would switch to dry.
        t->waterFresh = t->waterFreshPrev;
        const QZCollisionTri* floor =
            vertical_probe(&t->point, kDeepFloorReach, kDeepFloorDepth, t->floorMask | WATER_SURFACE_BITS, &hit);
        if (floor == nullptr) {
            ClearFloor(t);
        } else if (hit.normal.y >= 0.0f) {
            RecordFloor(t, floor, hit);
        }
    }
    if (!high || !odd) {
        t->floorFresh = t->floorFreshPrev;
        if (const QZCollisionTri* water = vertical_probe(&t->point, WaterOffset(t, kDeepWaterBand),
                                                         WaterOffset(t, -kDeepWaterBand), WATER_SURFACE_MASK, &hit)) {
            RecordWater(t, water, hit);
            t->waterGrace = 1;
        } else if (t->waterGrace) {
            // The first miss keeps the water fresh at its old height. While high, a second miss in
            // a row leaves the flag 0 and the mode turns dry.
            t->waterGrace = 0;
            t->waterFresh = 1;
        }
    }
    if (!t->waterFresh) {
        t->mode = FLOOR_TRACKER_DRY;
        return;
    }
    if (!t->floorFresh) {
        return;
    }
    if (Emerged(t)) {
        t->mode = FLOOR_TRACKER_DRY;
    } else if (t->waterHeight - t->floorHeight <= kDepthDeep) {
        t->mode = FLOOR_TRACKER_SHALLOW;
    }
}

} // namespace

const QZCollisionTri* vertical_probe(const Vec3f* point, float startOffset, float endOffset, uint32_t mask,
                                     VerticalHit* out) {
    const Vec3f start = { point->x, point->y + startOffset, point->z };
    // end is passed by pointer and its y after the query is taken as the height, so use the height
    // only when a triangle came back.
    Vec3f end = { point->x, point->y + endOffset, point->z };
    Vec3f normal = { 0.0f, 0.0f, 0.0f };
    const QZCollisionTri* hit;
    void* owner;
    if (mask == WATER_SURFACE_MASK) {
        hit = mapmodel_collision_line(&start, &end, &normal, mask);
        owner = hit != nullptr ? mapmodel_get(mapmodel_last_hit_model()) : nullptr;
    } else {
        hit = collision_query_all_tri(&start, &end, &normal, mask);
        owner = collision_query_owner();
    }
    out->normal = normal;
    out->height = end.y;
    out->flags = hit != nullptr ? hit->flags : 0;
    out->extra = hit != nullptr ? hit->unused : 0;
    out->owner = owner;
    return hit;
}

const QZCollisionTri* vertical_probe_split(const Vec3f* point, float startOffset, float endOffset, uint32_t mask,
                                           VerticalHit* out) {
    if (std::fabs(endOffset - startOffset) <= kSplitLength) {
        return vertical_probe(point, startOffset, endOffset, mask, out);
    }
    // Segments may run up or down. From 56 to -1300, the first query covers 56 to -444 and the
    // second -443 to -1300.
    const float step = endOffset > startOffset ? 1.0f : -1.0f;
    if (const QZCollisionTri* hit = vertical_probe(point, startOffset, startOffset + step * kSplitLength, mask, out)) {
        return hit;
    }
    return vertical_probe(point, startOffset + step * (kSplitLength - kSplitOverlap), endOffset, mask, out);
}

// The zeroed allocation leaves floorMask 0, which skips no triangle, and the point at the origin,
// so set both before the first update. Null when the allocation fails.
FloorTracker* floortracker_new(void) {
    auto* t = static_cast<FloorTracker*>(heap_calloc(sizeof(FloorTracker)));
    if (t == nullptr) {
        return nullptr;
    }
    t->floorNormal = { 0.0f, 1.0f, 0.0f };
    t->floorHeight = FLOOR_HEIGHT_NONE;
    t->waterHeight = WATER_HEIGHT_NONE;
    t->floorReach = FLOOR_REACH_DEFAULT;
    t->fullSearches = kFullSearches;
    t->mode = FLOOR_TRACKER_SEARCH;
    return t;
}

void floortracker_set_point(FloorTracker* tracker, const Vec3f* point) {
    tracker->point = *point;
}

void floortracker_set_mask(FloorTracker* tracker, uint32_t mask) {
    tracker->floorMask = mask;
}

void floortracker_set_reach(FloorTracker* tracker, float reach) {
    tracker->floorReach = reach;
}

void floortracker_reset_reach(FloorTracker* tracker) {
    tracker->floorReach = FLOOR_REACH_DEFAULT;
}

void floortracker_update(FloorTracker* t) {
    t->floorFreshPrev = t->floorFresh;
    t->waterFreshPrev = t->waterFresh;
    t->floorFresh = 0;
    t->waterFresh = 0;
    // The first five updates repeat the long water query and overrule the mode left by the update
    // before: deep becomes shallow or dry again.
    if (t->mode == FLOOR_TRACKER_SEARCH || t->fullSearches != 0) {
        if (t->fullSearches != 0) {
            t->fullSearches--;
        }
        VerticalHit hit;
        if (const QZCollisionTri* water =
                vertical_probe(&t->point, kFullSearchBelow, kFullSearchAbove, WATER_SURFACE_MASK, &hit)) {
            RecordWater(t, water, hit);
            t->mode = FLOOR_TRACKER_SHALLOW;
        } else {
            t->mode = FLOOR_TRACKER_DRY;
        }
    }
    switch (t->mode) {
        case FLOOR_TRACKER_DRY:
            DrySearch(t);
            break;
        case FLOOR_TRACKER_SHALLOW:
            ShallowSearch(t);
            break;
        case FLOOR_TRACKER_DEEP:
            DeepSearch(t);
            break;
        default:
            break;
    }
    // DrySearch measures the next fall from here, so this must follow the search.
    t->prevPoint = t->point;
}

float floortracker_floor_height(const FloorTracker* tracker) {
    return tracker->floorHeight;
}

float floortracker_water_height(const FloorTracker* tracker) {
    return tracker->waterHeight;
}

bool floortracker_water_fresh(const FloorTracker* tracker) {
    return tracker->waterFresh != 0;
}

bool floortracker_floor_fresh(const FloorTracker* tracker) {
    return tracker->floorFresh != 0;
}

uint32_t floortracker_floor_flags(const FloorTracker* tracker) {
    return tracker->floorFlags;
}

void floortracker_floor_normal_get(const FloorTracker* tracker, Vec3f* out) {
    *out = tracker->floorNormal;
}

// Points into the tracker, so a later update can overwrite it and freeing the tracker ends it.
const QZCollisionTri* floortracker_floor_record(const FloorTracker* tracker) {
    return &tracker->floorTri;
}

int16_t floortracker_floor_extra(const FloorTracker* tracker) {
    return tracker->floorExtra;
}

void* floortracker_floor_owner(const FloorTracker* tracker) {
    return tracker->floorOwner;
}

const QZCollisionTri* floortracker_water_record(const FloorTracker* tracker) {
    return &tracker->waterTri;
}
