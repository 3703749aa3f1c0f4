// The pause menu's play times, worlds of levels, title bounce and pause blocks.
#include "core2/gc/pausemenu.h"
#include "core2/hud/text_menus_hud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pause_menu_tables_test {

namespace {

std::string FormatTime(int32_t seconds) {
    char text[24];
    pausemenu_format_time(seconds, text, sizeof(text));
    return text;
}

// The hours carry no padding while minutes and seconds do: 3725 is 1 x 3600 + 2 x 60 + 5, so
// "1:02:05".
TEST(PauseMenuTablesTest, PlayTimesShowHoursThenTwoDigitMinutesAndSeconds) {
    EXPECT_EQ(FormatTime(3725), "1:02:05");
    EXPECT_EQ(FormatTime(59), "0:00:59");
    EXPECT_EQ(FormatTime(0), "0:00:00");
    // 360001 seconds are 100 hours and one second; the hours grow past two digits instead of
    // wrapping.
    EXPECT_EQ(FormatTime(36000 * 10 + 1), "100:00:01");
    // Five bytes hold four characters and the terminating zero, so "1:02:05" is cut to "1:02".
    char small[5];
    pausemenu_format_time(3725, small, sizeof(small));
    EXPECT_STREQ(small, "1:02");
}

TEST(PauseMenuTablesTest, EachLevelShowsItsWorld) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        { 1, 3 }, { 2, 4 }, { 5, 7 }, { 6, 2 }, { 12, 2 }, { 7, 8 }, { 8, 11 },
        { 9, 10 }, { 10, 9 }, { 11, 1 }, { 0, 0 }, { 13, 0 }, { -4, 0 },
    };
    for (const auto& [level, world] : cases) {
        EXPECT_EQ(pausemenu_world_index(level), world) << "level " << level;
        if (world != 0) {
            // Levels 6 and 12 share world 2, whose row names level 6, so going from level to world
            // and back does not give 12 again.
            EXPECT_EQ(pausemenu_world_row(world)->level, level == 12 ? 6 : level);
        }
    }
    EXPECT_STREQ(pausemenu_world_row(0)->name, "GAME TOTAL");
    EXPECT_EQ(pausemenu_world_row(13), nullptr);
    EXPECT_EQ(pausemenu_world_row(-1), nullptr);
}

TEST(PauseMenuTablesTest, TheTitleDropsInBouncesAndRisesBackOut) {
    // Index 0xFF with y at -16 is the resting state outside the screen, and the way back out must
    // end in exactly this state so that the title can drop in again.
    PauseTitleBounce bounce = { 0xFF, -16 };
    std::vector<int32_t> ys;
    while (pausemenu_title_bounce_step(&bounce, true)) {
        ys.push_back(bounce.y);
    }
    EXPECT_EQ(ys, (std::vector<int32_t>{ -15, -14, -13, -12, -1, 7, 13, 17, 20, 22, 21, 20, 20 }));
    EXPECT_EQ(bounce.y, 20);
    int32_t steps = 0;
    while (pausemenu_title_bounce_step(&bounce, false)) {
        steps++;
    }
    EXPECT_EQ(steps, PAUSE_TITLE_BOUNCE_STEPS);
    EXPECT_EQ(bounce.y, -16);
    EXPECT_EQ(bounce.index, 0xFF);
}

TEST(PauseMenuTablesTest, PausingWaitsUntilEveryBlockIsRemoved) {
    pausemenu_block_reset();
    EXPECT_TRUE(pausemenu_allowed());
    // 0 adds a block and 1 takes one away, so two added and one removed still leave one that
    // forbids pausing.
    pausemenu_block_adjust(0);
    pausemenu_block_adjust(0);
    pausemenu_block_adjust(1);
    EXPECT_FALSE(pausemenu_allowed());
    pausemenu_block_adjust(1);
    EXPECT_TRUE(pausemenu_allowed());
    pausemenu_block_adjust(0);
    pausemenu_block_reset();
    EXPECT_TRUE(pausemenu_allowed());
    pausemenu_block_adjust(0);
    // Leaving a level clears a block that was not taken back.
    level_leave_cleanup(0);
    EXPECT_TRUE(pausemenu_allowed());
}

} // namespace

}  // namespace pause_menu_tables_test
