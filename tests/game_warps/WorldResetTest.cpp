// World reset and level leave: the level's visit state.
#include "WarpsFixture.h"
#include "core2/state/flags_bitfield.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/world_reset.h"
#include "core2/hud/plinketscore.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace world_reset_test {

namespace {

// Lives outside the fixture because the listener is a plain function with no object to write to;
// SetUp empties it for each test.
std::vector<int32_t> sLevelResets;

void RecordLevelReset(void* record) {
    sLevelResets.push_back(static_cast<LevelResetArgs*>(record)->level);
}

class WorldResetTest : public qztest::WarpsTest {
  protected:
    void SetUp() override {
        // The base has to go first: it registers OnLevelReset, and the listener below is attached
        // under the id that this stores.
        WarpsTest::SetUp();
        sLevelResets.clear();
        EventSystemRegisterListener(PortEventIds::OnLevelReset, RecordLevelReset, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
    }
};

TEST_F(WorldResetTest, AResetClearsTheLevelsVisitState) {
    // Sets one value of each kind that the reset must undo, so that the checks below cannot pass
    // on state that was empty from the start.
    flags_level_set(5, 1);
    puzzlepiece_visit_set(3, 1);
    world_entered_from_hub_set(true);
    world_reset(1);
    EXPECT_EQ(sLevelResets, std::vector<int32_t>{ 1 });
    EXPECT_EQ(flags_level_get(5), 0);
    EXPECT_FALSE(puzzlepiece_is_known(3));
    EXPECT_FALSE(world_entered_from_hub());
}

TEST_F(WorldResetTest, AResetEntersAndAnnouncesTheLevelOfItsMap) {
    // Map 40 is made to answer level 2 and map 90 level 9, so a reset that used the map number as
    // the level would fail here. The expectations do not return early, so the clear at the end is
    // reached.
    qztest::Seams().levelOfMap = { { 40, 2 }, { 90, 9 } };
    world_reset(40);
    EXPECT_EQ(map_current_level(), 2);
    world_reset(90);
    EXPECT_EQ(map_current_level(), 9);
    EXPECT_EQ(sLevelResets, (std::vector<int32_t> { 2, 9 }));
    qztest::Seams().levelOfMap.clear();
}

TEST_F(WorldResetTest, TheTitleFlagBecomesTheReturnFlagOnlyInAGame) {
    // No game runs (game mode 0): flag 23 is cleared without setting flag 24.
    flags_global_set(23, 1);
    world_reset(1);
    EXPECT_FALSE(flags_global_get(23));
    EXPECT_FALSE(flags_global_get(24));
}

TEST_F(WorldResetTest, LeavingTheFirstLevelOutsideAGameSetsNoFlag) {
    // Progress flag 49 is set first, so it alone must not be enough to raise global flag 34.
    flags_progress_set(49, 1);
    world_leave_level();
    EXPECT_FALSE(flags_global_get(34));
}

} // namespace

}  // namespace world_reset_test
