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
#include <cstdio>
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
// The teammates who play on, and the first of the door flags they set.
constexpr int kSenders = 8;
constexpr int kMessagesATurn = 4;
constexpr int kFirstDoorFlag = 40;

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

// The room as the program publishes it for the unaltered game, with sharing on: what
// the owner founds it with, so that the program joins a room that shares.
const json kSharingRoom = {
    { "isRando", false }, { "isRomHack", false },    { "pvpMode", 1 },           { "romhackName", "Vanilla" },
    { "seed", 0 },        { "shareConsumables", 0 }, { "showLocationsMode", 1 }, { "syncItemsAndFlags", 1 },
    { "teleportMode", 1 }
};

json Handshake(const json& clientState) {
    return { { "type", "HANDSHAKE" },
             { "roomId", kHandshakeRoom },
             { "clientId", 0 },
             { "roomState", kSharingRoom },
             { "clientState", clientState } };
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
    // The room's owner joins first, and takes the program's game and version once the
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

    // The teammates play until the stopped one's backlog has passed the mark.
    int64_t frame = 0;
    for (; mServer->MostPendingBytes() < KelstoTestServer::kPaceBytes; frame++) {
        ASSERT_LT(frame, 60 * kFramesPerSecond) << "the stopped teammate's backlog never reached the mark";
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_NO_FATAL_FAILURE(PlayAFrame(frame));
    }
    const int64_t frameAtMark = frame;
    const auto frozen = CaptureAfter(1);
    ASSERT_TRUE(frozen.has_value());
    EXPECT_TRUE(frozen->Save(ScreenshotPath("2-frozen-teammate.png")));

    // Each teammate opens a door while the stopped one still takes nothing, and then
    // passes on a message. The boot map is not a level in play, where the game would
    // open the door and tell of it; what the program shows is each teammate's message,
    // which the room passes on only after the teammate's flag. The messages come in
    // turns of as many as the smallest window shows at once, each turn once the last
    // one's toasts are gone. The first turn is heard well before the server would give
    // up the stopped one's stale positions: its backlog is past the mark all along.
    const int64_t behindFrames = KelstoTestServer::kBehindMs * kFramesPerSecond / 1000;
    for (int i = 0; i < kSenders; i++) {
        mSenders[i]->Send({ { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", kFirstDoorFlag + i } });
    }
    for (int first = 0; first < kSenders; first += kMessagesATurn) {
        for (int i = first; i < first + kMessagesATurn; i++) {
            mSenders[i]->Send({ { "type", "SERVER_MESSAGE" }, { "message", "Door " + std::to_string(i) + " open" } });
        }
        std::optional<WindowPicture> told;
        std::optional<WindowPicture> most;
        bool gone = false;
        for (int64_t waited = 0; !gone && waited < 30 * kFramesPerSecond; waited++, frame++) {
            ASSERT_GT(mPid, 0) << "the program ended";
            ASSERT_NO_FATAL_FAILURE(PlayAFrame(frame));
            if (waited % (told.has_value() ? 5 : 1) == 0) {
                auto shown = CaptureAfter(1);
                ASSERT_TRUE(shown.has_value());
                const int messages = RowRunsOf(*shown, IsServerPrefix);
                gone = told.has_value() && messages == 0;
                if (!told.has_value() && messages == kMessagesATurn) {
                    told = std::move(shown);
                } else if (!most.has_value() || messages > RowRunsOf(*most, IsServerPrefix)) {
                    most = std::move(shown);
                }
            }
            if (!told.has_value() && waited == (first == 0 ? behindFrames / 2 : 10 * kFramesPerSecond)) {
                break;
            }
        }
        const std::string name =
            "3-doors-" + std::to_string(first) + "-to-" + std::to_string(first + kMessagesATurn - 1);
        if (!told.has_value() && most.has_value()) {
            EXPECT_TRUE(most->Save(ScreenshotPath(name + "-not-told.png")));
        }
        ASSERT_TRUE(told.has_value()) << "teammates " << first << " to " << first + kMessagesATurn - 1
                                      << " were not all heard: "
                                      << (most.has_value() ? RowRunsOf(*most, IsServerPrefix) : -1)
                                      << " messages shown";
        EXPECT_TRUE(told->Save(ScreenshotPath(name + ".png")));
        EXPECT_TRUE(gone) << "the messages stayed";
    }
    std::printf("[CoopFreeze] the mark passed at frame %lld, every teammate heard by frame %lld\n",
                static_cast<long long>(frameAtMark), static_cast<long long>(frame));

    // The server gave up the stopped one's stale positions; nobody was cut off, and the
    // program joined once.
    EXPECT_LT(mServer->MostPendingBytes(), KelstoTestServer::kPaceBytes)
        << "the stopped teammate's stale positions were kept";
    EXPECT_TRUE(PumpAll()) << "a teammate was cut off";
    EXPECT_EQ(mServer->OnlineClients(kHandshakeRoom), static_cast<size_t>(kSenders + 2));
    EXPECT_EQ(Occurrences(ReadFile("logs/Quorvane.log"), kConnected), connections) << "the program lost its connection";
    StopTheProgram();
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramCoopFreezeTest, testing::ValuesIn(kPlayerScreenSizes), ScreenSizeName);

} // namespace

} // namespace coop_freeze_program_test
} // namespace qztest
