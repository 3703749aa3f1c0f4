// The flower through the seasons: struck in spring it grows its first stage, watered by
// its visitor in summer and autumn the next ones; each growth sets its season's flag,
// the autumn growth pays piece 77 and is undone on a load until that piece is known,
// and the port's silent growth takes no camera, music or piece.
#include "PadPlay.h"
#include "WoodWorld.h"

#include "core1/joy.h"
#include "core2/actor/abilityprogress.h"
#include "core2/fx/piecelist.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zzw/wood.h"

#include <gtest/gtest.h>

#include <functional>

namespace wood_flower_test {

namespace {

using woodtest::kAutumn;
using woodtest::kSpring;
using woodtest::kSummer;

constexpr int32_t kFlower = 669;
constexpr int32_t kSprayer = 670;
constexpr int32_t kBloom = 779;
constexpr int32_t kSprayerModel = 992;

std::shared_ptr<qztest::WorldKitMap> FlowerMap() {
    auto kit = woodtest::Wide();
    kit->Spawn(kFlower, { 0, 0, 0 }).Spawn(kSprayer, { 300, 0, 0 }).Spawn(kBloom, { 0, 0, 100 });
    return kit;
}

// Boots on an empty map, sets the flags and enters map with the flower.
bool Enter(worldtest::WorldRun& world, int32_t map, std::initializer_list<int32_t> flags) {
    qztest::Seams().kitMaps[map] = FlowerMap();
    if (!world.Boot()) {
        return false;
    }
    world.game.OnGameThread([flags] {
        for (const int32_t flag : flags) {
            flags_progress_set(flag, 1);
        }
    });
    return world.ChangeMap(map);
}

// The spring flower on a map of its own, the player's entrance 300 units in front.
std::shared_ptr<qztest::WorldKitMap> SpringFlowerMap() {
    auto kit = woodtest::Wide(Vec3i { 0, 0, 300 });
    kit->Spawn(kFlower, { 0, 0, 0 }).Spawn(kSprayer, { 300, 0, 0 }).Spawn(kBloom, { 0, 0, 100 });
    return kit;
}

// The flower's map with the player's entrance beside the visitor, which is drawn with a
// model of its own that gives it its size.
std::shared_ptr<qztest::WorldKitMap> VisitorMap() {
    auto kit = woodtest::Wide(Vec3i { 500, 0, 200 });
    kit->Spawn(kFlower, { 0, 0, 0 }).Spawn(kSprayer, { 300, 0, 0 }).Spawn(kBloom, { 0, 0, 100 });
    kit->Draw(kSprayerModel);
    return kit;
}

// The player pounds beside the flower twice: the first blow chimes (its hit callback),
// the second makes it grow its first stage with its scene.
TEST(WoodFlowerTest, PoundedTwiceInSpringTheFlowerChimesThenGrowsItsFirstStage) {
    worldtest::WorldRun world(SpringFlowerMap(), kSpring);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(5));
    ASSERT_EQ(worldtest::StateOf(kFlower), 1);
    EXPECT_EQ(actor_find_by_id(kSprayer), nullptr) << "no visitor in spring";
    EXPECT_EQ(actor_find_by_id(kBloom), nullptr);
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, 100.0f }, 30.0f, 900));
    ASSERT_TRUE(pad.Idle(15));
    world.ClearTrace();
    ASSERT_TRUE(pad.Pound());
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(43)")) << "the first blow chimes";
    EXPECT_EQ(worldtest::StateOf(kFlower), 1);
    EXPECT_FALSE(flags_progress_get(227));
    world.ClearTrace();
    ASSERT_TRUE(pad.Pound());
    EXPECT_TRUE(flags_progress_get(227));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(45)"));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("camera"), "camera(0)"));
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return worldtest::StateOf(kFlower) == 3; }, 30 * 8, worldtest::ReadingTexts(world)));
    EXPECT_FALSE(fx_piece_is_spawned(77));
}

// Outside spring the flower does not grow by default: pounded twice by the player in
// summer, it only chimes.
TEST(WoodFlowerTest, OutsideSpringPoundsOnlyChimeByDefault) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kOtherWorldMap);
    qztest::Seams().kitMaps[kSummer] = SpringFlowerMap();
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] { flags_progress_set(227, 1); });
    ASSERT_TRUE(world.ChangeMap(kSummer));
    ASSERT_EQ(worldtest::StateOf(kFlower), 1);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [&world] { return worldtest::Seen(world.TraceOf("dialog"), "dialog(3294)"); }, 30 * 3, [](int32_t) {}));
    ASSERT_TRUE(worldtest::ReadAway(world));
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, 100.0f }, 30.0f, 900));
    ASSERT_TRUE(pad.Idle(15));
    world.ClearTrace();
    ASSERT_TRUE(pad.Pound());
    ASSERT_TRUE(pad.Pound());
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(kFlower), 1);
    EXPECT_FALSE(flags_progress_get(228));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(43)")) << "a blow still chimes";
}

TEST(WoodFlowerTest, BeforeTheSpringGrowthASummerMapHasNeitherFlowerNorVisitor) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kOtherWorldMap);
    ASSERT_TRUE(Enter(world, kSummer, {}));
    EXPECT_EQ(actor_find_by_id(kFlower), nullptr);
    EXPECT_EQ(actor_find_by_id(kSprayer), nullptr);
}

// In summer the player comes in beside the visitor, reads its greeting away with A and
// pounds on it: it waters the flower, which grows its next stage with its scene, and
// the visitor says its farewell.
TEST(WoodFlowerTest, PoundedInSummerTheVisitorWatersTheFlowerAndTheNextStageGrows) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kOtherWorldMap);
    qztest::Seams().kitMaps[kSummer] = VisitorMap();
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] {
        ability_hints_show_all();
        flags_progress_set(227, 1);
    });
    ASSERT_TRUE(world.ChangeMap(kSummer));
    ASSERT_EQ(worldtest::StateOf(kSprayer), 1);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [&world] { return worldtest::Seen(world.TraceOf("dialog"), "dialog(3294)"); }, 30 * 3, [](int32_t) {}))
        << "the visitor greets the player";
    ASSERT_TRUE(worldtest::ReadAway(world));
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 300.0f, 0.0f, 0.0f }, 15.0f));
    ASSERT_TRUE(pad.Pound());
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return worldtest::StateOf(kFlower) == 2; }, 30 * 6, worldtest::ReadingTexts(world)));
    EXPECT_TRUE(flags_progress_get(228));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("dialog"), "dialog(3295)"));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("camera"), "camera(1)"));
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return worldtest::StateOf(kSprayer) == 4; }, 30 * 10, worldtest::ReadingTexts(world)))
        << "the summer farewell follows the growth";
}

// The autumn visitor pounded by the player waters the flower's last stage, which pays
// piece 77.
TEST(WoodFlowerTest, TheAutumnGrowthPaysPiece77AndIsUndoneOnALoadUntilThePieceIsKnown) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kOtherWorldMap);
    qztest::Seams().kitMaps[kAutumn] = VisitorMap();
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] {
        ability_hints_show_all();
        flags_progress_set(227, 1);
        flags_progress_set(228, 1);
    });
    ASSERT_TRUE(world.ChangeMap(kAutumn));
    ASSERT_EQ(worldtest::StateOf(kSprayer), 1);
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 300.0f, 0.0f, 0.0f }, 15.0f));
    ASSERT_TRUE(pad.Pound());
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return flags_progress_get(229); }, 30 * 6, worldtest::ReadingTexts(world)));
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return fx_piece_is_spawned(77); }, 30 * 8, worldtest::ReadingTexts(world)));
    qztest::Seams().kitMaps[woodtest::kOtherWorldMap] = woodtest::Wide();
    ASSERT_TRUE(world.ChangeMap(woodtest::kOtherWorldMap));
    ASSERT_TRUE(world.ChangeMap(kAutumn));
    EXPECT_FALSE(flags_progress_get(229)) << "the piece was left lying";
    EXPECT_EQ(worldtest::StateOf(kFlower), 1) << "the autumn stage can grow again";
    EXPECT_EQ(actor_find_by_id(kBloom), nullptr);
}

TEST(WoodFlowerTest, TheSilentGrowthSetsTheFlagWithoutMusicCameraOrPiece) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kOtherWorldMap);
    worldtest::BehaviourAnswers answers({ { 68, true } });
    ASSERT_TRUE(Enter(world, kAutumn, { 227, 228 }));
    ASSERT_TRUE(world.Step(30 * 9));
    EXPECT_TRUE(flags_progress_get(229));
    EXPECT_FALSE(worldtest::Seen(world.TraceOf("track"), "track(45)"));
    EXPECT_FALSE(worldtest::Seen(world.TraceOf("camera"), "camera(0)"));
    EXPECT_FALSE(fx_piece_is_spawned(77));
}

} // namespace

}  // namespace wood_flower_test
