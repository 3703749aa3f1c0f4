// The ring challenge inside Jorrum (map 34): the rings must be passed in order within
// the countdown ring 1 starts; a wrong ring only sounds, leaving the ring area or
// running out of time starts it again at ring 1, and the eighth ring pays piece 28 and
// raises the water to 400, where it stands on every later visit. The rings are the
// map's own props, which its nodes bring to life as the ring kinds.
#include "CavernWorld.h"
#include "PadPlay.h"

#include "core2/ch/propobjects.h"
#include "core2/hud/plinketscore.h"
#include "core2/jv/cavern.h"
#include "core2/state/gamestate.h"
#include "core2/world/envobj.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cavern_ring_test {

namespace {

constexpr int32_t kInsideMap = 34;
constexpr int32_t kWater = 305;

// A floor with the water's mesh below it; the player enters within the ring area.
std::shared_ptr<qztest::WorldKitMap> InsideMap() {
    auto kit = caverntest::Flat();
    kit->MeshFloor(kWater, -1500.0f, 1500.0f, -500.0f, 1900.0f, -200.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    return kit;
}

// The height the water moves to (its surface bobs about it).
int32_t WaterLevel() {
    EnvAnimated* water = envobj_find_animated(kWater);
    return water != nullptr ? water->heightTarget : -1;
}

int32_t WaterHeight() {
    EnvAnimated* water = envobj_find_animated(kWater);
    return water != nullptr ? water->currentHeight : -1;
}

void Ring(worldtest::WorldRun& world, int32_t n) {
    world.game.OnGameThread([n] { overlay2_challenge_ring_passed(n); });
    ASSERT_TRUE(world.Step());
}

// The rings passed by hand; CavernRingTest.WalkingThroughTheMapsRingsPassesThemInOrderAndPassedRingsVanish is
// the pad case.
TEST(CavernRingTest, AWrongRingOnlySoundsAndRingOneStartsTheCountdown) {
    worldtest::WorldRun world(InsideMap(), kInsideMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(overlay2_challenge_next_ring(), 1);
    Ring(world, 3);
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string>{ "track(44)" });
    EXPECT_EQ(overlay2_challenge_next_ring(), 1);
    EXPECT_EQ(gamestate_item_get(6), 0);
    world.ClearTrace();
    Ring(world, 1);
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string>{ "track(43)" });
    EXPECT_TRUE(caverntest::Seen(world.TraceOf("item"), "item(6, 1)"));
    EXPECT_EQ(gamestate_item_get(6), 1);
    EXPECT_GE(gamestate_item_get(0), 2870) << "48 seconds of countdown";
    EXPECT_EQ(overlay2_challenge_next_ring(), 2);
    world.ClearTrace();
    Ring(world, 3);
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string>{ "track(44)" });
    EXPECT_EQ(overlay2_challenge_next_ring(), 2);
}

struct FailCase {
    const char* name;
    bool leaveArea;
};

// The rings given by hand and the player's place or the countdown forced;
// CavernRingPadFailTest plays both ways of failing with the pad.
class CavernRingFailTest : public testing::TestWithParam<FailCase> {};

TEST_P(CavernRingFailTest, TheChallengeFailsWithItsJingleAndStartsAgainAtRingOne) {
    worldtest::WorldRun world(InsideMap(), kInsideMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    // Before ring 1 nothing can fail.
    qztest::Seams().playerPosition = Vec3f{ 2000.0f, 0.0f, 0.0f };
    ASSERT_TRUE(world.Step(3));
    qztest::Seams().playerPosition.reset();
    EXPECT_TRUE(world.TraceOf("track").empty());
    Ring(world, 1);
    Ring(world, 2);
    ASSERT_EQ(overlay2_challenge_next_ring(), 3);
    world.ClearTrace();
    world.game.OnGameThread([] {
        if (GetParam().leaveArea) {
            qztest::Seams().playerPosition = Vec3f{ 0.0f, 0.0f, 2900.0f };
        } else {
            gamestate_item_set(6, 0);
        }
    });
    ASSERT_TRUE(world.Step(2));
    qztest::Seams().playerPosition.reset();
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string>{ "track(60)" });
    EXPECT_EQ(gamestate_item_get(6), 0);
    EXPECT_EQ(overlay2_challenge_next_ring(), 1) << "started again";
}

INSTANTIATE_TEST_SUITE_P(Ways, CavernRingFailTest,
                         testing::Values(FailCase{ "LeavingTheArea", true }, FailCase{ "TimeUp", false }),
                         [](const testing::TestParamInfo<FailCase>& info) { return info.param.name; });

// The rings passed by hand; CavernRingTest.WalkingThroughTheEightRingsInOrderPaysPiece28AndRaisesTheWater is the
// pad case.
TEST(CavernRingTest, TheEighthRingPaysPiece28AndRaisesTheWater) {
    worldtest::WorldRun world(InsideMap(), kInsideMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    const int32_t low = WaterHeight();
    ASSERT_NE(low, -1) << "the water object exists";
    for (int32_t n = 1; n <= 8; n++) {
        Ring(world, n);
    }
    EXPECT_EQ(overlay2_challenge_next_ring(), 9);
    EXPECT_EQ(gamestate_item_get(6), 0) << "the countdown stops";
    world.ClearTrace();
    ASSERT_TRUE(world.Step(31));
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string>{ "track(45)" });
    ASSERT_TRUE(world.Step(62));
    EXPECT_TRUE(caverntest::Seen(world.TraceOf("camera"), "camera(0)"));
    EXPECT_FALSE(caverntest::Logged("piece(28)").empty());
    EXPECT_EQ(WaterLevel(), 400);
    EXPECT_LT(WaterHeight(), 390) << "it rises over 12 s";
    ASSERT_TRUE(world.Step(12 * 30));
    EXPECT_NEAR(WaterHeight(), 400, 5);
}

TEST(CavernRingTest, WithPiece28KnownTheWaterAlreadyStandsAt400) {
    worldtest::WorldRun world(caverntest::Flat(), caverntest::kCavernMap);
    qztest::Seams().kitMaps[kInsideMap] = InsideMap();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { puzzlepiece_visit_set(28, 1); });
    ASSERT_TRUE(world.ChangeMap(kInsideMap));
    EXPECT_EQ(WaterLevel(), 400);
    EXPECT_NEAR(WaterHeight(), 400, 5);
    EXPECT_EQ(overlay2_challenge_next_ring(), 0) << "no challenge runs";
}

// Two of the map's ring props across the player's way along z, ring 2 at z 300 and ring
// 1 at z 600, each promoted to its ring kind by its node (249 for ring 1, 250 for ring 2).
constexpr Vec3i kRingTwo = { 0, 0, 300 };
constexpr Vec3i kRingOne = { 0, 0, 600 };

std::shared_ptr<qztest::WorldKitMap> RingsMap() {
    auto kit = InsideMap();
    kit->Prop(qztest::KitModelProp(30, kRingOne));
    kit->Spawn(249, kRingOne);
    kit->Prop(qztest::KitModelProp(31, kRingTwo));
    kit->Spawn(250, kRingTwo);
    return kit;
}

// The ring objects' state words by ring number.
int32_t RingState(int32_t number) {
    for (int32_t n = 0; n < propobject_count(); n++) {
        const PropObject* object = propobject_get(n);
        if (object->kind >= 5 && object->kind <= 12 && static_cast<int32_t>(object->data[0]) == number) {
            return static_cast<int32_t>(object->data[1]);
        }
    }
    return -1;
}

bool WalkTo(worldtest::WorldRun& world, float z) {
    return worldtest::PadPlay(world).WalkTo({ 0.0f, 0.0f, z }, 30.0f);
}

TEST(CavernRingTest, WalkingThroughTheMapsRingsPassesThemInOrderAndPassedRingsVanish) {
    worldtest::WorldRun world(RingsMap(), kInsideMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_EQ(RingState(1), 1) << "the ring to pass next";
    ASSERT_EQ(RingState(2), 0);
    world.ClearTrace();
    // Through ring 2 first: the wrong ring; then through ring 1.
    ASSERT_TRUE(WalkTo(world, 450.0f));
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string>{ "track(44)" });
    EXPECT_EQ(overlay2_challenge_next_ring(), 1);
    world.ClearTrace();
    ASSERT_TRUE(WalkTo(world, 800.0f));
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string>{ "track(43)" });
    EXPECT_EQ(overlay2_challenge_next_ring(), 2);
    EXPECT_EQ(gamestate_item_get(6), 1) << "the countdown runs";
    EXPECT_EQ(RingState(1), 2) << "passed, it vanishes";
    EXPECT_EQ(RingState(2), 1);
    // Back through ring 1, which tests nothing once passed, and through ring 2.
    world.ClearTrace();
    ASSERT_TRUE(WalkTo(world, 100.0f));
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string>{ "track(43)" });
    EXPECT_EQ(overlay2_challenge_next_ring(), 3);
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(RingState(1), 3) << "gone a second after its pass";
}

class CavernRingPadFailTest : public testing::TestWithParam<FailCase> {};

// The player walks out of the ring area before ring 1 (nothing fails), then through
// ring 1, and either walks out of the area again or stands until the countdown runs
// out: the challenge fails with its jingle and starts again at ring 1.
TEST_P(CavernRingPadFailTest, WalkedOutOrOutOfTimeTheChallengeStartsAgainAtRingOne) {
    worldtest::WorldRun world(RingsMap(), kInsideMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    worldtest::PadPlay pad(world);
    const Vec3f outside = { 1800.0f, 0.0f, 0.0f };
    ASSERT_TRUE(pad.WalkTo(outside));
    EXPECT_TRUE(world.TraceOf("track").empty()) << "before ring 1 nothing can fail";
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, 100.0f }));
    ASSERT_TRUE(WalkTo(world, 800.0f));
    ASSERT_EQ(overlay2_challenge_next_ring(), 2) << "ring 1 passed";
    ASSERT_EQ(gamestate_item_get(6), 1);
    world.ClearTrace();
    const auto failed = [&world] { return caverntest::Seen(world.TraceOf("track"), "track(60)"); };
    if (GetParam().leaveArea) {
        ASSERT_TRUE(worldtest::PlayUntil(world, failed, 300, [&pad, outside](int32_t) { pad.WalkToward(outside); }))
            << "walked out without failing";
    } else {
        ASSERT_TRUE(worldtest::StepUntil(world, 50 * 30, failed)) << "the countdown never ran out";
    }
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string>{ "track(60)" });
    EXPECT_EQ(gamestate_item_get(6), 0);
    EXPECT_EQ(overlay2_challenge_next_ring(), 1) << "started again";
}

INSTANTIATE_TEST_SUITE_P(Ways, CavernRingPadFailTest,
                         testing::Values(FailCase{ "LeavingTheArea", true }, FailCase{ "TimeUp", false }),
                         [](const testing::TestParamInfo<FailCase>& info) { return info.param.name; });

// The eight rings in a row along z through the ring area, ring n at z -2400 + 600 (n - 1);
// the player enters before ring 1 with the water's mesh aside.
std::shared_ptr<qztest::WorldKitMap> RowMap() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i{ -2, -1, -3 }, Vec3i{ 1, 0, 2 });
    kit->Floor(-1000.0f, -2900.0f, 1000.0f, 2800.0f, 0.0f);
    kit->MeshFloor(kWater, -1500.0f, 1500.0f, -1100.0f, 1900.0f, -200.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, -2800 }, 0));
    for (int32_t n = 1; n <= 8; n++) {
        const Vec3i at = { 0, 0, -2400 + 600 * (n - 1) };
        kit->Prop(qztest::KitModelProp(29 + n, at));
        kit->Spawn(248 + n, at);
    }
    return kit;
}

TEST(CavernRingTest, WalkingThroughTheEightRingsInOrderPaysPiece28AndRaisesTheWater) {
    worldtest::WorldRun world(RowMap(), kInsideMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_NE(WaterHeight(), -1) << "the water object exists";
    ASSERT_TRUE(worldtest::PadPlay(world).WalkTo({ 0.0f, 0.0f, 2100.0f }, 30.0f, 600));
    EXPECT_EQ(overlay2_challenge_next_ring(), 9) << "all eight passed";
    const auto tracks = world.TraceOf("track");
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(43)"), 8) << "no wrong ring";
    ASSERT_TRUE(world.Step(100));
    EXPECT_TRUE(caverntest::Seen(world.TraceOf("track"), "track(45)"));
    EXPECT_FALSE(caverntest::Logged("piece(28)").empty());
    EXPECT_EQ(WaterLevel(), 400);
}

} // namespace

}  // namespace cavern_ring_test
