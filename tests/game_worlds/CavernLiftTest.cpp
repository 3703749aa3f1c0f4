// The lift on Jorrum's back: it rests at his blowhole, and once he is raised with the
// blowhole at the landing it carries up to the ledge, waits a second and comes back,
// swelling the blowhole with a sound as it leaves and as it arrives.
#include "CavernWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/hud/plinketscore.h"
#include "core2/jv/cavern.h"

#include <gtest/gtest.h>

namespace cavern_lift_test {

namespace {

using caverntest::kCavernMap;
using caverntest::Seen;

constexpr int32_t kLiftId = 67;

int32_t LiftState() {
    ActorRecord* lift = actor_find_by_id(kLiftId);
    return lift != nullptr ? actor_state_get(lift) : -1;
}

Vec3f LiftAt() {
    return actor_find_by_id(kLiftId)->position;
}

// Map 11 entered with Jorrum raised (piece 23 known) and his blowhole at blowhole.
void EnterRaised(worldtest::WorldRun& world, Vec3f blowhole) {
    caverntest::WhaleNodes() = { { 5, blowhole } };
    auto kit = caverntest::Flat();
    kit->Spawn(kLiftId, { 0, 0, 500 });
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    qztest::Seams().kitMaps[kCavernMap] = kit;
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { puzzlepiece_visit_set(23, 1); });
    ASSERT_TRUE(world.ChangeMap(kCavernMap));
    ASSERT_TRUE(overlay2_jorrum_is_raised());
}

TEST(CavernLiftTest, AtTheLandingItGoesUpWaitsASecondAndComesBack) {
    worldtest::WorldRun world(caverntest::Flat(), caverntest::kSwitchRoomMap);
    const Vec3f blowhole = { 2600.0f, 1500.0f, 20.0f };
    EnterRaised(world, blowhole);
    ASSERT_EQ(LiftState(), 1);
    EXPECT_FLOAT_EQ(LiftAt().y, blowhole.y) << "it rests at the blowhole";
    world.ClearTrace();
    ASSERT_TRUE(world.Step(62));
    ASSERT_EQ(LiftState(), 2) << "the check 2 s after it came to rest";
    EXPECT_TRUE(Seen(world.TraceOf("sound"), "sound(145)"));
    ASSERT_TRUE(world.Step(15));
    EXPECT_GT(LiftAt().y, blowhole.y + 2000.0f) << "sin(45 degrees) of the way up";
    EXPECT_LT(LiftAt().y, 5695.0f);
    ASSERT_TRUE(world.Step(17));
    ASSERT_EQ(LiftState(), 3);
    EXPECT_FLOAT_EQ(LiftAt().x, 2640.0f);
    EXPECT_FLOAT_EQ(LiftAt().y, 5695.0f);
    EXPECT_FLOAT_EQ(LiftAt().z, -10.0f);
    ASSERT_TRUE(world.Step(32));
    EXPECT_EQ(LiftState(), 4) << "back after a second at the top";
    world.ClearTrace();
    ASSERT_TRUE(world.Step(32));
    EXPECT_EQ(LiftState(), 1);
    EXPECT_FLOAT_EQ(LiftAt().y, blowhole.y);
    EXPECT_TRUE(Seen(world.TraceOf("sound"), "sound(130)")) << "the arrival";
    caverntest::WhaleNodes().clear();
}

TEST(CavernLiftTest, AwayFromTheLandingOrWithJorrumChainedItRests) {
    worldtest::WorldRun world(caverntest::Flat(), caverntest::kSwitchRoomMap);
    EnterRaised(world, { 2500.0f, 1500.0f, -10.0f });
    ASSERT_TRUE(world.Step(120));
    EXPECT_EQ(LiftState(), 1) << "140 from the landing";
    world.game.OnGameThread([] { caverntest::WhaleNodes()[5] = { 2680.0f, 1500.0f, 30.0f }; });
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(LiftState(), 2) << "within 60 of it, found by the next check";
    caverntest::WhaleNodes().clear();
}

} // namespace

}  // namespace cavern_lift_test
