// The mansion's talking toilet: a touch in transformation 3 opens it (after its speech,
// heard once per game file), and leaving that form before its countdown ends sends no
// one inside; the normal form hears a hint once; the speech on return shows once per
// game file.
#include "MansionWorld.h"

#include "core2/level/levelspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zwm/mansion.h"

#include <gtest/gtest.h>

namespace {

using mansiontest::kMansionMap;

constexpr int32_t kToilet = 895;

std::shared_ptr<qztest::WorldKitMap> ToiletMap() {
    auto kit = mansiontest::Flat();
    kit->Spawn(kToilet, { 1000, 0, -1000 });
    return kit;
}

// The player's touch as the collision code reports it, in the given form.
void Touch(worldtest::WorldRun& world, int32_t form) {
    world.game.OnGameThread([form] {
        player_transform_set(form);
        ActorRecord* toilet = actor_find_by_id(kToilet);
        toilet->marker->collision0(toilet->marker, nullptr, 0);
    });
    ASSERT_TRUE(world.Step());
}

TEST(MansionToiletTest, TheNormalFormHearsTheHintOnceAndStaysOutside) {
    worldtest::WorldRun world(ToiletMap(), kMansionMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    Touch(world, 1);
    Touch(world, 1);
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2782)" });
    EXPECT_EQ(mansiontest::StateOf(kToilet), 1);
}

TEST(MansionToiletTest, LeavingTransformation3BeforeTheCountdownEndsGivesNoWarp) {
    worldtest::WorldRun world(ToiletMap(), kMansionMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([] { flags_progress_set(137, 1); });
    Touch(world, 3);
    EXPECT_EQ(mansiontest::StateOf(kToilet), 2) << "open at once once its speech was heard";
    world.game.OnGameThread([] { player_transform_set(1); });
    ASSERT_TRUE(world.Step(150));
    EXPECT_EQ(map_current_id(), kMansionMap);
    EXPECT_EQ(mansiontest::StateOf(kToilet), 2) << "it stays open";
}

TEST(MansionToiletTest, InTransformation3ItsSpeechOpensTheToiletOncePerGameFile) {
    worldtest::WorldRun world(ToiletMap(), kMansionMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    Touch(world, 3);
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2783)" });
    EXPECT_TRUE(flags_progress_get(137));
    EXPECT_EQ(mansiontest::StateOf(kToilet), 2) << "opened as its speech closed";
}

TEST(MansionToiletTest, ReturningAfterItsUseShowsTheReturnSpeechOncePerGameFile) {
    worldtest::WorldRun world(ToiletMap(), kMansionMap);
    qztest::Seams().kitMaps[mansiontest::kChurchMap] = mansiontest::Flat();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_level_set(51, 1); });
    ASSERT_TRUE(world.ChangeMap(mansiontest::kChurchMap));
    world.ClearTrace();
    ASSERT_TRUE(world.ChangeMap(kMansionMap));
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2784)" });
    EXPECT_TRUE(flags_progress_get(138));
    world.ClearTrace();
    ASSERT_TRUE(world.ChangeMap(mansiontest::kChurchMap));
    ASSERT_TRUE(world.ChangeMap(kMansionMap));
    EXPECT_TRUE(world.TraceOf("dialog").empty());
}

} // namespace
