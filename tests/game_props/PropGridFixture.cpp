#include "PropGridFixture.h"

#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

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
    for (const GridEvent& event : kGridEvents) {
        *event.id = EVENT_ID_NONE;
    }
    GameStateTest::TearDown();
}

void PropGridTest::Grid(Vec3i min, Vec3i max, int32_t map) {
    cubegrid_create_bounds(&min, &max, map);
    mNodes.clear();
    mProps.clear();
    const int32_t total = cubegrid_cube_count();
    mNodes.resize(total);
    mProps.resize(total);
}

Cube* PropGridTest::At(int32_t x, int32_t y, int32_t z) {
    const Vec3i at = { x * CUBE_SIZE + 500, y * CUBE_SIZE + 500, z * CUBE_SIZE + 500 };
    return cubegrid_at_position(&at);
}

NodeProp* PropGridTest::AddNode(Cube* cube, const NodeProp& node, bool leading) {
    auto& list = mNodes[cubegrid_cube_index_of(cube)];
    int32_t split = static_cast<int32_t>((cube->word >> CUBE_SPLIT_SHIFT) & CUBE_SPLIT_MASK);
    if (leading) {
        list.insert(list.begin() + split, node);
        split++;
        cube->word = (cube->word & ~(CUBE_SPLIT_MASK << CUBE_SPLIT_SHIFT)) | (static_cast<uint32_t>(split) << 15);
    } else {
        list.push_back(node);
    }
    cube->nodeProps = list.data();
    cube->nodePropCount = static_cast<uint16_t>(list.size());
    return leading ? &list[split - 1] : &list.back();
}

Prop* PropGridTest::AddProp(Cube* cube, uint16_t flags) {
    auto& list = mProps[cubegrid_cube_index_of(cube)];
    Prop prop = {};
    prop.flags = flags;
    list.push_back(prop);
    cube->props = list.data();
    cube->propCount = static_cast<uint16_t>(list.size());
    return &list.back();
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
    node.linkWord = static_cast<uint32_t>(own) | (static_cast<uint32_t>(next) << 12);
    return node;
}

} // namespace qztest
