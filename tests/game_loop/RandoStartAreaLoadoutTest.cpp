// A randomized file with every shuffle on and a start-area ability in the starting
// loadout, in the running game: the seed is made, the ability's molehill stays out of
// it, and the start area's way out opens once the other five molehills are collected
// and the loadout molehill's own lesson is had, as the game asks whenever it opens it.
#include "core2/actor/abilityprogress.h"
#include "core2/ch/shared_actors.h"
#include "port/Rando/CustomObject.h"
#include "port/Rando/Logic/RandoGenerationStatus.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoState.h"
#include "support/GameLoopHarness.h"
#include "support/RandoBoot.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rando_start_area_loadout_test {

namespace {

struct LoadoutCase {
    int32_t ability;
    const char* cvar;
    // What the molehill's own lesson teaches beside the ability and jumping higher.
    std::vector<int32_t> alsoTaught;
};

constexpr int32_t kStartAreaMolehills[] = { 1072, 1073, 1074, 1075, 1076, 1077 };

class RandoStartAreaLoadoutTest : public testing::TestWithParam<LoadoutCase> {};

TEST_P(RandoStartAreaLoadoutTest, TheWayOutOpensOnceTheStartAreaLessonsAreHad) {
    const LoadoutCase& c = GetParam();
    qztest::GameLoopHarness game;
    qztest::RandoBootPrepare("rv77");
    CVarSetInteger(c.cvar, 1);
    game.Boot();
    ASSERT_TRUE(game.RunTurns(3));

    std::string status;
    bool leftOut = false;
    int32_t shuffled = 0;
    bool learnedBefore = true;
    bool learnedBeforeLesson = true;
    bool learnedAfter = false;
    game.OnGameThread([&] {
        qztest::RandoStartFile();
        status = Rando_GetGenerationStatus().status;
        const int32_t own = Rando_GetCheckForMolehill(c.ability);
        leftOut = true;
        for (const RandoCheckState& state : Rando_RunState()) {
            leftOut = leftOut && state.checkId != own;
        }
        for (const int32_t check : kStartAreaMolehills) {
            for (const RandoCheckState& state : Rando_RunState()) {
                shuffled += state.checkId == check && state.shuffled ? 1 : 0;
            }
        }
        learnedBefore = moves_all_learned();
        for (const int32_t check : kStartAreaMolehills) {
            if (check != own) {
                CustomObject_Collect(check, false);
            }
        }
        learnedBeforeLesson = c.alsoTaught.empty() ? false : moves_all_learned();
        // The player takes the molehill's own lesson, which the loadout left to the game.
        for (const int32_t ability : c.alsoTaught) {
            ability_set(ability, 1);
        }
        learnedAfter = moves_all_learned();
    });
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_EQ(status, "Generation Complete");
    EXPECT_TRUE(leftOut) << "the loadout ability's molehill is not in the seed";
    EXPECT_EQ(shuffled, 5);
    EXPECT_FALSE(learnedBefore) << "nothing collected yet";
    EXPECT_FALSE(learnedBeforeLesson) << "the loadout molehill's lesson is not had yet";
    EXPECT_TRUE(learnedAfter) << "the way out stays shut";

    game.Shutdown();
    qztest::RandoShutDown();
    CVarClear(c.cvar);
}

INSTANTIATE_TEST_SUITE_P(StartAreaAbilities, RandoStartAreaLoadoutTest,
                         testing::Values(LoadoutCase { 0, "gRandoSettings.Loadout.Abilities.BeakBarge", {} },
                                         LoadoutCase { 3, "gRandoSettings.Loadout.Abilities.CameraControl", {} },
                                         LoadoutCase { 4, "gRandoSettings.Loadout.Abilities.ClawSwipe", { 12, 11 } },
                                         LoadoutCase { 5, "gRandoSettings.Loadout.Abilities.Climb", {} },
                                         LoadoutCase { 8, "gRandoSettings.Loadout.Abilities.FlapFlip", { 7 } },
                                         LoadoutCase { 15, "gRandoSettings.Loadout.Abilities.Dive", {} }),
                         [](const testing::TestParamInfo<LoadoutCase>& info) {
                             return "Ability" + std::to_string(info.param.ability);
                         });

} // namespace

}  // namespace rando_start_area_loadout_test
