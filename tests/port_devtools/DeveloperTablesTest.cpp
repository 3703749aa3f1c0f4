// The developer windows' fixed tables: the capacity flags of the ammunition rows,
// the collectible descriptions' edges, the level flag rows and the spawn choices.
#include "port/DevTools/GameplayToolsTables.h"
#include "port/DevTools/SaveEditorTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace developer_tables_test {

namespace {

TEST(DeveloperTables, AmmunitionRowsAndTheirCapacityFlags) {
    // An ASSERT, because the loop below indexes the table by the expected rows and would run past
    // a shorter one.
    ASSERT_EQ(AmmoEntries.size(), 3u);
    const std::vector<std::tuple<int32_t, std::string, int32_t, int32_t>> expected = {
        { 100, "Blue Eggs", 13, 190 }, { 50, "Red Feathers", 15, 191 }, { 10, "Gold Feathers", 16, 192 }
    };
    for (size_t i = 0; i < expected.size(); i++) {
        const auto& [maximum, name, item, flag] = expected[i];
        EXPECT_EQ(AmmoEntries[i].baseMaximum, maximum);
        EXPECT_EQ(AmmoEntries[i].name, name);
        EXPECT_EQ(AmmoEntries[i].item, item);
        // The flag is looked up from the item and does not lie at a fixed distance from it: 13
        // gives 190, but 15 gives 191.
        EXPECT_EQ(AmmoCapacityFlag(AmmoEntries[i].item), flag);
    }
}

TEST(DeveloperTables, DescriptionsOfIdsOutsideTheirTablesAreEmpty) {
    struct Case {
        // A function pointer lets one loop put the three lookups through the same checks.
        const char* (*lookup)(int32_t);
        int32_t last;
        const char* lastText;
    };
    const std::vector<Case> cases = { { GetHoneycombDescription, 24, "Barge the Dolmos" },
                                      { GetPlinketDescription, 100, "Inside Klonko" },
                                      { GetZorbleTokenDescription, 116, "Inside Klonko" } };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.lookup(c.last), c.lastText);
        // Ids count from 1 up to and including the last. An id in range must not answer null,
        // though its text may be empty.
        for (int32_t id = 1; id <= c.last; id++) {
            EXPECT_NE(c.lookup(id), nullptr) << id;
        }
        // Covers both edges, 0 and last + 1, and values far outside on either side.
        for (const int32_t id : { 0, -1, -1000, c.last + 1, 1 << 30 }) {
            EXPECT_STREQ(c.lookup(id), "") << id;
        }
    }
    EXPECT_EQ(HoneycombDescriptions.size(), 24u);
    EXPECT_EQ(PlinketDescriptions.size(), 100u);
    EXPECT_EQ(ZorbleTokenDescriptions.size(), 116u);
    // Id 99 is in range but has no text. Its neighbour 98 does, which shows that the rows have not
    // slipped by one.
    EXPECT_STREQ(GetZorbleTokenDescription(99), "");
    EXPECT_STREQ(GetZorbleTokenDescription(98), "In Scrimble's house");
}

TEST(DeveloperTables, LevelFlagRowsLeaveFourLevelsOut) {
    EXPECT_EQ(LevelFlagNames.size(), 64u);
    // The set folds the 64 rows into their distinct levels; of 1 to 11, the levels 3, 7, 8 and 9
    // have no row.
    std::set<int32_t> levels;
    for (const LevelFlagName& row : LevelFlagNames) {
        levels.insert(row.level);
        EXPECT_GE(row.bit, 0);
        EXPECT_LT(row.bit, 32);
    }
    EXPECT_EQ(levels, (std::set<int32_t> { 1, 2, 4, 5, 6, 10, 11 }));
    EXPECT_STREQ(LevelFlagNames.front().name, "ZM_SPECIFIC_FLAG_0_PIBBO_STUMP_RAISED");
    EXPECT_STREQ(LevelFlagNames.back().name, "QM_SPECIFIC_FLAG_10");
    // The 10 in this row's name is 16 when read as hexadecimal, which agrees with its bit.
    EXPECT_EQ(LevelFlagNames.back().bit, 16);
}

TEST(DeveloperTables, SpawnChoicesAndTheOtherLists) {
    EXPECT_EQ(WimbitSpawnChoices.size(), 5u);
    // at() throws on a missing key, so a lost entry fails the test and never adds an empty one.
    EXPECT_STREQ(WimbitSpawnChoices.at(96).name, "Blue Wimbit");
    EXPECT_EQ(WimbitSpawnChoices.at(96).colour, ThemeColorId::SkyBlue);
    EXPECT_EQ(JubbEggSpawnChoices.size(), 6u);
    EXPECT_EQ(JubbEggSpawnChoices.at(2).colour, ThemeColorId::Red);
    for (const auto& [key, choice] : JubbEggSpawnChoices) {
        EXPECT_FALSE(choice.selected) << key;
    }
    EXPECT_STREQ(FlagSpaceNames.at(5), "Rando Inf");
    // Holds each of 1 to 11 exactly once; the order is what counts here.
    EXPECT_EQ(WorldDisplayOrder, (std::vector<int32_t> { 11, 6, 1, 2, 3, 4, 5, 7, 10, 9, 8 }));
    EXPECT_EQ(WorldUnlockLevels.at(54), 7);
    // Checked with ASSERT so that index 6 is known to exist.
    ASSERT_EQ(CauldronNames.size(), 10u);
    EXPECT_EQ(CauldronNames[6], "Unused1");
}

} // namespace

}  // namespace developer_tables_test
