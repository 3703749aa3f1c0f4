// The crank beside Jorrum: each pass of the player walking through it turns it, the
// third pass plays the scene of the raised whale (cameras, piece 23, its text) and
// Jorrum starts rising 5 s after it; staying inside after a pass counts that pass once.
#include "CavernWorld.h"
#include "PadPlay.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/jv/cavern.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

namespace cavern_crank_test {

namespace {

using caverntest::kCavernMap;
using caverntest::Seen;

constexpr int32_t kCrankId = 60;
constexpr int32_t kCrankModel = 1065;
constexpr float kFramesPerSecond = 30.0f;
// Either side of the crank's plane of passage (z 0), beyond its reach.
constexpr Vec3f kFront = { 5700.0f, -2700.0f, 450.0f };
constexpr Vec3f kBehind = { 5700.0f, -2700.0f, -450.0f };

// Ground under the crank's fixed place; the player enters behind it, facing it. The
// crank is drawn with a model of radius 100, which the player's touch reaches when he
// walks through its middle.
std::shared_ptr<qztest::WorldKitMap> CrankMap() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i{ 4, -3, -1 }, Vec3i{ 6, 0, 0 });
    kit->Floor(4000.0f, -1000.0f, 7000.0f, 1000.0f, -2700.0f);
    kit->Spawn(kCrankId, { 5700, -2620, -20 });
    kit->Draw(kCrankModel);
    kit->Node(qztest::KitEntryPoint(1, { 5700, -2690, -600 }, 0));
    return kit;
}

ActorRecord* Crank() {
    return actor_find_by_id(kCrankId);
}

int32_t CrankState() {
    ActorRecord* crank = Crank();
    return crank != nullptr ? actor_state_get(crank) : -1;
}

void PlayerAt(float z) {
    qztest::Seams().playerPosition = Vec3f{ 5700.0f, -2650.0f, z };
}

// One frame of the player inside the crank, at z.
void Inside(worldtest::WorldRun& world, float z) {
    world.game.OnGameThread([z] {
        PlayerAt(z);
        marker_collision_callback_call(Crank()->marker, player_marker_get(), 1);
    });
    ASSERT_TRUE(world.Step());
}

// A pass: a frame in front of the crank untouched, then one inside behind its plane.
void Pass(worldtest::WorldRun& world) {
    PlayerAt(100.0f);
    ASSERT_TRUE(world.Step());
    Inside(world, -100.0f);
}

// Walks through the crank to the far side until the crank answers the pass.
bool WalkThrough(worldtest::WorldRun& world, const Vec3f& to, int32_t state) {
    worldtest::PadPlay pad(world);
    return worldtest::PlayUntil(world, [state] { return CrankState() == state; }, 150,
                                [&pad, to](int32_t) { pad.SteerAt(to); });
}

TEST(CavernCrankTest, ThePlayersThirdWalkThroughPlaysTheSceneAndRaisesJorrum) {
    worldtest::WorldRun world(CrankMap(), kCavernMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_NE(Crank(), nullptr);
    EXPECT_EQ(CrankState(), 1);
    EXPECT_FLOAT_EQ(Crank()->position.x, 5700.0f);
    const Vec3f sides[] = { kFront, kBehind };
    for (int pass = 0; pass < 2; pass++) {
        ASSERT_TRUE(WalkThrough(world, sides[pass], 2)) << "pass " << pass;
        ASSERT_TRUE(world.Step(15));
        EXPECT_NEAR(Crank()->pitch, 15.0f, 2.0f) << "half of its 30-degree turn";
        // On out of its reach while it turns back.
        ASSERT_TRUE(worldtest::PadPlay(world).WalkTo(sides[pass]));
        ASSERT_TRUE(worldtest::PlayUntil(world, [] { return CrankState() == 1; }, 60, [](int32_t) {}))
            << "turned back";
    }
    EXPECT_TRUE(Seen(world.TraceOf("sound"), "sound(1004)"));
    world.ClearTrace();
    ASSERT_TRUE(WalkThrough(world, kFront, 4));
    // Each happening of the scene, looked for two frames either side of its time.
    const std::pair<const char*, float> expected[] = {
        { "camera(0)", 0.0f },  { "rise", 5.0f },       { "camera(1)", 5.5f },    { "camera(2)", 7.0f },
        { "camera(3)", 12.5f }, { "piece(23)", 13.0f }, { "dialog(3372)", 18.0f },
    };
    const auto happened = [&world](const std::string& what) {
        if (what == "rise") {
            return overlay2_jorrum_state() == 2;
        }
        return Seen(world.Trace(), what) || !caverntest::Logged(what).empty();
    };
    int frame = 0;
    for (const auto& [what, seconds] : expected) {
        const int due = static_cast<int>(seconds * kFramesPerSecond + 0.5f);
        if (due - 2 > frame) {
            ASSERT_TRUE(world.Step(due - 2 - frame));
            frame = due - 2;
            EXPECT_FALSE(happened(what)) << what << " before its time";
        }
        ASSERT_TRUE(world.Step(due + 2 - frame));
        frame = due + 2;
        EXPECT_TRUE(happened(what)) << what << " by its time";
    }
    EXPECT_EQ(CrankState(), 5);
    EXPECT_NEAR(Crank()->pitch, 180.0f, 0.5f);
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(45)"));
    ASSERT_TRUE(world.Step(12 * 30));
    EXPECT_EQ(overlay2_jorrum_state(), 3) << "Jorrum raised";
}

// The crossing's own arithmetic, the touch given by hand: a player who stays inside
// after a pass, back and forth through the plane, has passed once.
// ThePlayersThirdWalkThroughPlaysTheSceneAndRaisesJorrum is the pad case.
TEST(CavernCrankTest, StayingInsideAfterAPassCountsItOnce) {
    worldtest::WorldRun world(CrankMap(), kCavernMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    Pass(world);
    ASSERT_EQ(CrankState(), 2);
    // Back and forth through its plane without leaving it, past its turn and return.
    for (int frame = 0; frame < 75; frame++) {
        Inside(world, frame % 2 == 0 ? 100.0f : -100.0f);
    }
    EXPECT_EQ(CrankState(), 1) << "one pass turned it once";
    PlayerAt(100.0f);
    ASSERT_TRUE(world.Step());
    Inside(world, -100.0f);
    EXPECT_EQ(CrankState(), 2) << "the second pass, not the last";
    ASSERT_TRUE(world.Step(65));
    Pass(world);
    EXPECT_EQ(CrankState(), 4) << "the third pass";
    qztest::Seams().playerPosition.reset();
}

} // namespace

}  // namespace cavern_crank_test
