// The running program in a room of the tests' own server with headless teammates, one
// of them stopped: it takes nothing, so that its backlog at the server passes the mark.
// The program plays a game started from the game select screen; the others go on
// sending their player updates, on a clock the case moves, and then each opens a door.
// The program keeps presenting frames, keeps its connection, opens every teammate's
// door in its game and tells of each.
#include "CoopProgram.h"
#include "GameSelectRoom.h"

#include "support/Files.h"
#include "support/LoopbackAddress.h"
#include "support/ManualClock.h"
#include "support/PlayerUpdatePacket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <X11/keysym.h>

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
constexpr int64_t kFramesPerSecond = 30;
constexpr int64_t kFrameNs = 1'000'000'000 / kFramesPerSecond;
// The teammates who play on, and the first of the door flags they set (the ninth door
// stays shut until the end).
constexpr int kSenders = 8;
constexpr int kFirstDoorFlag = 40;
// The toasts the smallest window shows at once.
constexpr int kDoorsATurn = 4;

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
        const sockaddr_in address = LoopbackAddress(port);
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

json SetDoorFlag(int flag) {
    return { { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", flag } };
}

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
            mSenders[i]->Send(
                PlayerUpdatePacket(kStartMap, 100.0 * static_cast<double>(i), static_cast<uint64_t>(frame)));
        }
        const int64_t presented = FramesPresented();
        // A program that presents no frame for the guard fails the wait, whatever it spends.
        EXPECT_TRUE(WaitUntil([&] { return PumpAll() && (Ended() || FramesPresented() > presented); },
                              [&] { return FramesPresented(); }));
        EXPECT_TRUE(mClock->Advance(kFrameNs, 0));
    }

    // Plays on until the program shows as many teammates' toasts as it is told of within
    // limit frames, and then until they have faded; the pictures are kept under the
    // name. frame counts on.
    void WaitForTheDoorsTold(int doors, int64_t limit, const std::string& name, int64_t& frame) {
        std::optional<WindowPicture> told;
        std::optional<WindowPicture> most;
        int mostShown = -1;
        bool gone = false;
        for (int64_t waited = 0; !gone && waited < 30 * kFramesPerSecond; waited++, frame++) {
            ASSERT_GT(mPid, 0) << "the program ended";
            ASSERT_NO_FATAL_FAILURE(PlayAFrame(frame));
            if (waited % (told.has_value() ? 5 : 1) == 0) {
                auto shown = CaptureAfter(1);
                ASSERT_TRUE(shown.has_value());
                const int toasts = RowBlocksOf(*shown, IsTeammatePrefix);
                gone = told.has_value() && toasts == 0;
                if (!told.has_value() && toasts == doors) {
                    told = std::move(shown);
                } else if (!told.has_value() && toasts > mostShown) {
                    mostShown = toasts;
                    most = std::move(shown);
                }
            }
            if (!told.has_value() && waited == limit) {
                break;
            }
        }
        if (!told.has_value() && most.has_value()) {
            EXPECT_TRUE(most->Save(ScreenshotPath(name + "-not-told.png")));
        }
        ASSERT_TRUE(told.has_value()) << name << ": " << mostShown << " doors told at most, of " << doors;
        EXPECT_TRUE(told->Save(ScreenshotPath(name + ".png")));
        EXPECT_TRUE(gone) << name << ": the toasts stayed";
    }

    std::shared_ptr<ManualClock> mClock = std::make_shared<ManualClock>();
    std::vector<std::unique_ptr<Teammate>> mSenders;
};

TEST_P(ProgramCoopFreezeTest, AStoppedTeammateFreezesNeitherTheGameNorTheDoorsTheOthersOpen) {
    WriteFile("saves/file1.json", kGameOneFile);
    AddGameSelectRoom(mArchive.rows, mArchive.assets);
    AddStartingMap(mArchive.rows, mArchive.assets, kFlatMapLightTile, kFlatMapDarkTile, kFlatMapPlayer);
    mMoreSettings = R"("BootSequence": 2, )";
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

    // On the game select screen A (the X key) starts game 1 in its map, and the program
    // tells the room it is there.
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture& shown) {
                    return PumpAll() && shown.Count(kSlotColour) > 0;
                }).has_value())
        << "the game select screen never showed: " << WaitFailure();
    const auto playing = HoldKeyUntil(XK_x, [&](const WindowPicture& shown) {
        return PumpAll() && shown.Count(kFlatMapPlayer) > 0 && shown.Count(kSlotColour) == 0;
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(playing.has_value()) << "the game did not start in its map: " << WaitFailure();
    EXPECT_TRUE(playing->Save(ScreenshotPath("2-game-started.png")));
    ASSERT_TRUE(
        WaitForPicture([&](const WindowPicture&) { return PumpAll() && ProgramMap() == kStartMap; }).has_value())
        << "the program never told of its map: " << WaitFailure();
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
    const size_t connections = Occurrences(ReadFile("logs/Quorvane.log"), kCoopConnected);

    // The teammates play until the stopped one's backlog has passed the mark.
    int64_t frame = 0;
    for (; mServer->MostPendingBytes() < KelstoTestServer::kPaceBytes; frame++) {
        ASSERT_LT(frame, 60 * kFramesPerSecond) << "the stopped teammate's backlog never reached the mark";
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_NO_FATAL_FAILURE(PlayAFrame(frame));
    }
    const int64_t frameAtMark = frame;
    // The teammates' arrivals are told with their names too: the doors wait until those
    // toasts have faded. The server's clock stands still meanwhile.
    const auto frozen = WaitForPicture(
        [&](const WindowPicture& shown) { return PumpAll() && RowBlocksOf(shown, IsTeammatePrefix) == 0; });
    ASSERT_TRUE(frozen.has_value()) << "the teammates' arrivals stayed: " << WaitFailure();
    EXPECT_TRUE(frozen->Save(ScreenshotPath("3-frozen-teammate.png")));

    // The teammates open their doors while the stopped one still takes nothing, in turns
    // of as many as the smallest window shows at once, each turn once the last one's
    // toasts have faded (the new ones take their places as they go). The first turn is
    // heard well before the server would give up the stopped one's stale positions: its
    // backlog is past the mark all along.
    const int64_t behindFrames = KelstoTestServer::kBehindMs * kFramesPerSecond / 1000;
    for (int first = 0; first < kSenders; first += kDoorsATurn) {
        for (int i = first; i < first + kDoorsATurn; i++) {
            mSenders[i]->Send(SetDoorFlag(kFirstDoorFlag + i));
        }
        const std::string name = "4-doors-" + std::to_string(first) + "-to-" + std::to_string(first + kDoorsATurn - 1);
        ASSERT_NO_FATAL_FAILURE(
            WaitForTheDoorsTold(kDoorsATurn, first == 0 ? behindFrames / 2 : 10 * kFramesPerSecond, name, frame));
    }
    std::printf("[CoopFreeze] the mark passed at frame %lld, every door told by frame %lld\n",
                static_cast<long long>(frameAtMark), static_cast<long long>(frame));

    // The doors are open in the game: opened again, none is told again, while the one
    // still shut, opened last, is. A few frames after the first toast every toast of
    // theirs has found its place; the last turn's toasts are gone first, not only faded
    // past the name's colour: the game alone shows.
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture& shown) {
                    return PumpAll() && CountOf(shown, [](Rgb pixel) {
                               return pixel != kFlatMapLightTile && pixel != kFlatMapDarkTile &&
                                      pixel != kFlatMapPlayer && pixel != Rgb { 0, 0, 0 };
                           }) == 0;
                }).has_value())
        << "the last turn's toasts stayed: " << WaitFailure();
    for (int i = 0; i <= kSenders; i++) {
        mSenders[0]->Send(SetDoorFlag(kFirstDoorFlag + i));
    }
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture& shown) {
                    return PumpAll() && RowBlocksOf(shown, IsTeammatePrefix) > 0;
                }).has_value())
        << "the door still shut was not told: " << WaitFailure();
    const auto again = CaptureAfter(3);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->Save(ScreenshotPath("5-doors-opened-again.png")));
    EXPECT_EQ(RowBlocksOf(*again, IsTeammatePrefix), 1) << "the doors told were not open in the game";

    // The server gave up the stopped one's stale positions; nobody was cut off, and the
    // program joined once.
    EXPECT_LT(mServer->MostPendingBytes(), KelstoTestServer::kPaceBytes)
        << "the stopped teammate's stale positions were kept";
    EXPECT_TRUE(PumpAll()) << "a teammate was cut off";
    EXPECT_EQ(mServer->OnlineClients(kHandshakeRoom), static_cast<size_t>(kSenders + 2))
        << "the server closed a teammate's connection";
    EXPECT_EQ(Occurrences(ReadFile("logs/Quorvane.log"), kCoopConnected), connections) << "the program lost its connection";
    StopTheProgram();
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramCoopFreezeTest, testing::ValuesIn(kPlayerScreenSizes), ScreenSizeName);

} // namespace

} // namespace coop_freeze_program_test
} // namespace qztest
