// The four-part creature: it greets the player standing still near it once; the real
// player's pounds strike its four parts (text 3200 once, after the first), and after
// the fourth it opens and pays piece 38; only then does the warp trigger inside it
// send the player to map 17. A partner's struck parts are never spawned, and the
// partner's piece opens it without the camera shot. It pushes the player out of a
// cylinder about each of two points of its model.
#include "CoopFake.h"
#include "SwampWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/hud/plinketscore.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/movestate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using swamptest::kSwampMap;

constexpr int32_t kGiant = 232;
constexpr int32_t kFirstPart = 233;
constexpr int32_t kPound = 15;
constexpr Vec3i kGiantAt = { 0, 0, 1200 };
constexpr Vec3i kTalkAt = { 0, 0, 800 };
constexpr Vec3i kTriggerAt = { 800, 0, -800 };

std::shared_ptr<qztest::WorldKitMap> Swamp() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { -1500, 0, -1500 }, 0));
    kit->Spawn(kGiant, kGiantAt);
    kit->Node(qztest::KitSpawn(811, kTalkAt));
    NodeProp trigger = qztest::KitNode(3, 70, kTriggerAt, 150);
    trigger.triggerId = static_cast<uint8_t>(marker_kind_trigger_id(0));
    kit->Node(trigger);
    return kit;
}

int32_t GiantState() {
    const ActorRecord* giant = actor_find_by_id(kGiant);
    return giant != nullptr ? actor_state_get(giant) : 0;
}

ActorRecord* Part(int32_t n) {
    return actor_find_by_id(kFirstPart + n);
}

Vec3f PartSpot(int32_t n) {
    return { -1200.0f + 600.0f * static_cast<float>(n), 0.0f, -200.0f };
}

bool PutPlayer(worldtest::WorldRun& world, Vec3f at, int32_t frames) {
    world.game.OnGameThread([at] { player_pos_set(&at); });
    return world.Step(frames);
}

bool PoundPart(worldtest::WorldRun& world, int32_t n) {
    const Vec3f spot = PartSpot(n);
    world.game.OnGameThread([spot] {
        const Vec3f above = { spot.x - 40.0f, 250.0f, spot.z };
        player_pos_set(&above);
        movestate_set(kPound);
    });
    return world.Step(75);
}

// Steps until the world stands on map 17 or the frames ran out.
bool WarpedInside(worldtest::WorldRun& world, int32_t frames) {
    for (int32_t frame = 0; frame < frames && map_current_id() != 17; frame++) {
        if (!world.Step()) {
            return false;
        }
    }
    return map_current_id() == 17;
}

TEST(SwampGiantTest, ThePlayerStrikesTheFourPartsAndTheOpenedCreatureLetsTheWarpWork) {
    worldtest::WorldRun world(Swamp(), kSwampMap);
    qztest::Seams().kitMaps[17] = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(GiantState(), 1);
    world.game.OnGameThread([] {
        for (int32_t n = 0; n < 4; n++) {
            if (ActorRecord* part = Part(n)) {
                part->position = PartSpot(n);
            }
        }
    });
    for (int32_t n = 0; n < 4; n++) {
        ASSERT_NE(Part(n), nullptr) << n;
    }
    ASSERT_TRUE(PutPlayer(world, { 800.0f, 0.0f, -800.0f }, 1));
    EXPECT_FALSE(WarpedInside(world, 60)) << "closed: no warp";
    ASSERT_TRUE(PutPlayer(world, { -1500.0f, 0.0f, -1500.0f }, 2));

    ASSERT_TRUE(PoundPart(world, 0));
    EXPECT_EQ(Part(0), nullptr) << "struck, fallen off and gone";
    EXPECT_EQ(GiantState(), 1) << "back to idle after its reaction";
    ASSERT_TRUE(PoundPart(world, 1));
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(3200)" }) << "told once";
    ASSERT_TRUE(PoundPart(world, 2));
    ASSERT_TRUE(PoundPart(world, 3));
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(GiantState(), 3);
    EXPECT_EQ(qztest::SeamLog::Calls({ "piece" }), std::vector<std::string> { "piece(38)" });
    ASSERT_TRUE(PutPlayer(world, { 800.0f, 0.0f, -800.0f }, 1));
    EXPECT_TRUE(WarpedInside(world, 120));
}

TEST(SwampGiantTest, ItGreetsThePlayerStandingNearItOnce) {
    worldtest::WorldRun world(Swamp(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    for (int32_t visit = 0; visit < 2; visit++) {
        ASSERT_TRUE(PutPlayer(world, { 0.0f, 0.0f, 650.0f }, 5));
        ASSERT_TRUE(PutPlayer(world, { -1500.0f, 0.0f, -1500.0f }, 5));
    }
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(3198)" });
}

TEST(SwampGiantTest, APartnersStrikesLeaveNoPartsAndThePartnersPieceOpensItQuietly) {
    worldtest::CoopFake team;
    team.puzzleBits[{ kSwampMap, 1 }] = 0b1111;
    worldtest::WorldRun world(Swamp(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(10));
    for (int32_t n = 0; n < 4; n++) {
        EXPECT_EQ(Part(n), nullptr) << n;
    }
    EXPECT_EQ(GiantState(), 1);
    world.game.OnGameThread([] { puzzlepiece_visit_set(38, 1); });
    ASSERT_TRUE(world.Step(90));
    EXPECT_EQ(GiantState(), 3);
    EXPECT_TRUE(world.TraceOf("camera").empty()) << "no camera shot for a partner's opening";
    EXPECT_TRUE(qztest::SeamLog::Calls({ "piece" }).empty());
    world.game.OnGameThread([] { puzzlepiece_visit_set(38, 0); });
}

// The creature's two pushing points: model nodes 8 and 7, 500 in front of it.
constexpr Vec3f kWideNode = { 0.0f, 0.0f, 700.0f };
constexpr Vec3f kNarrowNode = { 600.0f, 0.0f, 700.0f };

struct PushCase {
    const char* name;
    Vec3f node;
    // The player's start, from the node.
    Vec3f from;
    // Its horizontal distance from the node afterwards (to within a few units).
    float after;
};

class SwampGiantPushTest : public testing::TestWithParam<PushCase> {};

TEST_P(SwampGiantPushTest, ThePlayerIsPushedOutOfTheCylinderAboutEachPoint) {
    const PushCase& c = GetParam();
    auto kit = Swamp();
    kit->Draw(1006, { { 8, { kWideNode.x, kWideNode.y, kWideNode.z - kGiantAt.z } },
                      { 7, { kNarrowNode.x, kNarrowNode.y, kNarrowNode.z - kGiantAt.z } } });
    worldtest::WorldRun world(kit, kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(GiantState(), 1);
    const Vec3f start = { c.node.x + c.from.x, c.node.y + c.from.y, c.node.z + c.from.z };
    world.game.OnGameThread([start] { player_pos_and_prev_set(&start); });
    ASSERT_TRUE(world.Step(20));
    Vec3f now {};
    world.game.OnGameThread([&now] { player_pos_get(&now); });
    EXPECT_NEAR(std::hypot(now.x - c.node.x, now.z - c.node.z), c.after, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Points, SwampGiantPushTest,
    testing::Values(PushCase { "WideInside", kWideNode, { 0.0f, 0.0f, -100.0f }, 300.0f },
                    PushCase { "NarrowInside", kNarrowNode, { 100.0f, 0.0f, 0.0f }, 200.0f },
                    PushCase { "WideOutside", kWideNode, { 0.0f, 0.0f, -350.0f }, 350.0f }),
    [](const testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

} // namespace
