// The water steps of the pyramid: while the player holds the floor plate the step's gate
// slides; three hits while it slides break it, the water rises one step at once and the
// step is saved 3.5 s later; the next gate comes out; a revisit shows the step reached.
#include "DesertWorld.h"

#include "core2/level/world_actors.h"
#include "core2/state/flags_bitfield.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace desert_water_test {

namespace {

using deserttest::kPyramidMap;
using deserttest::kValleyMap;

constexpr int32_t kSurface = 797;
constexpr int32_t kPlate = 648;
constexpr Vec3f kPlateAt = { 0.0f, 0.0f, 0.0f };

enum GateState { kHidden = 1, kComingOut = 2, kWaiting = 3, kBack = 4, kSliding = 5, kBreaking = 6 };

std::shared_ptr<qztest::WorldKitMap> Pyramid(bool surface = true) {
    auto kit = deserttest::Wide();
    if (surface) {
        kit->Spawn(kSurface, { 67, 1375, 400 });
    }
    kit->Spawn(kPlate, { 0, 0, 0 });
    kit->Draw(1026);
    for (int32_t gate = 645; gate <= 647; gate++) {
        kit->Spawn(gate, { 2000, 0, 1500 + 500 * (gate - 645) });
    }
    return kit;
}

// The player set on the plate and the gates' egg hook called by hand; beside these
// cases DesertWaterEggsTest breaks every gate with the pad.
class DesertWaterTest : public testing::Test {
  protected:
    // Boots on the valley with the water step already reached, then enters the pyramid.
    void Enter(int32_t step, bool surface = true) {
        qztest::Seams().kitMaps[kPyramidMap] = Pyramid(surface);
        ASSERT_TRUE(world.Boot());
        world.game.OnGameThread([step] { flags_progress_write_bits(248, static_cast<uint32_t>(step), 2); });
        ASSERT_TRUE(world.ChangeMap(kPyramidMap));
        world.ClearTrace();
    }

    ActorRecord* Gate(int32_t id) { return actor_find_by_id(id); }

    float WaterHeight() {
        const ActorRecord* surface = actor_find_by_id(kSurface);
        return surface != nullptr ? surface->position.y : -1.0f;
    }

    // Steps with the player standing on the plate, until the gate is in state (or frames).
    bool HoldUntil(int32_t id, int32_t state, int32_t frames) {
        for (int32_t frame = 0; frame < frames; frame++) {
            worldtest::PutPlayer(world, kPlateAt);
            if (!world.Step()) {
                return false;
            }
            if (Gate(id) != nullptr && actor_state_get(Gate(id)) == state) {
                return true;
            }
        }
        return false;
    }

    void Hit(int32_t id) {
        world.game.OnGameThread([this, id] {
            if (ActorRecord* gate = Gate(id)) {
                egg_hit_kind187(gate->marker);
            }
        });
    }

    worldtest::WorldRun world { deserttest::Wide(), kValleyMap };
};

TEST_F(DesertWaterTest, HoldingThePlateAndThreeHitsBreakTheGateAndRaiseTheWaterOneStep) {
    Enter(0);
    ASSERT_NE(Gate(645), nullptr);
    EXPECT_EQ(actor_state_get(Gate(646)), kHidden);
    EXPECT_FLOAT_EQ(WaterHeight(), 1375.0f);
    ASSERT_TRUE(HoldUntil(645, kSliding, 6 * 30)) << "out in 2 s, then 3 s of waiting";
    EXPECT_TRUE(overlay4_plate_is_held());
    for (int32_t hit = 0; hit < 3; hit++) {
        Hit(645);
        worldtest::PutPlayer(world, kPlateAt);
        ASSERT_TRUE(world.Step(2));
    }
    EXPECT_EQ(actor_state_get(Gate(645)), kBreaking);
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("track"), "track(43)"), 3u) << "two hits and the break";
    // Breaking, then retreating; the water rises at the gate's end.
    int32_t frames = 0;
    while (Gate(645) != nullptr && frames < 10 * 30) {
        ASSERT_TRUE(world.Step());
        frames++;
    }
    ASSERT_EQ(Gate(645), nullptr) << "the broken gate removed itself";
    EXPECT_EQ(overlay4_water_step_get(), 0) << "the step is saved later";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("camera"), "camera(8)"));
    ASSERT_TRUE(world.Step(45));
    EXPECT_GT(WaterHeight(), 1375.0f);
    EXPECT_LT(WaterHeight(), 1725.0f);
    ASSERT_TRUE(world.Step(45));
    EXPECT_FLOAT_EQ(WaterHeight(), 1725.0f) << "350 units in 3 s";
    world.ClearTrace();
    ASSERT_TRUE(world.Step(16));
    EXPECT_EQ(world.TraceOf("flag"), (std::vector<std::string> { "flag(0, 248, 1)" })) << "3.5 s after the break";
    EXPECT_EQ(overlay4_water_step_get(), 1);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("camera"), "camera(22)"));
    EXPECT_EQ(actor_state_get(Gate(646)), kComingOut) << "the next gate comes out";
}

TEST_F(DesertWaterTest, HitsCountOnlyWhileTheGateSlidesAndLettingGoReturnsItToWaiting) {
    Enter(0);
    ASSERT_TRUE(HoldUntil(645, kWaiting, 3 * 30));
    for (int32_t hit = 0; hit < 3; hit++) {
        Hit(645);
        ASSERT_TRUE(world.Step());
    }
    ASSERT_TRUE(HoldUntil(645, kSliding, 4 * 30));
    EXPECT_TRUE(world.TraceOf("track").empty()) << "hits while waiting are dropped";
    // Let go in mid-slide: back to waiting with no time left to wait.
    worldtest::PutPlayer(world, { -3000.0f, 0.0f, 3000.0f });
    ASSERT_TRUE(world.Step(10));
    ASSERT_EQ(actor_state_get(Gate(645)), kWaiting);
    ASSERT_TRUE(HoldUntil(645, kSliding, 3));
    Hit(645);
    worldtest::PutPlayer(world, kPlateAt);
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(world.TraceOf("track"), (std::vector<std::string> { "track(43)" }));
}

struct RevisitCase {
    int32_t step;
    int32_t out;
    float height;
    bool plate;
};

class DesertWaterRevisitTest : public DesertWaterTest, public testing::WithParamInterface<RevisitCase> {};

TEST_P(DesertWaterRevisitTest, ARevisitShowsTheStepReached) {
    const RevisitCase& c = GetParam();
    Enter(c.step);
    ASSERT_TRUE(world.Step(2));
    for (int32_t gate = 645; gate <= 647; gate++) {
        const int32_t step = gate - 645;
        if (step < c.step) {
            EXPECT_EQ(Gate(gate), nullptr) << gate;
        } else {
            ASSERT_NE(Gate(gate), nullptr) << gate;
            EXPECT_EQ(actor_state_get(Gate(gate)), gate == c.out ? kComingOut : kHidden) << gate;
        }
    }
    EXPECT_FLOAT_EQ(WaterHeight(), c.height);
    EXPECT_EQ(actor_find_by_id(kPlate) != nullptr, c.plate);
    EXPECT_FLOAT_EQ(overlay4_water_height(c.step), c.height);
}

INSTANTIATE_TEST_SUITE_P(Steps, DesertWaterRevisitTest,
                         testing::Values(RevisitCase { 1, 646, 1725.0f, true }, RevisitCase { 2, 647, 2075.0f, true },
                                         RevisitCase { 3, 0, 2425.0f, false }),
                         [](const testing::TestParamInfo<RevisitCase>& info) {
                             return "Step" + std::to_string(info.param.step);
                         });

// The last gate and a map without the water surface.
struct BreakCase {
    const char* name;
    int32_t step;
    bool surface;
    int32_t camera;
    bool finalTrack;
};

class DesertWaterBreakTest : public DesertWaterTest, public testing::WithParamInterface<BreakCase> {};

TEST_P(DesertWaterBreakTest, TheBreakSavesTheNextStep) {
    const BreakCase& c = GetParam();
    Enter(c.step, c.surface);
    const int32_t id = 645 + c.step;
    ASSERT_TRUE(HoldUntil(id, kBack, 6 * 30));
    for (int32_t hit = 0; hit < 3; hit++) {
        Hit(id);
        worldtest::PutPlayer(world, kPlateAt);
        ASSERT_TRUE(world.Step(2));
    }
    ASSERT_TRUE(world.Step(10 * 30));
    EXPECT_EQ(Gate(id), nullptr);
    EXPECT_EQ(overlay4_water_step_get(), c.step + 1);
    EXPECT_EQ(worldtest::Seen(world.TraceOf("track"), "track(45)"), c.finalTrack);
    EXPECT_EQ(worldtest::Seen(world.TraceOf("camera"), "camera(" + std::to_string(c.camera) + ")"), !c.finalTrack);
    if (c.surface) {
        EXPECT_FLOAT_EQ(WaterHeight(), overlay4_water_height(c.step + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Gates, DesertWaterBreakTest,
                         testing::Values(BreakCase { "LastGate", 2, true, 24, true },
                                         BreakCase { "NoSurface", 0, false, 22, false }),
                         [](const testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

} // namespace

}  // namespace desert_water_test
