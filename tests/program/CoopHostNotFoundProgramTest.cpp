// A mistyped room server host in the running program at the player's window sizes: the
// client enabled with the pointer on the Network page tells, under "Connecting...",
// that the host was not found, inside the menu, and "Disable" pressed with the pointer
// takes the words away. The host lies under the reserved ".invalid" domain, which the
// program never asks the system's resolver for: no query leaves the machine.
#include "CoopProgram.h"
#include "MenuPicture.h"

#include <string>

namespace coop_host_not_found_program_test {

namespace {

using qztest::Box;
using qztest::BoxOf;
using qztest::IsDisableButton;
using qztest::IsEnableButton;
using qztest::IsPageNoticeText;
using qztest::MenuOf;
using qztest::PageBoxOf;
using qztest::WindowPicture;

constexpr const char* kMistypedHost = "kelsto-rooms.invalid";

class ProgramCoopHostNotFoundTest : public qztest::CoopProgramHarness,
                                    public testing::WithParamInterface<qztest::ScreenSize> {
  protected:
    qztest::ScreenSize Size() const override { return GetParam(); }
};

TEST_P(ProgramCoopHostNotFoundTest, AHostThatIsNotFoundIsToldOnTheNetworkPage) {
    StartWithTheCoopPage("hostroom", HostOs::SteadyClock(), kMistypedHost);
    const auto page = PressEnable();
    ASSERT_TRUE(page.has_value());
    EXPECT_TRUE(page->Save(qztest::ScreenshotPath("1-coop-page.png")));

    const auto told = TurnUntil(true, qztest::ShowsThePageNoticeWhole);
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(told.has_value()) << "the page never told that the host was not found: " << WaitFailure();
    EXPECT_TRUE(told->Save(qztest::ScreenshotPath("2-not-found.png")));
    // The words stay inside the menu's page, wrapped to its width.
    const Box content = MenuOf(*told)->Content();
    const Box words = PageBoxOf(*told, IsPageNoticeText);
    EXPECT_EQ(BoxOf(*told, IsPageNoticeText), words) << "nothing of them outside the page";
    EXPECT_GE(words.left, content.left);
    EXPECT_LE(words.right, content.right);
    EXPECT_GE(words.top, content.top);
    EXPECT_LE(words.bottom, content.bottom);
    EXPECT_TRUE(WaitForLog(std::string("[Network] SDLNet_ResolveHost: Couldn't resolve hostname ") + kMistypedHost));

    ASSERT_TRUE(ClickDisableOnThePage()) << "no Disable button on the page: " << WaitFailure();
    const auto off = WaitForPicture([](const WindowPicture& shown) {
        return PageBoxOf(shown, IsEnableButton).Area() > 0 && PageBoxOf(shown, IsDisableButton).Area() == 0 &&
               qztest::PageNoticeTextCount(shown) == 0;
    });
    ASSERT_TRUE(off.has_value()) << "Disable never took the words away: " << WaitFailure();
    EXPECT_TRUE(off->Save(qztest::ScreenshotPath("3-disabled.png")));
    EXPECT_EQ(mServer->AcceptedCount(), 0u);
    StopTheProgram();
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramCoopHostNotFoundTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

} // namespace coop_host_not_found_program_test
