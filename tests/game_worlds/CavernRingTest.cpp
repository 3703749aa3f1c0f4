// The ring challenge inside Jorrum (map 34): the rings must be passed in order within
// the countdown ring 1 starts; a wrong ring only sounds, leaving the ring area or
// running out of time starts it again at ring 1, and the eighth ring pays piece 28 and
// raises the water to 400, where it stands on every later visit.
#include "CavernWorld.h"

#include "core2/hud/plinketscore.h"
#include "core2/jv/cavern.h"
#include "core2/state/gamestate.h"
#include "core2/world/envobj.h"

#include <gtest/gtest.h>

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

// Two rings across the player's way along z, ring 1 at z 0 and ring 2 at z 600 (the
// ring-object module that would run them is not built: the case runs their kind).
struct Rings {
    RingObject first {};
    RingObject second {};

    void Init() {
        first.position = { 0.0f, 0.0f, 0.0f };
        second.position = { 0.0f, 0.0f, 600.0f };
        first.scalar = second.scalar = 1.0f;
        overlay2_ring_init_1(&first);
        overlay2_ring_init_2(&second);
    }
    // One frame of both rings, with the player at (x, z).
    void Frame(worldtest::WorldRun& world, float z, float x = 0.0f) {
        qztest::Seams().playerPosition = Vec3f{ x, -50.0f, z };
        world.game.OnGameThread([this] {
            overlay2_ring_update(&first, 1.0f / 30.0f);
            overlay2_ring_update(&second, 1.0f / 30.0f);
        });
        ASSERT_TRUE(world.Step());
    }
    int32_t StateOf(const RingObject& ring) const { return static_cast<int32_t>(ring.local[1]); }
};

TEST(CavernRingTest, SwimmingThroughTheRingsInOrderPassesThemAndPassedRingsVanish) {
    worldtest::WorldRun world(InsideMap(), kInsideMap);
    ASSERT_TRUE(world.Boot());
    Rings rings;
    world.game.OnGameThread([&rings] { rings.Init(); });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(rings.first.draw, overlay2_ring_draw);
    rings.Frame(world, 300.0f);
    EXPECT_EQ(rings.StateOf(rings.first), 1) << "the ring to pass next";
    EXPECT_EQ(rings.StateOf(rings.second), 0);
    world.ClearTrace();
    // Through ring 2 first: the wrong ring.
    rings.Frame(world, 700.0f);
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string>{ "track(44)" });
    EXPECT_EQ(overlay2_challenge_next_ring(), 1);
    // Back through ring 1 far from its middle: no pass.
    world.ClearTrace();
    rings.Frame(world, -100.0f, 400.0f);
    EXPECT_TRUE(world.TraceOf("track").empty());
    EXPECT_EQ(overlay2_challenge_next_ring(), 1);
    // Forward through its middle: the pass.
    rings.Frame(world, 100.0f);
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string>{ "track(43)" });
    EXPECT_EQ(overlay2_challenge_next_ring(), 2);
    rings.Frame(world, 100.0f);
    EXPECT_EQ(rings.StateOf(rings.first), 2) << "passed, it vanishes";
    EXPECT_NE(rings.first.flags & RING_OBJECT_HIDDEN, 0u);
    EXPECT_EQ(rings.StateOf(rings.second), 1);
    // Through ring 1 again, backwards and forwards: a vanished ring tests nothing.
    world.ClearTrace();
    rings.Frame(world, -100.0f);
    rings.Frame(world, 100.0f);
    EXPECT_TRUE(world.TraceOf("track").empty());
    for (int frame = 0; frame < 30; frame++) {
        rings.Frame(world, 100.0f);
    }
    EXPECT_EQ(rings.StateOf(rings.first), 3) << "gone a second after its pass";
    rings.Frame(world, 700.0f);
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string>{ "track(43)" });
    EXPECT_EQ(overlay2_challenge_next_ring(), 3);
    qztest::Seams().playerPosition.reset();
}

} // namespace
