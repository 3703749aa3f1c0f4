// The running program behind a link of the tests' own whose upload is slower than
// what the program sends, with seven teammates on its map in a room of the tests' server,
// in one start whose window the player resizes from 640 by 480 to 1280 by 720 and then
// to 1920 by 1080: its player updates to them ask more than the link carries, and at
// each size a teammate's server message still shows over the game, and the program
// keeps its one connection.
#include "CoopProgram.h"
#include "GameSelectRoom.h"
#include "port_network/RawPeer.h"
#include "support/Files.h"
#include "support/ThrottledLink.h"

#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace qztest {
namespace coop_slow_upload_program_test {

namespace {

using json = nlohmann::json;

constexpr const char* kRoomSetting = "slowroom";
constexpr const char* kHandshakeRoom = "ZQVslowroom";
constexpr int kTeammates = 7;
// 64 kbit/s, in bytes a second: less than the program's updates to seven teammates
// take at any frame rate it shows under the case's software rendering (each update
// carries about 470 bytes).
constexpr uint64_t kSlowUpload = 8'000;

class ProgramCoopSlowUploadTest : public CoopProgramHarness {
  protected:
    ScreenSize Size() const override { return kPlayerScreenSizes[2]; }
    ScreenSize FirstWindow() const override { return kPlayerScreenSizes[0]; }

    // The link counts its rate on the program's own clock: real time.
    uint16_t ClientPort() override {
        mLink = std::make_unique<ThrottledLink>(mServer->Port(), HostOs::SteadyClock());
        EXPECT_TRUE(mLink->Start());
        return mLink->Port();
    }

    void TearDown() override {
        mMates.clear();
        CoopProgramHarness::TearDown();
        mLink.reset();
    }

    // Reads what reached each teammate, so that the server never waits on them.
    void ReadAll() {
        for (const auto& mate : mMates) {
            (void)mate->Packets();
        }
    }

    bool EachTeammateHasAPlayerUpdate() {
        ReadAll();
        return std::all_of(mMates.begin(), mMates.end(), [](const auto& mate) {
            return std::any_of(mate->Packets().begin(), mate->Packets().end(),
                               [](const json& packet) { return packet.value("type", "") == "PLAYER_UPDATE"; });
        });
    }

    std::unique_ptr<ThrottledLink> mLink;
    std::vector<std::unique_ptr<RawPeer>> mMates;
};

TEST_F(ProgramCoopSlowUploadTest, ATeammatesMessageShowsAtEachSizeWhileTheUploadFallsBehind) {
    WriteFile("saves/file1.json", kGameOneFile);
    AddGameSelectRoom(mArchive.rows, mArchive.assets);
    AddStartingMap(mArchive.rows, mArchive.assets, kFlatMapLightTile, kFlatMapDarkTile, kFlatMapPlayer);
    // The game select screen at once.
    mMoreSettings = R"("BootSequence": 2, )";
    StartWithTheCoopPage(kRoomSetting);
    for (int n = 0; n < kTeammates; n++) {
        mMates.push_back(std::make_unique<RawPeer>(mServer->Port()));
        ASSERT_GT(mMates.back()->Join(kHandshakeRoom, "default"), 0u);
    }
    mLink->SetRates(kSlowUpload, ThrottledLink::kUnlimited);
    EnableTheClient();
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture&) {
                    ReadAll();
                    return mServer->OnlineClients(kHandshakeRoom) == kTeammates + 1;
                }).has_value())
        << "the program never joined: " << WaitFailure();
    const json handshake = ProgramHandshake();
    ASSERT_TRUE(handshake.is_object()) << "the program's handshake was not seen";

    // On the game select screen A (the X key) starts game 1 in its map, and the program
    // tells the room it is there.
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture& shown) {
                    ReadAll();
                    return shown.Count(kSlotColour) > 0;
                }).has_value())
        << "the game select screen never showed: " << WaitFailure();
    const auto playing = HoldKeyUntil(XK_x, [&](const WindowPicture& shown) {
        ReadAll();
        return shown.Count(kFlatMapPlayer) > 0 && shown.Count(kSlotColour) == 0;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(playing.has_value()) << "the game did not start in its map: " << WaitFailure();
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture&) {
                    ReadAll();
                    return ProgramMap() == kStartMap;
                }).has_value())
        << "the program never told of its map: " << WaitFailure();

    // The teammates play on the program's map, and it streams its updates to each.
    json state = handshake["clientState"];
    state["map"] = kStartMap;
    state["isSaveLoaded"] = true;
    for (int n = 0; n < kTeammates; n++) {
        state["name"] = "Mate " + std::to_string(n + 1);
        mMates[n]->Send({ { "type", "UPDATE_CLIENT_STATE" }, { "state", state } });
    }
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture&) { return EachTeammateHasAPlayerUpdate(); }).has_value())
        << "the program sent its teammates no player update: " << WaitFailure();

    for (size_t at = 0; at < std::size(kPlayerScreenSizes); at++) {
        const ScreenSize size = kPlayerScreenSizes[at];
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        if (at > 0) {
            ASSERT_TRUE(mScreen.ResizeWindow("Quorvane", size.width, size.height));
        }
        // The window has the size and the link has carried all it could: the program asks
        // more of it than it takes. The messages shown count a few looks on, once the
        // toasts are laid out at the size.
        ASSERT_TRUE(WaitForPicture([&](const WindowPicture& shown) {
                        ReadAll();
                        return shown.width == size.width && shown.height == size.height && mLink->UploadSpent();
                    }).has_value())
            << "the upload never fell behind: " << WaitFailure();
        const auto before = CaptureAfter(3);
        ASSERT_TRUE(before.has_value()) << "the program has no window";
        const int messagesBefore = RowRunsOf(*before, IsServerPrefix);
        mMates[at]->Send({ { "type", "SERVER_MESSAGE" }, { "message", "Heard over a slow upload" } });
        const auto told = WaitForPicture([&](const WindowPicture& shown) {
            ReadAll();
            return shown.width == size.width && RowRunsOf(shown, IsServerPrefix) > messagesBefore;
        });
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_TRUE(told.has_value()) << "the program did not show the teammate's message: " << WaitFailure();
        EXPECT_TRUE(told->Save(ScreenshotPath(name + "-heard-over-a-slow-upload.png")));
        // Behind: what the program wrote waits at the link's end, or the link carried all
        // it could; a link whose thread a busy machine held back has tokens to spare.
        EXPECT_TRUE(mLink->WaitingUpload() > 0 || mLink->UploadSpent())
            << "the program's updates fit the link after all";
    }

    mLink->SetRates(ThrottledLink::kUnlimited, ThrottledLink::kUnlimited);
    StopTheProgram();
    EXPECT_EQ(Occurrences(ReadFile("logs/Quorvane.log"), kCoopConnected), 1u) << "the program lost its connection";
}

} // namespace

} // namespace coop_slow_upload_program_test
} // namespace qztest
