// Dialogs opened by the player's approach, driven through the frame event.
#include "RomhackFixture.h"

#include "core2/hud/plinketscore.h"
#include "core2/hud/zorblescore.h"
#include "support/FakeGameServices.h"

#include "libquillon/bridge/eventbridge.h"

namespace proximity_dialogs_test {

namespace {

using qztest::Hack;

constexpr int32_t kMap = 34;
// Three specs along x: two with shown bits, one with neither bits nor token, which
// shows each time it comes in range; the last needs piece 8 uncollected.
const ProximityDialogSpec kSpecs[] = {
    { 0, 0, 0, 100, 1001, 2, 1, 0x1, -1, nullptr, 0, 0, 0 },
    { 50, 0, 0, 100, 1002, 2, 1, 0x2, 20, nullptr, 0, 0, 0 },
    { 1000, 0, 0, 100, 1003, 2, 1, 0, -1, nullptr, 8, 0, 0 },
};
// The 3 is the length of kSpecs and has to change with it.
const ProximityDialogMap kMaps[] = { { kMap, kSpecs, 3, nullptr } };

class ProximityDialogsTest : public qztest::RomhackTest {
  protected:
    void SetUp() override {
        RomhackTest::SetUp();
        game.map = kMap;
        ProximityDialogs_Register(kMaps, 1);
    }
    void TearDown() override {
        // Showing the second spec collects token 20, and one test sets piece 8; both would
        // otherwise carry over into later tests.
        tokenscore_set_collected(20, false);
        puzzlepiece_clear_all();
        RomhackTest::TearDown();
    }
    std::vector<std::string> FrameAt(float x) {
        // Clearing first makes the returned copy hold the calls of this one frame.
        Hack().calls.clear();
        game.player = { x, 0, 0 };
        PortEventArgs frame = {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &frame, __FILE__, __LINE__, "test");
        return Hack().calls;
    }

    qztest::FakeGameServices game;
};

using Calls = std::vector<std::string>;

TEST_F(ProximityDialogsTest, SpecsInRangeOpenInOrderOnce) {
    // x = 25 is 25 away from both the first and the second spec, so one frame opens both; the
    // third is 975 away.
    EXPECT_EQ(FrameAt(25), (Calls { "dialog_start(1001, 3)", "dialog_start(1002, 3)" }));
    EXPECT_TRUE(ProximityDialogs_IsShown(1, 0x3));
    EXPECT_TRUE(tokenscore_is_collected(20));
    EXPECT_EQ(FrameAt(25), Calls {});
}

TEST_F(ProximityDialogsTest, ASpecOutOfRangeHoldsBackTheOnesBehindIt) {
    EXPECT_EQ(FrameAt(1000), Calls {});
    // -60 is 60 from the first spec but 110 from the second, past its 100. The second then blocks
    // the third at x = 1000 until x = 100 brings it within 50.
    EXPECT_EQ(FrameAt(-60), (Calls { "dialog_start(1001, 3)" }));
    EXPECT_EQ(FrameAt(1000), Calls {});
    EXPECT_EQ(FrameAt(100), (Calls { "dialog_start(1002, 3)" }));
}

TEST_F(ProximityDialogsTest, ASpecWithoutBitsOrTokenShowsEveryTimeUntilItsPieceIsCollected) {
    ProximityDialogs_ClearShown(1, 0);
    // The first two specs must have been shown, or they would hold back the third at x = 1000.
    FrameAt(25);
    EXPECT_EQ(FrameAt(1000), (Calls { "dialog_start(1003, 3)" }));
    EXPECT_EQ(FrameAt(1000), (Calls { "dialog_start(1003, 3)" }));
    puzzlepiece_set(8, 1);
    EXPECT_EQ(FrameAt(1000), Calls {});
}

TEST_F(ProximityDialogsTest, NothingOpensOutOfPlayWithADialogOpenOrOnAnotherMap) {
    // Each refused frame uses x = 0, in range of the first two specs, so the mode, the open dialog
    // or the map must be what keeps them shut. The last frame opens both from the same place.
    game.mode = 4;
    EXPECT_EQ(FrameAt(0), Calls {});
    game.mode = 3;
    Hack().openDialog = 5;
    EXPECT_EQ(FrameAt(0), Calls {});
    Hack().openDialog = -1;
    game.map = kMap + 1;
    EXPECT_EQ(FrameAt(0), Calls {});
    game.map = kMap;
    ProximityDialogs_ClearShown(1, 0xFFFF);
    EXPECT_EQ(FrameAt(0), (Calls { "dialog_start(1001, 3)", "dialog_start(1002, 3)" }));
}

} // namespace

}  // namespace proximity_dialogs_test
