// Searches over the cube grid: node props by actor id and by path id, the cubes
// around a point, trigger contact, props near a marker, prop positions and the
// collision queries.
#include "core2/world/cubegrid_internal.h"

#include "core2/world/cubeprop.h"
#include "core2/map/world_reset.h"

#include <cmath>

namespace {

// The kind a node prop must have, in bits 9 to 14 of its flags, before IsCandidate accepts it.
constexpr int32_t kSpawnKind = 6;
// Size of the stack arrays behind the nearest searches: only the first 20 matches in cube order
// compete for nearest.
constexpr int32_t kNearestRoom = 20;
// A link word holds a node's own path id in bits 0 to 11 and the next node's id in bits 12 to 23.
// The word 0x005003 is node 3 leading to node 5.
constexpr uint32_t kPathIdMask = 0xFFF;
constexpr int32_t kNextIdShift = 12;

Cube* sLastFoundCube;
// Room for the 27 cubes of a 3 by 3 by 3 block plus the closing null. Each call of
// cubegrid_neighbourhood_props overwrites it.
Cube* sNeighbourhood[28];
// One list shared by the collect, first and next calls below, so a new collection ends any walk
// still in progress. The last slot is kept for the closing null.
Prop* sActorsNear[CUBEGRID_ACTORS_NEAR_ROOM];
int32_t sActorsNearCursor;
// Where cubegrid_path_node_next resumes: the cube number and the next node within that cube. There
// is one walk for the whole program.
int32_t sPathWalkCube;
int32_t sPathWalkNode;

// Trigger ids of marker kinds 0 to 443, 255 for none.
struct KindRange {
    int16_t first;
    int16_t last;
    int16_t firstId; // -1: none
};
// Ranges are inclusive and follow each other without gaps, and ids count up with the kind inside a
// range. Kind 105 lies in 100 to 116, so its id is 23 + 5 = 28.
constexpr KindRange kTriggerRanges[] = {
    { 0, 0, 0 },      { 1, 1, 9 },       { 2, 7, 2 },       { 8, 8, -1 },      { 9, 9, 8 },      { 10, 17, 10 },
    { 18, 18, 1 },    { 19, 22, 19 },    { 23, 39, 100 },   { 40, 99, -1 },    { 100, 116, 23 }, { 117, 122, 80 },
    { 123, 126, -1 }, { 127, 150, 111 }, { 151, 151, 180 }, { 152, 163, 136 }, { 164, 443, -1 },
};

// An inactive node still counts when its link word carries the spawn bit; kind and actor id must
// match in either case.
bool IsCandidate(const NodeProp* node, int32_t actorId) {
    if (nodeprop_kind_get(node) != kSpawnKind || node->actorId != actorId) {
        return false;
    }
    return (node->flags & NODEPROP_FLAG_ACTIVE) || (node->linkWord & NODEPROP_LINK_SPAWN);
}

NodeProp* CubeCandidate(Cube* cube, int32_t actorId) {
    for (int32_t n = 0; n < cube->nodePropCount; n++) {
        if (IsCandidate(&cube->nodeProps[n], actorId)) {
            return &cube->nodeProps[n];
        }
    }
    return nullptr;
}

// The list must end with -1, which therefore cannot itself be searched for.
bool InList(const int32_t* ids, int32_t id) {
    for (; *ids != -1; ids++) {
        if (*ids == id) {
            return true;
        }
    }
    return false;
}

// Row counts only save work: without the table every row has to be searched, so a missing table
// answers true. A row is one y layer of the grid.
bool RowHasNodeProps(int32_t row) {
    return gCubeGrid.nodeRowCounts == nullptr || gCubeGrid.nodeRowCounts[row] != 0;
}

int32_t OwnPathId(const NodeProp* node) {
    return static_cast<int32_t>(node->linkWord & kPathIdMask);
}

int32_t NextPathId(const NodeProp* node) {
    return static_cast<int32_t>((node->linkWord >> kNextIdShift) & kPathIdMask);
}

// The first node prop with the own path id, rows with node props only, y outermost,
// then x, then z.
NodeProp* FindPathNode(int32_t id, Cube** cubeOut) {
    for (int32_t y = 0; y < gCubeGrid.count[1]; y++) {
        if (!RowHasNodeProps(y)) {
            continue;
        }
        for (int32_t x = 0; x < gCubeGrid.count[0]; x++) {
            for (int32_t z = 0; z < gCubeGrid.count[2]; z++) {
                // With duplicate ids the scan order decides which node answers, so changing the
                // loop nesting can change the result.
                Cube* cube = cubegrid_cube_rel(x, y, z);
                for (int32_t n = 0; n < cube->nodePropCount; n++) {
                    if (OwnPathId(&cube->nodeProps[n]) == id) {
                        *cubeOut = cube;
                        return &cube->nodeProps[n];
                    }
                }
            }
        }
    }
    return nullptr;
}

int32_t TotalNodeProps(void) {
    int32_t total = 0;
    for (int32_t i = 0; i < gCubeGrid.total; i++) {
        total += gCubeGrid.cubes[i].nodePropCount;
    }
    return total;
}

// Converting a float outside the int32_t range is undefined, so each coordinate is clamped to
// 2.0e9 either way first. A NaN comes out of fmin as 2.0e9. The conversion drops the fraction
// towards zero: -1.5 becomes -1.
Vec3i Truncated(const Vec3f* p) {
    const auto clampf = [](float v) { return std::fmax(std::fmin(v, 2.0e9f), -2.0e9f); };
    return { static_cast<int32_t>(clampf(p->x)), static_cast<int32_t>(clampf(p->y)),
             static_cast<int32_t>(clampf(p->z)) };
}

// The reference must not be the same object as out, because out is cleared before any distance is
// measured. With no position found, out stays cleared and the answer is false.
bool NearestPosition(Vec3f* out, int32_t kind, const Vec3f* reference, float (*distance)(const Vec3f*, const Vec3f*)) {
    Vec3f positions[kNearestRoom];
    const int32_t found = cubegrid_collect_prop_positions(kind, positions, kNearestRoom);
    vec3f_clear(out);
    float best = 0.0f;
    for (int32_t i = 0; i < found; i++) {
        const float d = distance(reference, &positions[i]);
        // The first position sets the mark; after that only a strictly smaller distance replaces
        // it, so the earlier of two equal positions wins.
        if (i == 0 || d < best) {
            best = d;
            *out = positions[i];
        }
    }
    return found > 0;
}

// The cube range a query may reach, each corner clamped to the grid.
void QueryRange(const Vec3f* a, const Vec3f* b, float reach, int32_t lo[3], int32_t hi[3]) {
    const float pa[3] = { a->x, a->y, a->z };
    const float pb[3] = { b->x, b->y, b->z };
    const int32_t min[3] = { gCubeGrid.min.x, gCubeGrid.min.y, gCubeGrid.min.z };
    for (int i = 0; i < 3; i++) {
        // Taking the smaller and larger coordinate per axis makes the range independent of the
        // query's direction; reach widens it on both sides.
        const float low = std::fmin(pa[i], pb[i]) - reach;
        const float high = std::fmax(pa[i], pb[i]) + reach;
        // The subtraction runs in 64 bits because the index of a far-off coordinate minus the
        // grid's minimum could overflow 32 bits.
        int64_t l = static_cast<int64_t>(cubegrid_cube_index_f(low)) - min[i];
        int64_t h = static_cast<int64_t>(cubegrid_cube_index_f(high)) - min[i];
        // A range wholly outside the grid collapses onto the border cubes instead of becoming
        // empty. With 10 cubes on an axis, -3 to -1 becomes 0 to 0, and 12 to 14 becomes 9 to 9.
        l = l < 0 ? 0 : (l > gCubeGrid.count[i] - 1 ? gCubeGrid.count[i] - 1 : l);
        h = h < 0 ? 0 : (h > gCubeGrid.count[i] - 1 ? gCubeGrid.count[i] - 1 : h);
        lo[i] = static_cast<int32_t>(l);
        hi[i] = static_cast<int32_t>(h);
    }
}

} // namespace

int32_t marker_kind_trigger_id(int32_t kind) {
    if (kind < 0 || kind >= MARKER_KIND_TRIGGER_COUNT) {
        return TRIGGER_ID_NONE;
    }
    for (const KindRange& range : kTriggerRanges) {
        if (kind >= range.first && kind <= range.last) {
            return range.firstId < 0 ? TRIGGER_ID_NONE : range.firstId + (kind - range.first);
        }
    }
    return TRIGGER_ID_NONE;
}

// Entrances outside the listed ranges answer 0.
int32_t map_entrance_nodeprop_id(int32_t entrance) {
    if (entrance == 1 || entrance == 2) {
        return entrance;
    }
    if (entrance == 3) {
        return 21;
    }
    if (entrance >= 4 && entrance <= 13) {
        return 118 + (entrance - 4);
    }
    if (entrance >= 14 && entrance <= 17) {
        // This range counts down: entrance 14 gives 117 and entrance 17 gives 114.
        return 117 - (entrance - 14);
    }
    if (entrance >= 18 && entrance <= 22) {
        return 259 + (entrance - 18);
    }
    if (entrance >= 23 && entrance <= 25) {
        // Ids here are two apart: entrances 23, 24 and 25 give 344, 346 and 348.
        return 344 + 2 * (entrance - 23);
    }
    if (entrance >= 91 && entrance <= 98) {
        return 461 + (entrance - 91);
    }
    if (entrance == 101) {
        return 889;
    }
    return 0;
}

// The kind sits above the nine radius bits that nodeprop_radius_get reads. Flags of 0xC32 give
// kind 6 and radius 50.
int32_t nodeprop_kind_get(const NodeProp* node) {
    return (node->flags >> 9) & 0x3F;
}

void nodeprop_position_to_vec3f(const NodeProp* node, Vec3f* out) {
    out->x = node->x;
    out->y = node->y;
    out->z = node->z;
}

void nodeprop_position_to_vec3i(const NodeProp* node, Vec3i* out) {
    out->x = node->x;
    out->y = node->y;
    out->z = node->z;
}

// The low nine bits hold the angle, 0 to 511, and the bits above them the parameter. A spawn word
// of 0x165A gives angle 90 and parameter 11.
int32_t nodeprop_angle_get(const NodeProp* node) {
    return static_cast<int32_t>(node->spawnWord & 0x1FF);
}

int32_t nodeprop_param_get(const NodeProp* node) {
    return static_cast<int32_t>(node->spawnWord >> 9);
}

int32_t nodeprop_radius_get(const NodeProp* node) {
    return node->flags & 0x1FF;
}

// The position is only a hint about where to look first. The nearby cubes answer with their first
// match, not their nearest, and the whole grid is searched when they have none. A null position
// goes straight to the full search.
NodeProp* nodeprop_find(int32_t actorId, const Vec3i* position) {
    if (!cubegrid_ready()) {
        return nullptr;
    }
    if (position != nullptr) {
        int32_t c[3];
        // Clamping lets a point outside the grid start from the closest border cell, so its
        // neighbourhood still contains cubes.
        cubegrid_clamped_cell(position, c);
        for (int32_t x = c[0] - 1; x <= c[0] + 1; x++) {
            for (int32_t y = c[1] - 1; y <= c[1] + 1; y++) {
                for (int32_t z = c[2] - 1; z <= c[2] + 1; z++) {
                    if (!cubegrid_cell_inside(x, y, z)) {
                        continue;
                    }
                    if (NodeProp* found = CubeCandidate(cubegrid_cube_rel(x, y, z), actorId)) {
                        return found;
                    }
                }
            }
        }
    }
    // The cubes already tried are visited again, which cannot change the answer because none of
    // them held a match.
    for (int32_t y = 0; y < gCubeGrid.count[1]; y++) {
        if (!RowHasNodeProps(y)) {
            continue;
        }
        for (int32_t x = 0; x < gCubeGrid.count[0]; x++) {
            for (int32_t z = 0; z < gCubeGrid.count[2]; z++) {
                if (NodeProp* found = CubeCandidate(cubegrid_cube_rel(x, y, z), actorId)) {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

NodeProp* nodeprop_find_near_actor(int32_t actorId, const ActorRecord* actor) {
    Vec3f position;
    actor_position_get(actor, &position);
    return nodeprop_find_near_point(actorId, &position);
}

NodeProp* nodeprop_find_near_point(int32_t actorId, const Vec3f* point) {
    const Vec3i at = Truncated(point);
    return nodeprop_find(actorId, &at);
}

NodeProp* nodeprop_find_near_vec3s(int32_t actorId, const Vec3s* point) {
    const Vec3i at = { point->x, point->y, point->z };
    return nodeprop_find(actorId, &at);
}

// Without a position hint, the first match in row order answers when several nodes share the actor
// id. On failure out keeps its old value; the two lookups below work the same way.
bool nodeprop_position_by_id(int32_t actorId, Vec3f* out) {
    const NodeProp* node = nodeprop_find(actorId, nullptr);
    if (node == nullptr) {
        return false;
    }
    nodeprop_position_to_vec3f(node, out);
    return true;
}

bool nodeprop_position_int_by_id(int32_t actorId, Vec3i* out) {
    const NodeProp* node = nodeprop_find(actorId, nullptr);
    if (node == nullptr) {
        return false;
    }
    nodeprop_position_to_vec3i(node, out);
    return true;
}

bool nodeprop_angle_by_id(int32_t actorId, int32_t* out) {
    const NodeProp* node = nodeprop_find(actorId, nullptr);
    if (node == nullptr) {
        return false;
    }
    *out = nodeprop_angle_get(node);
    return true;
}

// Walks the grid's own cubes in storage order and stops once room entries are filled. The output
// gets no closing null, so callers must use the returned count.
int32_t cubegrid_collect_nodeprops(const int32_t* ids, NodeProp** out, int32_t room) {
    int32_t found = 0;
    for (int32_t i = 0; i < gCubeGrid.total && found < room; i++) {
        Cube* cube = &gCubeGrid.cubes[i];
        for (int32_t n = 0; n < cube->nodePropCount && found < room; n++) {
            NodeProp* node = &cube->nodeProps[n];
            // Passing the node's own actor id makes the id test in IsCandidate trivially true,
            // leaving its kind and flag tests to decide.
            if (InList(ids, node->actorId) && IsCandidate(node, node->actorId)) {
                out[found++] = node;
            }
        }
    }
    return found;
}

NodeProp* cubegrid_find_nearest_nodeprop(const int32_t* ids, const Vec3f* point) {
    NodeProp* nodes[kNearestRoom];
    const int32_t found = cubegrid_collect_nodeprops(ids, nodes, kNearestRoom);
    const Vec3i at = Truncated(point);
    const int16_t px = static_cast<int16_t>(at.x), py = static_cast<int16_t>(at.y), pz = static_cast<int16_t>(at.z);
    NodeProp* best = nullptr;
    int64_t bestDistance = 0;
    for (int32_t i = 0; i < found; i++) {
        // The squares need 64 bits: a difference of 50000 on one axis already squares to
        // 2500000000, more than an int32_t holds.
        const int64_t dx = nodes[i]->x - px, dy = nodes[i]->y - py, dz = nodes[i]->z - pz;
        const int64_t d = dx * dx + dy * dy + dz * dz;
        if (best == nullptr || d < bestDistance) {
            best = nodes[i];
            bestDistance = d;
        }
    }
    return best;
}

int32_t cubegrid_collect_prop_positions(int32_t kind, Vec3f* out, int32_t room) {
    int32_t found = 0;
    for (int32_t i = 0; i < gCubeGrid.total && found < room; i++) {
        // Each cube writes behind the entries gathered so far and is told only the room that
        // remains.
        const int32_t added = cube_collect_spawn_positions(&gCubeGrid.cubes[i], kind, out + found, room - found);
        if (added > 0) {
            // The count is capped so it never passes room, whatever the cube answers. With room
            // 20, 18 found and 5 reported, it becomes 20.
            found += added < room - found ? added : room - found;
        }
    }
    return found;
}

// No distance limit applies: out receives the nearest position and the answer tells whether there
// was one at all.
bool cubegrid_prop_within_distance_3d(Vec3f* out, int32_t kind, const Vec3f* reference) {
    return NearestPosition(out, kind, reference, vec3f_distance_sq);
}

// Height plays no part in choosing the nearest, but out still receives the full position with its
// y.
bool cubegrid_prop_within_distance_xz(Vec3f* out, int32_t kind, const Vec3f* reference) {
    return NearestPosition(out, kind, reference, vec2f_distance_sq_xz);
}

// The search state lives behind these calls rather than in a handle, so no other nearest search
// may begin between the first line and the result. Here kind is the class that prop_nearest_begin
// takes, not an actor id.
int32_t cubegrid_find_nearest_prop(const Vec3i* point, Cube** outCube, void** outEntry, int32_t kind, int32_t radius) {
    prop_nearest_begin(point, kind, radius);
    for (int32_t i = 0; i < gCubeGrid.total; i++) {
        cube_prop_nearest_step(&gCubeGrid.cubes[i]);
    }
    return prop_nearest_result(outCube, outEntry);
}

// A callback that answers false ends the walk at once, across all remaining cubes. An empty grid
// answers true. The separate global and outside cubes are not visited.
bool cubegrid_all_props_for_each(bool (*nodeFn)(NodeProp*), bool (*propFn)(Prop*)) {
    for (int32_t i = 0; i < gCubeGrid.total; i++) {
        if (!cube_foreach_props(&gCubeGrid.cubes[i], nodeFn, propFn)) {
            return false;
        }
    }
    return true;
}

NodeProp* cubegrid_find_path_node(int32_t id) {
    // Every node that is no path node has id 0: a spawn point's path argument 0
    // names none.
    if (id <= 0) {
        return nullptr;
    }
    Cube* cube = nullptr;
    NodeProp* node = FindPathNode(id, &cube);
    // Only a successful lookup updates the remembered cube, so after a failed one
    // cubegrid_last_found_prop_get still answers the cube of an earlier success.
    if (node != nullptr) {
        sLastFoundCube = cube;
    }
    return node;
}

// Read this straight after a successful lookup: cubegrid_find_linked_prop also goes through
// cubegrid_find_path_node and moves it with every link it follows.
Cube* cubegrid_last_found_prop_get(void) {
    return sLastFoundCube;
}

// Follows next ids from the given node past active nodes and answers the first inactive one. If
// node 3 is active and leads to inactive node 5, the answer is 5. An unknown id, or an active node
// without a next id, answers null.
NodeProp* cubegrid_find_linked_prop(int32_t id) {
    NodeProp* node = cubegrid_find_path_node(id);
    // A chain longer than the map's node count loops: map data can be modded.
    for (int32_t steps = TotalNodeProps(); node != nullptr && (node->flags & NODEPROP_FLAG_ACTIVE); steps--) {
        const int32_t next = NextPathId(node);
        // The budget allows as many hops as there are nodes. With 4 nodes, a loop of active ones
        // is given up after the fourth hop.
        if (next == 0 || steps <= 0) {
            return nullptr;
        }
        node = cubegrid_find_path_node(next);
    }
    return node;
}

// Answers 0 when no node has a path id; the 12-bit field limits the result to 4095.
int32_t cubegrid_path_node_max_id(void) {
    int32_t best = 0;
    for (int32_t i = 0; i < gCubeGrid.total; i++) {
        const Cube* cube = &gCubeGrid.cubes[i];
        for (int32_t n = 0; n < cube->nodePropCount; n++) {
            if (OwnPathId(&cube->nodeProps[n]) > best) {
                best = OwnPathId(&cube->nodeProps[n]);
            }
        }
    }
    return best;
}

// Hands out one path node per call, starting over when restart is set. At the end it answers -1
// and leaves the outputs alone, and further calls keep answering -1 until a restart.
int32_t cubegrid_path_node_next(bool restart, Vec3f* position, int32_t* nextId, int32_t* active) {
    if (restart) {
        sPathWalkCube = 0;
        sPathWalkNode = 0;
    }
    const int32_t ny = gCubeGrid.count[1], nz = gCubeGrid.count[2];
    // The walk runs x outermost, then y, then z.
    for (; sPathWalkCube < gCubeGrid.total; sPathWalkCube++, sPathWalkNode = 0) {
        // Splits the running number into grid coordinates. With ny 3 and nz 4, cube 17 is x 1, y
        // 1, z 1, since 12 + 4 + 1 = 17.
        const int32_t x = sPathWalkCube / (ny * nz);
        const int32_t y = (sPathWalkCube / nz) % ny;
        const int32_t z = sPathWalkCube % nz;
        Cube* cube = cubegrid_cube_rel(x, y, z);
        while (sPathWalkNode < cube->nodePropCount) {
            // The index advances before the node is examined, so the next call starts behind this
            // node even though the function returns from within the loop.
            const NodeProp* node = &cube->nodeProps[sPathWalkNode++];
            const int32_t id = OwnPathId(node);
            if (id == 0) {
                continue;
            }
            nodeprop_position_to_vec3f(node, position);
            *nextId = NextPathId(node);
            *active = (node->flags & NODEPROP_FLAG_ACTIVE) ? 1 : 0;
            return id;
        }
    }
    return -1;
}

// Answers a null-ended list in a shared buffer, valid until the next call. It is empty, never
// null, when the grid is not ready.
Cube** cubegrid_neighbourhood_props(const Vec3i* point) {
    int32_t found = 0;
    if (cubegrid_ready()) {
        // Unlike in nodeprop_find, the cell is not clamped: a point more than one cell outside the
        // grid has no neighbours and gets an empty list.
        const int32_t c[3] = { cubegrid_cube_index(point->x) - gCubeGrid.min.x,
                               cubegrid_cube_index(point->y) - gCubeGrid.min.y,
                               cubegrid_cube_index(point->z) - gCubeGrid.min.z };
        // The 64-bit counters keep the steps to either side of the cell from overflowing when its
        // index lies at the end of the 32-bit range.
        for (int64_t x = c[0] - 1LL; x <= c[0] + 1LL; x++) {
            for (int64_t y = c[1] - 1LL; y <= c[1] + 1LL; y++) {
                for (int64_t z = c[2] - 1LL; z <= c[2] + 1LL; z++) {
                    if (x < 0 || y < 0 || z < 0 || x >= gCubeGrid.count[0] || y >= gCubeGrid.count[1] ||
                        z >= gCubeGrid.count[2]) {
                        continue;
                    }
                    Cube* cube =
                        cubegrid_cube_rel(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z));
                    // Cubes with no node props ahead of the split are left out, as the trigger
                    // test looks only at those leading entries.
                    if (cubegrid_split_count(cube) > 0) {
                        sNeighbourhood[found++] = cube;
                    }
                }
            }
        }
    }
    sNeighbourhood[found] = nullptr;
    return sNeighbourhood;
}

bool cubegrid_marker_inside_prop_kind(ActorMarker* marker) {
    const int32_t trigger = marker_kind_trigger_id(marker_kind_get(marker));
    // Asking first whether the grid has this trigger id at all spares markers without a possible
    // match the neighbourhood walk.
    if (trigger == TRIGGER_ID_NONE || !cubegrid_trigger_id_present(trigger)) {
        return false;
    }
    Vec3i at;
    marker_position_get(marker, &at);
    bool dispatched = false;
    for (Cube** cube = cubegrid_neighbourhood_props(&at); *cube != nullptr; cube++) {
        const int32_t leading = cubegrid_split_count(*cube);
        for (int32_t n = 0; n < leading; n++) {
            NodeProp* node = &(*cube)->nodeProps[n];
            const int32_t r = nodeprop_radius_get(node);
            if (node->triggerId != trigger) {
                continue;
            }
            // The contact zone is an open box, not a sphere. A node at x 100 with radius 50 takes
            // x from 51 to 149, and a radius of 0 contains nothing.
            if (at.x > node->x - r && at.x < node->x + r && at.y > node->y - r && at.y < node->y + r &&
                at.z > node->z - r && at.z < node->z + r) {
                // The walk goes on after a hit, so every matching node around the marker
                // dispatches. The position was read once beforehand, so all of them are tested
                // against the same point.
                warp_dispatch_trigger(node, marker, 0);
                dispatched = true;
            }
        }
    }
    return dispatched;
}

Prop** cubegrid_collect_actors_near(ActorMarker* marker, int32_t radius, int32_t flags) {
    int32_t found = 0;
    const auto collect = [&](Cube* cube) {
        // Every cube needs its own cursor, starting at 0, for cube_prop_overlap_next to walk it
        // from the beginning.
        int32_t cursor = 0;
        while (Prop* prop = cube_prop_overlap_next(cube, marker, radius, flags, &cursor)) {
            // Stopping one short of the array's size keeps a slot for the closing null. The return
            // leaves only the current cube's walk.
            if (found >= CUBEGRID_ACTORS_NEAR_ROOM - 1) {
                return;
            }
            // Static props need no further test; the filter applies only to props that stand for a
            // marker.
            if (!(prop->flags & PROP_FLAG_MARKER) || marker_filter_accepts(prop->ref.marker, marker)) {
                sActorsNear[found++] = prop;
            }
        }
    };
    Vec3i at;
    marker_position_get(marker, &at);
    const int32_t c[3] = { cubegrid_cube_index(at.x) - gCubeGrid.min.x, cubegrid_cube_index(at.y) - gCubeGrid.min.y,
                           cubegrid_cube_index(at.z) - gCubeGrid.min.z };
    for (int64_t z = c[2] - 1LL; z <= c[2] + 1LL; z++) {
        for (int64_t y = c[1] - 1LL; y <= c[1] + 1LL; y++) {
            for (int64_t x = c[0] - 1LL; x <= c[0] + 1LL; x++) {
                // Cells beyond the grid, and all cells while the grid is not ready, are answered
                // by the shared outside cube instead of being skipped.
                const bool inside = x >= 0 && y >= 0 && z >= 0 && x < gCubeGrid.count[0] && y < gCubeGrid.count[1] &&
                                    z < gCubeGrid.count[2] && cubegrid_ready();
                collect(inside ? cubegrid_cube_rel(static_cast<int32_t>(x), static_cast<int32_t>(y),
                                                   static_cast<int32_t>(z))
                               : &gCubeGrid.outside);
            }
        }
    }
    // The global cube has no place in the grid, so it is added for every query, wherever the
    // marker stands.
    collect(&gCubeGrid.global);
    sActorsNear[found] = nullptr;
    sActorsNearCursor = 0;
    return sActorsNear;
}

Prop* cubegrid_actors_near_first(ActorMarker* marker, int32_t radius, int32_t flags) {
    cubegrid_collect_actors_near(marker, radius, flags);
    // The first entry is handed out here, so the cursor moves past it. For an empty list it stays
    // on the null, and the next call answers null too.
    sActorsNearCursor = sActorsNear[0] != nullptr ? 1 : 0;
    return sActorsNear[0];
}

// A next of 0 only gathers a fresh list and answers null; later calls with another value hand out
// its entries from the first on. Those calls ignore the marker, radius and flags.
Prop* cubegrid_actors_near_next(ActorMarker* marker, int32_t radius, int32_t flags, int32_t next) {
    if (next == 0) {
        cubegrid_collect_actors_near(marker, radius, flags);
        return nullptr;
    }
    Prop* prop = sActorsNear[sActorsNearCursor];
    // The cursor never moves past the closing null, so calls after the end keep answering null.
    if (prop != nullptr) {
        sActorsNearCursor++;
    }
    return prop;
}

// The end point is both input and output: a hit in one cube moves it, and the cubes after it are
// tested against the moved end. That is why the last hit answers rather than the first.
const QZCollisionTri* cubegrid_collision_line(const Vec3f* from, Vec3f* to, Vec3f* normal, uint32_t flags) {
    if (!cubegrid_ready()) {
        return nullptr;
    }
    int32_t lo[3], hi[3];
    // The range is fixed from the original end point before any cube can move it.
    QueryRange(from, to, gCubeGrid.collisionMargin, lo, hi);
    const QZCollisionTri* kept = nullptr;
    for (int32_t z = lo[2]; z <= hi[2]; z++) {
        for (int32_t y = lo[1]; y <= hi[1]; y++) {
            for (int32_t x = lo[0]; x <= hi[0]; x++) {
                if (const QZCollisionTri* hit =
                        cube_collision_segment(cubegrid_cube_rel(x, y, z), from, to, normal, flags)) {
                    kept = hit;
                }
            }
        }
    }
    // The global cube is tested last, against an end point earlier hits may have moved, so a hit
    // here replaces the one kept from the grid.
    const QZCollisionTri* global = cube_collision_segment(&gCubeGrid.global, from, to, normal, flags);
    return global != nullptr ? global : kept;
}

const QZCollisionTri* cubegrid_collision_swept_sphere(const Vec3f* from, Vec3f* to, float radius, Vec3f* normal,
                                                      int32_t steps, uint32_t flags) {
    if (!cubegrid_ready()) {
        return nullptr;
    }
    int32_t lo[3], hi[3];
    // The sphere touches things up to its radius away from the path, so the radius is added to the
    // margin when choosing cubes.
    QueryRange(from, to, gCubeGrid.collisionMargin + radius, lo, hi);
    const QZCollisionTri* kept = nullptr;
    for (int32_t x = lo[0]; x <= hi[0]; x++) {
        for (int32_t y = lo[1]; y <= hi[1]; y++) {
            for (int32_t z = lo[2]; z <= hi[2]; z++) {
                if (const QZCollisionTri* hit =
                        cube_collision_swept(cubegrid_cube_rel(x, y, z), from, to, radius, normal, steps, flags)) {
                    kept = hit;
                }
            }
        }
    }
    const QZCollisionTri* global = cube_collision_swept(&gCubeGrid.global, from, to, radius, normal, steps, flags);
    return global != nullptr ? global : kept;
}

const QZCollisionTri* cubegrid_collision_sphere(const Vec3f* centre, float radius, Vec3f* normal, uint32_t flags) {
    if (!cubegrid_ready()) {
        return nullptr;
    }
    int32_t lo[3], hi[3];
    // Using the centre for both corners gives a box around it: margin 200 and radius 50 reach 250
    // units each way.
    QueryRange(centre, centre, gCubeGrid.collisionMargin + radius, lo, hi);
    const QZCollisionTri* kept = nullptr;
    for (int32_t x = lo[0]; x <= hi[0]; x++) {
        for (int32_t y = lo[1]; y <= hi[1]; y++) {
            for (int32_t z = lo[2]; z <= hi[2]; z++) {
                // Each cube works on its own copy of the centre, so unlike the segment and swept
                // queries nothing moved in one cube carries over to the next.
                if (const QZCollisionTri* hit =
                        cube_collision_sphere(cubegrid_cube_rel(x, y, z), centre, radius, normal, flags)) {
                    kept = hit;
                }
            }
        }
    }
    const QZCollisionTri* global = cube_collision_sphere(&gCubeGrid.global, centre, radius, normal, flags);
    return global != nullptr ? global : kept;
}
