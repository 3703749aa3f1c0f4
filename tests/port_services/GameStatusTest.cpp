// The window title's text, level names and totals.
#include "port/GameStatus.h"
#include "support/GameStateFixture.h"

#include "core2/state/gamestate.h"
#include "core2/gc/pausemenu.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace game_status_test {

namespace {

using qztest::GameStateTest;

// Builds the expected title from its five values, so the fixed wording and the order of the parts
// stand in one place for all title tests.
std::string Title(const std::string& name, const std::string& notes, const std::string& plinkets,
                  const std::string& honeycombs, const std::string& time) {
    return "Quorvane - " + name + " | Notes: " + notes + " | Plinkets: " + plinkets + " | Honeycombs: " + honeycombs +
           " | Time: " + time;
}

// Sets a play time by writing into the section of packed level times and then having the game
// unpack it.
void SetLevelTime(int32_t level, uint16_t seconds) {
    int32_t size = 0;
    uint8_t* data = nullptr;
    gamestate_level_times_section(&size, &data);
    // Levels count from 1 and take two bytes each, so level 11 starts at byte 20. The level has to
    // lie within the section, as size is not checked here.
    std::memcpy(data + (level - 1) * 2, &seconds, sizeof(seconds));
    // The bytes only become the game's level times once they are unpacked.
    gamestate_level_times_unpack();
}

// Collected progress in three levels: 1 (notes, time, pieces, honeycombs), 6 (the hub)
// and 11 (the training level).
class TitleTest : public GameStateTest {
  protected:
    void SetUp() override {
        // The base fixture has to prepare the game state before any progress is recorded in it.
        GameStateTest::SetUp();
        gamestate_level_score_record(1, 57);
        SetLevelTime(1, 185);
        for (const int32_t piece : { 1, 2, 3 }) {
            puzzlepiece_set(piece, 1);
        }
        bonuspiece_set(2, 1);
        // These count for the hub. The numbers fit ten pieces to a level: (6 - 1) * 10 + 1 = 51.
        for (const int32_t piece : { 51, 52, 53, 54 }) {
            puzzlepiece_set(piece, 1);
        }
        // Three honeycombs for the training level, shown there as 3/6.
        for (const int32_t piece : { 19, 21, 24 }) {
            bonuspiece_set(piece, 1);
        }
        // A time that is not zero, so a title with "--" shows that the time is hidden and not
        // merely missing.
        SetLevelTime(11, 4000);
    }
};

// Level 1 has progress, yet map 145 hides all of it: here the map decides, not the level passed
// along with it.
TEST_F(TitleTest, FileSelectShowsNoValues) {
    const std::string expected = Title("FILE SELECT", "--", "--", "--", "--");
    EXPECT_EQ(GameStatus_BuildTitle(145), expected);
    EXPECT_EQ(GameStatus_ComposeTitle(145, 1, "FILE SELECT"), expected);
}

// Here the level decides: 13 hides the values on an ordinary map number.
TEST_F(TitleTest, CutsceneLevelShowsNoValues) {
    EXPECT_EQ(GameStatus_ComposeTitle(30, 13, "CUTSCENE"), Title("CUTSCENE", "--", "--", "--", "--"));
}

// The time is 185 seconds, 3 * 60 + 5, and hours are padded to two digits.
TEST_F(TitleTest, AWorldShowsEverything) {
    EXPECT_EQ(GameStatus_ComposeTitle(2, 1, "ZORBLE'S MOUNTAIN"),
              Title("ZORBLE'S MOUNTAIN", "57/100", "3/10", "1/2", "00:03:05"));
}

TEST_F(TitleTest, TheHubShowsOnlyItsPlinkets) {
    EXPECT_EQ(GameStatus_ComposeTitle(105, 6, "JELVESSA'S LAIR"), Title("JELVESSA'S LAIR", "--", "4/10", "--", "--"));
}

TEST_F(TitleTest, TheTrainingLevelShowsOnlyItsHoneycombs) {
    EXPECT_EQ(GameStatus_ComposeTitle(1, 11, "QUENDLE MOUNTAIN"), Title("QUENDLE MOUNTAIN", "--", "--", "3/6", "--"));
}

// 65535 is the largest time a 16-bit entry holds: 18 * 3600 + 12 * 60 + 15. A world where nothing
// was collected shows zeros, not "--".
TEST_F(TitleTest, LongPlayTimesKeepTheirHours) {
    SetLevelTime(2, 65535);
    EXPECT_EQ(GameStatus_ComposeTitle(7, 2, "COVE"), Title("COVE", "0/100", "0/10", "0/2", "18:12:15"));
}

TEST_F(TitleTest, NamesAreTrimmedAndCut) {
    EXPECT_EQ(GameStatus_ComposeTitle(145, 0, "   FILE SELECT  "), Title("FILE SELECT", "--", "--", "--", "--"));
    EXPECT_EQ(GameStatus_ComposeTitle(145, 0, "    "), Title("", "--", "--", "--", "--"));
    // Trimming comes before cutting. If the text were cut to 127 characters first, the leading
    // space would use one up and only 126 letters would remain.
    const std::string longName(200, 'N');
    EXPECT_EQ(GameStatus_ComposeTitle(145, 0, " " + longName), Title(std::string(127, 'N'), "--", "--", "--", "--"));
}

// Levels 12 and 13 have names of their own. Other numbers without a row, negative ones included,
// share one fallback, so the result is never null here.
TEST(LevelNames, LevelsOutsideTheTableHaveFixedNames) {
    EXPECT_STREQ(GameStatus_GetLevelName(12), "BOSS ARENA");
    EXPECT_STREQ(GameStatus_GetLevelName(13), "CUTSCENE");
    EXPECT_STREQ(GameStatus_GetLevelName(99), "UNKNOWN LEVEL");
    EXPECT_STREQ(GameStatus_GetLevelName(-1), "UNKNOWN LEVEL");
}

TEST(LevelNames, EveryRowNamesItsLevelAndTheFirstRowWins) {
    for (int32_t row = 0; row < PAUSE_WORLD_ROWS; row++) {
        const PauseWorldRow* entry = pausemenu_world_row(row);
        // A row may have no entry even inside the table, and then its level is -1.
        if (entry == nullptr) {
            EXPECT_EQ(GameStatus_GetRowLevelId(row), -1);
            continue;
        }
        EXPECT_EQ(GameStatus_GetRowLevelId(row), entry->level);
        // Several rows may name the same level. The search goes through the earlier rows in order
        // and stops at the first match; without one, the row itself is the first.
        const PauseWorldRow* first = entry;
        for (int32_t earlier = 0; earlier < row; earlier++) {
            const PauseWorldRow* candidate = pausemenu_world_row(earlier);
            if (candidate != nullptr && candidate->level == entry->level) {
                first = candidate;
                break;
            }
        }
        EXPECT_STREQ(GameStatus_GetLevelName(entry->level), first->name);
    }
}

// Valid rows run from 0 to PAUSE_WORLD_ROWS - 1, so these are the nearest numbers on either side.
TEST(LevelNames, RowsOutsideTheTableHaveNoLevel) {
    EXPECT_EQ(GameStatus_GetRowLevelId(-1), -1);
    EXPECT_EQ(GameStatus_GetRowLevelId(PAUSE_WORLD_ROWS), -1);
}

// Only the honeycombs differ between levels; notes and plinkets are the same in all cases.
struct TotalsCase {
    int32_t level;
    int32_t honeycombs;
};

class LevelTotals : public testing::TestWithParam<TotalsCase> {};

TEST_P(LevelTotals, AreTheGamesWithoutARomhack) {
    int32_t notes = 0;
    int32_t plinkets = 0;
    int32_t honeycombs = 0;
    GameStatus_GetLevelTotals(GetParam().level, &notes, &plinkets, &honeycombs);
    EXPECT_EQ(notes, 100);
    EXPECT_EQ(plinkets, 10);
    EXPECT_EQ(honeycombs, GetParam().honeycombs);
    // Each output is optional. There is nothing to compare, so the call only has to return.
    GameStatus_GetLevelTotals(GetParam().level, nullptr, nullptr, nullptr);
}

// Totals do not depend on what the title shows: level 6 still has 2 honeycombs although its title
// hides them, and so does the cutscene level 13.
INSTANTIATE_TEST_SUITE_P(Levels, LevelTotals,
                         testing::Values(TotalsCase { 1, 2 }, TotalsCase { 6, 2 }, TotalsCase { 11, 6 },
                                         TotalsCase { 13, 2 }));

struct HoneycombCase {
    int32_t level;
    int32_t index;
    bool counted;
};

class HoneycombCounted : public testing::TestWithParam<HoneycombCase> {};

TEST_P(HoneycombCounted, FollowsTheHiddenLevels) {
    EXPECT_EQ(GameStatus_IsHoneycombCounted(GetParam().level, GetParam().index), GetParam().counted);
}

// In level 6 the odd indexes listed count and the even ones do not. In level 11 counting starts at
// index 2, and the ordinary level 3 counts both of its indexes.
INSTANTIATE_TEST_SUITE_P(Indexes, HoneycombCounted,
                         testing::Values(HoneycombCase { 6, 0, false }, HoneycombCase { 6, 1, true },
                                         HoneycombCase { 6, 2, false }, HoneycombCase { 6, 3, true },
                                         HoneycombCase { 11, 0, false }, HoneycombCase { 11, 1, false },
                                         HoneycombCase { 11, 2, true }, HoneycombCase { 11, 5, true },
                                         HoneycombCase { 3, 0, true }, HoneycombCase { 3, 2, true }));

// The second argument selects the kind: 0 for notes, 1 for plinkets, 2 for honeycombs. Kind 3 is
// unknown and is not counted in any of these levels.
TEST(CollectibleCounted, NotesPlinketsAndHoneycombsFollowTheHiddenLevels) {
    struct Case {
        int32_t level;
        bool notes, plinkets, honeycombs;
    };
    for (const Case& c : { Case { 1, true, true, true }, Case { 6, false, true, false },
                           Case { 11, false, false, true }, Case { 10, true, true, true } }) {
        EXPECT_EQ(GameStatus_IsCollectibleCounted(c.level, 0), c.notes) << c.level;
        EXPECT_EQ(GameStatus_IsCollectibleCounted(c.level, 1), c.plinkets) << c.level;
        EXPECT_EQ(GameStatus_IsCollectibleCounted(c.level, 2), c.honeycombs) << c.level;
        EXPECT_FALSE(GameStatus_IsCollectibleCounted(c.level, 3)) << c.level;
    }
}

} // namespace

}  // namespace game_status_test
