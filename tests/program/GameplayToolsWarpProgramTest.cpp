// The gameplay tools' warp to typed coordinates in the running program under Xvfb:
// real clicks open the "Warps" tab, type a position and press "Warp Player", and the
// player moves on the flat map (the following camera slides the floor under its box).
#include "CheckeredFlatMap.h"
#include "ProgramHarness.h"

#include "support/Files.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>
#include <initializer_list>
#include <string>
#include <vector>

namespace gameplay_tools_warp_program_test {

namespace {

using qztest::BoxOf;
using qztest::Rgb;
using qztest::WindowPicture;

constexpr Rgb kPlayer = qztest::kFlatMapPlayer;

// The share of the floor's pixels below the window and the player that differ.
double FloorChange(const WindowPicture& before, const WindowPicture& after) {
    size_t changed = 0;
    size_t all = 0;
    for (int y = 350; y < before.height && y < after.height; y++) {
        for (int x = 0; x < before.width && x < after.width; x++) {
            all++;
            changed += before.At(x, y) == after.At(x, y) ? 0 : 1;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(changed) / static_cast<double>(all);
}

class ProgramGameplayToolsTest : public qztest::ProgramHarness {
  protected:
    // Clicks into the field at (x, y), takes its one character out and types keys.
    void TypeInto(int x, int y, std::initializer_list<unsigned long> keys) {
        ClickAt(x, y);
        std::vector<unsigned long> all = { XK_BackSpace };
        all.insert(all.end(), keys.begin(), keys.end());
        for (const unsigned long key : all) {
            ASSERT_TRUE(mScreen.SendKey("Quorvane", key, true));
            LetLooksPass(2);
            ASSERT_TRUE(mScreen.SendKey("Quorvane", key, false));
            LetLooksPass(2);
        }
    }
};

TEST_F(ProgramGameplayToolsTest, ATypedWarpMovesThePlayersBox) {
    const qztest::GameArchiveParts map = qztest::CheckeredFlatMapParts({ .withPlayer = true });
    WriteGameArchive(map.rows, map.assets);
    qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {"gOpenWindows": {"GameplayTools": 1}}})");
    qztest::WriteFile("imgui.ini", "[Window][Gameplay Tools]\nPos=0,0\nSize=640,330\nCollapsed=0\n");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    const auto standing = WaitForPicture([](const WindowPicture& shown) { return shown.Count(kPlayer) > 0; });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(standing.has_value()) << WaitFailure();
    EXPECT_TRUE(standing->Save(qztest::ScreenshotPath("1-standing.png")));
    ClickAt(145, 45);
    const auto tab = CaptureAfter(3);
    ASSERT_TRUE(tab.has_value()) << WaitFailure();
    EXPECT_TRUE(tab->Save(qztest::ScreenshotPath("2-warps-tab.png")));
    // The fields hold "0": a click puts the cursor at a field's end, and a backspace
    // takes the old text out before the new one is typed.
    TypeInto(530, 199, { XK_minus, XK_4, XK_0, XK_0 });
    TypeInto(530, 258, { XK_5, XK_0, XK_0 });
    const auto typed = CaptureAfter(3);
    ASSERT_TRUE(typed.has_value()) << WaitFailure();
    EXPECT_TRUE(typed->Save(qztest::ScreenshotPath("3-typed.png")));
    ASSERT_GT(BoxOf(*typed, kPlayer).Area(), 0) << "the player's box does not show below the window";

    ClickAt(365, 292);
    // The camera follows the player: the box stays in the middle and the floor below
    // the window slides by 400 units.
    const auto warped = WaitForPicture([&](const WindowPicture& shown) { return FloorChange(*typed, shown) > 0.2; });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(warped.has_value()) << WaitFailure();
    EXPECT_TRUE(warped->Save(qztest::ScreenshotPath("4-warped.png")));
    EXPECT_GT(FloorChange(*typed, *warped), 0.2) << "the floor did not move under the player";
    EXPECT_GT(BoxOf(*warped, kPlayer).Area(), 0) << "the player left the picture";
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

} // namespace

}  // namespace gameplay_tools_warp_program_test
