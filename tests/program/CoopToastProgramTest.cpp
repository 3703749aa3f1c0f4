// Co-op in the running program at the player's window sizes, against the tests' own
// room server on 127.0.0.1: the client is enabled with the pointer in the Network
// menu, a server message of several kilobytes and many lines shows as a toast of a
// few lines over the game, and a full server is told of once, with its reason, and
// tried again only now and then.
#include "CoopProgram.h"

#include "support/ManualClock.h"

#include <algorithm>
#include <memory>
#include <string>

namespace coop_toast_program_test {

namespace {

using qztest::Box;
using qztest::Rgb;
using qztest::WindowPicture;

using qztest::BoxOf;
using qztest::CountOf;
using qztest::IsServerPrefix;
using qztest::IsToastText;
using qztest::RowRunsOf;

// The game's own pixels: the floor's green and blue and the black sky.
bool IsGame(Rgb pixel) {
    return pixel == Rgb { 0, 255, 0 } || pixel == Rgb { 0, 0, 255 } || pixel == Rgb { 0, 0, 0 };
}
// The room id as the handshake names it (the client puts its prefix before it).
constexpr const char* kRoomSetting = "toastroom";
constexpr const char* kHandshakeRoom = "ZQVtoastroom";

class ProgramCoopToastTest : public qztest::CoopProgramHarness, public testing::WithParamInterface<qztest::ScreenSize> {
  protected:
    qztest::ScreenSize Size() const override { return GetParam(); }
};

// A notice of 80 numbered lines, about 5 KB.
std::string LongNotice() {
    std::string text;
    for (int line = 1; line <= 80; line++) {
        text += "Notice line " + std::to_string(line) + ": the room closes for upkeep at the turn of the hour.\n";
    }
    return text;
}

TEST_P(ProgramCoopToastTest, ALongServerMessageShowsAsAFewLinesOverTheGame) {
    StartWithTheCoopPage(kRoomSetting);
    EnableTheClient();
    // Joined, and the toasts of the join gone.
    const auto quiet = WaitForPicture([&](const WindowPicture& shown) {
        return mServer->OnlineClients(kHandshakeRoom) == 1 && CountOf(shown, IsToastText) == 0;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(quiet.has_value()) << "the program never joined the room quietly: " << WaitFailure();
    EXPECT_TRUE(quiet->Save(qztest::ScreenshotPath("2-joined.png")));

    mServer->SendRaw(nlohmann::json({ { "type", "SERVER_MESSAGE" }, { "message", LongNotice() } }).dump() +
                     std::string(1, '\0'));
    const auto toast = WaitForPicture([](const WindowPicture& shown) {
        return CountOf(shown, IsServerPrefix) > 0 && CountOf(shown, IsToastText) > 0;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(toast.has_value()) << "the server message never showed: " << WaitFailure();
    EXPECT_TRUE(toast->Save(qztest::ScreenshotPath("3-server-message.png")));

    // The message shows as its first lines, wrapped to at most a few rows below the
    // middle of the window, and most of the game stays in view around the toast.
    const Box prefix = BoxOf(*toast, IsServerPrefix);
    EXPECT_GT(prefix.top, toast->height / 2);
    EXPECT_LE(RowRunsOf(*toast, IsToastText), 4);
    EXPECT_GT(CountOf(*toast, IsGame) * 3, toast->pixels.size() * 2);
    StopTheProgram();
}

TEST_P(ProgramCoopToastTest, AFullServerIsToldOfOnceAndTriedAgainOnlyNowAndThen) {
    // The server's own clock stands still: the idle connections are never timed out.
    StartWithTheCoopPage(kRoomSetting, std::make_shared<qztest::ManualClock>());
    FillTheServer();
    const uint64_t acceptedBefore = mServer->AcceptedCount();
    EnableTheClient();

    // The room's reason for shutting the client out is told in a toast, after "Server:"
    // on its line, and goes in its time; no connection was made, so none is told lost.
    const auto told = WaitForPicture(qztest::ShowsTheRoomsReasonAlone);
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(told.has_value()) << "the full room was never told of alone: " << WaitFailure();
    EXPECT_TRUE(told->Save(qztest::ScreenshotPath("2-told.png")));
    EXPECT_EQ(RowRunsOf(*told, IsServerPrefix), 1);
    EXPECT_GT(BoxOf(*told, IsToastText).top, told->height / 2);
    EXPECT_GT(CountOf(*told, IsGame) * 3, told->pixels.size() * 2);
    const auto gone = WaitForPicture([](const WindowPicture& shown) {
        return CountOf(shown, IsToastText) == 0 && CountOf(shown, IsServerPrefix) == 0;
    });
    ASSERT_TRUE(gone.has_value()) << "the toasts stayed: " << WaitFailure();

    // While the program presents as many frames again, no toast comes back, and the
    // server sees a new try only now and then, each pause longer than the one before.
    const auto again = WaitForPicture([](const WindowPicture& shown) {
        return CountOf(shown, IsToastText) > 0 || CountOf(shown, IsServerPrefix) > 0;
    });
    EXPECT_FALSE(again.has_value()) << "the lost connection or the full room was told of again";
    if (again.has_value()) {
        EXPECT_TRUE(again->Save(qztest::ScreenshotPath("3-told-again.png")));
    }
    ASSERT_GT(mPid, 0) << "the program ended";
    const uint64_t tries = mServer->AcceptedCount() - acceptedBefore;
    EXPECT_GE(tries, 2u) << "the program stopped trying";
    EXPECT_LE(tries, 12u);
    EXPECT_EQ(mServer->OnlineClients(kHandshakeRoom), 0u);
    StopTheProgram();
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramCoopToastTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

}  // namespace coop_toast_program_test
