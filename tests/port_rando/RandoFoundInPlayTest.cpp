// Which checks play finds: those of the kinds the game numbers wherever they stand,
// those of any other kind only at a place the check table gives them.
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoFoundInPlay.h"

#include <gtest/gtest.h>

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
