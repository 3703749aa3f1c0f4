// The running program in a room of the tests' own server with headless teammates, one
// of them stopped: it takes nothing, so that its backlog at the server passes the mark.
// The others go on sending their player updates, on a clock the case moves, and then
// each opens a door; the program keeps presenting frames, keeps its connection, and
// tells of every teammate's door.
#include "CoopProgram.h"

#include "support/Files.h"
#include "support/ManualClock.h"
#include "support/PlayerUpdatePacket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace qztest {
namespace coop_freeze_program_test {

namespace {

using json = nlohmann::json;

constexpr const char* kRoomSetting = "freezeroom";
constexpr const char* kHandshakeRoom = "ZQVfreezeroom";
constexpr const char* kConnected = "[Network] Connection to server established!";
constexpr int64_t kFramesPerSecond = 30;
constexpr int64_t kFrameNs = 1'000'000'000 / kFramesPerSecond;
// As many teammates open a door as toasts show at once; the first door flag is theirs.
constexpr int kSenders = 8;
constexpr int kFirstDoorFlag = 40;

// A teammate's name on its toast, in pale blue; the glyphs' edges blend with the floor,
// so a shade counts by its hue.
bool IsTeammateName(Rgb pixel) {
    return pixel.r >= 80 && std::abs(pixel.r - pixel.g) <= 12 && pixel.b >= pixel.r + 64;
}

// A headless teammate on a socket of its own. Its writes never block: what the server
// does not take yet waits here, so that a server holding every sender back shows as
// the program's missing news, not as a case that hangs. A stopped one has a small
// window and is never read.
class Teammate {
  public:
    Teammate(uint16_t port, bool stopped) {
        mFd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (stopped) {
            const int window = 32 * 1024;
            ::setsockopt(mFd, SOL_SOCKET, SO_RCVBUF, &window, sizeof(window));
        }
        const int one = 1;
        ::setsockopt(mFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        mConnected = ::connect(mFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~Teammate() { ::close(mFd); }
    Teammate(const Teammate&) = delete;
    Teammate& operator=(const Teammate&) = delete;

    bool Connected() const { return mConnected; }

    void Send(const json& packet) {
        mWaiting += packet.dump();
        mWaiting.push_back('\0');
        Flush();
    }

    // Writes what waits as far as the server takes it, and reads what came (all of it
    // unread by the case); false once the server has closed the connection.
    bool Pump() {
        Flush();
        pollfd entry { mFd, POLLIN, 0 };
        while (!mClosed && ::poll(&entry, 1, 0) > 0) {
            char block[16 * 1024];
            const ssize_t count = ::recv(mFd, block, sizeof(block), MSG_DONTWAIT);
            mClosed = count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR);
            if (count <= 0) {
                break;
            }
        }
        return !mClosed;
    }

  private:
    void Flush() {
        while (!mWaiting.empty()) {
            const ssize_t count = ::send(mFd, mWaiting.data(), mWaiting.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (count <= 0) {
                return;
            }
            mWaiting.erase(0, static_cast<size_t>(count));
        }
    }

    int mFd = -1;
    bool mConnected = false;
    bool mClosed = false;
    std::string mWaiting;
};

json Handshake(const json& clientState) {
    return { { "type", "HANDSHAKE" },
             { "roomId", kHandshakeRoom },
             { "clientId", 0 },
             { "roomState", { { "syncItemsAndFlags", 1 } } },
             { "clientState", clientState } };
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        count++;
    }
    return count;
}

class ProgramCoopFreezeTest : public CoopProgramHarness, public testing::WithParamInterface<ScreenSize> {
  protected:
    ScreenSize Size() const override { return GetParam(); }

    // Every sender pumped, and false when one was cut off.
    bool PumpAll() {
        bool open = true;
        for (const auto& sender : mSenders) {
            open = sender->Pump() && open;
        }
        return open;
    }

    // One frame of the teammates' clock: each sends its player update, then the program
    // presents a frame and the clock moves on.
    void PlayAFrame(int64_t frame) {
        for (size_t i = 0; i < mSenders.size(); i++) {
            mSenders[i]->Send(PlayerUpdatePacket(mMap, 100.0 * static_cast<double>(i), static_cast<uint64_t>(frame)));
        }
        const int64_t presented = FramesPresented();
        EXPECT_TRUE(WaitUntil([&] { return PumpAll() && (Ended() || FramesPresented() > presented); },
                              [&] { return CpuTicks(mPid); }));
        EXPECT_TRUE(mClock->Advance(kFrameNs, 0));
    }

    // The program's handshake, whose client state the teammates take as their own so
    // that the program hears them (the same game and version), and its map.
    json ProgramHandshake() {
        json handshake;
        for (const json& packet : mServer->Received()) {
            const std::string type = packet.value("type", "");
            if (type == "HANDSHAKE" && packet.value("clientState", json::object()).value("name", "") == "Tester") {
                handshake = packet;
            } else if (type == "PLAYER_UPDATE" && packet.contains("map") && packet["map"].is_number_integer()) {
                mMap = packet["map"].get<int>();
            }
        }
        return handshake;
    }

    std::shared_ptr<ManualClock> mClock = std::make_shared<ManualClock>();
    std::vector<std::unique_ptr<Teammate>> mSenders;
    int mMap = 1;
};

TEST_P(ProgramCoopFreezeTest, AStoppedTeammateFreezesNeitherTheGameNorTheOthersDoors) {
    StartWithTheCoopPage(kRoomSetting, mClock);
    // The room's owner joins first; it publishes the room with sharing on once the
    // program is in.
    mSenders.push_back(std::make_unique<Teammate>(mServer->Port(), false));
    ASSERT_TRUE(mSenders[0]->Connected());
    mSenders[0]->Send(Handshake({ { "name", "Owner" }, { "teamId", "default" } }));
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture&) {
                    return PumpAll() && mServer->OnlineClients(kHandshakeRoom) == 1;
                }).has_value());
    EnableTheClient();
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture&) {
                    return PumpAll() && mServer->OnlineClients(kHandshakeRoom) == 2;
                }).has_value())
        << "the program never joined: " << WaitFailure();
    const json handshake = ProgramHandshake();
    ASSERT_TRUE(handshake.is_object()) << "the program's handshake was not seen";
    const auto stateNamed = [&](const std::string& name) {
        json state = handshake["clientState"];
        state["name"] = name;
        return state;
    };
    mSenders[0]->Send({ { "type", "UPDATE_CLIENT_STATE" }, { "state", stateNamed("Mate0") } });
    json room = handshake["roomState"];
    room["syncItemsAndFlags"] = 1;
    mSenders[0]->Send({ { "type", "UPDATE_ROOM_STATE" }, { "state", room } });
    for (int i = 1; i < kSenders; i++) {
        mSenders.push_back(std::make_unique<Teammate>(mServer->Port(), false));
        ASSERT_TRUE(mSenders.back()->Connected());
        mSenders.back()->Send(Handshake(stateNamed("Mate" + std::to_string(i))));
    }
    Teammate stopped(mServer->Port(), true);
    ASSERT_TRUE(stopped.Connected());
    stopped.Send(Handshake(stateNamed("Stopped")));
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture&) {
                    return PumpAll() && mServer->OnlineClients(kHandshakeRoom) == kSenders + 2;
                }).has_value())
        << "the teammates never joined: " << WaitFailure();
    const size_t connections = Occurrences(ReadFile("logs/Quorvane.log"), kConnected);

    // The teammates play until the stopped one's backlog has passed the mark for twice
    // the time after which the server stops sending it stale positions, and the toasts
    // of their joins are gone.
    int64_t frame = 0;
    int64_t frameAtMark = -1;
    const int64_t behindFrames = KelstoTestServer::kBehindMs * kFramesPerSecond / 1000;
    for (;; frame++) {
        ASSERT_LT(frame, 60 * kFramesPerSecond) << "the stopped teammate's backlog never reached the mark";
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_NO_FATAL_FAILURE(PlayAFrame(frame));
        if (frameAtMark < 0 && mServer->MostPendingBytes() >= KelstoTestServer::kPaceBytes) {
            frameAtMark = frame;
        }
        if (frameAtMark >= 0 && frame >= frameAtMark + 2 * behindFrames && frame % 10 == 0) {
            const auto quiet = CaptureAfter(1);
            ASSERT_TRUE(quiet.has_value());
            if (CountOf(*quiet, IsToastText) == 0 && CountOf(*quiet, IsTeammateName) == 0) {
                EXPECT_TRUE(quiet->Save(ScreenshotPath("2-frozen-teammate.png")));
                break;
            }
        }
    }
    ASSERT_GE(mServer->MostPendingBytes(), KelstoTestServer::kPaceBytes) << "the stopped teammate caught up";

    // Each teammate opens a door while the stopped one still takes nothing; the program
    // tells of each in a toast under the teammate's name while the play goes on.
    for (int i = 0; i < kSenders; i++) {
        mSenders[i]->Send({ { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", kFirstDoorFlag + i } });
    }
    std::optional<WindowPicture> told;
    for (int64_t waited = 0; !told.has_value() && waited < 10 * kFramesPerSecond; waited++, frame++) {
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_NO_FATAL_FAILURE(PlayAFrame(frame));
        if (waited % 5 == 0) {
            auto shown = CaptureAfter(1);
            ASSERT_TRUE(shown.has_value());
            if (RowBlocksOf(*shown, IsTeammateName) == kSenders) {
                told = std::move(shown);
            }
        }
    }
    ASSERT_TRUE(told.has_value()) << "the teammates' doors were not all told of";
    EXPECT_TRUE(told->Save(ScreenshotPath("3-doors-opened.png")));
    EXPECT_GE(mServer->MostPendingBytes(), KelstoTestServer::kPaceBytes) << "the stopped teammate caught up";

    // Nobody was cut off, and the program joined once.
    EXPECT_TRUE(PumpAll()) << "a teammate was cut off";
    EXPECT_EQ(mServer->OnlineClients(kHandshakeRoom), static_cast<size_t>(kSenders + 2));
    EXPECT_EQ(Occurrences(ReadFile("logs/Quorvane.log"), kConnected), connections) << "the program lost its connection";
    StopTheProgram();
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramCoopFreezeTest, testing::ValuesIn(kPlayerScreenSizes), ScreenSizeName);

} // namespace

} // namespace coop_freeze_program_test
} // namespace qztest
