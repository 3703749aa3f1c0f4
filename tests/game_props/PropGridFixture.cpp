/*
 * Builds the small world that the grid and marker tests run in: it registers the grid's events,
 * creates a grid and fills the cube lists by hand. A cube's list is replaced whole at each
 * addition, so a pointer into it goes stale when the next entry is added. Teardown takes markers
 * first, then the caches and pools they use, then the grid, and the base fixture last.
 */
#include "PropGridFixture.h"

#include "core1/heap.h"
#include "core2/actor/actors.h"
#include "core2/world/cubeprop.h"
#include "core2/actor/markers.h"
#include "core2/world/propmodelcache.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <cstring>

namespace qztest {

namespace {

struct GridEvent {
    EventID* id;
    const char* name;
};

const GridEvent kGridEvents[] = {
    { &PortEventIds::CubeDrawRange, "CubeDrawRange" },
    { &PortEventIds::DrawDistanceCubeWidth, "DrawDistanceCubeWidth" },
    { &PortEventIds::OnActorSpawn, "OnActorSpawn" },
};

// The cube's list as the game keeps it: a heap block the grid frees with the cube.
template <typename T>
T* HeapCopy(T* old, const std::vector<T>& list) {
    // The caller's vector already holds a copy of the old entries, so the old block can go before
    // the new one is made.
    heap_free(old);
    auto* block = static_cast<T*>(heap_calloc(sizeof(T) * list.size()));
    std::memcpy(block, list.data(), sizeof(T) * list.size());
    return block;
}

} // namespace

void PropGridTest::SetUp() {
    GameStateTest::SetUp();
    for (const GridEvent& event : kGridEvents) {
        *event.id = EventSystemRegisterEvent(event.name);
    }
}

void PropGridTest::TearDown() {
    cubegrid_free();
    map_prop_states_free_all();
    // Set back so that no id from this test's registration is left for the next one.
    for (const GridEvent& event : kGridEvents) {
        *event.id = EVENT_ID_NONE;
    }
    GameStateTest::TearDown();
}

void PropGridTest::Grid(Vec3i min, Vec3i max, int32_t map) {
    cubegrid_create_bounds(&min, &max, map);
}

Cube* PropGridTest::At(int32_t x, int32_t y, int32_t z) {
    // Aims 500 units past the cube's lower corner on each axis. Index -1 gives 500 - CUBE_SIZE, so
    // negative cubes are reached the same way.
    const Vec3i at = { x * CUBE_SIZE + 500, y * CUBE_SIZE + 500, z * CUBE_SIZE + 500 };
    return cubegrid_at_position(&at);
}

// The split counts the leading nodes, so a new leading node goes in at the old split: with three
// nodes and a split of 1 it lands at index 1 and the split becomes 2. Other nodes go to the end
// and leave the split alone.
NodeProp* PropGridTest::AddNode(Cube* cube, const NodeProp& node, bool leading) {
    std::vector<NodeProp> list(cube->nodeProps, cube->nodeProps + cube->nodePropCount);
    int32_t split = static_cast<int32_t>((cube->word >> CUBE_SPLIT_SHIFT) & CUBE_SPLIT_MASK);
    size_t at = list.size();
    if (leading) {
        at = static_cast<size_t>(split);
        split++;
        cube->word = (cube->word & ~(CUBE_SPLIT_MASK << CUBE_SPLIT_SHIFT)) | (static_cast<uint32_t>(split) << 15);
    }
    list.insert(list.begin() + static_cast<ptrdiff_t>(at), node);
    cube->nodeProps = HeapCopy(cube->nodeProps, list);
    cube->nodePropCount = static_cast<uint16_t>(list.size());
    return &cube->nodeProps[at];
}

Prop* PropGridTest::AddProp(Cube* cube, uint16_t flags) {
    std::vector<Prop> list(cube->props, cube->props + cube->propCount);
    Prop prop = {};
    prop.flags = flags;
    list.push_back(prop);
    cube->props = HeapCopy(cube->props, list);
    cube->propCount = static_cast<uint16_t>(list.size());
    // Needs the new block and count in place: markers keep pointers to their props, and the old
    // block is gone.
    cube_props_relink(cube);
    return &cube->props[list.size() - 1];
}

NodeProp PropGridTest::Spawn(int32_t actorId, Vec3s at, bool active) {
    NodeProp node = {};
    node.x = at.x;
    node.y = at.y;
    node.z = at.z;
    node.flags = static_cast<uint16_t>((6 << 9) | (active ? NODEPROP_FLAG_ACTIVE : 0));
    node.actorId = static_cast<uint16_t>(actorId);
    return node;
}

NodeProp PropGridTest::PathNode(int32_t own, int32_t next, bool active, Vec3s at) {
    NodeProp node = {};
    node.x = at.x;
    node.y = at.y;
    node.z = at.z;
    node.flags = active ? NODEPROP_FLAG_ACTIVE : 0;
    // The own id fills the low 12 bits and the next id starts at bit 12: own 3 and next 5 give
    // 20483. An own id above 4095 would run into the next one.
    node.linkWord = static_cast<uint32_t>(own) | (static_cast<uint32_t>(next) << 12);
    return node;
}

void PropMarkerTest::SetUp() {
    PropGridTest::SetUp();
    Grid({ 0, 0, 0 }, { 0, 0, 0 });
    marker_pool_init();
    prop_asset_flags_init();
    propmodel_cache_init();
}

void PropMarkerTest::TearDown() {
    for (ActorMarker* marker : mMarkers) {
        marker_free(marker);
    }
    propmodel_cache_free();
    prop_system_free();
    marker_pool_free();
    PropGridTest::TearDown();
}

ActorMarker* PropMarkerTest::Marker(Vec3i at, int32_t modelId, bool model, uint32_t cachedRadius, int32_t kind) {
    constexpr uint32_t kRadiusShift = 21;
    ActorMarker* marker = marker_new(&at, nullptr, model, kind, false);
    marker_model_id_set(marker, modelId);
    marker->slotWord |= MARKER_COLLIDABLE;
    // ORed in from bit 21 up, so the radius adds to the bits already there instead of replacing
    // them.
    marker->kindWord |= cachedRadius << kRadiusShift;
    // TearDown frees the markers in this list; a test that freed one itself would have it freed
    // twice.
    mMarkers.push_back(marker);
    return marker;
}

} // namespace qztest
