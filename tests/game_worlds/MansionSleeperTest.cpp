// The sleeping ghost of Lumbry's room (map 38): it sleeps over the piece, the room's
// creaking floor wakes it once per visit (its speech once per world visit), and
// without a piece in the room it leaves at once.
#include "MansionWorld.h"
#include "PadPlay.h"

#include "core2/level/levelspecificflags.h"
#include "core2/zwm/mansion.h"

#include <gtest/gtest.h>

namespace mansion_sleeper_test {

namespace {

constexpr int32_t kRoomMap = 38;
constexpr int32_t kGhost = 57;
constexpr int32_t kPieceActor = 70;
constexpr uint32_t kCreaking = 0x8000000u;
constexpr Vec3f kOnCreakingFloor = { 1500.0f, 0.0f, 1500.0f };

std::shared_ptr<qztest::WorldKitMap> Room(bool piece) {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -3, -1, -3 }, Vec3i { 2, 1, 2 });
    kit->Floor(-3000.0f, -3000.0f, 1000.0f, 3000.0f, 0.0f);
    kit->Floor(1000.0f, -3000.0f, 3000.0f, 3000.0f, 0.0f, qztest::kWorldKitSolid | kCreaking);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 500 }));
    kit->Spawn(kGhost, { -1000, 0, -1000 });
    if (piece) {
        kit->Spawn(kPieceActor, { -1000, 100, -1000 });
    }
    return kit;
}

// The player walks from the room's entrance onto the creaking floor, which wakes the
// ghost; its speech is read away with A.
TEST(MansionSleeperTest, WalkingOntoTheCreakingFloorWakesTheGhost) {
    worldtest::WorldRun world(Room(true), kRoomMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_TRUE(overlay3_sleeper_room_quiet());
    ASSERT_EQ(worldtest::StateOf(kGhost), 1);
    world.ClearTrace();
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return !overlay3_sleeper_room_quiet(); }, 600,
        [&pad](int32_t) { pad.SteerAt(kOnCreakingFloor); }))
        << "the floor creaks under the player";
    EXPECT_GT(worldtest::PadPlay::Position().x, 1000.0f) << "on the creaking floor";
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return worldtest::StateOf(kGhost) == 2; }, 60, worldtest::ReadingTexts(world)))
        << "awake and watching";
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2775)" });
    EXPECT_TRUE(flags_level_get(27));
}

// Beside WalkingOntoTheCreakingFloorWakesTheGhost, the player is set down on the floor.
TEST(MansionSleeperTest, TheCreakingFloorWakesItOncePerVisitAndItsSpeechOncePerWorldVisit) {
    worldtest::WorldRun world(Room(true), kRoomMap);
    qztest::Seams().kitMaps[mansiontest::kChurchMap] = mansiontest::Flat();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    EXPECT_TRUE(overlay3_sleeper_room_quiet());
    EXPECT_EQ(worldtest::StateOf(kGhost), 1) << "asleep over the piece";
    world.ClearTrace();
    worldtest::PutPlayer(world, kOnCreakingFloor);
    ASSERT_TRUE(world.Step(2));
    EXPECT_FALSE(overlay3_sleeper_room_quiet());
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2775)" });
    EXPECT_TRUE(flags_level_get(27));
    EXPECT_EQ(worldtest::StateOf(kGhost), 2) << "awake and watching";
    worldtest::PutPlayer(world, { 0.0f, 0.0f, 0.0f });
    ASSERT_TRUE(world.Step(2));
    world.ClearTrace();
    worldtest::PutPlayer(world, kOnCreakingFloor);
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(world.TraceOf("dialog").empty()) << "the floor wakes it once";

    ASSERT_TRUE(world.ChangeMap(mansiontest::kChurchMap));
    ASSERT_TRUE(world.ChangeMap(kRoomMap));
    EXPECT_TRUE(overlay3_sleeper_room_quiet()) << "asleep again on the next visit";
    world.ClearTrace();
    worldtest::PutPlayer(world, kOnCreakingFloor);
    ASSERT_TRUE(world.Step(2));
    EXPECT_FALSE(overlay3_sleeper_room_quiet());
    EXPECT_TRUE(world.TraceOf("dialog").empty()) << "its speech once per world visit";
}

TEST(MansionSleeperTest, WithoutAPieceInTheRoomTheGhostLeavesAtOnce) {
    worldtest::WorldRun world(Room(false), kRoomMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    EXPECT_TRUE(worldtest::LiveActors(kGhost).empty());
}

} // namespace

}  // namespace mansion_sleeper_test
