// Switching co-op off and on again in the running program at the player's window sizes,
// against the tests' own room server on 127.0.0.1 filled with connections that never
// join: each "Enable" pressed with the pointer on the Network page tells the full room's
// reason anew, and never a lost connection, since none was made, nor a return.
#include "CoopProgram.h"
#include "MenuPicture.h"

#include "support/ManualClock.h"

#include <X11/keysym.h>

#include <memory>
#include <optional>
#include <string>

namespace coop_enable_again_program_test {

namespace {

using qztest::CountOf;
using qztest::IsServerPrefix;
using qztest::IsToastText;
using qztest::MenuOf;
using qztest::ShowsTheRoomsReasonAlone;
using qztest::WindowPicture;

constexpr const char* kHandshakeRoom = "ZQVagainroom";

class ProgramCoopEnableAgainTest : public qztest::CoopProgramHarness,
                                   public testing::WithParamInterface<qztest::ScreenSize> {
  protected:
    qztest::ScreenSize Size() const override { return GetParam(); }

    // Closes the menu, waits for the full room to be told over the game and for its
    // toasts to go, and opens the menu again; the picture of the toasts.
    std::optional<WindowPicture> TheRoomsAnswerOverTheGame() {
        TapKey(XK_Escape);
        const auto told = WaitForPicture(
            [](const WindowPicture& shown) { return !MenuOf(shown).has_value() && ShowsTheRoomsReasonAlone(shown); });
        if (!told.has_value()) {
            return told;
        }
        const auto gone = WaitForPicture([](const WindowPicture& shown) {
            return CountOf(shown, IsToastText) == 0 && CountOf(shown, IsServerPrefix) == 0;
        });
        EXPECT_TRUE(gone.has_value()) << "the toasts stayed: " << WaitFailure();
        const auto menu =
            HoldKeyUntil(XK_Escape, [](const WindowPicture& shown) { return MenuOf(shown).has_value(); });
        EXPECT_TRUE(menu.has_value()) << "the menu never opened again: " << WaitFailure();
        return told;
    }
};

TEST_P(ProgramCoopEnableAgainTest, EnablingAgainIntoAFullRoomTellsItsAnswerAgain) {
    // The server's own clock stands still: the idle connections are never timed out.
    StartWithTheCoopPage("againroom", std::make_shared<qztest::ManualClock>());
    FillTheServer();

    for (int round = 1; round <= 2; round++) {
        SCOPED_TRACE(round);
        const auto page = PressEnable();
        ASSERT_TRUE(page.has_value());
        const std::string prefix = std::to_string(round) + "-";
        EXPECT_TRUE(page->Save(qztest::ScreenshotPath(prefix + "1-enable.png")));
        const auto told = TheRoomsAnswerOverTheGame();
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_TRUE(told.has_value()) << "the full room was not told of: " << WaitFailure();
        EXPECT_TRUE(told->Save(qztest::ScreenshotPath(prefix + "2-told.png")));
        const auto off = PressDisable();
        ASSERT_TRUE(off.has_value());
        EXPECT_TRUE(off->Save(qztest::ScreenshotPath(prefix + "3-disable.png")));
    }
    EXPECT_EQ(mServer->OnlineClients(kHandshakeRoom), 0u);
    StopTheProgram();
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramCoopEnableAgainTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

} // namespace coop_enable_again_program_test
