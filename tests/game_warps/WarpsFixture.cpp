/*
 * Prepares a game-state test for warps and triggers, and edits the node props of a small cube
 * grid. SetUp runs the base fixture, fills the global event ids and then puts the core in its idle
 * state; TearDown frees the grid and prop states and resets those ids before the base teardown. A
 * test that places nodes calls Grid() before AddNode, which looks up its cube in that grid.
 */
#include "WarpsFixture.h"

#include "core1/heap.h"
#include "core1/init.h"
#include "core2/map/warp.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/ProcessClock.h"

#include <cstring>

namespace qztest {

namespace {

struct WarpEvent {
    EventID* id;
    const char* name;
};

const WarpEvent kWarpEvents[] = {
    { &PortEventIds::OnWarpDispatch, "OnWarpDispatch" },
    { &PortEventIds::OnLevelReset, "OnLevelReset" },
    { &PortEventIds::OnWarpResolveDest, "OnWarpResolveDest" },
    { &PortEventIds::OnMiscCutscenesCheck, "OnMiscCutscenesCheck" },
    { &PortEventIds::OnActorSpawn, "OnActorSpawn" },
};

} // namespace

void WarpsTest::SetUp() {
    ManualProcessClock();
    GameStateTest::SetUp();
    for (const WarpEvent& event : kWarpEvents) {
        *event.id = EventSystemRegisterEvent(event.name);
    }
    game_state_switch(CORE_STATE_IDLE);
    game_frame_count_reset();
    warps_unblock();
}

void WarpsTest::TearDown() {
    cubegrid_free();
    map_prop_states_free_all();
    for (const WarpEvent& event : kWarpEvents) {
        *event.id = EVENT_ID_NONE;
    }
    GameStateTest::TearDown();
}

void WarpsTest::Grid() {
    const Vec3i min = { -1, -1, -1 };
    const Vec3i max = { 1, 1, 1 };
    cubegrid_create_bounds(&min, &max, 1);
}

// The cube's first `split` nodes are its leading ones, so the node goes in at that index and the
// split moves up by one. With a split of 2 among 5 nodes, it lands at index 2, the split becomes 3
// and the count 6. The returned pointer lasts until the next AddNode on the same cube, which
// replaces the block.
NodeProp* WarpsTest::AddNode(const NodeProp& node) {
    const Vec3i at = { node.x, node.y, node.z };
    Cube* cube = cubegrid_at_position(&at);
    std::vector<NodeProp> list(cube->nodeProps, cube->nodeProps + cube->nodePropCount);
    int32_t split = static_cast<int32_t>((cube->word >> CUBE_SPLIT_SHIFT) & CUBE_SPLIT_MASK);
    list.insert(list.begin() + split, node);
    split++;
    cube->word = (cube->word & ~(CUBE_SPLIT_MASK << CUBE_SPLIT_SHIFT)) | (static_cast<uint32_t>(split) << 15);
    // The cube keeps its list as a heap block, which the grid frees with it.
    heap_free(cube->nodeProps);
    cube->nodeProps = static_cast<NodeProp*>(heap_calloc(sizeof(NodeProp) * list.size()));
    std::memcpy(cube->nodeProps, list.data(), sizeof(NodeProp) * list.size());
    cube->nodePropCount = static_cast<uint16_t>(list.size());
    return &cube->nodeProps[split - 1];
}

void WarpsTest::StepFrames(int n) {
    for (int i = 0; i < n; i++) {
        game_frame_tick();
    }
}

NodeProp WarpsTest::Node(int32_t kind, int32_t actorId, Vec3s at, bool active) {
    NodeProp node = {};
    node.x = at.x;
    node.y = at.y;
    node.z = at.z;
    // The kind sits above the low nine flag bits: kind 6 gives 0xC00. Kinds over 127 would lose
    // bits in the 16-bit cast.
    node.flags = static_cast<uint16_t>((kind << 9) | (active ? NODEPROP_FLAG_ACTIVE : 0));
    node.actorId = static_cast<uint16_t>(actorId);
    return node;
}

} // namespace qztest
