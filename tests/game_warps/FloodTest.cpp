// The flood level: leaving its maps resets the top stages, the countdown starts once
// per stage-3 event and its end drains the water back to the third stage.
#include "core2/world/envobj.h"
#include "core2/state/flags_bitfield.h"
#include "core2/map/flood.h"
#include "core2/state/gamestate.h"
#include "core2/level/levelspecificflags.h"
#include "core2/hud/text_menus_hud.h"
#include "support/GameLoopHarness.h"
#include "WarpsFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qztest {
namespace flood_test {

namespace {

// Runs flood_level_update as the game would each frame and checks the water's target height, the
// countdown and the draining. Progress flags 35, 37 and 39 choose the stage, and the current map,
// overridden through Seams, chooses the heights. Level flag 61 stands for a started countdown and
// level flag 60 for draining water, while item 6 tells whether the countdown still runs. SetUp
// creates the environment list that Mover adds to, and TearDown frees it and stops the flood
// sound.
class FloodTest : public WarpsTest {
  protected:
    void SetUp() override {
        WarpsTest::SetUp();
        envobj_init();
    }
    void TearDown() override {
        envobj_free_all();
        flood_sound_stop();
        Seams().currentMap.reset();
        WarpsTest::TearDown();
    }
    // A mover of the map's environment list for the mesh.
    static EnvMover* Mover(int32_t meshId) {
        VarArray* list = envobj_list_get();
        auto* object = static_cast<EnvObject*>(vararray_push(&list));
        // Cleared first so that the fields not set below read as zero; the mesh id must be in
        // place before the lookup that follows.
        std::memset(object, 0, sizeof(*object));
        object->meshId = static_cast<int16_t>(meshId);
        object->kind = 2;
        return envobj_find_mover(meshId);
    }
};

TEST_F(FloodTest, EachMapsWaterStandsAtTheHeightOfItsStage) {
    struct Case {
        int32_t map;
        float heights[4];
    };
    // The heights are indexed by stage: 0 with no flag set, 1 with flag 35, 2 with 37 and 3 with
    // 39.
    const Case cases[] = {
        { 118, { 0.0f, 600.0f, 1200.0f, 1900.0f } },
        { 119, { -580.0f, 0.0f, 1550.0f, 2200.0f } },
        { 120, { 150.0f, 460.0f, 1625.0f, 2100.0f } },
    };
    for (const Case& c : cases) {
        // Starts each map with an empty list, so the mover found belongs to this map and not to
        // the one before.
        envobj_free_all();
        envobj_init();
        // Maps 118, 119 and 120 use meshes 400, 401 and 402.
        EnvMover* mover = Mover(400 + (c.map - 118));
        ASSERT_NE(mover, nullptr);
        Seams().currentMap = c.map;
        for (int32_t stage = 0; stage < 4; stage++) {
            SCOPED_TRACE(testing::Message() << "map " << c.map << " stage " << stage);
            // Each flag is written for every stage, which also clears the one set by the stage
            // before.
            flags_progress_set(35, stage == 1);
            flags_progress_set(37, stage == 2);
            flags_progress_set(39, stage == 3);
            flood_level_update();
            EXPECT_FLOAT_EQ(mover->tweenEnd, c.heights[stage]);
        }
        // Stage 3 comes last and concerns the countdown. Flag 61 left set with item 6 at 0 would
        // read as a countdown that has ended, and the next map would start by draining.
        flags_level_set(61, 0);
        gamestate_item_set(6, 0);
    }
}

TEST_F(FloodTest, LeavingTheFloodMapsClearsTheTopStagesAndTheCountdown) {
    // 117 and 121 lie directly on either side of the flood maps 118 to 120.
    for (int32_t map : { 117, 121, 50 }) {
        flags_progress_set(37, 1);
        flags_progress_set(38, 1);
        flags_progress_set(39, 1);
        flags_level_set(60, 1);
        flags_level_set(61, 1);
        Seams().currentMap = map;
        flood_level_update();
        EXPECT_FALSE(flags_progress_get(38)) << "map " << map;
        EXPECT_FALSE(flags_progress_get(39));
        EXPECT_TRUE(flags_progress_get(37)) << "the water stays at stage 2 at most";
        EXPECT_EQ(flags_level_get(60), 0);
        EXPECT_EQ(flags_level_get(61), 0);
    }
}

TEST_F(FloodTest, TheCountdownStartsOncePerStageThreeEvent) {
    Seams().currentMap = 118;
    flags_progress_set(39, 1);
    flood_level_update();
    EXPECT_EQ(gamestate_item_get(0), 1799);
    EXPECT_EQ(gamestate_item_get(6), 1);
    EXPECT_NE(flags_level_get(61), 0);

    // A value other than 1799, so that a restart would show.
    gamestate_item_set(0, 500);
    flags_progress_set(39, 1);
    flood_level_update();
    EXPECT_EQ(gamestate_item_get(0), 500) << "a running countdown is not restarted";
}

TEST_F(FloodTest, TheCountdownsEndDrainsTheWaterBackToTheThirdStage) {
    Seams().currentMap = 118;
    // Flag 37 is set as well, so that stage 2 is left once the draining clears flag 39.
    flags_progress_set(37, 1);
    flags_progress_set(39, 1);
    flood_level_update();
    // Item 6 at 0 while flag 61 is set is how the update learns that the countdown is over.
    gamestate_item_set(6, 0);
    flood_level_update();
    EXPECT_NE(flags_level_get(60), 0) << "draining";
    EXPECT_EQ(flags_level_get(61), 0);
    // Map 118 drains from 1900 to 1200 at 5 units a frame.
    for (int frame = 2; frame < 140; frame++) {
        flood_level_update();
    }
    EXPECT_NE(flags_level_get(60), 0);
    EXPECT_TRUE(flags_progress_get(39));
    flood_level_update();
    EXPECT_EQ(flags_level_get(60), 0);
    EXPECT_FALSE(flags_progress_get(39));
    EXPECT_TRUE(flags_progress_get(37));

    flood_level_update();
    EXPECT_EQ(flags_level_get(61), 0) << "no new countdown without a new switch";
}

TEST_F(FloodTest, StageQueriesFollowTheSwitchFlags) {
    EXPECT_FALSE(warp_flags_35_37_39_set());
    EXPECT_FALSE(warp_flags_37_39_set());
    flags_progress_set(35, 1);
    EXPECT_TRUE(warp_flags_35_37_39_set());
    EXPECT_FALSE(warp_flags_37_39_set());
    flags_progress_set(35, 0);
    // Flag 35 is cleared first, so that 39 alone must satisfy both queries.
    flags_progress_set(39, 1);
    EXPECT_TRUE(warp_flags_35_37_39_set());
    EXPECT_TRUE(warp_flags_37_39_set());
}

} // namespace

}  // namespace flood_test
} // namespace qztest
