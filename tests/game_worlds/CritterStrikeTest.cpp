// The critters of the mountain and of the seasons' wood, played with the pad alone: a
// roll kills one through its row of the touch table, and running into one costs the
// player one health (the seasons' critter also turns away with its squeak).
#include "PadPlay.h"
#include "WorldRun.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/markers.h"
#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace critter_strike_test {

namespace {

constexpr int32_t kHealth = 20;
constexpr int32_t kDying = 5;
constexpr int32_t kWalk = 2;

struct CritterCase {
    const char* name;
    int32_t map;
    int32_t actorId;
    bool turnsAway;
};

const CritterCase kCases[] = {
    { "Mountain", 2, 6, false },
    { "Seasons", 67, 885, true },
};

// Compares the whole trace line, so sound(19) would not pass for sound(194).
bool Heard(const worldtest::WorldRun& world, int32_t id) {
    const std::vector<std::string> sounds = world.TraceOf("sound");
    return std::find(sounds.begin(), sounds.end(), "sound(" + std::to_string(id) + ")") != sounds.end();
}

class CritterStrikeTest : public testing::TestWithParam<CritterCase> {
  protected:
    // Reports failure as a bool, since a fatal gtest assertion needs a void function; the cases
    // assert on the result.
    bool Start() {
        auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
        // The player enters at the origin and the critter stands 600 units along z, so both cases
        // begin out of touch.
        kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
        kit->Spawn(GetParam().actorId, { 0, 0, 600 });
        world = std::make_unique<worldtest::WorldRun>(kit, GetParam().map);
        if (!world->Boot()) {
            return false;
        }
        world->game.OnGameThread([] {
            ability_learn_all();
            ability_hints_show_all();
            // A known starting health of 5 makes the loss of one point readable as 4.
            gamestate_item_set(kHealth, 5);
        });
        return world->Step(5) && Critter() != nullptr;
    }

    // Looked up again on each call, so no record pointer is kept while the world steps.
    ActorRecord* Critter() const { return actor_find_by_id(GetParam().actorId); }

    // Needs a live critter, as the record is read without a null check.
    Vec3f CritterAt() const { return Critter()->position; }

    std::unique_ptr<worldtest::WorldRun> world;
};

TEST_P(CritterStrikeTest, ARollThroughThePadKillsIt) {
    ASSERT_TRUE(Start());
    // Drops the sounds of the start-up, so what is heard later comes from the rolls.
    world->ClearTrace();
    worldtest::PadPlay play(*world);
    for (int32_t roll = 0; roll < 8 && actor_state_get(Critter()) != kDying; roll++) {
        // The critter may move between rolls, so each one aims at its current position; the loop
        // ends once it is dying, or after eight tries.
        ASSERT_TRUE(play.Roll(CritterAt()));
    }
    ASSERT_NE(Critter(), nullptr);
    EXPECT_EQ(actor_state_get(Critter()), kDying);
    EXPECT_EQ(Critter()->marker->slotWord & MARKER_COLLIDABLE, 0u) << "a dying critter is not touched again";
    ASSERT_TRUE(world->Step(30));
    EXPECT_TRUE(Heard(*world, 194));
}

TEST_P(CritterStrikeTest, RunningIntoItCostsOneHealth) {
    ASSERT_TRUE(Start());
    world->ClearTrace();
    worldtest::PadPlay play(*world);
    // Runs at where it is now, until it has been run into.
    for (int32_t run = 0; run < 6 && gamestate_item_get(kHealth) == 5; run++) {
        // Six runs at most, and the first change of health from 5 stops them.
        ASSERT_TRUE(play.WalkTo(CritterAt(), 80.0f, 300));
    }
    ASSERT_TRUE(world->Step(20));
    // Exactly 4 also rules out a second hit during the extra steps, which would leave 3.
    EXPECT_EQ(gamestate_item_get(kHealth), 4);
    EXPECT_NE(actor_state_get(Critter()), kDying) << "a touch does not kill it";
    if (GetParam().turnsAway) {
        EXPECT_TRUE(Heard(*world, 142)) << "it squeaks";
        EXPECT_EQ(actor_state_get(Critter()), kWalk) << "and walks away";
    }
}

// The case names become part of the test names, so they must stay unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Critters, CritterStrikeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CritterCase>& info) { return info.param.name; });

} // namespace

}  // namespace critter_strike_test
