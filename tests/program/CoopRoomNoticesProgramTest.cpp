// What the Network page tells while the client is not in the room yet, in the running
// program at the player's window sizes, with the pointer on the page: a full room in its
// own words, a room server that refuses the connection, and one that never answers;
// and a name server that never answers, which holds neither Disable nor the program's
// end. The room server's host is a name: the program runs in a mount namespace whose
// /etc/hosts gives it our room server on 127.0.0.1 at first and later no more, so that
// its lookup goes to our own name server on a loopback address, which answers nothing.
#include "CoopProgram.h"
#include "MenuPicture.h"

#include "support/Files.h"
#include "support/ManualClock.h"
#include "support/SilentNameServer.h"
#include "support/UnansweringListener.h"

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <string>

namespace coop_room_notices_program_test {

namespace {

using qztest::IsDisableButton;
using qztest::IsEnableButton;
using qztest::PageBoxOf;
using qztest::PageNoticeTextCount;
using qztest::WindowPicture;

constexpr const char* kHost = "rooms.quorvane-coop.test";
constexpr const char* kLetGo = "[Network] Disabled while looking up the room server's host; the lookup is let go";
constexpr const char* kStall = "STALL DETECTED";
// Hang guards, far below the name server's 30 s: Disable (meant for half a second)
// until the page shows "Enable" again, and SIGTERM until the program has ended.
constexpr auto kDisableGuard = std::chrono::seconds(10);
constexpr auto kEndGuard = std::chrono::seconds(2);

class ProgramCoopRoomNoticesTest : public qztest::CoopProgramHarness,
                                   public testing::WithParamInterface<qztest::ScreenSize> {
  protected:
    qztest::ScreenSize Size() const override { return GetParam(); }

    size_t Logged(const std::string& text) {
        const std::string log = qztest::ReadFile("logs/Quorvane.log");
        size_t count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
            count++;
        }
        return count;
    }

    // Presses "Enable", waits for the page's notice while the program presents the
    // frames of `looks` looks, and turns the page until the notice shows whole; the
    // picture, saved under name.
    std::optional<WindowPicture> EnableUntilTheNotice(const std::string& name, int looks = 20) {
        if (!PressEnable().has_value()) {
            return std::nullopt;
        }
        (void)WaitForPicture([](const WindowPicture& shown) { return PageNoticeTextCount(shown) > 0; }, looks);
        auto told = TurnUntil(true, qztest::ShowsThePageNoticeWhole);
        if (told.has_value()) {
            EXPECT_TRUE(told->Save(qztest::ScreenshotPath(name)));
        }
        return told;
    }

    // Presses "Disable"; the page once it shows "Enable" and no notice.
    std::optional<WindowPicture> DisableUntilQuiet() {
        if (!ClickDisableOnThePage()) {
            ADD_FAILURE() << "no Disable button on the page: " << WaitFailure();
            return std::nullopt;
        }
        return WaitForPicture([](const WindowPicture& shown) {
            return PageBoxOf(shown, IsEnableButton).Area() > 0 && PageBoxOf(shown, IsDisableButton).Area() == 0 &&
                   PageNoticeTextCount(shown) == 0;
        });
    }

    // Presses "Enable" and waits for the program's query to reach the name server.
    bool EnableUntilTheQuery(qztest::SilentNameServer& names) {
        const uint64_t before = names.Queries();
        if (!PressEnable().has_value()) {
            return false;
        }
        return qztest::WaitWithin([&] { return names.Queries() > before || Ended(); }) &&
               names.Queries() > before;
    }
};

TEST_P(ProgramCoopRoomNoticesTest, ThePageTellsWhyTheRoomIsNotJoinedAndNoNameServerHoldsCoop) {
    qztest::SilentNameServer names;
    if (!names.Start()) {
        GTEST_SKIP() << "no name server of our own here: " << names.Error();
    }
    names.WriteHosts(std::string("127.0.0.1 ") + kHost + "\n");
    // The watchdog reports a game that draws no frame for a second.
    mMoreCVars = R"("gDeveloperTools": {"WatchdogStallMs": 1000}, )";
    // The server's own clock stands still: the idle connections are never timed out.
    const bool inside = names.RunWhereNamesGoToIt(
        [&] { StartWithTheCoopPage("noticeroom", std::make_shared<qztest::ManualClock>(), kHost); });
    if (!inside) {
        GTEST_SKIP() << "no mount namespace of our own here: " << names.Error();
    }
    ASSERT_FALSE(HasFatalFailure());

    // A full room: its own words on the page.
    FillTheServer();
    ASSERT_TRUE(EnableUntilTheNotice("1-full-room.png").has_value())
        << "the page never told the full room: " << WaitFailure();
    ASSERT_TRUE(DisableUntilQuiet().has_value()) << "Disable never took the words away: " << WaitFailure();

    // The room server stopped: its port refuses.
    const uint16_t port = mServer->Port();
    mServer->Stop();
    ASSERT_TRUE(EnableUntilTheNotice("2-refused.png").has_value())
        << "the page never told the refusing room server: " << WaitFailure();
    ASSERT_TRUE(DisableUntilQuiet().has_value()) << "Disable never took the words away: " << WaitFailure();

    // A room server whose connections are never answered, told after its attempts.
    qztest::UnansweringListener unanswering(port);
    ASSERT_EQ(unanswering.Port(), port);
    ASSERT_TRUE(EnableUntilTheNotice("3-unanswered.png", kMaxLooks).has_value())
        << "the page never told the unanswering room server: " << WaitFailure();
    ASSERT_TRUE(DisableUntilQuiet().has_value()) << "Disable never took the words away: " << WaitFailure();

    // The host no longer in /etc/hosts: its lookup waits on the name server. Disable
    // lets it go, and the game draws on at once.
    names.WriteHosts();
    ASSERT_TRUE(EnableUntilTheQuery(names)) << "the program's lookup never reached the name server";
    const auto looking = CaptureAfter(3);
    ASSERT_TRUE(looking.has_value());
    EXPECT_TRUE(looking->Save(qztest::ScreenshotPath("4-looking-up.png")));
    const size_t stallsBefore = Logged(kStall);
    const auto clicked = std::chrono::steady_clock::now();
    const auto off = DisableUntilQuiet();
    const auto disabling = std::chrono::steady_clock::now() - clicked;
    ASSERT_TRUE(off.has_value()) << "Disable never ended: " << WaitFailure();
    EXPECT_TRUE(off->Save(qztest::ScreenshotPath("5-disabled.png")));
    EXPECT_LT(disabling, kDisableGuard) << "Disable waited for the name server";
    EXPECT_TRUE(WaitForLog(kLetGo));
    EXPECT_EQ(Logged(kStall), stallsBefore) << "the game stood still after Disable";

    // Quitting while the lookup waits again.
    ASSERT_TRUE(EnableUntilTheQuery(names)) << "the program's lookup never reached the name server";
    const auto signalled = std::chrono::steady_clock::now();
    const Ending ending = SignalAndWaitForExit(SIGTERM);
    EXPECT_EQ(ending.status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, kEndGuard) << "the program's end waited for the lookup";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramCoopRoomNoticesTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

} // namespace coop_room_notices_program_test
