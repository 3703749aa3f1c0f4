// The pause menu's exit item: hidden as the game keeps it, or shown again, closed up,
// where the level's exit leads to the lair. The game's own item table is asked about
// as the menu asks when it opens.
#include "GameplayFixture.h"

#include "core2/gc/pausemenu_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace return_to_lair_test {

namespace {

using qztest::Gameplay;

// Switches the return-to-lair setting, the romhack flag, the level and a progress flag, then asks
// PortEnhancements_VanillaBehavior what the pause menu should do. The queries used here carry ids
// 0 to 2: the exit item, the drawing order of the boxes, and the text of a box that is still
// growing. Query 0 also rewrites gPauseMainRows in place, so the fixture copies that global table
// before each test and puts it back afterwards. The inputs have to be set before the query, as its
// answer and the rows are checked straight after it.
class ReturnToLairTest : public qztest::GameplayTest {
  protected:
    void SetUp() override {
        GameplayTest::SetUp();
        std::copy(std::begin(gPauseMainRows), std::end(gPauseMainRows), std::begin(mSaved));
    }
    void TearDown() override {
        std::copy(std::begin(mSaved), std::end(mSaved), std::begin(gPauseMainRows));
        GameplayTest::TearDown();
    }
    // The menu opens: answers whether the exit item is hidden.
    static bool OpenMenu() { return PortEnhancements_VanillaBehavior(0, 0, gPauseMainRows); }
    static std::vector<int16_t> Ys() {
        std::vector<int16_t> ys;
        for (const PauseMenuRow& row : gPauseMainRows) {
            ys.push_back(row.y);
        }
        return ys;
    }

    PauseMenuRow mSaved[PAUSE_BOXES];
};

// The cases share one table that is not restored between them, so a hidden case also proves that
// an earlier shown one is undone: level 2 leaves y at 45, 75, 105, 135, and the lair must then
// bring back 55, -100, 90, 125.
TEST_F(ReturnToLairTest, TheExitShowsOnlyWhereItLeadsToTheLair) {
    struct Case {
        const char* name;
        int32_t on;
        bool romhack;
        int32_t level;
        bool lairCutsceneSeen;
        bool hidden;
        const char* text;
    };
    const Case cases[] = {
        { "off", 0, false, 2, false, true, "EXIT TO WITCH'S LAIR" },
        { "on in level 2", 1, false, 2, false, false, "EXIT TO WITCH'S LAIR" },
        { "on in the lair", 1, false, 6, true, true, "EXIT TO WITCH'S LAIR" },
        { "on in level 12", 1, false, 12, true, true, "EXIT TO WITCH'S LAIR" },
        { "on in no level", 1, false, 0, true, true, "EXIT TO WITCH'S LAIR" },
        { "starting world before the flag", 1, false, 11, false, true, "EXIT TO WITCH'S LAIR" },
        { "starting world after the flag", 1, false, 11, true, false, "GO TO JELVY'S LAIR" },
        { "romhack", 1, true, 2, false, true, "EXIT TO WITCH'S LAIR" },
    };
    for (const Case& c : cases) {
        Gameplay().romhack = c.romhack;
        Commit("gEnhancements.Gameplay.ReturnToLair", c.on);
        Gameplay().level = c.level;
        // Written for each case, 0 included, so that a flag set by one case cannot carry over to
        // the next.
        mGame.flags[{ GAME_FLAG_PROGRESS, 189 }] = c.lairCutsceneSeen ? 1 : 0;
        EXPECT_EQ(OpenMenu(), c.hidden) << c.name;
        EXPECT_STREQ(gPauseMainRows[1].text, c.text) << c.name;
        if (c.hidden) {
            // The hidden item is parked at y -100 while the other three stay 35 apart; when shown,
            // all four sit 30 apart.
            EXPECT_EQ(Ys(), (std::vector<int16_t> { 55, -100, 90, 125 })) << c.name;
            EXPECT_EQ(gPauseMainRows[1].portrait, 4) << c.name;
            EXPECT_FLOAT_EQ(gPauseMainRows[1].openDelay, 0.3f) << c.name;
        } else {
            EXPECT_EQ(Ys(), (std::vector<int16_t> { 45, 75, 105, 135 })) << c.name;
            EXPECT_EQ(gPauseMainRows[1].portrait, 5) << c.name;
            // Shown rows open 0.1 apart: 0.0 for the first, 0.1 for the exit, 0.3 for the last.
            EXPECT_FLOAT_EQ(gPauseMainRows[1].openDelay, 0.1f) << c.name;
            EXPECT_FLOAT_EQ(gPauseMainRows[3].openDelay, 0.3f) << c.name;
        }
        EXPECT_FLOAT_EQ(gPauseMainRows[0].openDelay, 0.0f) << c.name << ": the first item opens at once";
    }
}

TEST_F(ReturnToLairTest, WhileOnTheBoxesDrawBackwardsAndSmallTextDrops) {
    struct Case {
        int32_t on;
        bool romhack;
        bool forward;
        float scale;
        int32_t offset;
    };
    // The third case has the setting on in a romhack and expects the same as off.
    const Case cases[] = { { 0, false, true, 1.0f, 0 }, { 1, false, false, 0.85f, 4 }, { 1, true, true, 1.0f, 0 } };
    for (const Case& c : cases) {
        Gameplay().romhack = c.romhack;
        Commit("gEnhancements.Gameplay.ReturnToLair", c.on);
        EXPECT_EQ(PortEnhancements_VanillaBehavior(1, 1), c.forward) << c.on << c.romhack;
        // Scale and offset go in by pointer, so they start from neutral values that an inactive
        // setting must leave alone.
        float scale = 1.0f;
        int32_t offset = 0;
        PortEnhancements_VanillaBehavior(2, 0, 0.5, &scale, &offset);
        EXPECT_FLOAT_EQ(scale, c.scale);
        EXPECT_EQ(offset, c.offset);
        scale = 1.0f;
        offset = 0;
        PortEnhancements_VanillaBehavior(2, 0, 1.0, &scale, &offset);
        EXPECT_FLOAT_EQ(scale, 1.0f) << "a box at full size keeps its text";
        EXPECT_EQ(offset, 0);
    }
}

} // namespace

}  // namespace return_to_lair_test
