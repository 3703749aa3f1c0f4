// Searches over one cube's lists: walks, spawn points by actor id, zone nodes, and the
// nearest-prop search that the grid runs cube by cube.
#include "core2/world/cubegrid.h"
#include "core2/world/cubeprop.h"
#include "core2/world/cubezone.h"

namespace {

// Walks one cube's node props and props to find spawn points, register zones and look for the
// nearest entry. The nearest search keeps its state in file-level variables: prop_nearest_begin
// sets the point, class and radius, cube_prop_nearest_step runs once per cube and narrows the best
// distance, and prop_nearest_result reads the winner. Only one such search can therefore be in
// progress at a time. The entries it returns point into the cubes' own arrays and go stale when
// those lists change.
constexpr int32_t kSpawnKind = 6;
constexpr int32_t kZoneAKind = 7;
constexpr int32_t kCameraZoneKind = 9;
constexpr int32_t kZoneCKind = 10;
constexpr uint32_t kLinkIdMask = 0xFFFu;

enum { kClassNone = 0, kClassSprite = 1, kClassModel = 2, kClassSpawnPoint = 3 };

struct NearestSearch {
    Vec3i point;
    int32_t propClass;
    int64_t best;
    Cube* cube;
    void* entry;
};

NearestSearch sNearest;
bool sNearbyFound;
PropHitFilterFn sHitFilter;
int32_t sHitFilterValue;

bool IsSpawnPoint(const NodeProp& node, int32_t actorId) {
    return nodeprop_kind_get(&node) == kSpawnKind && node.actorId == actorId;
}

// Either mark is enough; the loader sets the link bit on nodes that lack the active flag.
bool IsActive(const NodeProp& node) {
    return (node.flags & NODEPROP_FLAG_ACTIVE) || (node.linkWord & NODEPROP_LINK_SPAWN);
}

// The list must end with -1, so -1 itself can never be matched.
bool InList(int32_t id, const int32_t* ids) {
    for (; *ids != -1; ids++) {
        if (*ids == id) {
            return true;
        }
    }
    return false;
}

// The squares are taken in 64 bits: a gap of 50000 on one axis gives 2500000000, which is past the
// signed 32-bit range.
int64_t SquaredDistance(int32_t x, int32_t y, int32_t z, const Vec3i& to) {
    const int64_t dx = x - to.x;
    const int64_t dy = y - to.y;
    const int64_t dz = z - to.z;
    return dx * dx + dy * dy + dz * dz;
}

void Offer(Cube* cube, void* entry, int64_t distance) {
    // The strict comparison keeps the first of two equally near entries and leaves out one lying
    // exactly at the radius.
    if (distance < sNearest.best) {
        sNearest.best = distance;
        sNearest.cube = cube;
        sNearest.entry = entry;
    }
}

} // namespace

// Visits nodes before props and stops the whole walk at the first false. A null callback skips its
// list. A callback that removes the current entry makes the walk pass over the next one, which
// slides into the same index.
bool cube_foreach_props(Cube* cube, CubeNodePropFn nodeFn, CubePropFn propFn) {
    for (int32_t i = 0; i < cube->nodePropCount; i++) {
        if (nodeFn != nullptr && !nodeFn(&cube->nodeProps[i])) {
            return false;
        }
    }
    for (int32_t i = 0; i < cube->propCount; i++) {
        if (propFn != nullptr && !propFn(&cube->props[i])) {
            return false;
        }
    }
    return true;
}

NodeProp* cube_find_spawn_nodeprop(Cube* cube, int32_t actorId) {
    for (int32_t i = 0; i < cube->nodePropCount; i++) {
        NodeProp* node = &cube->nodeProps[i];
        if (IsSpawnPoint(*node, actorId) && IsActive(*node)) {
            return node;
        }
    }
    return nullptr;
}

// ids ends with -1. The search stops once room entries are found, so out needs space for that many
// pointers.
int32_t cube_find_spawn_nodeprops(Cube* cube, const int32_t* ids, NodeProp** out, int32_t room) {
    int32_t found = 0;
    for (int32_t i = 0; i < cube->nodePropCount && found < room; i++) {
        NodeProp* node = &cube->nodeProps[i];
        if (nodeprop_kind_get(node) == kSpawnKind && IsActive(*node) && InList(node->actorId, ids)) {
            out[found++] = node;
        }
    }
    return found;
}

// Unlike the two searches above, this one also takes spawn points that aren't active.
int32_t cube_collect_spawn_positions(Cube* cube, int32_t actorId, Vec3f* out, int32_t room) {
    int32_t found = 0;
    for (int32_t i = 0; i < cube->nodePropCount && found < room; i++) {
        const NodeProp* node = &cube->nodeProps[i];
        if (IsSpawnPoint(*node, actorId)) {
            nodeprop_position_to_vec3f(node, &out[found++]);
        }
    }
    return found;
}

void cube_special_nodes_register(Cube* cube) {
    for (int32_t i = 0; i < cube->nodePropCount; i++) {
        const NodeProp* node = &cube->nodeProps[i];
        Vec3i at;
        nodeprop_position_to_vec3i(node, &at);
        const int32_t radius = nodeprop_radius_get(node);
        switch (nodeprop_kind_get(node)) {
            case kZoneAKind:
                // The link word packs two values here: 0x01000005 gives id 5 and a flag of 1.
                // Camera zones use its top two bits instead, a value from 0 to 3.
                cubezone_a_add(node->actorId, &at, radius, node->linkWord & kLinkIdMask,
                               static_cast<int32_t>((node->linkWord >> 24) & 1));
                break;
            case kCameraZoneKind:
                camzone_add(node->actorId, &at, radius, static_cast<int32_t>(node->linkWord >> 30));
                break;
            case kZoneCKind:
                cubezone_c_add(node->actorId, &at, radius);
                break;
            default:
                break;
        }
    }
}

// The filter stays in force for later searches until it is cleared, since prop_nearest_begin
// doesn't reset it.
void prop_hit_filter_set(PropHitFilterFn filter, int32_t value) {
    sHitFilter = filter;
    sHitFilterValue = value;
}

void prop_hit_filter_clear(void) {
    sHitFilter = nullptr;
    sHitFilterValue = 0;
}

void prop_nearest_begin(const Vec3i* point, int32_t propClass, int32_t radius) {
    // Distances are compared squared, so a radius of 100 starts best at 10000.
    sNearest = { *point, propClass, static_cast<int64_t>(radius) * radius, nullptr, nullptr };
}

int64_t cube_prop_nearest_step(Cube* cube) {
    if (sNearest.propClass == kClassSpawnPoint) {
        for (int32_t i = 0; i < cube->nodePropCount; i++) {
            NodeProp* node = &cube->nodeProps[i];
            const int64_t distance = SquaredDistance(node->x, node->y, node->z, sNearest.point);
            // The filter is asked only about nodes nearer than the best so far, and it receives
            // the squared distance. Node kinds aren't checked here, and the sprite and model
            // classes never use the filter.
            if (distance < sNearest.best &&
                (sHitFilter == nullptr || sHitFilter(node, sHitFilterValue, static_cast<float>(distance)))) {
                Offer(cube, node, distance);
            }
        }
    } else if (sNearest.propClass == kClassSprite || sNearest.propClass == kClassModel) {
        const bool models = sNearest.propClass == kClassModel;
        for (int32_t i = 0; i < cube->propCount; i++) {
            Prop* prop = &cube->props[i];
            // Markers are passed over, so these classes find only static props of the wanted type.
            if ((prop->flags & PROP_FLAG_MARKER) || ((prop->flags & PROP_FLAG_MODEL) != 0) != models) {
                continue;
            }
            Offer(cube, prop, SquaredDistance(prop->x, prop->y, prop->z, sNearest.point));
        }
    }
    return sNearest.best;
}

int32_t prop_nearest_result(Cube** cube, void** entry) {
    *cube = sNearest.cube;
    *entry = sNearest.entry;
    // With nothing in range the class is 0 and both outputs are null.
    return sNearest.entry != nullptr ? sNearest.propClass : kClassNone;
}

bool cube_props_nearby_collect(void) {
    sNearbyFound = cubegrid_actors_near_next(nullptr, 0, 0, 1) != nullptr;
    return sNearbyFound;
}
