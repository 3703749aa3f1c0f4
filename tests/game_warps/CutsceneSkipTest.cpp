// The cutscene maps' skip rules: the end of each cutscene (a map flag) leads on to its
// fixed map, and on the intro maps map flag 12 leads to the hub's front.
#include "WarpsFixture.h"
#include "core2/state/gameloop.h"
#include "core2/map/mapspecificflags.h"
#include "core2/map/warp.h"
#include "corran/Context.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace cutscene_skip_test {

namespace {

struct SkipCase {
    int32_t map;
    int32_t flag;
    int32_t toMap;
};

class CutsceneSkip : public qztest::WarpsTest, public testing::WithParamInterface<SkipCase> {
  protected:
    void SetUp() override {
        WarpsTest::SetUp();
        // The first map of the last cutscenes follows the boot setting.
        ASSERT_TRUE(Corran::Context::GetInstance()->InitConsoleVariables());
    }
    void TearDown() override {
        qztest::Seams().currentMap.reset();
        qztest::Seams().gameMode.reset();
        flags_map_clear();
        WarpsTest::TearDown();
    }
};

TEST_P(CutsceneSkip, TheFlagLeadsOnToTheNextMapAndIsCleared) {
    const SkipCase& c = GetParam();
    qztest::Seams().currentMap = c.map;
    qztest::Seams().gameMode = GAME_MODE_PLAY;
    gameloop_map_target_set(0, 0);
    cutscene_skip_update();
    EXPECT_EQ(gameloop_pending_map_get(), 0) << "nothing without the flag";
    flags_map_set(c.flag, 1);
    cutscene_skip_update();
    EXPECT_EQ(gameloop_pending_map_get(), c.toMap);
    EXPECT_FALSE(flags_map_get(c.flag));
}

INSTANTIATE_TEST_SUITE_P(
    Maps, CutsceneSkip,
    testing::Values(SkipCase { 134, 0, 137 }, SkipCase { 125, 0, 124 }, SkipCase { 124, 0, 134 },
                    SkipCase { 137, 0, 1 }, SkipCase { 133, 0, 123 }, SkipCase { 123, 1, 129 },
                    SkipCase { 129, 0, 125 }, SkipCase { 135, 0, 136 }, SkipCase { 148, 0, 142 },
                    SkipCase { 136, 1, 150 }, SkipCase { 152, 0, 31 }, SkipCase { 153, 0, 31 },
                    SkipCase { 32, 0, 152 }, SkipCase { 149, 0, 153 }, SkipCase { 151, 0, 153 },
                    // Map flag 12 on the intro maps: the hub's front.
                    SkipCase { 133, 12, 1 }, SkipCase { 123, 12, 1 }, SkipCase { 129, 12, 1 },
                    SkipCase { 125, 12, 1 }, SkipCase { 124, 12, 1 }, SkipCase { 134, 12, 1 },
                    SkipCase { 137, 12, 1 }),
    [](const testing::TestParamInfo<SkipCase>& info) {
        return "Map" + std::to_string(info.param.map) + "Flag" + std::to_string(info.param.flag);
    });

} // namespace

}  // namespace cutscene_skip_test
