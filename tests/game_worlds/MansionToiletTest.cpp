// The mansion's talking toilet: the player walking into it in transformation 3 opens it
// (after its speech, heard once per game file) and is sent inside, and leaving that form
// before its countdown ends sends no one inside; the normal form hears a hint once; the
// speech on return shows once per game file.
#include "MansionWorld.h"
#include "PadPlay.h"

#include "core2/level/levelspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zwm/mansion.h"

#include <gtest/gtest.h>

namespace mansion_toilet_test {

namespace {

using mansiontest::kMansionMap;

constexpr int32_t kToilet = 895;
constexpr int32_t kToiletModel = 1305;
constexpr int32_t kInsideMap = 141;
constexpr int32_t kPumpkin = 3;
constexpr int32_t kDrain = 64;
const Vec3f kToiletAt = { 1000.0f, 0.0f, -1000.0f };

// The toilet drawn with a model, whose size gives its marker the radius the player's
// touch reaches (an undrawn actor's marker has none).
std::shared_ptr<qztest::WorldKitMap> ToiletMap() {
    auto kit = mansiontest::Flat();
    kit->Spawn(kToilet, { 1000, 0, -1000 });
    kit->Draw(kToiletModel);
    return kit;
}

// Boots the mansion with the toilet, the player in the form (changed the game's way and
// let finish, as a shaman's spell does).
bool BootIn(worldtest::WorldRun& world, int32_t form) {
    if (!world.Boot() || !world.Step(2)) {
        return false;
    }
    if (form != 1) {
        world.game.OnGameThread([form] { player_interrupt_transform(form); });
    }
    return worldtest::PlayUntil(
               world, [form] { return player_transform_get_fwd() == form; }, 200, [](int32_t) {}) &&
           world.Step(30);
}

// Walks at the toilet until it answers: it speaks or opens; false when it did neither
// within most frames.
bool WalkIntoToilet(worldtest::WorldRun& world, int32_t most = 300) {
    worldtest::PadPlay pad(world);
    const size_t spoken = world.TraceOf("dialog").size();
    return worldtest::PlayUntil(
        world, [&] { return world.TraceOf("dialog").size() > spoken || worldtest::StateOf(kToilet) != 1; }, most,
        [&pad](int32_t) { pad.SteerAt(kToiletAt); });
}

// Walks away from the toilet for frames frames.
bool WalkAway(worldtest::WorldRun& world, int32_t frames) {
    worldtest::PadPlay pad(world);
    return worldtest::PlayFor(world, frames, [&pad](int32_t) { pad.SteerAt({ 0.0f, 0.0f, 1000.0f }); });
}

TEST(MansionToiletTest, TheNormalFormHearsTheHintOnceAndStaysOutside) {
    worldtest::WorldRun world(ToiletMap(), kMansionMap);
    ASSERT_TRUE(BootIn(world, 1));
    ASSERT_TRUE(WalkIntoToilet(world));
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2782)" });
    ASSERT_TRUE(worldtest::ReadAway(world));
    ASSERT_TRUE(WalkAway(world, 40));
    EXPECT_FALSE(WalkIntoToilet(world, 120)) << "no second hint, and it stays shut";
    EXPECT_EQ(world.TraceOf("dialog").size(), 1u);
    EXPECT_EQ(worldtest::StateOf(kToilet), 1);
}

TEST(MansionToiletTest, InTransformation3ItsSpeechOpensTheToiletAndSendsThePlayerInside) {
    worldtest::WorldRun world(ToiletMap(), kMansionMap);
    auto inside = mansiontest::Flat();
    inside->Node(qztest::KitEntrance(4, { 0, 0, -500 }));
    qztest::Seams().kitMaps[kInsideMap] = inside;
    ASSERT_TRUE(BootIn(world, kPumpkin));
    ASSERT_TRUE(WalkIntoToilet(world));
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2783)" });
    EXPECT_TRUE(flags_progress_get(137));
    ASSERT_TRUE(worldtest::ReadAway(world));
    EXPECT_EQ(worldtest::StateOf(kToilet), 2) << "opened as its speech closed";
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return movestate_current() == kDrain; }, 90, [](int32_t) {}));
    ASSERT_TRUE(world.Step(30));
    const Vec3f sinking = worldtest::PadPlay::Position();
    EXPECT_NEAR(sinking.x, kToiletAt.x - 50.0f, 1.0f) << "drained into the toilet's point";
    EXPECT_NEAR(sinking.z, kToiletAt.z, 1.0f);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return map_current_id() == kInsideMap; }, 200, [](int32_t) {}))
        << "sent inside once its countdown ran out";
    ASSERT_TRUE(world.Step(10));
    EXPECT_NEAR(worldtest::PadPlay::Position().x, 0.0f, 1.0f) << "at the room's entrance 4";
    EXPECT_NEAR(worldtest::PadPlay::Position().z, -500.0f, 1.0f);
}

TEST(MansionToiletTest, LeavingTransformation3BeforeTheCountdownEndsGivesNoWarp) {
    worldtest::WorldRun world(ToiletMap(), kMansionMap);
    ASSERT_TRUE(BootIn(world, kPumpkin));
    world.game.OnGameThread([] { flags_progress_set(137, 1); });
    ASSERT_TRUE(WalkIntoToilet(world));
    EXPECT_EQ(worldtest::StateOf(kToilet), 2) << "open at once once its speech was heard";
    EXPECT_TRUE(world.TraceOf("dialog").empty());
    world.game.OnGameThread([] { player_transform_set(1); });
    ASSERT_TRUE(world.Step(150));
    EXPECT_EQ(map_current_id(), kMansionMap);
    EXPECT_EQ(worldtest::StateOf(kToilet), 2) << "it stays open";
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

}  // namespace mansion_toilet_test
