// The four-part creature: it greets the player who walks up and stands near it, once; the
// player's pounds by the pad strike its four parts (text 3200 once, after the first), and after
// the fourth it opens and pays piece 38; only then does the warp trigger inside it
// send the player to map 17. A partner's struck parts are never spawned, and the
// partner's piece opens it without the camera shot. It pushes the player out of a
// cylinder about each of two points of its model.
#include "CoopFake.h"
#include "PadPlay.h"
#include "SwampWorld.h"

#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace swamp_giant_test {

namespace {

using swamptest::kSwampMap;

constexpr int32_t kGiant = 232;
constexpr int32_t kFirstPart = 233;
constexpr int32_t kFirstPartModel = 1007;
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

// Steps until the world stands on map 17 or the frames ran out.
bool WarpedInside(worldtest::WorldRun& world, int32_t frames) {
    for (int32_t frame = 0; frame < frames && map_current_id() != 17; frame++) {
        if (!world.Step()) {
            return false;
        }
    }
    return map_current_id() == 17;
}

// Each part drawn with its own model whose one collision sphere lies on the floor in
// front of the creature, 300 apart across x, where the player can pound it.
Vec3f PartOnTheFloor(int32_t n) {
    return { -450.0f + 300.0f * static_cast<float>(n), 0.0f, static_cast<float>(kGiantAt.z) - 500.0f };
}

std::shared_ptr<qztest::WorldKitMap> SwampWithPartModels() {
    auto kit = Swamp();
    for (int32_t n = 0; n < 4; n++) {
        const Vec3f at = PartOnTheFloor(n);
        const Vec3f centre = { at.x - kGiantAt.x, -50.0f, at.z - kGiantAt.z };
        kit->Draw(kFirstPartModel + n, {}, { { 1, centre, 80.0f } });
    }
    return kit;
}

// By the pad: the player walks into the closed creature's warp trigger (nothing), then
// pounds each part where it lies; it opens, pays the piece and the trigger takes him
// inside.
TEST(SwampGiantTest, ThePlayersPoundsStrikeTheFourPartsAndTheOpenedCreatureLetsHimIn) {
    worldtest::WorldRun world(SwampWithPartModels(), kSwampMap);
    qztest::Seams().kitMaps[17] = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        ability_learn_all();
        ability_hints_show_all();
    });
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(GiantState(), 1);
    worldtest::PadPlay pad(world);
    const Vec3f trigger = { static_cast<float>(kTriggerAt.x), 0.0f, static_cast<float>(kTriggerAt.z) };
    ASSERT_TRUE(pad.WalkTo(trigger, 30.0f));
    EXPECT_FALSE(WarpedInside(world, 30)) << "closed: no warp";
    for (int32_t n = 0; n < 4; n++) {
        SCOPED_TRACE(n);
        ASSERT_NE(Part(n), nullptr);
        const Vec3f part = PartOnTheFloor(n);
        ASSERT_TRUE(pad.WalkTo({ part.x, 0.0f, part.z - 250.0f }, 25.0f));
        ASSERT_TRUE(pad.Idle(4));
        ASSERT_TRUE(pad.PoundOnto(part));
        for (int32_t frame = 0; frame < 90 && Part(n) != nullptr; frame++) {
            ASSERT_TRUE(pad.Idle(1));
        }
        EXPECT_EQ(Part(n), nullptr) << "struck, fallen off and gone";
        for (int32_t other = n + 1; other < 4; other++) {
            EXPECT_NE(Part(other), nullptr) << "part " << other << " struck with it";
        }
        if (n == 1) {
            const auto dialogs = world.TraceOf("dialog");
            EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "dialog(3200)"), 1) << "told once";
        }
        for (int32_t frame = 0; frame < 300 && dialog_is_open(); frame++) {
            ASSERT_TRUE(pad.Hold(frame % 6 < 2 ? PAD_BIT_A : 0, 1));
        }
    }
    for (int32_t frame = 0; frame < 120 && GiantState() != 3; frame++) {
        ASSERT_TRUE(pad.Idle(1));
    }
    EXPECT_EQ(GiantState(), 3);
    for (int32_t frame = 0; frame < 300 && qztest::SeamLog::Calls({ "piece" }).empty(); frame++) {
        ASSERT_TRUE(pad.Hold(dialog_is_open() && frame % 6 < 2 ? PAD_BIT_A : 0, 1));
    }
    EXPECT_EQ(qztest::SeamLog::Calls({ "piece" }), std::vector<std::string> { "piece(38)" });
    for (int32_t frame = 0; frame < 300 && dialog_is_open(); frame++) {
        ASSERT_TRUE(pad.Hold(frame % 6 < 2 ? PAD_BIT_A : 0, 1));
    }
    ASSERT_TRUE(pad.WalkTo({ trigger.x, 0.0f, trigger.z + 300.0f }, 30.0f));
    bool inside = false;
    for (int32_t frame = 0; frame < 300 && !inside; frame++) {
        const Vec3f at = worldtest::PadPlay::Position();
        pad.StickToward(vec3f_yaw_to(&at, &trigger), 0.45f);
        ASSERT_TRUE(world.Step());
        inside = map_current_id() == 17;
    }
    EXPECT_TRUE(inside) << "the warp took him inside";
}

TEST(SwampGiantTest, ItGreetsThePlayerStandingNearItOnce) {
    worldtest::WorldRun world(Swamp(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    worldtest::PadPlay pad(world);
    for (int32_t visit = 0; visit < 2; visit++) {
        ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, 650.0f }, 40.0f));
        ASSERT_TRUE(pad.Idle(15));
        for (int32_t frame = 0; frame < 300 && dialog_is_open(); frame++) {
            ASSERT_TRUE(pad.Hold(frame % 6 < 2 ? PAD_BIT_A : 0, 1));
        }
        ASSERT_TRUE(pad.WalkTo({ -1500.0f, 0.0f, -1500.0f }, 60.0f));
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

}  // namespace swamp_giant_test
