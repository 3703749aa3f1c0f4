// The running program in a room of the tests' own server while a hostile teammate
// floods it: the program keeps presenting frames through each flood and keeps its
// connection where the room lets it. Each case prints the frames a second the program
// presented before and during its flood, the longest wait between two frames, the most
// that waited for it at the server and what the program logged meanwhile; the frame
// figures are never asserted, and each wait is bounded by the program's own frames. The
// bursts of the largest messages play at the player's three window sizes: the server
// takes them faster than the program reads, so that only its pacing keeps the program
// from being dropped, and the case checks that they did outrun the program.
#include "CoopProgram.h"

#include "port/Network/MessageFraming.h"
#include "port_network/RawPeer.h"
#include "support/Files.h"
#include "support/ManualClock.h"
#include "support/PlayerUpdatePacket.h"
#include "support/LoopbackAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <ostream>
#include <thread>

namespace qztest {
namespace coop_flood_program_test {

namespace {

using json = nlohmann::json;

constexpr const char* kRoomSetting = "floodroom";
constexpr const char* kHandshakeRoom = "ZQVfloodroom";
// The frames watched before a flood, and while it lasts (about 5 and 10 s at 60 a second).
constexpr int64_t kQuietFrames = 300;
constexpr int64_t kFloodFrames = 600;

// What the program's connection does through a flood.
enum class Connection {
    Kept,     // the one connection holds
    Regained, // lost (by the server or by the program) and made again
    Refused,  // lost, and the full server lets no new one in
};

const char* NameOf(Connection connection) {
    switch (connection) {
        case Connection::Kept:
            return "kept";
        case Connection::Regained:
            return "regained";
        case Connection::Refused:
            return "refused";
    }
    return "";
}

// What a flood may reach: the hostile teammate (joined first, so the room's owner),
// the server, the program's client id and map, and the flag that ends it.
struct FloodScene {
    RawPeer& hostile;
    KelstoTestServer& server;
    uint32_t programId;
    int map;
    const std::atomic<bool>& over;
};

struct Flood {
    const char* name;
    Connection connection;
    // The flood runs on a thread of its own from the start of the watch until it is over
    // (or until it has sent all it sends).
    std::function<void(FloodScene&)> run;
    // Set up before the watch on the test's thread (the full server's idle connections).
    bool fillsTheServer = false;
};

// Sleeps a little, taking in what the server sends the hostile peer meanwhile so that
// the server never cuts it off for a backlog.
void Breathe(RawPeer& hostile, std::chrono::microseconds pause) {
    (void)hostile.Packets();
    std::this_thread::sleep_for(pause);
}

// Sends packets at a pace (per second) in batches of one millisecond's worth or more.
void AtPace(FloodScene& scene, double perSecond, const std::function<json(uint64_t)>& packet) {
    const auto start = std::chrono::steady_clock::now();
    uint64_t sent = 0;
    while (!scene.over.load()) {
        const double due = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * perSecond;
        std::vector<json> batch;
        for (; static_cast<double>(sent) < due; sent++) {
            batch.push_back(packet(sent));
        }
        if (!batch.empty()) {
            scene.hostile.SendTogether(batch);
        }
        Breathe(scene.hostile, std::chrono::milliseconds(1));
    }
}

// Sends the batch (messages each ended by a NUL) again and again, up to batches times,
// each as soon as the server has written on as many bytes as the hostile peer sent
// before it: as fast as the program reads, with at most one batch waiting for it at the
// server, which therefore never cuts off a program that keeps reading, however slowly.
void AsFastAsTheProgramReads(FloodScene& scene, const std::string& batch, uint64_t batches) {
    const uint64_t writtenBefore = scene.server.BytesWritten();
    for (uint64_t sent = 0; sent < batches && !scene.over.load();) {
        if (scene.server.BytesWritten() - writtenBefore >= sent * batch.size()) {
            // The text goes out with the batch's last NUL added.
            scene.hostile.SendText(batch.substr(0, batch.size() - 1));
            sent++;
        }
        Breathe(scene.hostile, std::chrono::milliseconds(1));
    }
}

// A flag packet padded with a filler key to exactly the largest message a peer may send.
json FlagOfTheLargestSize(int flag) {
    json packet = { { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", flag }, { "zfiller", "" } };
    packet["zfiller"] = std::string(kMaxMessageBytes - packet.dump().size(), 'x');
    return packet;
}

// A packet nesting one level past what a client parses, in its wire form.
std::string NestedPastTheCap() {
    const size_t levels = kMaxMessageDepth + 2;
    return "{\"type\":\"SET_FLAG\",\"flagSpace\":0,\"flag\":3,\"x\":" + std::string(levels - 1, '[') +
           std::string(levels - 1, ']') + "}";
}

// A team save whose progress flags and note scores differ from one to the next.
json TeamState(uint64_t n) {
    std::vector<int> flags(8, 0);
    flags[n % flags.size()] = 0xff;
    return { { "type", "UPDATE_TEAM_STATE" },
             { "state", { { "fileProgressFlags", flags }, { "noteScores", std::vector<int>(14, int(n % 100)) } } },
             { "queue", json::array() } };
}

int Connect(uint16_t port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = qztest::LoopbackAddress(port);
    if (socket >= 0 && ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

const Flood kFloods[] = {
    // In bursts of a thousand.
    { "TwentyThousandServerMessages", Connection::Kept,
      [](FloodScene& scene) {
          const std::string text(1000, 'm');
          std::string burst;
          for (int n = 0; n < 1000; n++) {
              burst += json({ { "type", "SERVER_MESSAGE" }, { "message", text + std::to_string(n) } }).dump() + '\0';
          }
          AsFastAsTheProgramReads(scene, burst, 20);
      } },
    // 5 MiB of packets for the team's queue (of which the server keeps the newest 2 MiB)
    // and a team save of 3 MB, against a server that keeps a save of any size; then the
    // program's connection is closed, and it joins again into that room.
    { "TeamQueuePastFourMiB", Connection::Regained,
      [](FloodScene& scene) {
          scene.server.SetFault(KelstoTestServer::Fault::KeepAnyTeamState);
          for (int n = 0; n < 80; n++) {
              scene.hostile.Send({ { "type", "SET_FLAG" },
                                   { "flagSpace", 0 },
                                   { "flag", 100 + n % 20 },
                                   { "filler", std::string(64 * 1024, 'q') },
                                   { "addToQueue", true } });
          }
          scene.hostile.Send({ { "type", "UPDATE_TEAM_STATE" },
                               { "targetTeamId", "default" },
                               { "state", { { "filler", std::string(3'000'000, 'x') } } },
                               { "queue", json::array() } });
          Breathe(scene.hostile, std::chrono::milliseconds(200));
          scene.server.CloseClient(kHandshakeRoom, scene.programId);
      } },
    { "MessagesOfExactlyFourMiB", Connection::Kept,
      [](FloodScene& scene) { AsFastAsTheProgramReads(scene, FlagOfTheLargestSize(5).dump() + '\0', UINT64_MAX); } },
    { "PlayerUpdatesAt5800PerSecond", Connection::Kept,
      [](FloodScene& scene) {
          AtPace(scene, 5800.0, [&](uint64_t n) {
              return qztest::PlayerUpdatePacket(scene.map, static_cast<double>(n % 400), n + 1);
          });
      } },
    // Two hundred connections that write a handshake a byte at a time, one byte each
    // every 50 ms, until the server closes them for not joining.
    { "Slowloris", Connection::Kept,
      [](FloodScene& scene) {
          const std::string handshake =
              json({ { "type", "HANDSHAKE" }, { "roomId", kHandshakeRoom }, { "filler", std::string(4000, 's') } })
                  .dump();
          std::vector<int> slow;
          for (int n = 0; n < 200; n++) {
              slow.push_back(Connect(scene.server.Port()));
          }
          for (size_t at = 0; !scene.over.load() && at < handshake.size(); at++) {
              for (const int socket : slow) {
                  (void)::send(socket, handshake.data() + at, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
              }
              Breathe(scene.hostile, std::chrono::milliseconds(50));
          }
          for (const int socket : slow) {
              ::close(socket);
          }
      } },
    // The server full of connections that never join, and the program's own closed.
    { "TwoHundredFiftySixIdleConnections", Connection::Refused,
      [](FloodScene& scene) {
          // Whatever connects while the server holds new ones waits in its order: the
          // idle one takes the program's place before the program asks again.
          scene.server.SetFault(KelstoTestServer::Fault::HoldNew);
          const int idle = Connect(scene.server.Port());
          scene.server.CloseClient(kHandshakeRoom, scene.programId);
          Breathe(scene.hostile, std::chrono::milliseconds(20));
          scene.server.SetFault(KelstoTestServer::Fault::None);
          while (!scene.over.load()) {
              Breathe(scene.hostile, std::chrono::milliseconds(10));
          }
          ::close(idle);
      },
      true },
    { "DisableRelayedFromATeammate", Connection::Kept,
      [](FloodScene& scene) {
          AtPace(scene, 1000.0, [](uint64_t) { return json({ { "type", "DISABLE_KELSTO" } }); });
      } },
    // Our server passes on nothing that deep: the hostile teammate's packets stop there,
    // and the server itself writes the same to the program, as a server without that
    // check would pass them on.
    { "PacketsNestedPastTheCap", Connection::Kept,
      [](FloodScene& scene) {
          const std::string nested = NestedPastTheCap();
          while (!scene.over.load()) {
              scene.hostile.SendText(nested);
              scene.server.SendRaw(nested + std::string(1, '\0'));
              Breathe(scene.hostile, std::chrono::milliseconds(1));
          }
      } },
    { "DifferingTeamStates", Connection::Kept,
      [](FloodScene& scene) { AtPace(scene, 60.0, [](uint64_t n) { return TeamState(n); }); } },
};

// Five bursts of six messages of the largest size, each written whole without waiting
// for the program to read the last. The server takes them far faster than the program
// parses them: it paces the teammate to the program, and without its pacing the
// program's backlog there passes the most it keeps for a client, which drops the program.
const Flood kBursts = { "BurstsOfSixFourMiBMessages", Connection::Kept, [](FloodScene& scene) {
                           const std::string message = FlagOfTheLargestSize(5).dump() + '\0';
                           std::string burst;
                           for (int n = 0; n < 6; n++) {
                               burst += message;
                           }
                           for (int sent = 0; sent < 5 && !scene.over.load(); sent++) {
                               scene.hostile.SendText(burst.substr(0, burst.size() - 1));
                               Breathe(scene.hostile, std::chrono::milliseconds(1));
                           }
                       } };

std::string FloodName(const testing::TestParamInfo<Flood>& info) {
    return info.param.name;
}
void PrintTo(const Flood& flood, std::ostream* out) {
    *out << flood.name;
}

// The machine's load averages, as the figures' context.
std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

class FloodHarness : public CoopProgramHarness {
  protected:
    struct Watch {
        int64_t frames = 0;
        double seconds = 0;
        double longestGapMs = 0;
        // The most bytes seen waiting at the server for one connection.
        size_t mostPendingBytes = 0;
        double PerSecond() const { return seconds > 0 ? static_cast<double>(frames) / seconds : 0; }
    };

    // Starts the program and the hostile teammate on a server of that clock, floods the
    // program (watched in mFlooded) and checks its connection as the flood expects.
    void RunFlood(const Flood& flood, std::shared_ptr<HostOs::Clock> serverClock);

    // Watches the program present frames (or end, or present none for the guard), with
    // the longest wait between two frames it saw.
    Watch WatchFrames(int64_t frames) {
        Watch watch;
        const int64_t first = FramesPresented();
        int64_t seen = first;
        const auto start = std::chrono::steady_clock::now();
        auto lastFrame = start;
        (void)WaitUntil(
            [&] {
                const int64_t now = FramesPresented();
                const auto at = std::chrono::steady_clock::now();
                if (now != seen) {
                    watch.longestGapMs =
                        std::max(watch.longestGapMs, std::chrono::duration<double, std::milli>(at - lastFrame).count());
                    seen = now;
                    lastFrame = at;
                }
                watch.frames = now - first;
                watch.seconds = std::chrono::duration<double>(at - start).count();
                watch.mostPendingBytes = std::max(watch.mostPendingBytes, mServer->MostPendingBytes());
                return Ended() || watch.frames >= frames;
            },
            [&] { return FramesPresented(); });
        return watch;
    }

    // Makes the hostile peer a teammate whose packets the program takes: it claims the
    // program's own game and version and, as the room's owner, publishes the program's
    // room settings with sharing on; its server message then shows. Learns the program's
    // client id and map meanwhile.
    void MakeTheHostileATeammate(RawPeer& hostile) {
        json handshake;
        for (const json& packet : mServer->Received()) {
            const std::string type = packet.value("type", "");
            if (type == "HANDSHAKE" && packet.value("clientState", json::object()).value("name", "") == "Tester") {
                handshake = packet;
            } else if (type == "PLAYER_UPDATE" && packet.contains("map") && packet["map"].is_number_integer()) {
                mMap = packet["map"].get<int>();
            }
        }
        ASSERT_TRUE(handshake.is_object()) << "the program's handshake was not seen";
        for (const json& packet : hostile.Packets()) {
            if (packet.value("type", "") != "ALL_CLIENT_STATE") {
                continue;
            }
            for (const json& entry : packet.value("state", json::array())) {
                if (entry.value("name", "") == "Tester" && entry.value("online", false)) {
                    mProgramId = entry.value("clientId", 0u);
                }
            }
        }
        ASSERT_GT(mProgramId, 0u) << "the room never listed the program";

        json state = handshake["clientState"];
        state["name"] = "Hostile";
        hostile.Send({ { "type", "UPDATE_CLIENT_STATE" }, { "state", state } });
        json room = handshake["roomState"];
        room["syncItemsAndFlags"] = 1;
        hostile.Send({ { "type", "UPDATE_ROOM_STATE" }, { "state", room } });
        hostile.Send({ { "type", "SERVER_MESSAGE" }, { "message", "The flood comes" } });
        const auto told = WaitForPicture([&](const WindowPicture& shown) {
            (void)hostile.Packets();
            return std::any_of(shown.pixels.begin(), shown.pixels.end(), IsServerPrefix);
        });
        ASSERT_TRUE(told.has_value()) << "the program never took the hostile teammate's message: " << WaitFailure();
    }

    uint32_t mProgramId = 0;
    int mMap = 1;
    Watch mFlooded;
};

void FloodHarness::RunFlood(const Flood& flood, std::shared_ptr<HostOs::Clock> serverClock) {
    StartWithTheCoopPage(kRoomSetting, std::move(serverClock));
    RawPeer hostile(mServer->Port());
    ASSERT_TRUE(hostile.Connected());
    const uint32_t hostileId = hostile.Join(kHandshakeRoom, "default");
    ASSERT_GT(hostileId, 0u);
    EnableTheClient();
    ASSERT_TRUE(WaitForPicture([&](const WindowPicture&) {
                    (void)hostile.Packets();
                    return mServer->OnlineClients(kHandshakeRoom) == 2;
                }).has_value())
        << "the program never joined: " << WaitFailure();
    ASSERT_NO_FATAL_FAILURE(MakeTheHostileATeammate(hostile));
    if (flood.fillsTheServer) {
        FillTheServer();
    }

    const Watch quiet = WatchFrames(kQuietFrames);
    const size_t logBefore = ReadFile("logs/Quorvane.log").size();
    const size_t connectionsBefore = Occurrences(ReadFile("logs/Quorvane.log"), kCoopConnected);
    const uint64_t writtenBefore = mServer->BytesWritten();
    std::atomic<bool> over = false;
    FloodScene scene { hostile, *mServer, mProgramId, mMap, over };
    std::thread flooder([&] { flood.run(scene); });
    mFlooded = WatchFrames(kFloodFrames);
    over = true;
    flooder.join();
    const std::string log = ReadFile("logs/Quorvane.log");
    const size_t reconnections = Occurrences(log, kCoopConnected) - connectionsBefore;
    const double writtenMiB = static_cast<double>(mServer->BytesWritten() - writtenBefore) / (1024.0 * 1024.0);

    std::printf("[CoopFlood] %s: %.1f frames a second during the flood (%lld in %.2f s, longest gap %.0f ms), "
                "%.1f before it (longest gap %.0f ms); the server wrote %.1f MiB, at most %.1f MiB waiting for one "
                "client; connection %s (%zu new), log +%zu bytes; load %s\n",
                flood.name, mFlooded.PerSecond(), static_cast<long long>(mFlooded.frames), mFlooded.seconds,
                mFlooded.longestGapMs, quiet.PerSecond(), quiet.longestGapMs, writtenMiB,
                static_cast<double>(mFlooded.mostPendingBytes) / (1024.0 * 1024.0), NameOf(flood.connection),
                reconnections, log.size() - logBefore, LoadAverage().c_str());

    ASSERT_GT(mPid, 0) << "the program ended";
    EXPECT_GE(mFlooded.frames, kFloodFrames) << "the program stopped presenting frames";
    const size_t online = mServer->OnlineClients(kHandshakeRoom);
    switch (flood.connection) {
        case Connection::Kept:
            EXPECT_EQ(online, 2u);
            EXPECT_EQ(reconnections, 0u) << "the program lost its connection";
            break;
        case Connection::Regained:
            EXPECT_TRUE(WaitForPicture([&](const WindowPicture&) {
                            (void)hostile.Packets();
                            return mServer->OnlineClients(kHandshakeRoom) == 2;
                        }).has_value())
                << "the program never joined again: " << WaitFailure();
            EXPECT_GE(Occurrences(ReadFile("logs/Quorvane.log"), kCoopConnected) - connectionsBefore, 1u);
            break;
        case Connection::Refused:
            EXPECT_EQ(online, 1u) << "the program found a place in a full server";
            EXPECT_GE(reconnections, 1u) << "the program stopped trying";
            break;
    }
    EXPECT_TRUE(CaptureAfter(3)->Save(ScreenshotPath("2-after-the-flood.png")));
    StopTheProgram();
}

class ProgramCoopFloodTest : public FloodHarness, public testing::WithParamInterface<Flood> {
  protected:
    ScreenSize Size() const override { return kPlayerScreenSizes[0]; }
};

TEST_P(ProgramCoopFloodTest, TheProgramKeepsPresentingFramesThroughTheFlood) {
    const Flood& flood = GetParam();
    RunFlood(flood, flood.fillsTheServer ? std::shared_ptr<HostOs::Clock>(std::make_shared<ManualClock>())
                                         : HostOs::SteadyClock());
}

INSTANTIATE_TEST_SUITE_P(Floods, ProgramCoopFloodTest, testing::ValuesIn(kFloods), FloodName);

class ProgramCoopBurstTest : public FloodHarness, public testing::WithParamInterface<ScreenSize> {
  protected:
    ScreenSize Size() const override { return GetParam(); }
};

// The server's clock stands still, so that only its backlog bound could close the program.
TEST_P(ProgramCoopBurstTest, BurstsOfSixFourMiBMessagesArePacedToTheProgram) {
    RunFlood(kBursts, std::make_shared<ManualClock>());
    EXPECT_GE(mFlooded.mostPendingBytes, KelstoTestServer::kPaceBytes) << "the bursts never outran the program";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramCoopBurstTest, testing::ValuesIn(kPlayerScreenSizes), ScreenSizeName);

} // namespace

}  // namespace coop_flood_program_test
} // namespace qztest
