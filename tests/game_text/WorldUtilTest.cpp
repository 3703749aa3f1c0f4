// World utilities: the HUD countdown and the level-visited flags.
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/level/worldutil.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

namespace qztest {
namespace world_util_test {

namespace {

using WorldUtilTest = GameStateTest;

TEST_F(WorldUtilTest, TheCountdownCountsFramesAndZeroSecondsEndsIt) {
    // Item 6 is raised by hand, so the 0 read at the end shows that setting zero seconds cleared
    // it.
    gamestate_item_set(6, 1);
    hud_timer_set_seconds(30);
    // Thirty seconds at sixty frames each make 1800, and the counter starts one lower; the same
    // sum for zero seconds gives -1, which is held at 0.
    EXPECT_EQ(gamestate_item_get(0), 1799);
    EXPECT_EQ(gamestate_item_get(6), 1);
    // The item counters never go below 0: no time left ends the countdown.
    hud_timer_set_seconds(0);
    EXPECT_EQ(gamestate_item_get(0), 0);
    EXPECT_EQ(gamestate_item_get(6), 0);
}

TEST_F(WorldUtilTest, VisitedFlagsBelongToTheLevelsEntryMapsOnly) {
    struct Visit {
        int32_t map, flag;
    };
    const Visit visits[] = { { 2, 176 },  { 7, 178 },  { 11, 184 }, { 13, 177 }, { 18, 179 },
                             { 27, 183 }, { 39, 182 }, { 49, 180 }, { 64, 181 } };
    for (const Visit& visit : visits) {
        // Flags set for earlier maps stay set, so this read also shows that a later map does not
        // answer to an earlier one's flag.
        EXPECT_FALSE(level_visit_flag_get(visit.map));
        flags_progress_set(visit.flag, 1);
        EXPECT_TRUE(level_visit_flag_get(visit.map)) << "map " << visit.map;
    }
    flags_progress_set(176, 1);
    // Map 12 lies between 11 and 13, whose flags are both set by now.
    EXPECT_FALSE(level_visit_flag_get(12)) << "a map inside a level has no visited flag";
    EXPECT_FALSE(level_visit_flag_get(0));
}

} // namespace

}  // namespace world_util_test
} // namespace qztest
