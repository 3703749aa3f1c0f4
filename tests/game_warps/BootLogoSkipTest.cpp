// The boot logo skip through the running game: with the skip on, START on the first
// boot logo map does nothing while the map is fresh and leaves for the next attract
// demo once it has been shown a while; with the skip off START never leaves it.
#include "core1/joy.h"
#include "core2/state/gameloop.h"
#include "core2/map/demo.h"
#include "core2/map/gsworld.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Enhancements/Cutscenes/CutsceneSkips.h"
#include "port/Enhancements/PortFeature.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace boot_logo_skip_test {

namespace {

constexpr const char* kSkipBootLogos = "gEnhancements.Cutscenes.SkipBootLogos";

// The game comes from a static archive, which links a module only when something refers
// to it: this brings the cutscene skips, and the init functions they file, along.
[[maybe_unused]] void (*volatile sLinkCutsceneSkips)(void) = CutsceneSkips_RequestRefresh;

class BootLogoSkipTest : public testing::Test {
  protected:
    void SetUp() override {
        game.Boot();
        ASSERT_EQ(map_current_id(), 31);
    }

    void TearDown() override { SetSkip(0); }

    void SetSkip(int32_t on) {
        game.OnGameThread([on] {
            CVarSetInteger(kSkipBootLogos, on);
            PortFeature_RunCommitted(kSkipBootLogos);
        });
        ASSERT_TRUE(game.RunTurns(1));
    }

    // START for one held stretch, then a few turns for what it asked for to happen.
    void PressStart() {
        qztest::SeamLog::Clear();
        demoBefore = demo_position_get();
        ASSERT_TRUE(game.Press(PAD_BIT_START, 2));
        ASSERT_TRUE(game.RunTurns(4));
    }

    std::vector<std::string> MapLoads() { return qztest::SeamLog::Calls({ "OnMapLoad" }); }

    qztest::GameLoopHarness game;
    int32_t demoBefore = 0;
};

TEST_F(BootLogoSkipTest, StartSkipsOnlyOnceTheFirstLogoMapHasBeenShownAWhile) {
    SetSkip(1);
    // Early on the map: nothing.
    ASSERT_TRUE(game.RunTurns(5));
    PressStart();
    EXPECT_EQ(map_current_id(), 31);
    EXPECT_EQ(demo_position_get(), demoBefore);
    EXPECT_TRUE(MapLoads().empty());
    EXPECT_NE(gameloop_mode_get(), GAME_MODE_DEMO);

    // Past its first 30 frames: the first attract demo (which, with no recording, soon
    // gives way to the next).
    ASSERT_TRUE(game.RunTurns(30));
    PressStart();
    EXPECT_NE(demo_position_get(), demoBefore);
    const std::vector<std::string> loads = MapLoads();
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.front().rfind("OnMapLoad(31, 2,", 0), 0u) << loads.front();
    EXPECT_EQ(gameloop_mode_get(), GAME_MODE_DEMO);
}

TEST_F(BootLogoSkipTest, WithTheSkipOffStartNeverLeavesTheFirstLogoMap) {
    ASSERT_TRUE(game.RunTurns(40));
    PressStart();
    EXPECT_EQ(map_current_id(), 31);
    EXPECT_EQ(demo_position_get(), demoBefore);
    EXPECT_TRUE(MapLoads().empty());
}

} // namespace

}  // namespace boot_logo_skip_test
