// Cast parades: their starts, where the last row and the end of each parade lead, and
// the name's bounce in and out.
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/gc/parade.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/text_menus_hud.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "support/GameLoopHarness.h"
#include "WarpsFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qztest {
namespace parade_test {

namespace {

// Follows the cast parades through the events they raise instead of through what is drawn. Two
// listeners registered in SetUp write to shared lists: sTargets gets the map and entrance of each
// requested map change, and sNameY the height of each drawn name. The tests start a parade, push
// it on with parade_step, parade_update or delaycall_update, and compare the lists and the global
// flags. The lists outlive a test, so SetUp empties them first.
constexpr int32_t kHookPendingMap = 100;

std::vector<std::pair<int32_t, int32_t>> sTargets;
std::vector<int32_t> sNameY;

void RecordTarget(void* record) {
    auto* args = static_cast<VanillaBehaviorArgs*>(record);
    // The listener hears other behaviours too, and their extra arguments need not be two integers,
    // so the id is checked before the pointers are read.
    if (args->behaviourId == kHookPendingMap) {
        sTargets.emplace_back(*static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 0)),
                              *static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 1)));
    }
}

void RecordName(void* record) {
    sNameY.push_back(static_cast<ParadeNameDrawArgs*>(record)->printY);
}

class ParadeTest : public WarpsTest {
  protected:
    void SetUp() override {
        WarpsTest::SetUp();
        sTargets.clear();
        sNameY.clear();
        EventSystemRegisterListener(PortEventIds::VanillaBehavior, RecordTarget, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        EventSystemRegisterListener(PortEventIds::OnParadeNameDraw, RecordName, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        // A fixed step of a thirtieth of a second keeps the bounce positions the same on every
        // run.
        frametime_set_step(1.0f / 30.0f);
        delaycall_init();
        Seams().gameMode = GAME_MODE_PLAY;
        Seams().currentMap = 150;
    }
    void TearDown() override {
        delaycall_free();
        frametime_reset();
        Seams().currentMap.reset();
        Seams().gameMode.reset();
        WarpsTest::TearDown();
    }
    static void CollectPieces(int32_t count) {
        // Pieces are numbered from 1, and the total is checked so that a final parade starts from
        // exactly the count its case names.
        for (int32_t n = 1; n <= count; n++) {
            puzzlepiece_set(n, 1);
        }
        ASSERT_EQ(puzzlepiece_total(), count);
    }
};

TEST_F(ParadeTest, AStartWhileAParadeRunsDoesNothing) {
    // Flag 31 marks a running parade. Both ways of starting one must respect it, and the empty
    // target list shows that no map change was requested.
    flags_global_set(31, 1);
    credits_parade_start();
    credits_parade_force_start();
    EXPECT_FALSE(flags_global_get(32));
    EXPECT_FALSE(flags_global_get(192));
    EXPECT_TRUE(sTargets.empty());
}

TEST_F(ParadeTest, TheFirstParadeVisitsItsFirstRowAndLeavesToMap148) {
    credits_parade_start();
    EXPECT_TRUE(flags_global_get(31));
    EXPECT_FALSE(flags_global_get(32));
    // Must stop the test when the list is empty, since back() on an empty vector is undefined.
    ASSERT_FALSE(sTargets.empty());
    EXPECT_EQ(sTargets.back(), std::make_pair(142, 101));
    // Step 8 ends the parade: it requests the exit map and clears flag 31, so that a new parade
    // can start.
    parade_step(8);
    EXPECT_EQ(sTargets.back(), std::make_pair(148, 0));
    EXPECT_FALSE(flags_global_get(31));
}

struct FinalCase {
    int32_t pieces;
    int32_t endMap;
};

class FinalParadeTest : public ParadeTest, public testing::WithParamInterface<FinalCase> {};

TEST_P(FinalParadeTest, TheFinalParadeLeavesByThePiecesCollectedAtItsStart) {
    // Collected before the start, because the count at that moment decides the exit.
    CollectPieces(GetParam().pieces);
    credits_parade_force_start();
    EXPECT_TRUE(flags_global_get(193));
    EXPECT_FALSE(flags_global_get(192));
    EXPECT_EQ(sTargets.back(), std::make_pair(147, 101));
    parade_step(8);
    EXPECT_EQ(sTargets.back(), std::make_pair(GetParam().endMap, 0));
    EXPECT_FALSE(flags_global_get(31));
    EXPECT_FALSE(flags_global_get(193));
}

// The two sides of the limit: 99 pieces lead to map 32, 100 to map 149.
INSTANTIATE_TEST_SUITE_P(Pieces, FinalParadeTest, testing::Values(FinalCase { 99, 32 }, FinalCase { 100, 149 }));

TEST_F(ParadeTest, TheFirstParadesLastRowIsAScriptedSceneAtEntrance93) {
    credits_parade_start();
    EXPECT_FALSE(parade_current_is_flagged());
    // The parade already stands on its first row, so 26 moves bring it to the last.
    for (int i = 0; i < 26; i++) {
        parade_step(7);
    }
    parade_step(3);
    EXPECT_TRUE(parade_current_is_flagged());
    EXPECT_EQ(sTargets.back(), std::make_pair(1, 93));
}

TEST_F(ParadeTest, TheNameBouncesInAndOutAndTheNextRowFollows) {
    credits_parade_start();
    parade_step(4);
    for (int i = 0; i < 15; i++) {
        parade_update();
    }
    // One height per update: the name creeps from -16 to -12, jumps into view, overshoots to 22
    // and settles at 20.
    const std::vector<int32_t> in = { -16, -15, -14, -13, -12, -1, 7, 13, 17, 20, 22, 21, 20, 20, 20 };
    EXPECT_EQ(sNameY, in);
    sNameY.clear();
    parade_set_state6();
    for (int i = 0; i < 12; i++) {
        parade_update();
    }
    // The way out is the way in backwards, from the first settled 20 to -15, one step short of the
    // starting height.
    const std::vector<int32_t> out = { 20, 21, 22, 20, 17, 13, 7, -1, -12, -13, -14, -15 };
    EXPECT_EQ(sNameY, out);
    // The next row leads to map 142 at entrance 101, just as the first row did, so the last target
    // alone would not show a new visit; the list must also have grown.
    const size_t targets = sTargets.size();
    // The move to the next row is a delayed call, so it needs these updates to come due.
    for (int i = 0; i < 10; i++) {
        delaycall_update();
    }
    ASSERT_GT(sTargets.size(), targets) << "the next row is visited";
    EXPECT_EQ(sTargets.back(), std::make_pair(142, 101));
}

TEST_F(ParadeTest, TheFinalParadesAskingActorsSeeTheRowsPerformer) {
    credits_parade_force_start();
    // The first row gives 0, and two moves further the value is 6, so it follows the current row.
    EXPECT_EQ(parade_current_value(), 0);
    parade_step(7);
    parade_step(7);
    EXPECT_EQ(parade_current_value(), 6);
}

} // namespace

}  // namespace parade_test
} // namespace qztest
