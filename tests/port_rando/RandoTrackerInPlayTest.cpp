// The tracker's reach in play, from the game's own counters: a note door compares the
// levels' note total and a world's podium the pieces in hand, while the note counter
// holds only this visit's notes and counter 14 the pieces found in the current level.
// The same state in the fill's counters gives the fill the same reach.
#include "LogicFixture.h"

#include "port/Rando/CheckTrackerList.h"
#include "port/Rando/Logic/RandoFill.h"
#include "port/Rando/RandoCheck.h"

#include <array>
#include <tuple>

namespace rando_tracker_in_play_test {

namespace {

constexpr int32_t kLobbyMap = 105;
constexpr int32_t kPastFirstNoteDoor = 75;
constexpr int32_t kZorblesMountain = 97;
constexpr int32_t kTalonTrot = 16;

class RandoTrackerInPlayTest : public LogicTest {
  protected:
    // A player in the lobby who can open the first note door's way and the first world's.
    void SetUp() override {
        LogicTest::SetUp();
        game.map = kLobbyMap;
        Learn({ 10, 19, kTalonTrot });
    }

    static std::array<bool, kRandoCheckCount> Reach() {
        Rando_RefreshReachability();
        std::array<bool, kRandoCheckCount> reachable {};
        for (int32_t id = 0; id < kRandoCheckCount; id++) {
            reachable[id] = Rando_LogicState().checks[id].reachable;
        }
        return reachable;
    }

    // The first check of the region that the reach holds.
    static int32_t ReachedCheckIn(int32_t region, const std::array<bool, kRandoCheckCount>& reachable) {
        for (const auto& [check, rule] : Rando_RegionTable().at(region).locations) {
            if (reachable[check]) {
                return check;
            }
        }
        return RC_UNKNOWN;
    }
};

TEST_F(RandoTrackerInPlayTest, NotesAndPiecesAreWhatTheDoorsAndPodiumsCompare) {
    // 120 notes over the levels and 12 pieces in hand; this visit brought 4 notes and no
    // piece found in this level.
    game.noteTotal = 120;
    game.items[38] = 12;
    game.items[12] = 4;
    game.items[14] = 0;
    const std::array<bool, kRandoCheckCount> inPlay = Reach();
    EXPECT_TRUE(Rando_LogicState().regions[kPastFirstNoteDoor].reached) << "the first note door";
    EXPECT_TRUE(Rando_LogicState().regions[kZorblesMountain].reached) << "the first world";
    const int32_t behindDoor = ReachedCheckIn(kPastFirstNoteDoor, inPlay);
    ASSERT_NE(behindDoor, RC_UNKNOWN);

    // The tracker's row for it is drawn in logic, not dimmed.
    const CheckTrackerPalette palette = CheckTracker_ReadPalette();
    CheckTrackerFilter filter {};
    filter.showLogic = true;
    RandoCheckState row {};
    row.checkId = behindDoor;
    row.shuffled = true;
    const ImVec4 name = CheckTracker_RowColors(palette, filter, row, inPlay[behindDoor]).name;
    EXPECT_EQ(std::make_tuple(name.x, name.y, name.z, name.w),
              std::make_tuple(palette.white.x, palette.white.y, palette.white.z, palette.white.w));

    // The fill sees the same state in its own counters and reaches the same checks.
    game.items[12] = 120;
    game.items[14] = 12;
    game.noteTotal = 0;
    game.items[38] = 0;
    RandoLogic_SetGeneratingSeed(true);
    EXPECT_EQ(Reach(), inPlay);
    RandoLogic_SetGeneratingSeed(false);

    // Without the notes and pieces, neither lies in logic.
    game.items[12] = 120;
    game.items[14] = 12;
    Reach();
    EXPECT_FALSE(Rando_LogicState().regions[kPastFirstNoteDoor].reached);
    EXPECT_FALSE(Rando_LogicState().regions[kZorblesMountain].reached);
}

} // namespace

}  // namespace rando_tracker_in_play_test
