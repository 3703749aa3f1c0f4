// Warps: the handler table's fixed destinations, the resolved warps, the exit point
// and the warp block.
#include "WarpsFixture.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/map/warp.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/GameLoopHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace warp_test {

namespace {

// Calls the warp functions directly and reads the results from packed map and entrance codes, the
// game loop's pending map and the seam log of player walks. A listener notes each destination
// question in sResolves and, when sOverride is not negative, answers with that code, so a test can
// compare default and replaced destinations. Both are file-level state that SetUp resets. The
// parameterised suite reuses the fixture and places one node per case around a warp at the origin.
struct Resolve {
    int32_t kind, defaultCode, romhackValue;
};

std::vector<Resolve> sResolves;
int32_t sOverride = -1;

void RecordResolve(void* record) {
    auto* event = static_cast<WarpResolveDestArgs*>(record);
    sResolves.push_back({ event->warpKind, event->defaultCode, event->overrideCode });
    if (sOverride >= 0) {
        *event->destination = sOverride;
    }
}

class WarpTest : public qztest::WarpsTest {
  protected:
    void SetUp() override {
        WarpsTest::SetUp();
        sResolves.clear();
        sOverride = -1;
        EventSystemRegisterListener(PortEventIds::OnWarpResolveDest, RecordResolve, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
    }
};

TEST_F(WarpTest, FixedHandlersLeadToTheirMapAndEntrance) {
    struct Case {
        int32_t id, map, entrance;
    };
    const Case cases[] = {
        { 5, 26, 2 },    { 6, 18, 2 },     { 28, 30, 0 },   { 153, 27, 18 }, { 188, 82, 0 },
        { 249, 7, 128 }, { 280, 140, 1 },  { 283, 1, 19 },  { 300, 18, 10 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(warp_handler_fixed_code(c.id), WARP_CODE(c.map, c.entrance)) << c.id;
    }
    // Handlers with conditions, events and empty slots have no fixed code.
    for (int32_t id : { 0, 1, 7, 29, 30, 70, 92, 116, 125, 281, 301, 302, 310, 311, -1 }) {
        // -1 means that no fixed code exists, and an id outside the table gets the same answer.
        EXPECT_EQ(warp_handler_fixed_code(id), -1) << id;
    }
}

TEST_F(WarpTest, TheLairEntryLeadsToTheIntroCutsceneOnlyTheFirstTime) {
    // The first visit sets progress flag 189 and goes to the cutscene without asking the
    // listeners. Later calls find the flag set and do ask, hence two questions from three calls.
    EXPECT_EQ(map_warp_resolve_code(3), WARP_CODE(130, 4));
    EXPECT_TRUE(flags_progress_get(189));
    EXPECT_TRUE(sResolves.empty());
    EXPECT_EQ(map_warp_resolve_code(3), WARP_CODE(105, 18));
    EXPECT_EQ(map_warp_resolve_code(3), WARP_CODE(105, 18));
    ASSERT_EQ(sResolves.size(), 2u);
    EXPECT_EQ(sResolves[0].kind, 3);
    EXPECT_EQ(sResolves[0].defaultCode, WARP_CODE(105, 18));
    EXPECT_EQ(sResolves[0].romhackValue, -1);
}

TEST_F(WarpTest, ResolvedWarpsAskTheListenersForTheCode) {
    EXPECT_EQ(map_warp_resolve_code(1), WARP_CODE(1, 18));
    EXPECT_EQ(map_warp_resolve_code(2), WARP_CODE(105, 18));
    // Stays in force for the rest of the test, so kinds 1 and 2 both give this code.
    sOverride = WARP_CODE(64, 3);
    EXPECT_EQ(map_warp_resolve_code(1), WARP_CODE(64, 3));
    EXPECT_EQ(map_warp_resolve_code(2), WARP_CODE(64, 3));
    ASSERT_EQ(sResolves.size(), 4u);
    EXPECT_EQ(sResolves[0].kind, 1);
    EXPECT_EQ(sResolves[1].kind, 2);
    EXPECT_EQ(sResolves[1].romhackValue, -1);
    // Kinds 0 and 4 lie just outside the resolved ones and answer -1 although the override is
    // still set.
    EXPECT_EQ(map_warp_resolve_code(0), -1);
    EXPECT_EQ(map_warp_resolve_code(4), -1);
}

TEST_F(WarpTest, TheExitPointLiesTenToEightHundredUnitsAway) {
    struct Case {
        int32_t code;
        float reach;
    };
    // The reach is 10 plus 3.95 for each step of the code, capped at 800 from code 200 on. Code
    // 127 gives 10 + 501.65 = 511.65, and 255 stays at 800.
    const Case cases[] = { { 0, 10.0f }, { 100, 405.0f }, { 200, 800.0f }, { 127, 511.65f }, { 255, 800.0f } };
    const Vec3f from = { 100.0f, 50.0f, -200.0f };
    for (const Case& c : cases) {
        Vec3f out;
        // Angle 0 points along +z and 90 along +x. The height comes from the second argument, so y
        // is 75 and not the 50 of the starting point.
        map_warp_exit_point(&from, 75.0f, 0, c.code, &out);
        EXPECT_NEAR(out.x, 100.0f, 0.01f) << c.code;
        EXPECT_NEAR(out.z, -200.0f + c.reach, 0.01f) << c.code;
        EXPECT_EQ(out.y, 75.0f);
        map_warp_exit_point(&from, 75.0f, 90, c.code, &out);
        EXPECT_NEAR(out.x, 100.0f + c.reach, 0.01f) << c.code;
        EXPECT_NEAR(out.z, -200.0f, 0.01f) << c.code;
    }
}

TEST_F(WarpTest, TheBlockStopsEveryWarpUntilItIsCleared) {
    EXPECT_TRUE(map_warp_allowed());
    warps_block_set(1);
    EXPECT_FALSE(map_warp_allowed());
    warps_block_set(0);
    EXPECT_TRUE(map_warp_allowed());
    warps_block_set(1);
    // Has the same effect as setting the block to 0.
    warps_unblock();
    EXPECT_TRUE(map_warp_allowed());
}

TEST_F(WarpTest, DemoModesRefuseEveryWarp) {
    // Starts from target 0, so a pending 26 or 27 can only come from the calls below.
    gameloop_map_target_set(0, 0);
    for (const int32_t mode : { GAME_MODE_DEMO, GAME_MODE_BONUS_DEMO }) {
        qztest::Seams().gameMode = mode;
        EXPECT_FALSE(map_warp_allowed()) << mode;
        map_warp_at_point(nullptr, 26, 2);
        map_warp_ex(27, 3, 1);
        EXPECT_NE(gameloop_pending_map_get(), 26) << mode;
        EXPECT_NE(gameloop_pending_map_get(), 27) << mode;
    }
    qztest::Seams().gameMode = GAME_MODE_PLAY;
    EXPECT_TRUE(map_warp_allowed());
    // The call refused above now goes through, so the mode alone made the difference. A null
    // position still requests the map.
    map_warp_at_point(nullptr, 26, 2);
    EXPECT_EQ(gameloop_pending_map_get(), 26);
    qztest::Seams().gameMode.reset();
}

// The warp nodes near a warp's position: 388 walks to the node, 389 and 390 walk to an
// exit point from the player (at the node's height, resp. the player's), each only
// within its reach (500, or 1000 for 390).
struct ExitWalkCase {
    const char* name;
    int32_t actorId;
    Vec3s at;
    uint32_t field; // angle in bits 0-8, distance code above
    // The expected log entry, or null when the player must not walk.
    const char* walk;
};

class WarpExitWalk : public WarpTest, public testing::WithParamInterface<ExitWalkCase> {};

TEST_P(WarpExitWalk, TheNearestNodeChoosesTheWalk) {
    const ExitWalkCase& c = GetParam();
    Grid();
    NodeProp node = Node(6, c.actorId, c.at);
    // The node carries its angle and distance code in spawnWord.
    node.spawnWord = c.field;
    AddNode(node);
    qztest::Seams().gameMode = GAME_MODE_PLAY;
    gameloop_map_target_set(0, 0);
    qztest::SeamLog::Clear();
    const Vec3f position = { 0, 0, 0 };
    map_warp_at_point(&position, 26, 2);
    qztest::Seams().gameMode.reset();
    // The map change is requested whether or not a node gives the player a walk.
    EXPECT_EQ(gameloop_pending_map_get(), 26);
    const auto walks = qztest::SeamLog::Calls({ "player_state_from_path" });
    if (c.walk == nullptr) {
        EXPECT_THAT(walks, testing::IsEmpty());
    } else {
        EXPECT_THAT(walks, testing::ElementsAre(c.walk));
    }
}

// In ExitAtNodeHeight the node is about 391 units away, within 500; angle 0 and code 100 give z =
// 10 + 395 = 405 at the node's height of 250. In ExitAtPlayerHeightWithin1000 the node is about
// 901 away, and code 0 gives z = 10 at height 0. Only the node's distance decides whether there is
// a walk, not the length of the walk.
INSTANTIATE_TEST_SUITE_P(
    Nodes, WarpExitWalk,
    testing::Values(ExitWalkCase { "WalkNodeNear", 388, { 300, 0, 0 }, 0, "player_state_from_path(300, 0, 0)" },
                    ExitWalkCase { "WalkNodeBeyond500", 388, { 600, 0, 0 }, 0, nullptr },
                    ExitWalkCase { "ExitAtNodeHeight", 389, { 0, 250, 300 }, 100u << 9, "player_state_from_path(0, 250, 405)" },
                    ExitWalkCase { "ExitAtNodeBeyond500", 389, { 0, 0, 520 }, 0, nullptr },
                    ExitWalkCase { "ExitAtPlayerHeightWithin1000", 390, { 0, 300, 850 }, 0, "player_state_from_path(0, 0, 10)" },
                    ExitWalkCase { "ExitAtPlayerBeyond1000", 390, { 0, 0, 1001 }, 0, nullptr }),
    [](const testing::TestParamInfo<ExitWalkCase>& info) { return std::string(info.param.name); });

TEST_F(WarpTest, ABlockedLairEntryKeepsTheFirstVisitForLater) {
    warps_block_set(1);
    NodeProp trigger = Node(3, 301);
    // The block has to be tested before the destination is resolved, because resolving sets flag
    // 189. In the other order a refused warp would use up the first visit and the cutscene would
    // never show.
    warp_handler_call(301, &trigger, nullptr);
    EXPECT_FALSE(flags_progress_get(189));
    warps_unblock();
    warp_handler_call(301, &trigger, nullptr);
    EXPECT_TRUE(flags_progress_get(189));
}

} // namespace

}  // namespace warp_test
