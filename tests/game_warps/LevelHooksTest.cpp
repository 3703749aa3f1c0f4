// Level code hooks: each level's overlay id, and the installed hooks of the current
// overlay run before or after the player's map start as their row says.
#include "core1/overlayid.h"
#include "core2/state/flags_bitfield.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/movestate.h"
#include "support/GameLoopHarness.h"
#include "WarpsFixture.h"

#include <gtest/gtest.h>

namespace qztest {
namespace level_hooks_test {

namespace {

// Checks which overlay belongs to a level and which hooks run once that overlay is current.
// Install sets the overlay first and then installs the hooks, because the choice of hooks depends
// on the current overlay. The tests then call the hook entry points directly and read the player's
// transformation: it starts at 1, and a change to 5 shows that the init hook of level 4 has run.
TEST(LevelOverlays, EachLevelHasItsOverlayAndOtherLevelsNone) {
    // Levels 1 to 13 each have an overlay of their own, 2 to 14. The last three rows, 0, 14 and
    // -1, lie outside that range and give 0.
    const int32_t overlays[][2] = { { 3, 2 }, { 10, 3 }, { 7, 4 }, { 2, 5 },   { 1, 6 },   { 4, 7 },  { 9, 8 },
                                    { 5, 9 }, { 8, 10 }, { 11, 11 }, { 13, 12 }, { 6, 13 }, { 12, 14 }, { 0, 0 },
                                    { 14, 0 }, { -1, 0 } };
    for (const auto& [level, overlay] : overlays) {
        EXPECT_EQ(level_overlay_of(level), overlay) << "level " << level;
    }
}

class LevelHooksTest : public WarpsTest {
  protected:
    void SetUp() override {
        WarpsTest::SetUp();
        // Map 16 with global flags 2 and 7 set is the one state in which the transformation
        // happens; the tests below take away one condition at a time.
        Seams().currentMap = 16;
        flags_global_set(2, 1);
        flags_global_set(7, 1);
        player_transform_set(1);
    }
    void TearDown() override {
        Seams().currentMap.reset();
        WarpsTest::TearDown();
    }
    static void Install(int32_t level) {
        overlay_set_current(level_overlay_of(level));
        level_hooks_install();
    }
};

TEST_F(LevelHooksTest, TheSwampsInitRunsBeforeThePlayersMapStartAndTransformsThePlayer) {
    Install(4);
    // Called first, so that an init installed on the wrong side would already change the
    // transformation here.
    level_hook_init_after();
    EXPECT_EQ(player_transform_get(), 1) << "the swamp's init runs before the player's map start";
    level_hook_init_before();
    EXPECT_EQ(player_transform_get(), 5);
}

TEST_F(LevelHooksTest, EitherFlagClearLeavesTheTransformationAlone) {
    for (int32_t flag : { 2, 7 }) {
        // Both flags are set again in each round, so that only the one under test is clear.
        flags_global_set(2, 1);
        flags_global_set(7, 1);
        flags_global_set(flag, 0);
        Install(4);
        level_hook_init_before();
        EXPECT_EQ(player_transform_get(), 1) << "flag " << flag << " clear";
    }
    flags_global_set(2, 1);
    flags_global_set(7, 1);
    Seams().currentMap = 17;
    level_hook_init_before();
    EXPECT_EQ(player_transform_get(), 1) << "only map 16";
}

TEST_F(LevelHooksTest, ALevelWithoutHooksReplacesTheInstalledOnesWithNone) {
    // Level 4 goes first so that there are hooks to be left behind; if its init survived the
    // second install, the player would become 5.
    Install(4);
    Install(9);
    level_hook_init_before();
    level_hook_init_after();
    level_hook_update();
    level_hook_end_early();
    level_hook_end_late();
    level_hook_transition(2, 3);
    EXPECT_EQ(player_transform_get(), 1);
}

} // namespace

}  // namespace level_hooks_test
} // namespace qztest
