// Demo sequences: the attract table in turn, the entry presets, the demo's inventory
// and its end by START or by the recording.
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/map/demo.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

namespace demo_test {

namespace {

// Steps through the demo table and plays single demos, checking the row, the position, the items
// and the flags after each call. demo_start_next picks the next row and reports a wrap, while
// demo_begin_playback must come before the demo_update calls that fill the inventory and react to
// an end request. Those requests are global flags 99 (the recording ran out) and 100 (START),
// cleared by the update that acts on them.
class DemoTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // The position survives from test to test like from demo to demo; start at 0.
        while (demo_position_get() != 0) {
            // Ends because the position wraps to 0 after the last row.
            demo_start_next();
        }
    }
};

TEST_F(DemoTest, TenDemosInARowPlayTheRowsInTurnAndWrap) {
    // Map 31 stands in rows 4 and 9, so the map alone does not identify a row; the pointer
    // comparison below does.
    const int32_t maps[] = { 2, 34, 13, 28, 31, 6, 70, 52, 18, 31 };
    for (int32_t round = 0; round < 2; round++) {
        for (int32_t n = 0; n < DEMO_ROW_COUNT; n++) {
            const int32_t wrapped = demo_start_next();
            EXPECT_EQ(wrapped, n == DEMO_ROW_COUNT - 1 ? 1 : 0) << n;
            EXPECT_EQ(demo_current_row_get(), demo_row_get(n));
            EXPECT_EQ(demo_current_row_get()->map, maps[n]);
        }
    }
    // The row just past the ones played in turn can be reached by index, and the index after it
    // gives null.
    EXPECT_EQ(demo_row_get(DEMO_ROW_COUNT)->map, 145);
    EXPECT_EQ(demo_row_get(DEMO_ROW_COUNT + 1), nullptr);
}

TEST_F(DemoTest, EntryPresetsComeFromTheFirstRowWithTheMapAndEntrance) {
    struct Case {
        int32_t map, entrance, preset;
    };
    // Neither value decides alone: map 18 gives 9 at entrance 95 but 1 at 91, and entrance 95
    // gives 6 on map 7 but 9 on map 39.
    const Case cases[] = {
        { 2, 91, 1 },   { 31, 0, 1 },  { 140, 92, 10 }, { 92, 92, 10 }, { 7, 95, 6 },
        { 39, 95, 9 },  { 18, 95, 9 }, { 18, 91, 1 },   { 2, 92, 4 },   { 65, 93, 4 },
        { 145, 0, 4 },  { 1, 0, 4 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(demo_transition_kind(c.map, c.entrance), c.preset) << c.map << "/" << c.entrance;
    }
    // During the character parade every map enters with the parade's preset.
    flags_global_set(31, 1);
    // The same pair gave 1 in the table above.
    EXPECT_EQ(demo_transition_kind(2, 91), 7);
    EXPECT_EQ(demo_transition_kind(1, 0), 7);
}

TEST_F(DemoTest, TheFirstFrameOfADemoFillsTheInventoryAndShowsTheItemTexts) {
    demo_start_next();
    demo_begin_playback(2, 91);
    demo_update();
    EXPECT_EQ(gamestate_item_get(13), 100);
    EXPECT_EQ(gamestate_item_get(15), 50);
    EXPECT_EQ(gamestate_item_get(16), 10);
    EXPECT_EQ(gamestate_item_get(28), 25);
    for (int32_t flag = 3; flag <= 12; flag++) {
        EXPECT_TRUE(flags_progress_get(flag)) << flag;
    }
    // Flags 2 and 13 are the neighbours of the range 3 to 12 and must stay clear.
    EXPECT_FALSE(flags_progress_get(2));
    EXPECT_FALSE(flags_progress_get(13));
    // Only once per demo.
    gamestate_item_set(13, 3);
    demo_update();
    EXPECT_EQ(gamestate_item_get(13), 3);
    demo_end_playback();
}

TEST_F(DemoTest, ADemoEndedByStartLeavesForTheExitRowAndRestartsTheTable) {
    // Three starts move the position to 3, so the 0 checked below can only come from the restart.
    for (int i = 0; i < 3; i++) {
        demo_start_next();
    }
    demo_begin_playback(28, 91);
    demo_update();
    flags_global_set(100, 1);
    demo_update();
    EXPECT_EQ(demo_position_get(), 0);
    EXPECT_FALSE(flags_global_get(100));
    // Ended once: a later end request waits for the next demo.
    flags_global_set(99, 1);
    // Flag 99 staying set shows that this update did not take the request.
    demo_update();
    EXPECT_EQ(demo_position_get(), 0);
    EXPECT_TRUE(flags_global_get(99));
    demo_end_playback();
}

TEST_F(DemoTest, ADemoThatRanOutStartsTheNextRow) {
    demo_start_next();
    demo_begin_playback(2, 91);
    // Raised before the first update, so a demo can end on its very first frame; the position then
    // goes from 1 to 2.
    flags_global_set(99, 1);
    demo_update();
    EXPECT_EQ(demo_current_row_get(), demo_row_get(1));
    EXPECT_EQ(demo_position_get(), 2);
    EXPECT_FALSE(flags_global_get(99));
    demo_end_playback();
}

TEST_F(DemoTest, TheFixedExitIsTakenOnce) {
    EXPECT_FALSE(map_fixed_exit_take());
    map_warp_fixed_exit(5);
    EXPECT_TRUE(map_fixed_exit_take());
    EXPECT_FALSE(map_fixed_exit_take());
    map_warp_fixed_exit(0);
    EXPECT_FALSE(map_fixed_exit_take());
}

} // namespace

}  // namespace demo_test
