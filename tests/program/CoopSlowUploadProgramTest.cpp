// The running program at the player's window sizes, behind a link of the tests' own,
// with seven teammates on its map in a room of the tests' server: while the link takes
// nothing of what the program sends (its player updates fill what the system holds),
// a teammate's server message still shows over the game, and the program keeps its
// connection.
#include "CoopProgram.h"
#include "port_network/RawPeer.h"
#include "support/Files.h"
#include "support/ManualClock.h"
#include "support/ThrottledLink.h"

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
constexpr const char* kConnected = "[Network] Connection to server established!";
constexpr int kTeammates = 7;
// Frames in a row the link's unread bytes may stand still before the program counts as
// writing nothing more.
constexpr int64_t kStillFrames = 10;

class ProgramCoopSlowUploadTest : public CoopProgramHarness, public testing::WithParamInterface<ScreenSize> {
  protected:
    ScreenSize Size() const override { return GetParam(); }

    uint16_t ClientPort() override {
        mLink = std::make_unique<ThrottledLink>(mServer->Port(), std::make_shared<ManualClock>());
        EXPECT_TRUE(mLink->Start());
        return mLink->Port();
    }

    void TearDown() override {
        mMates.clear();
        CoopProgramHarness::TearDown();
        mLink.reset();
    }

    // The program's handshake, whose client state the teammates take as their own, so
    // that the program hears them and finds them on its map.
    json ProgramState() {
        for (const json& packet : mServer->Received()) {
            if (packet.value("type", "") == "HANDSHAKE" &&
                packet.value("clientState", json::object()).value("name", "") == "Tester") {
                return packet["clientState"];
            }
        }
        return nullptr;
    }

    void ReadAll() {
        for (const auto& mate : mMates) {
            (void)mate->Packets();
        }
    }

    std::unique_ptr<ThrottledLink> mLink;
    std::vector<std::unique_ptr<RawPeer>> mMates;
};

TEST_P(ProgramCoopSlowUploadTest, ATeammatesMessageShowsWhileTheUploadStandsStill) {
    StartWithTheCoopPage(kRoomSetting);
    for (int n = 0; n < kTeammates; n++) {
        mMates.push_back(std::make_unique<RawPeer>(mServer->Port()));
        ASSERT_GT(mMates.back()->Join(kHandshakeRoom, "default"), 0u);
    }
    EnableTheClient();
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture&) {
                    ReadAll();
                    return mServer->OnlineClients(kHandshakeRoom) == kTeammates + 1;
                }).has_value())
        << "the program never joined: " << WaitFailure();
    json state = ProgramState();
    ASSERT_TRUE(state.is_object()) << "the program's handshake was not seen";
    for (int n = 0; n < kTeammates; n++) {
        state["name"] = "Mate " + std::to_string(n + 1);
        mMates[n]->Send({ { "type", "UPDATE_CLIENT_STATE" }, { "state", state } });
    }
    // The program streams its player updates to each of them.
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture&) {
                    ReadAll();
                    for (const auto& mate : mMates) {
                        const auto& packets = mate->Packets();
                        if (std::none_of(packets.begin(), packets.end(), [](const json& packet) {
                                return packet.value("type", "") == "PLAYER_UPDATE";
                            })) {
                            return false;
                        }
                    }
                    return true;
                }).has_value())
        << "the program sent its teammates no player update: " << WaitFailure();

    // The link takes nothing more: the program's updates fill what it and the system
    // hold until the link's unread bytes stand still for some frames.
    mLink->SetRates(0, ThrottledLink::kUnlimited);
    size_t waiting = 0;
    int64_t stillSince = -1;
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture&) {
                    ReadAll();
                    const size_t now = mLink->WaitingUpload();
                    if (now != waiting || stillSince < 0) {
                        waiting = now;
                        stillSince = FramesPresented();
                    }
                    return waiting > 0 && FramesPresented() - stillSince >= kStillFrames;
                }).has_value())
        << WaitFailure();
    const uint64_t carried = mLink->Uploaded();

    mMates[0]->Send({ { "type", "SERVER_MESSAGE" }, { "message", "Heard with the upload standing still" } });
    const auto told = WaitForPicture([&](const WindowPicture& shown) {
        ReadAll();
        return CountOf(shown, IsServerPrefix) > 0;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(told.has_value()) << "the program did not show the teammate's message: " << WaitFailure();
    EXPECT_TRUE(told->Save(ScreenshotPath("2-heard-while-the-upload-stands.png")));
    EXPECT_EQ(mLink->Uploaded(), carried) << "the link carried the program's upload meanwhile";

    mLink->SetRates(ThrottledLink::kUnlimited, ThrottledLink::kUnlimited);
    StopTheProgram();
    EXPECT_EQ(Occurrences(ReadFile("logs/Quorvane.log"), kConnected), 1u) << "the program lost its connection";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramCoopSlowUploadTest, testing::ValuesIn(kPlayerScreenSizes), ScreenSizeName);

} // namespace

} // namespace coop_slow_upload_program_test
} // namespace qztest
