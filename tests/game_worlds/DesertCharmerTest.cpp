// The snake charmer's chamber: eggs that hit the moving target count up to 5 (more are
// not counted and fly on); the charmer explains the first time and plays, the snake
// rises 33 frames later, stays up 295 frames and sinks, and the count starts again.
// A pot takes an egg only with a linked flyer and not while it wobbles.
#include "DesertWorld.h"
#include "PadPlay.h"

#include "core2/actor/abilityprogress.h"
#include "core2/fx/projectile.h"
#include "core2/level/world_actors.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/gamestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace desert_charmer_test {

namespace {

using deserttest::kChamberMap;
using worldtest::CountOf;

constexpr int32_t kCharmer = 283;
constexpr int32_t kTarget = 285;
constexpr int32_t kSnake = 284;
constexpr int32_t kPop = 484;
constexpr int32_t kPot = 289;
constexpr int32_t kFlyer = 281;
constexpr int32_t kEgg = 1;
constexpr int32_t kTargetModel = 993;
constexpr uint32_t kFlyerLink = 7;
enum { kTune = 1, kRest = 2, kCharming = 3, kWaitingForSnake = 4, kSpeaking = 5 };
enum { kDown = 1, kStirring = 2, kAboutToRise = 3, kRising = 4, kUp = 5, kSinking = 6 };

std::shared_ptr<qztest::WorldKitMap> Chamber() {
    auto kit = deserttest::Wide();
    kit->Spawn(kCharmer, { -2600, 0, 900 });
    kit->Spawn(kSnake, { -2400, 0, 900 });
    kit->Spawn(kPop, { -2400, 0, 900 });
    return kit;
}

// The target is hit: what the egg's touch does with a marker of kind 171 (beside the
// cases that hit it so, EggsShotAtTheTargetFromThePadRaiseTheSnake plays it from the pad).
bool Hit(worldtest::WorldRun& world) {
    world.game.OnGameThread([] {
        if (overlay4_counter_get() < overlay4_counter_target()) {
            overlay4_counter_increment();
        }
    });
    return world.Step();
}

bool StepUntilState(worldtest::WorldRun& world, int32_t actorId, int32_t state, int32_t frames) {
    return worldtest::StepUntil(world, frames, [actorId, state] { return worldtest::StateOf(actorId) == state; });
}

// The player shoots his eggs from the pad at the target beyond him, one egg of a volley
// at a time, each once he faces the target: five hits make the charmer explain (read
// away with A) and play, and the snake rises; nothing in the chamber hurts him.
TEST(DesertCharmerTest, EggsShotAtTheTargetFromThePadRaiseTheSnake) {
    auto kit = Chamber();
    kit->Draw(kTargetModel);
    kit->Spawn(kTarget, { -3300, 80, 650 });
    worldtest::WorldRun world(kit, kChamberMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] {
        ability_hints_show_all();
        gamestate_item_set(ITEM_EGGS, 60);
    });
    ASSERT_TRUE(world.Step(3));
    world.ClearTrace();
    worldtest::PadPlay pad(world);
    const int32_t health = gamestate_item_get(ITEM_HEALTH);
    for (int32_t shot = 0; shot < 40 && overlay4_counter_get() < 5; shot++) {
        const Vec3f target = actor_find_by_id(kTarget)->position;
        ASSERT_TRUE(pad.Face(target));
        // One egg of a volley, watched frame by frame.
        const int32_t eggs = gamestate_item_get(ITEM_EGGS);
        ASSERT_TRUE(worldtest::PlayUntil(
            world, [eggs] { return gamestate_item_get(ITEM_EGGS) < eggs; }, 60,
            [&world](int32_t frame) { world.game.deck->SetPad(0, worldtest::EggVolleyButtons(frame)); }));
        ASSERT_TRUE(pad.Idle(20));
    }
    EXPECT_EQ(overlay4_counter_get(), 5);
    EXPECT_EQ(CountOf(world.TraceOf("track"), "track(43)"), 5);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), health);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return worldtest::StateOf(kSnake) == kRising; }, 300, worldtest::ReadingTexts(world)))
        << "the snake rises to the tune";
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(2672)"), 1) << "the charmer explains";
    EXPECT_EQ(worldtest::StateOf(kCharmer), kCharming);
}

TEST(DesertCharmerTest, FiveHitsMakeTheCharmerExplainAndPlayAndTheSnakeRisesStaysAndSinks) {
    worldtest::WorldRun world(Chamber(), kChamberMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(overlay4_counter_get(), 0);
    EXPECT_EQ(worldtest::StateOf(kSnake), kDown);
    world.ClearTrace();
    for (int32_t hit = 1; hit <= 7; hit++) {
        ASSERT_TRUE(Hit(world));
    }
    EXPECT_EQ(overlay4_counter_get(), 5) << "hits past the fifth are not counted";
    EXPECT_EQ(CountOf(world.TraceOf("track"), "track(43)"), 5);
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(2672)"), 1) << "the first time he explains";
    EXPECT_TRUE(flags_map_get(2));
    // The kit's dialog closes as it opens: its callback starts the tune.
    ASSERT_TRUE(StepUntilState(world, kSnake, kAboutToRise, 90));
    EXPECT_EQ(worldtest::StateOf(kCharmer), kCharming);
    int32_t frames = 0;
    while (worldtest::StateOf(kSnake) == kAboutToRise && frames < 60) {
        ASSERT_TRUE(world.Step());
        frames++;
    }
    EXPECT_EQ(worldtest::StateOf(kSnake), kRising);
    EXPECT_EQ(frames, 33) << "33 frames after the tune began";
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(kPop), 3) << "the basket creature is held down";
    ASSERT_TRUE(StepUntilState(world, kCharmer, kWaitingForSnake, 90));
    EXPECT_EQ(CountOf(world.TraceOf("track"), "track(39)"), 1);
    ASSERT_TRUE(StepUntilState(world, kSnake, kUp, 200));
    int32_t up = 0;
    while (worldtest::StateOf(kSnake) == kUp && up < 600) {
        ASSERT_TRUE(world.Step());
        up++;
    }
    EXPECT_EQ(worldtest::StateOf(kSnake), kSinking);
    EXPECT_GE(up, 295) << "up for 295 of its updates";
    EXPECT_EQ(overlay4_counter_get(), 0) << "the count starts again";
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(kCharmer), kRest);
    ASSERT_TRUE(StepUntilState(world, kSnake, kDown, 90));
    world.ClearTrace();
    for (int32_t hit = 1; hit <= 5; hit++) {
        ASSERT_TRUE(Hit(world));
    }
    ASSERT_TRUE(world.Step(3));
    EXPECT_TRUE(world.TraceOf("dialog").empty()) << "explained once";
    EXPECT_EQ(worldtest::StateOf(kCharmer), kCharming);
}

// Beside EggsShotAtTheTargetFromThePadRaiseTheSnake, the egg is spawned by hand.
TEST(DesertCharmerTest, AnEggThatHitsTheTargetCountsUntilTheCountIsFull) {
    auto kit = deserttest::Wide();
    kit->Draw(993);
    kit->Spawn(kTarget, { -3000, 80, 500 });
    worldtest::WorldRun world(kit, kChamberMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    int32_t egg = -1;
    world.game.OnGameThread([&egg] {
        const Vec3f at = { -3000.0f, 0.0f, 300.0f };
        player_pos_set(&at);
        egg = fx_projectile_spawn(kEgg, 1);
    });
    ASSERT_GE(egg, 0);
    ASSERT_TRUE(world.Step(12));
    EXPECT_EQ(overlay4_counter_get(), 1);
}

// Beside DesertFlyerTest.ThePlayersEggOnThePotSendsTheFlyerOnItsTrip, the egg's hook is
// called by hand.
TEST(DesertPotTest, APotWithALinkedFlyerTakesOneEggAndPassesEggsWhileItWobbles) {
    auto kit = deserttest::Wide();
    NodeProp pot = qztest::KitSpawn(kPot, { -2800, 0, 600 });
    NodeProp flyer = qztest::KitSpawn(kFlyer, { -2600, 0, 600 });
    flyer.linkWord = kFlyerLink;
    kit->Node(pot).Node(flyer);
    worldtest::WorldRun world(kit, kChamberMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    const auto pots = worldtest::LiveActors(kPot);
    const auto flyers = worldtest::LiveActors(kFlyer);
    ASSERT_EQ(pots.size(), 1u);
    ASSERT_EQ(flyers.size(), 1u);
    bool first = false;
    bool again = false;
    world.game.OnGameThread([&] {
        // The link a path gives the pot in the map, to the flyer ahead of it.
        pots[0]->fadeWord = (pots[0]->fadeWord & ~ACTOR_FADE_LINK_MASK) | kFlyerLink;
        first = egg_can_hit_kind174(pots[0]->marker);
        egg_hit_kind174(pots[0]->marker);
        again = egg_can_hit_kind174(pots[0]->marker);
    });
    EXPECT_TRUE(first);
    EXPECT_FALSE(again) << "not while it wobbles";
}

} // namespace

}  // namespace desert_charmer_test
