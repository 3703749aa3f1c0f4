// Which checks play finds: those of the kinds the game numbers wherever they stand,
// those of any other kind only at a place the check table gives them.
#include "port/Rando/RandoFoundInPlay.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoObjectPaths.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace rando_found_in_play_test {

namespace {

TEST(RandoFoundInPlay, NumberedKindsAreFoundWithoutAPlaceAndOthersOnlyAtOne) {
    struct Case {
        RandoCheckId id;
        bool found;
    };
    for (const Case& c : {
             // No place in the table: found by the object's number.
             Case { RC_ZZW_SNJ_YELLOW_EGG, true },
             // A place and a number.
             Case { RC_ZP_SNJ_ICE_KEY, true },
             Case { RC_VQS_WIMBIT_BLUE, true },
             Case { RC_VQS_MOLEHILL_WADING_BOOTS, true },
             // Honeycombs made at run time with the numbers the game sets pending: a
             // switch's, a dropped bundle's.
             Case { RC_QV_EMPTY_HONEYCOMB_CACTUS, true },
             Case { RC_XQB_EMPTY_HONEYCOMB_BOAT_HOUSE, true },
             Case { RC_QM_EMPTY_HONEYCOMB_DOLMOS, true },
             // The tokens the game numbers twice, and those whose numbers they share.
             Case { RC_ZWM_ZORBLE_TOKEN_INSIDE_KLONKO, true },
             Case { RC_ZWM_ZORBLE_TOKEN_INSIDE_BARREL_IN_CELLAR, true },
             Case { RC_ZZW_ZORBLE_TOKEN_SPRING_FRONT_OF_FENNOW, true },
             Case { RC_ZZW_ZORBLE_TOKEN_SPRING_THORN_FIELD_FRONT_OF_ZORBLES_SKULL, true },
             // A note at its place, and one without.
             Case { RC_VQS_NOTE_ABOVE_MR_DRASPS_1, true },
             Case { static_cast<RandoCheckId>(RC_VQS_NOTE_ABOVE_MR_DRASPS_1 + 1), false },
             // RC_UNKNOWN is no check, nor are ids the table lacks.
             Case { RC_UNKNOWN, false },
             Case { static_cast<RandoCheckId>(-1), false },
             Case { static_cast<RandoCheckId>(kRandoCheckCount), false },
         }) {
        EXPECT_EQ(Rando_CheckIsFoundInPlay(c.id), c.found) << Rando_GetCheck(c.id).name << " " << c.id;
    }
    EXPECT_EQ(Rando_GetCheck(RC_VQS_NOTE_ABOVE_MR_DRASPS_1 + 1).kind, RIK_NOTE);
}

TEST(RandoFoundInPlay, TheHoneycombsMadeAtRunTimeAreMadeWithTheirRunTimes) {
    for (const auto [check, number] : {
             std::pair { RC_QV_EMPTY_HONEYCOMB_CACTUS, 11 },
             std::pair { RC_XQB_EMPTY_HONEYCOMB_BOAT_HOUSE, 15 },
             std::pair { RC_QV_EMPTY_HONEYCOMB_QUASBI, 12 },
             std::pair { RC_QM_EMPTY_HONEYCOMB_BRASSOW, 23 },
             std::pair { RC_QM_EMPTY_HONEYCOMB_DOLMOS, 24 },
             std::pair { RC_JL_PLINKET_WITCH_SWITCH_ZORBLES_MOUNTAIN, 52 },
         }) {
        const std::vector<RandoObjectPath> paths = Rando_ObjectPathsOf(Rando_GetCheck(check));
        ASSERT_EQ(paths.size(), 1u) << check;
        EXPECT_EQ(paths[0].kind, RandoObjectPathKind::RunTime) << check;
        EXPECT_EQ(paths[0].number, number) << check;
    }
}

// The finders' answer for an object made on a way, told by what the game knows of it
// there.
TEST(RandoFoundInPlay, TheFindersAnswerEachWayByWhatTheGameKnowsThere) {
    using enum RandoObjectPathKind;
    struct Case {
        const char* name;
        RandoCheckId check;
        RandoObjectPath path;
        int32_t answer;
    };
    for (const Case& c : {
             // At its place, the token the game numbers as the cellar barrel's comes as
             // its own; anywhere else the game's number is the barrel's.
             Case { "Klonko",
                    RC_ZWM_ZORBLE_TOKEN_INSIDE_KLONKO,
                    { MapRecord, 61, 141, 424, 170, 304 },
                    RC_ZWM_ZORBLE_TOKEN_INSIDE_KLONKO },
             Case { "Klonko moved",
                    RC_ZWM_ZORBLE_TOKEN_INSIDE_KLONKO,
                    { MapRecord, 61, 141, 424, 170, 305 },
                    RC_ZWM_ZORBLE_TOKEN_INSIDE_BARREL_IN_CELLAR },
             Case { "Spring",
                    RC_ZZW_ZORBLE_TOKEN_SPRING_FRONT_OF_FENNOW,
                    { MapRecord, 94, 67, -2649, 0, -395 },
                    RC_ZZW_ZORBLE_TOKEN_SPRING_FRONT_OF_FENNOW },
             Case { "Spring on another map",
                    RC_ZZW_ZORBLE_TOKEN_SPRING_FRONT_OF_FENNOW,
                    { MapRecord, 94, 66, -2649, 0, -395 },
                    RC_ZZW_ZORBLE_TOKEN_SPRING_THORN_FIELD_FRONT_OF_ZORBLES_SKULL },
             // A switch's pending number; another world's; a token made at run time,
             // which the game numbers not at all.
             Case { "Cactus", RC_QV_EMPTY_HONEYCOMB_CACTUS, { RunTime, 11, 0, 0, 0, 0 }, RC_QV_EMPTY_HONEYCOMB_CACTUS },
             Case { "Boat house number in the desert",
                    RC_QV_EMPTY_HONEYCOMB_CACTUS,
                    { RunTime, 15, 0, 0, 0, 0 },
                    RC_UNKNOWN },
             Case { "Witch switch plinket",
                    RC_JL_PLINKET_WITCH_SWITCH_XANDRY_QODDLE_BAY,
                    { RunTime, 59, 0, 0, 0, 0 },
                    RC_JL_PLINKET_WITCH_SWITCH_XANDRY_QODDLE_BAY },
             Case { "Run-time token",
                    RC_ZWM_ZORBLE_TOKEN_INSIDE_BARREL_IN_CELLAR,
                    { RunTime, 61, 0, 0, 0, 0 },
                    RC_UNKNOWN },
         }) {
        EXPECT_EQ(Rando_FinderAnswerOf(Rando_GetCheck(c.check), c.path), c.answer) << c.name;
    }
}

// A check is found when each way its object is made brings the finders to it, and no
// other object is taken for it.
TEST(RandoFoundInPlay, ACheckIsFoundOnlyWhenEveryWayFindsItAndNoOtherObjectClaimsIt) {
    const std::vector<bool> found = Rando_FoundOfAnswers({
        {},       // no check
        { 1 },    // found on its one way
        { 2, 2 }, // found on both its ways
        { 3, 0 }, // its second way finds nothing
        { 4 },    // its way finds it, but check 5's object is taken for it too
        { 4 },    // taken for check 4
        {},       // made on no way
        { 9 },    // an answer past the table claims nothing
    });
    EXPECT_EQ(found, (std::vector<bool> { false, true, true, false, false, false, false, false }));
}

TEST(RandoFoundInPlay, CountsEachKindsRowsAndThoseFound) {
    struct Case {
        RandoItemKind kind;
        int32_t found;
        int32_t total;
    };
    for (const Case& c : {
             Case { RIK_EMPTY_HONEYCOMB, 24, 24 },
             Case { RIK_PLINKET, 100, 100 },
             Case { RIK_WIMBIT, 45, 45 },
             Case { RIK_MOLEHILL, 15, 15 },
             Case { RIK_ZORBLE_TOKEN, 116, 116 },
             Case { RIK_NOTE, 1, 900 },
             Case { RIK_SNJ_ITEM, 7, 7 },
         }) {
        const RandoFoundCount count = Rando_CountFoundInPlay(c.kind);
        EXPECT_EQ(count.found, c.found) << c.kind;
        EXPECT_EQ(count.total, c.total) << c.kind;
    }
}

} // namespace

} // namespace rando_found_in_play_test
