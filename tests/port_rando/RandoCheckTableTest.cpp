// The check table: its rows per world and kind, sample rows with every column, and the
// searches by number, position and level.
#include "port/Rando/RandoCheck.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace rando_check_table_test {

namespace {

// One world's slice of the table: the start of its row names, its level, and its first and last
// id, both included. The count for kind k sits at index k - 1.
struct WorldBlock {
    const char* prefix;
    int32_t level;
    int32_t first;
    int32_t last;
    // Rows of kinds 1 to 7.
    std::array<int32_t, 7> kinds;
};

// The blocks join without gaps from 1 to 1207, and each block's counts add up to its length: 2 +
// 10 + 5 + 1 + 10 + 100 + 0 = 128 for ids 1 to 128. A new row shifts every later block.
constexpr WorldBlock kWorlds[] = {
    { "RC_VQS_", 4, 1, 128, { 2, 10, 5, 1, 10, 100, 0 } },     { "RC_JV_", 3, 129, 251, { 2, 10, 5, 1, 5, 100, 0 } },
    { "RC_ZZW_", 8, 252, 394, { 2, 10, 5, 0, 25, 100, 1 } },   { "RC_ZP_", 5, 395, 523, { 2, 10, 5, 1, 10, 100, 1 } },
    { "RC_JL_", 6, 524, 543, { 0, 10, 0, 0, 10, 0, 0 } },      { "RC_QV_", 7, 544, 672, { 2, 10, 5, 1, 10, 100, 1 } },
    { "RC_ZM_", 1, 673, 797, { 2, 10, 5, 3, 5, 100, 0 } },     { "RC_ZWM_", 10, 798, 932, { 2, 10, 5, 0, 16, 100, 2 } },
    { "RC_XQB_", 9, 933, 1065, { 2, 10, 5, 0, 15, 100, 1 } },  { "RC_QM_", 11, 1066, 1077, { 6, 0, 0, 6, 0, 0, 0 } },
    { "RC_JQC_", 2, 1078, 1207, { 2, 10, 5, 2, 10, 100, 1 } },
};

TEST(RandoCheckTable, EachWorldHoldsItsBlockOfIdsWithItsRowsOfEachKindInKindOrder) {
    const auto table = Rando_CheckTable();
    // Stops the case on a wrong size, since the loop below indexes the table directly up to 1207.
    // The extra row is id 0, the unknown check.
    ASSERT_EQ(table.size(), 1208u);
    for (const WorldBlock& world : kWorlds) {
        std::array<int32_t, 7> counts {};
        int32_t lastKind = 0;
        for (int32_t id = world.first; id <= world.last; id++) {
            const RandoCheck& check = table[id];
            EXPECT_EQ(check.level, world.level) << check.name;
            // Searching backwards from position 0 can match only at the start, so this tests the
            // prefix and not just that the text occurs somewhere.
            EXPECT_EQ(std::string(check.name).rfind(world.prefix, 0), 0u) << check.name;
            // These two stop the case because the kind becomes an array index below; a kind
            // outside 1 to 7 would write past the counts.
            ASSERT_GE(check.kind, RIK_EMPTY_HONEYCOMB);
            ASSERT_LE(check.kind, RIK_SNJ_ITEM);
            // Kinds may repeat but never fall back, so the rows of one kind lie together within a
            // world.
            EXPECT_GE(check.kind, lastKind) << check.name;
            lastKind = check.kind;
            counts[check.kind - 1]++;
        }
        EXPECT_EQ(counts, world.kinds) << world.prefix;
    }
}

TEST(RandoCheckTable, EveryRowIsItsOwnIdWithAUniqueNameAndTheObjectOfItsKind) {
    std::set<std::string> names;
    std::set<std::tuple<int32_t, int32_t, int32_t>> positions;
    for (const RandoCheck& check : Rando_CheckTable()) {
        // Compares addresses: the lookup must return the table's own row, not an equal copy.
        EXPECT_EQ(&Rando_GetCheck(check.id), &check);
        EXPECT_TRUE(names.insert(check.name).second) << check.name;
        // Many rows carry (0, 0, 0), meaning no position to search by, so only the others must be
        // unique. One coordinate other than 0 is enough, as in row 1 with (0, 600, 0).
        if (check.x != 0 || check.y != 0 || check.z != 0) {
            EXPECT_TRUE(positions.insert({ check.x, check.y, check.z }).second) << check.name;
        }
        switch (check.kind) {
            case RIK_EMPTY_HONEYCOMB:
                EXPECT_EQ(check.objectId, 71) << check.name;
                break;
            case RIK_PLINKET:
                EXPECT_EQ(check.objectId, 70) << check.name;
                break;
            case RIK_WIMBIT:
                EXPECT_GE(check.objectId, 94) << check.name;
                EXPECT_LE(check.objectId, 98) << check.name;
                EXPECT_EQ(check.subId, 0) << check.name;
                break;
            case RIK_MOLEHILL:
                EXPECT_EQ(check.objectId, 300) << check.name;
                break;
            case RIK_ZORBLE_TOKEN:
                EXPECT_EQ(check.objectId, 45) << check.name;
                break;
            case RIK_NOTE:
                EXPECT_EQ(check.objectId, 81) << check.name;
                EXPECT_EQ(check.subId, 0) << check.name;
                break;
            case RIK_SNJ_ITEM:
                // Number 7 is the one item of this kind with its own object; the others share 606.
                EXPECT_EQ(check.objectId, check.subId == 7 ? 605 : 606) << check.name;
                break;
            default:
                // A row whose kind is none of the seven is accepted only if it is the unknown row.
                EXPECT_EQ(check.id, RC_UNKNOWN) << check.name;
        }
    }
}

TEST(RandoCheckTable, NumberedObjectsHaveEachNumberOnce) {
    // Wimbits and notes are left out because all their numbers are 0, and molehills because theirs
    // are ability numbers, which start at 0 and have gaps.
    const std::map<RandoItemKind, int32_t> highest = {
        { RIK_EMPTY_HONEYCOMB, 24 }, { RIK_PLINKET, 100 }, { RIK_ZORBLE_TOKEN, 116 }, { RIK_SNJ_ITEM, 7 }
    };
    for (const auto& [kind, count] : highest) {
        std::set<int32_t> numbers;
        for (const RandoCheck& check : Rando_CheckTable()) {
            if (check.kind == kind) {
                numbers.insert(check.subId);
            }
        }
        // As many different numbers as the highest, from 1 up, leaves no gap. The world blocks
        // hold just as many rows of each of these kinds, 24, 100, 116 and 7, so none repeats
        // either.
        EXPECT_EQ(numbers.size(), static_cast<size_t>(count)) << kind;
        EXPECT_EQ(*numbers.begin(), 1) << kind;
        EXPECT_EQ(*numbers.rbegin(), count) << kind;
    }
}

struct SampleRow {
    int32_t id;
    const char* name;
    RandoItemKind kind;
    int32_t level;
    int32_t objectId;
    int32_t subId;
    int32_t x, y, z;
};

TEST(RandoCheckTable, SampleRowsHaveEveryColumn) {
    // Takes in both ends of the table, 0 and 1207, and rows with and without a position. The
    // unknown row has its own level, 13, and object 1.
    const SampleRow rows[] = {
        { 0, "RC_UNKNOWN", RIK_NONE, 13, 1, 0, 0, 0, 0 },
        { 1, "RC_VQS_EMPTY_HONEYCOMB_ZORBLES", RIK_EMPTY_HONEYCOMB, 4, 71, 7, 0, 600, 0 },
        { 2, "RC_VQS_EMPTY_HONEYCOMB_DOMPSY", RIK_EMPTY_HONEYCOMB, 4, 71, 8, 0, 0, 0 },
        { 3, "RC_VQS_PLINKET_THORNIK", RIK_PLINKET, 4, 70, 34, 0, 0, 0 },
        { 7, "RC_VQS_PLINKET_WIMBIT", RIK_PLINKET, 4, 70, 31, 0, 0, 0 },
        { 13, "RC_VQS_WIMBIT_BLUE", RIK_WIMBIT, 4, 96, 0, -3061, 1146, -10052 },
        { 18, "RC_VQS_MOLEHILL_WADING_BOOTS", RIK_MOLEHILL, 4, 300, 14, 4297, 100, 6286 },
        { 19, "RC_VQS_ZORBLE_TOKEN_ALCOVE_ABOVE_YELLOW_HOPLINS", RIK_ZORBLE_TOKEN, 4, 45, 27, 4278, 1400, -1302 },
        { 29, "RC_VQS_NOTE_ABOVE_MR_DRASPS_1", RIK_NOTE, 4, 81, 0, -912, 347, -3385 },
        { 63, "RC_VQS_NOTE_HUT_BUNDLE_1", RIK_NOTE, 4, 81, 0, 0, 0, 0 },
        { 394, "RC_ZZW_SNJ_YELLOW_EGG", RIK_SNJ_ITEM, 8, 606, 1, 0, 0, 0 },
        { 451, "RC_ZP_NOTE_POND_AROUND_SIR_FROSC_4", RIK_NOTE, 5, 81, 0, 0, 0, 0 },
        { 523, "RC_ZP_SNJ_ICE_KEY", RIK_SNJ_ITEM, 5, 605, 7, 1567, 583, 2416 },
        { 680, "RC_ZM_PLINKET_WUBU", RIK_PLINKET, 1, 70, 4, 4309, 2374, -1487 },
        { 688, "RC_ZM_WIMBIT_PINK", RIK_WIMBIT, 1, 97, 0, 0, 0, 0 },
        { 821, "RC_ZWM_ZORBLE_TOKEN_INSIDE_KLONKO", RIK_ZORBLE_TOKEN, 10, 45, 116, 0, 0, 0 },
        { 831, "RC_ZWM_NOTE_AROUND_THE_WELL_WEST_2", RIK_NOTE, 10, 81, 0, 0, 0, 0 },
        { 839, "RC_ZWM_NOTE_BARREL_INTERIOR_1", RIK_NOTE, 10, 81, 0, 0, 0, 0 },
        { 1073, "RC_QM_MOLEHILL_BEAK_BARGE", RIK_MOLEHILL, 11, 300, 0, 3271, -110, -2673 },
        { 1140, "RC_JQC_NOTE_PLATEAU_PAST_JUMP_PADS_5", RIK_NOTE, 2, 81, 0, 0, 0, 0 },
        { 1207, "RC_JQC_SNJ_PINK_EGG", RIK_SNJ_ITEM, 2, 606, 5, 0, 1950, 0 },
    };
    for (const SampleRow& row : rows) {
        const RandoCheck& check = Rando_GetCheck(row.id);
        EXPECT_EQ(check.id, row.id);
        EXPECT_STREQ(check.name, row.name) << row.id;
        EXPECT_EQ(check.kind, row.kind) << row.name;
        EXPECT_EQ(check.level, row.level) << row.name;
        EXPECT_EQ(check.objectId, row.objectId) << row.name;
        EXPECT_EQ(check.subId, row.subId) << row.name;
        // Compared as one tuple, so a failure prints the whole position.
        EXPECT_EQ(std::make_tuple(check.x, check.y, check.z), std::make_tuple(row.x, row.y, row.z)) << row.name;
    }
}

TEST(RandoCheckTable, AnIdTheTableLacksAnswersTheUnknownRow) {
    // One below the first id, one past the last, and one far outside. Each must give row 0 itself,
    // so callers always get a valid row back.
    for (const int32_t id : { -1, 1208, 100000 }) {
        EXPECT_EQ(&Rando_GetCheck(id), &Rando_GetCheck(RC_UNKNOWN)) << id;
    }
    // The failed lookups must not have added rows to the table.
    EXPECT_EQ(Rando_CheckTable().size(), 1208u);
}

TEST(RandoCheckTable, PositionsFindTheRowThenTheSecondSpawnPoint) {
    // The origin finds nothing although many rows hold it; otherwise the first row without a
    // position would be taken for any actor standing there.
    EXPECT_EQ(Rando_GetCheckForPosition(0, 0, 0), RC_UNKNOWN);
    EXPECT_EQ(Rando_GetCheckForPosition(4309, 2374, -1487), RC_ZM_PLINKET_WUBU);
    // A second spawn point, 20 below the row's own height of 2374, leads to the same check.
    EXPECT_EQ(Rando_GetCheckForPosition(4309, 2354, -1487), RC_ZM_PLINKET_WUBU);
    EXPECT_EQ(Rando_GetCheckForPosition(5700, 4300, 0), RC_JV_PLINKET_JORRUM_RAISED);
    EXPECT_EQ(Rando_GetCheckForPosition(-3061, 1146, -10052), RC_VQS_WIMBIT_BLUE);
    // One unit off in z already misses, so the search allows no tolerance.
    EXPECT_EQ(Rando_GetCheckForPosition(-3061, 1146, -10053), RC_UNKNOWN);
    EXPECT_EQ(Rando_CheckAltPositions().size(), 9u);
    const RandoCheckAltPosition* alt = Rando_GetCheckAltPosition(RC_JL_PLINKET_WITCH_SWITCH_JEZZEL_QUELMISH_COVE);
    ASSERT_NE(alt, nullptr);
    EXPECT_EQ(std::make_tuple(alt->x, alt->y, alt->z), std::make_tuple(950, 905, -1600));
    // A row without a second spawn point gives null, which callers have to test for.
    EXPECT_EQ(Rando_GetCheckAltPosition(RC_VQS_PLINKET_THORNIK), nullptr);
}

// Pairs a search function with a number, so that one loop can run all five searches.
struct NumberSearch {
    RandoCheckId (*search)(int32_t);
    int32_t number;
    int32_t expected;
};

TEST(RandoCheckTable, SearchesByNumberFindTheRowOfThatKindOrNothing) {
    // Most searches are tried at or just past their highest number, such as token 116 and 117.
    // Zero finds nothing except for molehills, where it is a real ability number and gives 1073; 7
    // is a molehill number no row has.
    const NumberSearch cases[] = {
        { Rando_GetCheckForPiece, 31, 7 },     { Rando_GetCheckForPiece, 0, 0 },
        { Rando_GetCheckForPiece, 101, 0 },    { Rando_GetCheckForPiece, 51, 524 },
        { Rando_GetCheckForToken, 116, 821 },  { Rando_GetCheckForToken, 1, 696 },
        { Rando_GetCheckForToken, 117, 0 },    { Rando_GetCheckForMolehill, 0, 1073 },
        { Rando_GetCheckForMolehill, 7, 0 },   { Rando_GetCheckForMolehill, 18, 146 },
        { Rando_GetCheckForHoneycomb, 7, 1 },  { Rando_GetCheckForHoneycomb, 24, 1067 },
        { Rando_GetCheckForHoneycomb, 25, 0 }, { Rando_GetCheckForHoneycomb, 0, 0 },
        { Rando_GetCheckForSecretItem, 5, 1207 }, { Rando_GetCheckForSecretItem, 7, 523 },
        { Rando_GetCheckForSecretItem, 0, 0 }, { Rando_GetCheckForSecretItem, 8, 0 },
    };
    for (const NumberSearch& search : cases) {
        EXPECT_EQ(search.search(search.number), search.expected) << search.number;
    }
}

// Each world with wimbits holds one of each colour; the lobby world and a note's object
// have none.
TEST(RandoCheckTable, AWimbitIsFoundByItsWorldAndColour) {
    EXPECT_EQ(Rando_GetCheckForWimbit(4, 96), RC_VQS_WIMBIT_BLUE);
    EXPECT_EQ(Rando_GetCheckForWimbit(1, 98), RC_ZM_WIMBIT_GREEN);
    EXPECT_EQ(Rando_GetCheckForWimbit(6, 96), RC_UNKNOWN);
    EXPECT_EQ(Rando_GetCheckForWimbit(4, 81), RC_UNKNOWN);
    int32_t found = 0;
    for (const RandoCheck& row : Rando_CheckTable()) {
        if (row.kind == RIK_WIMBIT) {
            // Goes back from each row's level and object to its id, so two wimbits of one colour
            // in a world would fail here.
            EXPECT_EQ(Rando_GetCheckForWimbit(row.level, row.objectId), row.id) << row.name;
            found++;
        }
    }
    // Nine worlds with five wimbits each. The count also keeps the loop from passing on a table
    // without any.
    EXPECT_EQ(found, 45);
}

TEST(RandoCheckTable, TheWimbitPieceOfALevelIsItsFirstPiece) {
    EXPECT_EQ(Rando_GetWimbitPieceCheck(6), RC_JL_PLINKET_LOBBY);
    EXPECT_EQ(Rando_GetWimbitPieceCheck(6), 524);
    // First goes by piece number, not by id: level 4's plinket rows start at id 3 with number 34,
    // but the answer is row 7 with number 31.
    EXPECT_EQ(Rando_GetWimbitPieceCheck(4), RC_VQS_PLINKET_WIMBIT);
    EXPECT_EQ(Rando_GetWimbitPieceCheck(1), RC_ZM_PLINKET_WIMBIT);
    // Levels without a wimbit piece give the unknown check, among them 13, the level of the
    // unknown row itself.
    for (const int16_t level : { 0, 12, 13, -1 }) {
        EXPECT_EQ(Rando_GetWimbitPieceCheck(level), RC_UNKNOWN) << level;
    }
}

} // namespace

}  // namespace rando_check_table_test
