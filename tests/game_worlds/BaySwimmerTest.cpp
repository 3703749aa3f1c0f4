// The bay's swimmer scene: the real player pounds the return switch in the boathouse,
// is sent to the main map, where the trigger uses level flag 48 up in its scene: the
// swimmer sets off, piece 83 appears when the dialog closes, and once the swimmer's
// path has ended the player goes on to map 139. With piece 83 known all stay away.
#include "BayWorld.h"
#include "support/PathNodes.h"

#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/xqb/bay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bay_swimmer_test {

namespace {

using baytest::kBayMap;
using worldtest::StateOf;

constexpr int32_t kBoathouse = 54;
constexpr int32_t kOnwardMap = 139;
constexpr int32_t kSwitchId = 455;
constexpr int32_t kTriggerId = 459;
constexpr int32_t kSwimmerId = 456;
constexpr int32_t kPiece = 83;
constexpr Vec3f kSwitchAt = { 1000.0f, 0.0f, 1000.0f };

std::shared_ptr<qztest::WorldKitMap> Boathouse() {
    auto kit = baytest::Wide();
    kit->Node(qztest::KitSpawn(kSwitchId, { 1000, 0, 1000 }));
    return kit;
}

// The trigger, and the swimmer on a short path of its own.
std::shared_ptr<qztest::WorldKitMap> Bay() {
    auto kit = baytest::Wide();
    kit->Node(qztest::KitSpawn(kTriggerId, { 0, 0, 2500 }));
    kit->Node(qztest::KitSpawn(kSwimmerId, { -5100, -2600, 1460 }));
    kit->Node(qztest::KitPathNode(1, 2, { -5100, -2600, 1460 })).Node(qztest::KitPathNode(2, 0, { -5100, -2600, 1760 }));
    // The swimmer's pool floor.
    kit->Floor(-5800.0f, 1000.0f, -4400.0f, 3500.0f, -2600.0f);
    return kit;
}

bool Press(worldtest::WorldRun& world) {
    return baytest::Pound(world, { kSwitchAt.x, kSwitchAt.y + 10.0f, kSwitchAt.z });
}

// The maps the cases go to, served once the case's world is made.
void ServeTheOtherMaps() {
    qztest::Seams().kitMaps[kBoathouse] = Boathouse();
    qztest::Seams().kitMaps[kBayMap] = Bay();
    qztest::Seams().kitMaps[kOnwardMap] = baytest::Wide();
}

TEST(BaySwimmerTest, TheSwitchSendsThePlayerToTheSceneThatGivesThePieceAndSendsThePlayerOn) {
    worldtest::WorldRun world { Boathouse(), kBoathouse };
    ServeTheOtherMaps();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(StateOf(kSwitchId), 1);
    ASSERT_TRUE(Press(world));
    EXPECT_EQ(StateOf(kSwitchId), 2);
    EXPECT_TRUE(flags_global_get(14));
    ASSERT_TRUE(baytest::ArriveOn(world, kBayMap, 90));
    EXPECT_FALSE(flags_level_get(48)) << "the trigger used the flag up";
    EXPECT_EQ(StateOf(kTriggerId), 2);
    EXPECT_EQ(world.TraceOf("camera").back(), "camera(12)");
    world.ClearTrace();
    ASSERT_TRUE(world.Step(static_cast<int32_t>(2.85f * 30)));
    EXPECT_TRUE(flags_map_get(8));
    EXPECT_TRUE(flags_map_get(4));
    EXPECT_EQ(StateOf(kSwimmerId), 2) << "the swimmer turns to go";
    EXPECT_TRUE(world.TraceOf("dialog").empty());
    ASSERT_TRUE(world.Step(static_cast<int32_t>(0.35f * 30)));
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("sound"), "sound(127)"), 3u) << "the horn chord";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("sound"), "sound(1014)"));
    EXPECT_EQ(world.TraceOf("dialog"), (std::vector<std::string> { "dialog(2972)" }));
    ASSERT_TRUE(worldtest::ReadAway(world));
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(StateOf(kTriggerId), 3);
    EXPECT_TRUE(puzzlepiece_is_known(kPiece));
    bool piece = false;
    for (const std::string& line : world.TraceOf("spawn")) {
        piece |= line.find(", -5100, -2550, 1470)") != std::string::npos;
    }
    EXPECT_TRUE(piece);
    ASSERT_TRUE(baytest::ArriveOn(world, kOnwardMap, 30 * 30)) << "the swimmer's path ends and the player goes on";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("remove"), "remove(456)"));
}

TEST(BaySwimmerTest, EnteringWithoutThePressLeavesTheTriggerIdleAndTheFlagIsUsedOnce) {
    worldtest::WorldRun bay { Bay(), kBayMap };
    ServeTheOtherMaps();
    ASSERT_TRUE(bay.Boot());
    ASSERT_TRUE(bay.Step(3));
    EXPECT_EQ(StateOf(kTriggerId), 1);
    bay.game.OnGameThread([] { flags_level_set(48, 1); });
    ASSERT_TRUE(bay.ChangeMap(kBoathouse));
    ASSERT_TRUE(bay.ChangeMap(kBayMap));
    EXPECT_EQ(StateOf(kTriggerId), 2) << "the first load after the press";
    ASSERT_TRUE(bay.ChangeMap(kBoathouse));
    ASSERT_TRUE(bay.ChangeMap(kBayMap));
    EXPECT_EQ(StateOf(kTriggerId), 1) << "the next load finds no flag";
}

TEST(BaySwimmerTest, WithThePieceKnownTheSwitchIsDownAndTheOthersStayAway) {
    worldtest::WorldRun world { Boathouse(), kBoathouse };
    ServeTheOtherMaps();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { puzzlepiece_set(kPiece, 1); });
    ASSERT_TRUE(world.ChangeMap(kBoathouse));
    world.ClearTrace();
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(StateOf(kSwitchId), 2);
    EXPECT_FALSE(worldtest::Seen(world.TraceOf("sound"), "sound(144)"));
    ASSERT_TRUE(Press(world));
    ASSERT_TRUE(world.Step(45));
    EXPECT_EQ(map_current_id(), kBoathouse) << "a pressed switch sends nobody";
    world.game.OnGameThread([] { flags_level_set(48, 1); });
    ASSERT_TRUE(world.ChangeMap(kBayMap));
    EXPECT_EQ(StateOf(kTriggerId), -1);
    EXPECT_EQ(StateOf(kSwimmerId), -1);
    EXPECT_FALSE(flags_level_get(48));
}

// The player set down by hand in the swimmer's pool, below the bay's floor, and the
// greeting closed by hand; TheSwitchSendsThePlayerToTheSceneThatGivesThePieceAndSendsThePlayerOn
// plays the swimmer's scene from the pad's pound.
TEST(BaySwimmerTest, TheSwimmerGreetsOncePerSpawnAndOnlyAPlayerMovingFreely) {
    worldtest::WorldRun bay { Bay(), kBayMap };
    ServeTheOtherMaps();
    ASSERT_TRUE(bay.Boot());
    ASSERT_TRUE(bay.Step(3));
    bay.ClearTrace();
    worldtest::PutPlayer(bay, { -5100.0f, -2600.0f, 1900.0f });
    ASSERT_TRUE(bay.Step(3));
    EXPECT_EQ(bay.TraceOf("dialog"), (std::vector<std::string> { "dialog(2971)" }));
    bay.game.OnGameThread([] { dialog_close(); });
    worldtest::PutPlayer(bay, { -5100.0f, -2600.0f, 3000.0f });
    ASSERT_TRUE(bay.Step(3));
    worldtest::PutPlayer(bay, { -5100.0f, -2600.0f, 1900.0f });
    ASSERT_TRUE(bay.Step(3));
    EXPECT_EQ(bay.TraceOf("dialog").size(), 1u);
}

} // namespace

}  // namespace bay_swimmer_test
