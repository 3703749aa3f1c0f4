// The pause menu restores its exit item when the way back to the lair is switched on:
// the game's own menu, opened in a level, lets the cursor onto the item and lays the
// four boxes out closer together.
#include "core2/gc/pausemenu_internal.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Enhancements/Restorations/ReturnToLair.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace pause_menu_return_to_lair_test {

using namespace qztest;

namespace {
// The level the menu is opened in; negative: the game's own answer.
int32_t sLevel = -1;
} // namespace

extern "C" int32_t __real_map_current_level(void);
// int32_t map_current_level(void)
extern "C" int32_t __wrap_map_current_level(void) {
    return sLevel >= 0 ? sLevel : __real_map_current_level();
}

namespace {

constexpr PauseMenuInput kNone = { false, false, false, 0.0f, 0.0f };
constexpr PauseMenuInput kDown = { false, false, false, 0.0f, -1.0f };

class PauseMenuReturnToLairTest : public GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        Corran::Context::GetInstance()->InitConsoleVariables();
        std::copy(std::begin(gPauseMainRows), std::end(gPauseMainRows), std::begin(mSaved));
        frametime_set_step(1.0f / 30.0f);
        gPauseMenu = {};
    }
    void TearDown() override {
        pausemenu_free();
        frametime_reset();
        CVarClear("gEnhancements.Gameplay.ReturnToLair");
        sLevel = -1;
        std::copy(std::begin(mSaved), std::end(mSaved), std::begin(gPauseMainRows));
        GameStateTest::TearDown();
    }

    // Opens the menu in level with the variable as given; the cursor's stops walking down.
    std::vector<int32_t> OpenAndWalkDown(int32_t level, int32_t on) {
        CVarSetInteger("gEnhancements.Gameplay.ReturnToLair", on);
        ReturnToLair_Init();
        sLevel = level;
        pausemenu_open();
        // A changed variable rebuilds the boxes on the main page's first idle frame.
        for (int32_t settle = 0; settle < 2; settle++) {
            for (int32_t frame = 0; frame < 300 && gPauseMenu.state != 2; frame++) {
                pausemenu_step(kNone);
            }
            for (int32_t frame = 0; frame < 10; frame++) {
                pausemenu_step(kNone);
            }
        }
        std::vector<int32_t> stops;
        for (int32_t push = 0; push < 3; push++) {
            pausemenu_step(kDown);
            for (int32_t frame = 0; frame < 8; frame++) {
                pausemenu_step(kNone);
            }
            stops.push_back(gPauseMenu.selection);
        }
        return stops;
    }
    static std::vector<int16_t> Ys() {
        std::vector<int16_t> ys;
        for (const PauseMenuRow& row : gPauseMainRows) {
            ys.push_back(row.y);
        }
        return ys;
    }

    PauseMenuRow mSaved[PAUSE_BOXES];
};

constexpr int32_t kLevel2 = 2;
constexpr int32_t kStartingWorld = 11;
constexpr int32_t kLair = 6;

TEST_F(PauseMenuReturnToLairTest, TheExitItemIsReachableOnlyWhileOnInALevelWithAWayOut) {
    struct Case {
        const char* name;
        int32_t level;
        int32_t on;
        std::vector<int32_t> stops;
        std::vector<int16_t> ys;
    };
    const Case cases[] = {
        { "off", kLevel2, 0, { 2, 3, 3 }, { 55, -100, 90, 125 } },
        { "on in level 2", kLevel2, 1, { 1, 2, 3 }, { 45, 75, 105, 135 } },
        { "on in the lair", kLair, 1, { 2, 3, 3 }, { 55, -100, 90, 125 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenAndWalkDown(c.level, c.on), c.stops) << c.name;
        EXPECT_EQ(gPauseMenu.exitHidden, c.on == 0 || c.level == kLair) << c.name;
        EXPECT_EQ(Ys(), c.ys) << c.name;
        pausemenu_free();
        gPauseMenu = {};
    }
}

TEST_F(PauseMenuReturnToLairTest, TheStartingWorldOffersTheWayToTheLairAfterItsCutscene) {
    EXPECT_EQ(OpenAndWalkDown(kStartingWorld, 1), (std::vector<int32_t> { 2, 3, 3 }));
    pausemenu_free();
    gPauseMenu = {};
    flags_progress_set(189, 1);
    EXPECT_EQ(OpenAndWalkDown(kStartingWorld, 1), (std::vector<int32_t> { 1, 2, 3 }));
    EXPECT_EQ(std::string(gPauseMainRows[1].text), "GO TO JELVY'S LAIR");
}

} // namespace

}  // namespace pause_menu_return_to_lair_test
