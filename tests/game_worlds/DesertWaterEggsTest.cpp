// The pyramid's water gate struck by the player's own eggs: standing on the floor plate
// the player watches the step's gate come out and slide, and eggs shot at it through the
// pad reach its hit hook; three hits while it slides break it.
#include "DesertWorld.h"
#include "PadPlay.h"

#include "core2/actor/abilityprogress.h"
#include "core2/qv/desert.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

namespace desert_water_eggs_test {

namespace {

using deserttest::kPyramidMap;
using deserttest::kValleyMap;

constexpr int32_t kEggAbility = 6;
constexpr int32_t kGate = 645;
constexpr Vec3f kPlateAt = { 2000.0f, 0.0f, 1100.0f };
constexpr Vec3f kGateHome = { 2000.0f, 0.0f, 1500.0f };
enum GateState { kSlidingBack = 4, kSliding = 5, kBreaking = 6 };

// The surface, the plate 400 in front of the first gate, the other gates out of the way.
std::shared_ptr<qztest::WorldKitMap> Pyramid() {
    auto kit = deserttest::Wide();
    kit->Spawn(797, { 67, 1375, 400 });
    kit->Spawn(648, { 2000, 0, 1100 });
    kit->Draw(1026);
    kit->Spawn(kGate, { 2000, 0, 1500 });
    kit->Draw(998);
    kit->Spawn(646, { -2000, 0, 4000 });
    kit->Spawn(647, { -2000, 0, 5000 });
    return kit;
}

int32_t GateState(int32_t id = kGate) {
    const ActorRecord* gate = actor_find_by_id(id);
    return gate != nullptr ? actor_state_get(gate) : -1;
}

// The pyramid past its first gate: the plate where it was, the second gate where the
// first stood and the third beside it.
constexpr Vec3f kThirdGateAt = { 2400.0f, 0.0f, 1500.0f };

std::shared_ptr<qztest::WorldKitMap> PyramidPastTheFirstGate() {
    auto kit = deserttest::Wide();
    kit->Spawn(797, { 67, 1375, 400 });
    kit->Spawn(648, { 2000, 0, 1100 });
    kit->Draw(1026);
    kit->Spawn(646, { 2000, 0, 1500 });
    kit->Spawn(647, { 2400, 0, 1500 });
    kit->Draw(998);
    return kit;
}

// Stands on the plate, facing the gate, until it slides; then shoots eggs at it from the
// pad until it breaks.
void BreakFromThePlate(worldtest::PadPlay& pad, worldtest::WorldRun& world, int32_t id, const Vec3f& gate) {
    ASSERT_TRUE(pad.WalkTo(kPlateAt, 20.0f, 900));
    ASSERT_TRUE(pad.TurnTo(gate));
    ASSERT_TRUE(worldtest::StepUntil(world, 10 * 30, [id] { return GateState(id) == kSliding || GateState(id) == kSlidingBack; }))
        << id << " slides while the plate is held: " << GateState(id);
    for (int32_t shot = 0; shot < 40 && GateState(id) != kBreaking && GateState(id) != -1; shot++) {
        ASSERT_TRUE(pad.EggsForward(1));
    }
    EXPECT_TRUE(GateState(id) >= kBreaking || GateState(id) == -1) << id << " broken: " << GateState(id);
}

TEST(DesertWaterEggsTest, EggsShotFromThePlateBreakTheSlidingGate) {
    worldtest::WorldRun world(Pyramid(), kPyramidMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        ability_set_optional_event(kEggAbility, 1, 0);
        ability_hints_show_all();
        gamestate_item_set(ITEM_EGGS, 100);
    });
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo(kPlateAt, 20.0f, 900));
    ASSERT_TRUE(pad.Face(kGateHome));
    for (int32_t frame = 0; frame < 8 * 30 && GateState() != kSliding && GateState() != kSlidingBack; frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_TRUE(GateState() == kSliding || GateState() == kSlidingBack) << "the plate is held: " << GateState();
    world.ClearTrace();
    for (int32_t shot = 0; shot < 40 && GateState() != kBreaking && GateState() != -1; shot++) {
        ASSERT_TRUE(pad.EggsForward(1));
    }
    EXPECT_TRUE(GateState() >= kBreaking || GateState() == -1) << "broken: " << GateState();
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("track"), "track(43)"), 3u) << "two hits and the break";
    EXPECT_LT(gamestate_item_get(ITEM_EGGS), 97) << "the player's own eggs";
}

} // namespace

namespace {

// A game whose save holds the first step enters the pyramid; from the plate the player
// breaks the second gate and, once it is saved and the third comes out, the third, which
// raises the water to its last step.
TEST(DesertWaterEggsTest, PastTheFirstGateTheSecondAndThirdBreakUnderThePlayersEggs) {
    worldtest::WorldRun world(deserttest::Wide(), kValleyMap);
    qztest::Seams().kitMaps[kPyramidMap] = PyramidPastTheFirstGate();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        flags_progress_write_bits(248, 1, 2);
        ability_set_optional_event(kEggAbility, 1, 0);
        ability_hints_show_all();
        gamestate_item_set(ITEM_EGGS, 100);
    });
    ASSERT_TRUE(world.ChangeMap(kPyramidMap));
    ASSERT_EQ(overlay4_water_step_get(), 1);
    worldtest::PadPlay pad(world);
    BreakFromThePlate(pad, world, 646, kGateHome);
    ASSERT_TRUE(worldtest::StepUntil(world, 15 * 30, [] { return overlay4_water_step_get() == 2; }))
        << "the second step is saved";
    ASSERT_TRUE(worldtest::StepUntil(world, 5 * 30, [] { return GateState(646) == -1; }));
    BreakFromThePlate(pad, world, 647, kThirdGateAt);
    ASSERT_TRUE(worldtest::StepUntil(world, 15 * 30, [] { return overlay4_water_step_get() == 3; }))
        << "the last step is saved";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(45)")) << "the last gate's jingle";
    EXPECT_LT(gamestate_item_get(ITEM_EGGS), 94) << "the player's own eggs";
}

} // namespace

}  // namespace desert_water_eggs_test
