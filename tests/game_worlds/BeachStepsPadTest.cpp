// The beach's step sequence played by the pad: six spots on the sand, each a trigger
// whose box reaches just above the surface, so the player touches it as he lands on
// it. A pound onto the spot takes its step, a plain jump onto it does not, a spot out
// of order does nothing, and the sixth raises the prize.
#include "CoopFake.h"
#include "PadPlay.h"
#include "WorldRun.h"

#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core2/actor/abilityprogress.h"
#include "core2/jqc/beach.h"
#include "core2/level/world_actors.h"
#include "core2/world/cubegrid.h"
#include "core2/state/gameloop.h"
#include "core2/map/gsworld.h"
#include "core2/hud/text_menus_hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace beach_steps_pad_test {

namespace {

using worldtest::PadPlay;
using worldtest::WorldRun;

constexpr int32_t kBeachMap = 7;
constexpr int32_t kSpotRadius = 150;
// The trigger's centre below the sand: its box ends 10 above the surface.
constexpr int32_t kSpotDepth = kSpotRadius - 10;

const Vec3i kSpots[] = { { -700, 0, -700 }, { -700, 0, 700 }, { 700, 0, 700 },
                         { 700, 0, -700 },  { 0, 0, -1000 },  { 0, 0, 1000 } };

Vec3f SpotAt(int32_t n) {
    return { static_cast<float>(kSpots[n].x), 0.0f, static_cast<float>(kSpots[n].z) };
}

std::shared_ptr<qztest::WorldKitMap> StepMap() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -3, -1, -3 }, Vec3i { 2, 1, 2 });
    kit->Floor(-3000, -3000, 3000, 3000, 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    for (int32_t n = 0; n < 6; n++) {
        NodeProp trigger =
            qztest::KitNode(4, 70 + n, { kSpots[n].x, -kSpotDepth, kSpots[n].z }, kSpotRadius);
        trigger.triggerId = static_cast<uint8_t>(marker_kind_trigger_id(0)); // the player's marker kind
        kit->Node(trigger);
    }
    return kit;
}

bool Seen(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(),
                       [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

class BeachStepsPadTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(world.Boot());
        world.game.OnGameThread([] {
            ability_learn_all();
            overlay5_reset_state();
        });
        ASSERT_TRUE(world.Step(2));
    }

    // From 250 short of spot n (on the side toward the middle), a pound onto it.
    bool PoundOnSpot(int32_t n) {
        const Vec3f spot = SpotAt(n);
        const float length = std::hypot(spot.x, spot.z);
        const Vec3f before = { spot.x * (1.0f - 250.0f / length), 0.0f, spot.z * (1.0f - 250.0f / length) };
        return pad.WalkTo(before, 30.0f) && pad.Idle(4) && pad.PoundOnto(spot) && pad.Idle(4) && worldtest::ReadAway(world);
    }

    worldtest::CoopFake team;
    WorldRun world { StepMap(), kBeachMap };
    PadPlay pad { world };
};

TEST_F(BeachStepsPadTest, PoundsOnTheSpotsInOrderTakeTheStepsAndRaiseThePrize) {
    // The third spot out of order first: nothing.
    ASSERT_TRUE(PoundOnSpot(2));
    EXPECT_EQ(overlay5_step_counter(), 0) << "a step out of order";
    for (int32_t n = 0; n < 6; n++) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(PoundOnSpot(n));
        ASSERT_EQ(overlay5_step_counter(), n == 5 ? 6 : n + 1);
    }
    ASSERT_TRUE(pad.Idle(10));
    const auto trace = world.Trace();
    EXPECT_TRUE(Seen(trace, "dialog(2584)")) << "the first step's text";
    EXPECT_TRUE(Seen(trace, "dialog(2585)")) << "the fifth step's text";
    EXPECT_TRUE(Seen(trace, "dialog(2583)")) << "the prize's text";
    EXPECT_TRUE(Seen(trace, "spawn(244, 0, 0, 1000)")) << "the prize rises on the last spot";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "spawn(85, 7667, 717, 1676)"), 1) << "the last step's marker";
    EXPECT_EQ((team.puzzleBits[{ kBeachMap, 9 }]), 63) << "told to the team";
}

TEST_F(BeachStepsPadTest, WalkingOrJumpingOntoTheFirstSpotTakesNoStep) {
    ASSERT_TRUE(pad.WalkTo(SpotAt(0), 30.0f));
    ASSERT_TRUE(pad.Idle(4));
    EXPECT_EQ(overlay5_step_counter(), 0) << "walked on";
    ASSERT_TRUE(pad.WalkTo({ -450.0f, 0.0f, -450.0f }, 30.0f));
    ASSERT_TRUE(pad.Face(SpotAt(0)));
    // A jump toward the spot, the stick held until he lands.
    const Vec3f spot = SpotAt(0);
    for (int32_t frame = 0; frame < 40; frame++) {
        const Vec3f at = PadPlay::Position();
        pad.StickToward(vec3f_yaw_to(&at, &spot), 0.6f, frame < 6 ? PAD_BIT_A : 0);
        ASSERT_TRUE(world.Step());
    }
    ASSERT_TRUE(pad.Idle(4));
    EXPECT_EQ(overlay5_step_counter(), 0) << "jumped on";
    ASSERT_TRUE(PoundOnSpot(0));
    EXPECT_EQ(overlay5_step_counter(), 1) << "pounded on";
}

// The last step blocks the pause menu for 0.1 s; a map change asked for at once (as a
// level's exit asks for it) still lifts it.
TEST_F(BeachStepsPadTest, TheLastStepsPauseBlockIsLiftedWhenTheMapChangesAtOnce) {
    constexpr int32_t kOtherMap = 10;
    auto other = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    other->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    qztest::Seams().kitMaps[kOtherMap] = other;
    for (int32_t n = 0; n < 5; n++) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(PoundOnSpot(n));
        ASSERT_EQ(overlay5_step_counter(), n + 1);
    }
    const Vec3f spot = SpotAt(5);
    ASSERT_TRUE(pad.WalkTo({ spot.x, 0.0f, spot.z - 250.0f }, 30.0f));
    ASSERT_TRUE(pad.Idle(4));
    ASSERT_TRUE(pad.PoundOnto(spot));
    ASSERT_EQ(overlay5_step_counter(), 6);
    ASSERT_FALSE(pausemenu_allowed()) << "the last step blocks the pause menu";
    world.game.OnGameThread([] { gameloop_map_change_request(kOtherMap, 0, 0); });
    ASSERT_TRUE(worldtest::PlayUntil(world, [] { return map_current_id() == kOtherMap; }, 60, [](int32_t) {}));
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(pausemenu_allowed());
}

} // namespace

}  // namespace beach_steps_pad_test
