// The critters of the mansion and the bay, filed by the level set-up: each writes its
// parameter block once before the shared behaviour's first frame; the bay's critter
// turns away from a touch and dies as the first world's critter does, with no knock-down
// sounds, and the mansion's critter bursts into a drop: each played with the pad, a run
// into the critter and a roll.
#include "BayWorld.h"
#include "MansionWorld.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/fx/critter.h"
#include "core2/state/gamestate.h"
#include "core2/zm/mountain.h"
#include "core2/zv/player.h"
#include "core2/zwm/mansion.h"

#include <gtest/gtest.h>

#include <string>

namespace bay_critter_test {

namespace {

constexpr int32_t kMansionCritter = 846;
constexpr int32_t kBayCritter = 848;
// This and the next value are actor states compared with StateOf; they are not sounds or actor
// ids.
constexpr int32_t kKnockedDown = 9;
constexpr int32_t kDying = 5;

// One row for each critter, holding the values expected in its parameter block. A sound of 0 means
// the block names none, and struck is looked for both in the block and on the marker.
struct CritterCase {
    const char* name;
    int32_t map;
    int32_t actorId;
    int32_t hopSound;
    float waitLow;
    uint8_t runLow;
    int32_t knockDownSound;
    int32_t recoverSound;
    MarkerCollisionFn struck;
    float touchPitch;
};

// A flat map with the player's entrance at the origin and the critter 600 ahead of it.
std::shared_ptr<qztest::WorldKitMap> AheadOfThePlayer(int32_t actorId) {
    // Walls and obstacles are left out so that a straight run or roll along z reaches the critter.
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    kit->Spawn(actorId, { 0, 0, 600 });
    return kit;
}

// Used where only the block is read. No pad input is given, so the critter stands off to the side
// instead of in the player's path.
std::shared_ptr<qztest::WorldKitMap> WithCritter(int32_t actorId) {
    auto kit = baytest::Wide();
    kit->Node(qztest::KitSpawn(actorId, { 400, 0, 800 }));
    return kit;
}

class CritterKindTest : public testing::TestWithParam<CritterCase> {};

// Checks the block from both ends: its values after two frames, and then that a value changed by
// hand survives further frames.
TEST_P(CritterKindTest, ItsBlockIsWrittenOnceBeforeTheSharedBehavioursFirstFrame) {
    const CritterCase& c = GetParam();
    worldtest::WorldRun world(WithCritter(c.actorId), c.map);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ActorRecord* critter = baytest::Find(c.actorId);
    ASSERT_NE(critter, nullptr) << "the level set-up files the critter";
    const CritterParams* p = critter_params(critter);
    EXPECT_EQ(p->hop.sound, c.hopSound);
    EXPECT_EQ(p->walkSpeed[0], c.waitLow);
    EXPECT_EQ(p->runSpeed[0], c.runLow);
    EXPECT_EQ(p->knockDown.sound, c.knockDownSound);
    EXPECT_EQ(p->recover.sound, c.recoverSound);
    EXPECT_EQ(p->collision2, c.struck);
    EXPECT_EQ(p->touchPitch, c.touchPitch);
    // The mask keeps just the hop count and the footstep bit, so other options may differ between
    // the critters. The expected result is a hop count of 1 with footsteps on.
    EXPECT_EQ(p->options & (CRITTER_HOP_COUNT_MASK | CRITTER_FOOTSTEPS), 0x1u | CRITTER_FOOTSTEPS);
    EXPECT_EQ(critter->marker->collision2, c.struck) << "the shared behaviour took the block's callbacks";
    // 1 is neither critter's hop sound (268 and 282), so a block written a second time would put
    // the old number back and be noticed.
    world.game.OnGameThread([critter] { critter_params(critter)->hop.sound = 1; });
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(critter_params(critter)->hop.sound, 1) << "later frames leave the block alone";
}

INSTANTIATE_TEST_SUITE_P(
    Critters, CritterKindTest,
    testing::Values(CritterCase { "Mansion", mansiontest::kMansionMap, kMansionCritter, 268, 3.0f, 4, 279, 280,
                                  overlay3_critter_burst, 0.0f },
                    CritterCase { "Bay", baytest::kBayMap, kBayCritter, 282, 4.0f, 6, 0, 0, overlay6_critter_struck,
                                  1.5f }),
    [](const testing::TestParamInfo<CritterCase>& info) { return std::string(info.param.name); });

// The critter 600 ahead of the player, his moves learned, five health.
class BayCritterTest : public testing::Test {
  protected:
    // Health is set to 5 so that a single hit reads as 4. The five frames let the map and the
    // critter come up, and the trace is cleared after them so it holds the encounter alone.
    void SetUp() override {
        ASSERT_TRUE(world.Boot());
        world.game.OnGameThread([] {
            ability_learn_all();
            ability_hints_show_all();
            gamestate_item_set(ITEM_HEALTH, 5);
        });
        ASSERT_TRUE(world.Step(5));
        ASSERT_NE(Critter(), nullptr);
        world.ClearTrace();
    }

    // Looks the critter up anew on each call, so a loop that steps the game aims at its current
    // position and keeps no pointer between frames.
    static ActorRecord* Critter() { return baytest::Find(kBayCritter); }

    worldtest::WorldRun world { AheadOfThePlayer(kBayCritter), baytest::kBayMap };
};

TEST_F(BayCritterTest, RunIntoItTurnsAwayWithTheTouchSoundAndCostsOneHealth) {
    worldtest::PadPlay pad(world);
    // The critter moves and a run can miss it, so up to six are made. The loop ends with the first
    // lost health, which keeps a later run from costing a second one.
    for (int32_t run = 0; run < 6 && gamestate_item_get(ITEM_HEALTH) == 5; run++) {
        ASSERT_TRUE(pad.WalkTo(Critter()->position, 80.0f, 300));
    }
    // Twenty more frames give a second hit from the same touch time to show; health must still be
    // 4 after them.
    ASSERT_TRUE(world.Step(20));
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 4);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("sound"), "sound(142)"));
    EXPECT_NE(worldtest::StateOf(kBayCritter), kDying) << "a touch does not kill it";
    EXPECT_NE(worldtest::StateOf(kBayCritter), kKnockedDown) << "no knock-down for the bay's critter";
}

TEST_F(BayCritterTest, RolledIntoItDiesWithItsSoundsAndNeverTheKnockDownSounds) {
    worldtest::PadPlay pad(world);
    // A roll can miss as well. The state is checked after each one, and the assertion below fails
    // if eight rolls have not killed the critter.
    for (int32_t roll = 0; roll < 8 && worldtest::StateOf(kBayCritter) != kDying; roll++) {
        ASSERT_TRUE(pad.Roll(Critter()->position));
    }
    ASSERT_EQ(worldtest::StateOf(kBayCritter), kDying);
    // The sounds of dying do not all have to come on the frame of the hit, so the trace is read 40
    // frames later.
    ASSERT_TRUE(world.Step(40));
    const auto sounds = world.TraceOf("sound");
    for (const char* heard : { "sound(194)", "sound(2)", "sound(31)" }) {
        EXPECT_TRUE(worldtest::Seen(sounds, heard)) << heard;
    }
    // 279 and 280 are the knock-down and recover sounds of the mansion's critter. The bay's block
    // holds 0 for both, so sound(0) would show that an empty entry had been played.
    for (const char* never : { "sound(279)", "sound(280)", "sound(0)" }) {
        EXPECT_FALSE(worldtest::Seen(sounds, never)) << never;
    }
}

// Success is measured differently from the bay's critter: this one has to be gone from the actors,
// not in a dying state, and a drop must have been spawned.
TEST(MansionCritterTest, RolledIntoItBurstsAndLeavesADropBehind) {
    worldtest::WorldRun world(AheadOfThePlayer(kMansionCritter), mansiontest::kMansionMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        ability_learn_all();
        ability_hints_show_all();
    });
    ASSERT_TRUE(world.Step(5));
    world.ClearTrace();
    worldtest::PadPlay pad(world);
    // The lookup in the condition protects the one in the body, because no frame runs between the
    // two.
    for (int32_t roll = 0; roll < 8 && baytest::Find(kMansionCritter) != nullptr; roll++) {
        ASSERT_TRUE(pad.Roll(baytest::Find(kMansionCritter)->position));
    }
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(baytest::Find(kMansionCritter), nullptr);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("sound"), "sound(281)"));
    bool dropped = false;
    for (const std::string& line : world.TraceOf("spawn")) {
        // The prefix ends in a comma and a space, so an id such as 760 does not match. rfind with
        // position 0 accepts it at the start of the line alone, and |= keeps an earlier match.
        dropped |= line.rfind("spawn(76, ", 0) == 0;
    }
    EXPECT_TRUE(dropped);
}

} // namespace

}  // namespace bay_critter_test
