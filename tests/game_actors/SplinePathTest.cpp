// The map's spline paths built from path nodes, their event tables, and actors
// stepping along them and running the events they pass.
#include "ActorFixture.h"
#include "MapNodes.h"

#include "core1/math_trig.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/splinepath.h"
#include "core2/world/cubegrid.h"
#include "core2/state/frametime.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/splineops.h"
#include "support/PathNodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace qztest {
namespace spline_path_test {

namespace {

// Marks a path node as an event node. Its x and y then carry a place on the curve instead of a
// position, so the node adds an event to the path and no control point, unless it is the last of
// its chain.
constexpr uint16_t kEventFlag = 0x8000;

// Rotates left by nine bits, so the top nine come back at the bottom and nothing is lost. The
// build undoes this: a node whose spawnWord is Rotl9(1) = 0x200 ends up with a motionWord of 1 in
// its table.
uint32_t Rotl9(uint32_t word) {
    return (word << 9) | (word >> 23);
}

// An event node: its t in the x and y halves, the event flag, and the words the
// event reads from the node's fields.
NodeProp EventNode(int32_t own, int32_t next, float t) {
    // The float travels as raw bits, the high half in x and the low half in y. No rounding takes
    // place, which is why a test can compare the built event's t with 0.2f exactly.
    uint32_t bits;
    std::memcpy(&bits, &t, sizeof(bits));
    NodeProp node = KitPathNode(own, next, { static_cast<int16_t>(bits >> 16), static_cast<int16_t>(bits & 0xFFFF), 0 });
    node.flags = kEventFlag;
    return node;
}

// Special event 6: sets map flag n.
NodeProp MapFlagEvent(int32_t own, int32_t next, float t, int32_t flag, bool backward = false) {
    NodeProp node = EventNode(own, next, t);
    // The special event's number sits in the flags from bit 9 and its argument in z. For flag 4
    // the build turns them into the actionWord (4 << 16) | (6 << 1) | 1, or 0x4000D.
    node.flags |= 6 << 9;
    node.z = static_cast<int16_t>(flag);
    node.spawnWord = Rotl9(0x1u);
    if (backward) {
        // Bit 30 of the link word limits the event to actors moving backward; without it only
        // forward movement runs the event. StraightPath has to keep this bit when it rewrites the
        // ids.
        node.linkWord |= 1u << 30;
    }
    return node;
}

// An ordinary event that waits quarters / 4 seconds.
NodeProp WaitEvent(int32_t own, int32_t next, float t, int32_t quarters) {
    NodeProp node = EventNode(own, next, t);
    node.triggerId = 1;
    // The quarter seconds start at bit 1 and leave bit 0 clear, so 6 quarters are stored as 12
    // before the rotation and give a wait of 1.5 s.
    node.spawnWord = Rotl9(static_cast<uint32_t>(quarters) << 1);
    return node;
}

class SplinePathTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        math_asin_table_init();
        MapNodesGrid();
    }
    void TearDown() override {
        // Paths are built from the map's nodes, so they are released before the nodes are, and the
        // base fixture goes down last. The frame step is put back as well, since several tests
        // change it.
        splinepaths_free();
        frametime_reset();
        MapNodesFree();
        ActorTest::TearDown();
    }

    void AddNodes(const std::vector<NodeProp>& nodes) { MapNodesAdd(nodes); }

    // A straight path along x: nodes 1 -> 2 -> 3 -> 4 at x 0, 1000, 2000, 3000 with
    // the given event nodes between 1 and 2 (their own ids from 10).
    void StraightPath(std::vector<NodeProp> events = {}) {
        std::vector<NodeProp> nodes;
        // Without events node 1 links straight to node 2; otherwise it links to id 10, the first
        // event in the chain.
        int32_t firstEvent = events.empty() ? 2 : 10;
        nodes.push_back(KitPathNode(1, firstEvent, { 0, 0, 0 }));
        for (size_t i = 0; i < events.size(); i++) {
            NodeProp event = events[i];
            // The link word holds a node's own id in its low 12 bits and the next id in the 12
            // above. Only these 24 bits are replaced, so the backward bit survives, and callers
            // may pass 0 for both ids. Of three events the first becomes 10 -> 11 and the last 12
            // -> 2.
            event.linkWord = (event.linkWord & ~0xFFFFFFu) | static_cast<uint32_t>(10 + i) |
                             (static_cast<uint32_t>(i + 1 < events.size() ? 11 + i : 2) << 12);
            nodes.push_back(event);
        }
        nodes.push_back(KitPathNode(2, 3, { 1000, 0, 0 }));
        nodes.push_back(KitPathNode(3, 4, { 2000, 0, 0 }));
        nodes.push_back(KitPathNode(4, 0, { 3000, 0, 0 }));
        AddNodes(nodes);
        splinepaths_build();
    }

    // Progress is the fraction of the whole path, from 0 to 1, while speed is in units per second,
    // negative for backward. On the straight path of 3000 units, 100 units are therefore about
    // 0.033 of progress.
    ActorRecord* OnPath(int32_t path, float progress, float speed) {
        ActorRecord* actor = Spawn(600);
        actor_path_index_set(actor, path);
        actor->pathProgress = progress;
        actor->pathSpeed = speed;
        return actor;
    }

    // Keeps the map-flag entries (kind 3) from the recorded flag events, in the order in which
    // they were raised, so a test can check the order in which events ran as well as which ones
    // did.
    std::vector<int32_t> MapFlagsRaised() const {
        std::vector<int32_t> flags;
        for (const FlagEventCopy& event : sFlagEvents) {
            if (event.flagKind == 3) {
                flags.push_back(event.index);
            }
        }
        return flags;
    }
};

TEST_F(SplinePathTest, AChainNeedsANextNodeAndEndsOnAControlPoint) {
    AddNodes({ KitPathNode(7, 0, { 10, 20, 30 }) });
    splinepaths_build();
    EXPECT_EQ(splinepaths_count(), 0);

    splinepaths_free();
    AddNodes({ KitPathNode(1, 2, { 0, 0, 0 }), KitPathNode(2, 3, { 100, 0, 0 }), EventNode(3, 0, 0.5f) });
    splinepaths_build();
    ASSERT_EQ(splinepaths_count(), 1);
    // The last node stays a control point even when it is an event node.
    const SplinePath* path = splinepath_get(0);
    ASSERT_EQ(path->pointCount, 3);
    EXPECT_EQ(splinepath_events_get(0)->count, 0);
    // An index just outside either end gives null and not a neighbouring path.
    EXPECT_EQ(splinepath_get(-1), nullptr);
    EXPECT_EQ(splinepath_get(1), nullptr);
}

TEST_F(SplinePathTest, EventNodesBecomeTheTableSortedByTheirPlace) {
    StraightPath({ MapFlagEvent(0, 0, 0.6f, 3), MapFlagEvent(0, 0, 0.2f, 4), MapFlagEvent(0, 0, 0.6f, 5) });
    ASSERT_EQ(splinepaths_count(), 1);
    EXPECT_EQ(splinepath_get(0)->pointCount, 4);
    const PathEventTable* table = splinepath_events_get(0);
    ASSERT_EQ(table->count, 3);
    // Sorted by t; the two at 0.6 keep their chain order (nodes 10, then 12).
    EXPECT_EQ(table->events[0].nodeWord >> 20, 11u);
    EXPECT_EQ(table->events[1].nodeWord >> 20, 10u);
    EXPECT_EQ(table->events[2].nodeWord >> 20, 12u);
    const PathEvent& event = table->events[0];
    EXPECT_EQ(event.t, 0.2f);
    EXPECT_EQ(event.actionWord, (4u << 16) | (6u << 1) | 1u);
    EXPECT_EQ(event.motionWord, 1u);
    EXPECT_EQ((event.nodeWord >> 8) & 0xFFFu, 12u);
    // The lookup gives the first event at or after t. For 0.6 that is index 1, the earlier of the
    // two equal events; past the last event it is the count, 3. A path index of -1 gives 0.
    EXPECT_EQ(splinepath_event_index_at(0, 0.6f), 1);
    EXPECT_EQ(splinepath_event_index_at(0, 0.61f), 3);
    EXPECT_EQ(splinepath_event_index_at(-1, 0.5f), 0);
}

TEST_F(SplinePathTest, AnEventNodeOnNoChainLeavesTheMap) {
    StraightPath();
    AddNodes({ MapFlagEvent(20, 0, 0.5f, 3) });
    ASSERT_NE(cubegrid_find_path_node(20), nullptr);
    // Building again replaces the earlier paths, so the count stays at 1. The build also removes
    // node 20 from the map, because it is an event node that no chain reaches.
    splinepaths_build();
    EXPECT_EQ(cubegrid_find_path_node(20), nullptr);
    EXPECT_EQ(splinepaths_count(), 1);
}

TEST_F(SplinePathTest, PathsAreFoundByTheirPoints) {
    StraightPath();
    AddNodes({ KitPathNode(30, 31, { 0, 500, 0 }), KitPathNode(31, 0, { 1000, 0, 0 }) });
    splinepaths_build();
    ASSERT_EQ(splinepaths_count(), 2);
    const Vec3i a = { 1000, 0, 0 };
    const Vec3i b = { 2000, 0, 0 };
    const Vec3i c = { 0, 500, 0 };
    const Vec3i nowhere = { 1, 2, 3 };
    // The point (1000, 0, 0) lies on both paths, as node 2 and as node 31, and the lower path
    // index wins.
    EXPECT_EQ(splinepath_find_at_point(&a), 0);
    EXPECT_EQ(splinepath_find_at_point(&c), 1);
    EXPECT_EQ(splinepath_find_at_point(&nowhere), -1);
    EXPECT_EQ(splinepath_find_between(&a, &b), 0);
    EXPECT_EQ(splinepath_find_between(&c, &a), 1);
    // The order of the two points matters: the first path runs from a to b, so asking for b to a
    // finds nothing.
    EXPECT_EQ(splinepath_find_between(&b, &a), -1);
    // Each coordinate is less than one unit above that of node 30. Rounding to the nearest whole
    // number would give (1, 501, 0), so a lookup that rounded and then compared exactly would miss
    // the node.
    const Vec3f near = { 0.7f, 500.9f, 0.2f };
    EXPECT_EQ(splinepath_find_near(&near), 1);

    const Vec3f start = { -50, 0, 0 };
    splinepath_set_first_point(0, &start);
    EXPECT_EQ(splinepath_get(0)->points[0].x, -50.0f);
    // A path index of -1 has to be tolerated; reaching the end of the test is the check.
    splinepath_set_first_point(-1, &start);
}

TEST_F(SplinePathTest, AnActorMovesAlongThePathBySpeedAndFrameTime) {
    StraightPath();
    // One step covers speed times frame time: 2000 * 0.05 = 100 units. The x check leaves a small
    // tolerance because the position comes from a curve and not from a straight line.
    frametime_set_step(0.05f);
    ActorRecord* actor = OnPath(0, 0.0f, 2000.0f);
    actor_path_step(actor);
    EXPECT_NEAR(actor->position.x, 100.0f, 0.2f);
    EXPECT_NEAR(actor->position.y, 0.0f, 0.01f);
    EXPECT_TRUE(actor->idWord & ACTOR_PATH_STARTED);
    // Facing class 0 takes the yaw from the curve (along +x is 90 degrees); the default
    // flags do not face forward, so the actor turns around.
    EXPECT_NEAR(actor->targetYaw, 270.0f, 0.5f);

    // While a wait is left, a step only takes the frame time off it: 0.12 - 0.05 = 0.07. The
    // position stays where the first step put it.
    actor->pathWait = 0.12f;
    actor_path_step(actor);
    EXPECT_NEAR(actor->position.x, 100.0f, 0.2f);
    EXPECT_NEAR(actor->pathWait, 0.07f, 0.0001f);
}

TEST_F(SplinePathTest, AForwardActorRunsOnlyForwardEventsInOrder) {
    StraightPath({ MapFlagEvent(0, 0, 0.05f, 3), MapFlagEvent(0, 0, 0.1f, 4, true), MapFlagEvent(0, 0, 0.15f, 5) });
    frametime_set_step(0.05f);
    // The step is 20000 * 0.05 = 1000 units, about a third of the path, so starting at 0.01 it
    // passes all three events at once. Event 4 is passed too but skipped, as it is marked
    // backward.
    ActorRecord* actor = OnPath(0, 0.01f, 20000.0f);
    actor_path_step(actor);
    EXPECT_EQ(MapFlagsRaised(), (std::vector<int32_t>{ 3, 5 }));
}

TEST_F(SplinePathTest, ABackwardActorRunsOnlyBackwardEventsInDescendingOrder) {
    StraightPath({ MapFlagEvent(0, 0, 0.05f, 3, true), MapFlagEvent(0, 0, 0.1f, 4), MapFlagEvent(0, 0, 0.15f, 5, true) });
    frametime_set_step(0.05f);
    // A negative speed carries the actor down from 0.3 past all three places in one step. The one
    // at 0.15 is met first, so flag 5 comes before flag 3, and the forward event 4 is left out.
    ActorRecord* actor = OnPath(0, 0.3f, -20000.0f);
    actor_path_step(actor);
    EXPECT_EQ(MapFlagsRaised(), (std::vector<int32_t>{ 5, 3 }));
}

TEST_F(SplinePathTest, AWaitEventHoldsTheActor) {
    StraightPath({ WaitEvent(0, 0, 0.02f, 6) });
    frametime_set_step(0.05f);
    // A step of 100 units reaches about 0.033 and so passes the event at 0.02. The wait is still a
    // full 1.5 s afterwards, so the step that starts it takes nothing off; the next step leaves
    // the progress untouched.
    ActorRecord* actor = OnPath(0, 0.0f, 2000.0f);
    actor_path_step(actor);
    EXPECT_FLOAT_EQ(actor->pathWait, 1.5f);
    const float held = actor->pathProgress;
    actor_path_step(actor);
    EXPECT_EQ(actor->pathProgress, held);
}

TEST_F(SplinePathTest, AJumpEventPutsTheActorOnTheTargetNode) {
    StraightPath();
    // A second path whose event node 41 lies at 0.5; an event on it jumps to 41.
    NodeProp jump = MapFlagEvent(40, 42, 0.1f, 9);
    // A jump keeps bit 0 set and puts the target node's id in the bits above it. The event still
    // raises its own flag, 9, which shows that it ran.
    jump.spawnWord = Rotl9(0x1u | (41u << 1));
    AddNodes({ KitPathNode(39, 40, { 0, 0, 500 }), jump, KitPathNode(42, 41, { 0, 0, 900 }), EventNode(41, 43, 0.5f),
               KitPathNode(43, 0, { 0, 0, 1500 }) });
    splinepaths_build();
    ASSERT_EQ(splinepaths_count(), 2);
    const Vec3i start = { 0, 0, 500 };
    // The path is looked up by its first control point, so the test does not depend on which index
    // the build gave it.
    const int32_t second = splinepath_find_at_point(&start);
    ASSERT_GE(second, 0);

    frametime_set_step(0.05f);
    ActorRecord* actor = OnPath(second, 0.05f, 1000.0f);
    actor_path_step(actor);
    EXPECT_EQ(MapFlagsRaised(), (std::vector<int32_t>{ 9 }));
    // The step went on from the jump target.
    EXPECT_GT(actor->pathProgress, 0.5f);
    Vec3f expected;
    path_spline_point_clamped(splinepath_get(second), actor->pathProgress, &expected);
    EXPECT_FLOAT_EQ(actor->position.z, expected.z);
    EXPECT_EQ(actor->position.x, 0.0f);
}

TEST_F(SplinePathTest, BrokenChainsInMapDataEndWithoutHanging) {
    AddNodes({
        // A ring with no start makes no path.
        KitPathNode(1, 2, { 0, 0, 0 }), KitPathNode(2, 3, { 100, 0, 0 }), KitPathNode(3, 1, { 200, 0, 0 }),
        // A node that names itself as next.
        KitPathNode(5, 5, { 0, 100, 0 }),
        // A next id beyond every node ends the chain.
        KitPathNode(7, 8, { 0, 200, 0 }), KitPathNode(8, 4000, { 100, 200, 0 }),
        // A lasso: a tail into a ring closes at the joint.
        KitPathNode(10, 11, { 0, 300, 0 }), KitPathNode(11, 12, { 100, 300, 0 }), KitPathNode(12, 13, { 200, 300, 0 }),
        KitPathNode(13, 11, { 200, 300, 100 }),
    });
    splinepaths_build();
    // Two paths remain, 7 -> 8 and the lasso. Every node of the ring is the next node of another,
    // and node 5 is its own next node, so none of them can begin a chain.
    ASSERT_EQ(splinepaths_count(), 2);
    EXPECT_EQ(splinepath_get(0)->pointCount, 2);
    const SplinePath* lasso = splinepath_get(1);
    // The four nodes give five points, 10, 11, 12, 13 and 11 again: the joint is repeated once to
    // close the ring, and there the chain stops.
    ASSERT_EQ(lasso->pointCount, 5);
    EXPECT_EQ(lasso->points[4].x, lasso->points[1].x);
    EXPECT_EQ(lasso->points[4].z, lasso->points[1].z);
}

TEST_F(SplinePathTest, AnEventThatJumpsToItselfDoesNotHoldTheStepForever) {
    NodeProp jump = MapFlagEvent(0, 0, 0.05f, 6);
    // StraightPath gives its first event the id 10, so this jump leads back to its own node. The
    // step must still return, with the event run at least once; how often it repeats is left open.
    jump.spawnWord = Rotl9(0x1u | (10u << 1));
    StraightPath({ jump });
    frametime_set_step(0.05f);
    ActorRecord* actor = OnPath(0, 0.01f, 20000.0f);
    EXPECT_TRUE(actor_path_step_ex(actor, actor_path_flags_default(actor), 25.0f, 25.0f));
    EXPECT_FALSE(MapFlagsRaised().empty());
}

// One event command and its expected effect on an actor that starts at speed 50. All of setBits
// must be on afterwards and all of clearBits off; a state bit named in neither mask is not
// checked.
struct CommandCase {
    uint32_t pathMode;
    uint32_t direction;
    uint32_t setBits;
    uint32_t clearBits;
    float speed;
};

TEST_F(SplinePathTest, OrdinaryEventsSetFacingModesAndDirection) {
    // The yaw and pitch bits are the same two bits, 23 and 24, that hold the facing class, so an
    // event that changes them also changes the actor's default step flags.
    constexpr uint32_t kYaw = 1u << 23, kPitch = 1u << 24, kLoopA = 1u << 25, kLoopB = 1u << 26,
                       kPlayer = 1u << 27;
    const CommandCase cases[] = {
        { 1, 0, kYaw | kPitch | kPlayer, 0, 50.0f },
        { 6, 2, 0, kYaw | kPitch | kPlayer | kLoopA | kLoopB, 50.0f },
        { 3, 3, kYaw, kPlayer | kLoopA | kLoopB, -50.0f },
        { 5, 5, kPitch | kLoopA, kPlayer | kLoopB, -50.0f },
        { 7, 6, kYaw | kPitch | kLoopB, kPlayer | kLoopA, 50.0f },
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.pathMode * 10 + c.direction);
        ActorRecord* actor = Spawn(600);
        // These bits start out set so that a mode that clears them has a visible effect.
        actor->stateWord |= kLoopA | kLoopB | kPlayer;
        actor->pathSpeed = 50.0f;
        // The direction sits from bit 1 and the path mode from bit 4, so mode 3 with direction 3
        // gives 1 | 6 | 48 = 0x37. Of the directions tried, 3 and 5 turn the speed from 50 to -50.
        const PathEvent event = { 0.5f, 1u | (c.direction << 1) | (c.pathMode << 4), 0, 0, 0 };
        const PathEventTable table = { 1, const_cast<PathEvent*>(&event) };
        EXPECT_EQ(splinepath_node_event(actor, &event, &table), PATH_EVENT_NONE);
        EXPECT_EQ(actor->stateWord & c.setBits, c.setBits);
        EXPECT_EQ(actor->stateWord & c.clearBits, 0u);
        EXPECT_FLOAT_EQ(actor->pathSpeed, c.speed);
    }
}

TEST_F(SplinePathTest, ATargetNodeOpensAWindowThatTurnsTheActorBetweenTheNodes) {
    StraightPath();
    // Node 20 at 0.2 facing 350 aims at node 21 at 0.6 facing 30, angles interpolated.
    const PathEvent events[] = {
        { 0.2f, 1u | (1u << 16) | (21u << 20), 0, 350u << 23, 20u << 20 },
        { 0.6f, 1u, 0, 30u << 23, 21u << 20 },
    };
    const PathEventTable table = { 2, const_cast<PathEvent*>(events) };
    ActorRecord* actor = OnPath(0, 0.2f, 100.0f);
    // This table is separate from the path, whose own table is empty, and splinepath_apply_motion
    // is given no table. The window must therefore come from what this call leaves on the actor.
    splinepath_node_event(actor, &events[0], &table);
    EXPECT_FLOAT_EQ(actor->yaw, 350.0f);
    EXPECT_FLOAT_EQ(actor->targetYaw, 350.0f);

    // Halfway through the window the target is halfway round the short way.
    actor->pathProgress = 0.4f;
    splinepath_apply_motion(actor, PATH_STEP_WINDOW_YAW, 0.0f, 0.0f);
    // Progress 0.4 is (0.4 - 0.2) / (0.6 - 0.2) = 0.5 of the window. From 350 to 30 the short way
    // is +40 degrees, so the target is 350 + 20 = 370, which wraps to 10.
    EXPECT_NEAR(actor->targetYaw, 10.0f, 0.001f);
    // Past the window it closes.
    actor->pathProgress = 0.7f;
    splinepath_apply_motion(actor, PATH_STEP_WINDOW_YAW, 0.0f, 0.0f);
    EXPECT_EQ(actor->kindWordB, 0u);
    EXPECT_EQ(actor->kindWordC, 0u);
}

TEST_F(SplinePathTest, TheDefaultFlagsFollowTheFacingClass) {
    ActorRecord* actor = Spawn(600);
    const uint32_t expected[] = { 0x300, 0xA00, 0x1100, 0x1800 };
    for (uint32_t facing = 0; facing < 4; facing++) {
        // Only the two facing bits are replaced, so the rest of the state word stays as spawned
        // and any difference in the flags comes from the class.
        actor->stateWord = (actor->stateWord & ~(3u << 23)) | (facing << 23);
        EXPECT_EQ(actor_path_flags_default(actor), expected[facing]);
    }
}

} // namespace

}  // namespace spline_path_test
} // namespace qztest
