// The bay's hopping mines: a mine wakes when the player comes near inside its volume,
// its fuse goes out when the player leaves the volume and a fresh one is lit on
// return; the real player running into it sets it off; the counter gives reward bundle 6
// once, when the last mine registered has exploded.
#include "BayWorld.h"

#include "core1/math_trig.h"
#include "core2/xqb/bay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

namespace bay_mines_test {

namespace {

using baytest::Find;
using baytest::kBayMap;
using worldtest::StateOf;

constexpr int32_t kMine = 676;
constexpr int32_t kSlowMine = 781;
constexpr int32_t kCounter = 677;
constexpr int32_t kFuseWord = 12;

std::shared_ptr<qztest::WorldKitMap> Field(bool secondMine) {
    auto kit = baytest::Wide();
    kit->Node(qztest::KitSpawn(kCounter, { 0, 0, 4000 }));
    kit->Volume(1, { 2000, 0, 2000 }, 500);
    kit->Node(qztest::KitSpawn(kMine, { 2000, 0, 2000 }));
    if (secondMine) {
        kit->Volume(2, { -2000, 0, 2000 }, 500);
        kit->Node(qztest::KitSpawn(kSlowMine, { -2000, 0, 2000 }));
    }
    return kit;
}

float Fuse(int32_t actorId) {
    return baytest::LocalFloatOf(Find(actorId), kFuseWord);
}

size_t Bundles() {
    const auto calls = qztest::SeamLog::Calls();
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), "bundle(6)"));
}

TEST(BayMinesTest, TheFuseGoesOutOutsideTheVolumeAndAFreshOneIsLitOnReturn) {
    worldtest::WorldRun world(Field(false), kBayMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(StateOf(kMine), 1);
    EXPECT_EQ(overlay8_hopper_count(), 1);
    worldtest::PutPlayer(world, { 2000.0f, 0.0f, 1560.0f });
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(StateOf(kMine), 2) << "awake: inside and within 500";
    EXPECT_GT(Fuse(kMine), 2.8f);
    ASSERT_TRUE(world.Step(15));
    const float burning = Fuse(kMine);
    EXPECT_LT(burning, 2.8f);
    worldtest::PutPlayer(world, { 2000.0f, 0.0f, 500.0f });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(Fuse(kMine), 0.0f) << "put out when the player leaves the volume";
    worldtest::PutPlayer(world, { 2000.0f, 0.0f, 2450.0f });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(StateOf(kMine), 2);
    EXPECT_GT(Fuse(kMine), 2.9f) << "a fresh three seconds";
}

// The player runs at the mine by the pad: it wakes, hops at him and blows up at his
// touch. True on the frame it has exploded (one mine fewer counted).
bool RunIntoMine(worldtest::WorldRun& world, const Vec3f& mine) {
    const int32_t before = overlay8_hopper_count();
    worldtest::PadPlay pad(world);
    return worldtest::PlayUntil(
        world, [before] { return overlay8_hopper_count() < before; }, 300, [&pad, &mine](int32_t) {
            const Vec3f at = worldtest::PadPlay::Position();
            pad.StickToward(vec3f_yaw_to(&at, &mine), 1.0f);
        });
}

TEST(BayMinesTest, TheRewardComesOnceWhenTheLastMineHasExploded) {
    worldtest::WorldRun world(Field(true), kBayMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(overlay8_hopper_count(), 2);
    EXPECT_EQ(StateOf(kCounter), 2);
    ASSERT_TRUE(RunIntoMine(world, { 2000.0f, 0.0f, 2000.0f }));
    EXPECT_EQ(StateOf(kMine), 3) << "the player's touch sets it off";
    worldtest::PutPlayer(world, { 0.0f, 0.0f, 0.0f });
    ASSERT_TRUE(world.Step(90));
    EXPECT_EQ(overlay8_hopper_count(), 1);
    EXPECT_EQ(Bundles(), 0u);
    ASSERT_TRUE(RunIntoMine(world, { -2000.0f, 0.0f, 2000.0f }));
    worldtest::PutPlayer(world, { 0.0f, 0.0f, 0.0f });
    EXPECT_EQ(overlay8_hopper_count(), 0);
    ASSERT_TRUE(world.Step(45));
    EXPECT_EQ(Bundles(), 0u) << "the bundle comes two seconds into the scene";
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(Bundles(), 1u);
    ASSERT_TRUE(world.Step(150));
    EXPECT_EQ(Bundles(), 1u);
    EXPECT_EQ(StateOf(kCounter), 3);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("camera"), "camera(1)"));
}

TEST(BayMinesTest, AMineThatCannotReachThePlayerHopsInPlaceAndEveryThirdTryGivesUp) {
    auto kit = Field(false);
    // A ledge too high for the mine between it and the player.
    kit->Floor(2100.0f, 1700.0f, 2500.0f, 2300.0f, 120.0f);
    worldtest::WorldRun world(kit, kBayMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    worldtest::PutPlayer(world, { 2400.0f, 130.0f, 2000.0f });
    std::vector<float> factors;
    for (int frame = 0; frame < 150 && factors.size() < 4; frame++) {
        ASSERT_TRUE(world.Step());
        const float factor = baytest::LocalFloatOf(Find(kMine), 1);
        if (StateOf(kMine) == 2 && (factors.empty() || std::fabs(factors.back() - factor) > 1e-3f)) {
            factors.push_back(factor);
        }
        const ActorRecord* mine = Find(kMine);
        EXPECT_NEAR(mine->position.x, 2000.0f, 1e-3f) << "it hops in place";
    }
    ASSERT_GE(factors.size(), 4u);
    EXPECT_NEAR(factors[0], 0.8f, 1e-3f);
    EXPECT_NEAR(factors[1], 1.1f, 1e-3f);
    EXPECT_NEAR(factors[2], 0.9f, 1e-3f) << "the third try gives up: 1.4 lowered by 0.5 for the hop home";
    EXPECT_NEAR(factors[3], 1.2f, 1e-3f);
}

TEST(BayMinesTest, ATouchKnocksThePlayerBackAndSetsTheMineOff) {
    worldtest::WorldRun world(Field(false), kBayMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    world.ClearTrace();
    worldtest::PutPlayer(world, { 2000.0f, 0.0f, 2000.0f });
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(StateOf(kMine), 3);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("sound"), "sound(27)"));
}

} // namespace

}  // namespace bay_mines_test
