// Nine co-op clients as separate programs (kelsto-headless) in one room of our server,
// every one streaming its player updates, and the ninth stopped with SIGSTOP while a
// teammate of the test's own floods it: the room goes on around the stopped one, the
// server drops what has gone stale of its backlog once its clock has moved on, and
// every flag set during the freeze reaches every teammate once, the stopped one's
// after it runs again.
#include "HeadlessClient.h"
#include "support/KelstoTestServer.h"
#include "support/LoopbackAddress.h"
#include "support/ManualClock.h"
#include "support/PlayerUpdatePacket.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qztest {
namespace stopped_teammate_flags_test {

namespace {

constexpr const char* kRoom = "freeze";
// The room id the clients' handshakes give.
constexpr const char* kRoomId = "ZQVfreeze";
constexpr int64_t kNsPerMs = 1'000'000;
constexpr const char* kLost = "[Toast] Lost connection to Kelsto, reconnecting";
constexpr const char* kBack = "[Toast] Reconnected to Kelsto";

// Every wait below ends within moments of what it waits for; the guard only turns a
// hang into a failure.
bool Eventually(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A member of the room on a socket of the test's own, served by a thread of its own: it
// reads and forgets whatever the room sends it and, once told to flood one teammate,
// sends that one player updates of 64 KiB as fast as the room takes them, until told
// that it has sent enough.
class FloodingTeammate {
  public:
    FloodingTeammate(uint16_t port, const std::string& roomId) {
        mFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A small buffer, so that little is left on the way once it has sent enough.
        const int buffer = 32 * 1024;
        ::setsockopt(mFd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
        sockaddr_in address = LoopbackAddress(port);
        if (::connect(mFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            return;
        }
        mPending = nlohmann::json({ { "type", "HANDSHAKE" },
                                    { "roomId", roomId },
                                    { "clientId", 0 },
                                    { "clientState", { { "name", "Flooder" }, { "teamId", "default" } } } })
                       .dump() +
                   '\0';
        mThread = std::thread([this] { Serve(); });
    }
    ~FloodingTeammate() {
        mDone.store(true);
        if (mThread.joinable()) {
            mThread.join();
        }
        ::close(mFd);
    }
    FloodingTeammate(const FloodingTeammate&) = delete;
    FloodingTeammate& operator=(const FloodingTeammate&) = delete;

    void Flood(uint32_t target) { mTarget.store(target); }
    void Enough() { mEnough.store(true); }

  private:
    void Serve() {
        const std::string padding(64 * 1024, 'x');
        uint64_t seq = 0;
        while (!mDone.load()) {
            const uint32_t target = mTarget.load();
            if (mPending.empty() && target != 0 && !mEnough.load()) {
                nlohmann::json update = PlayerUpdatePacket(0, 0.0, ++seq);
                update["targetClientId"] = target;
                update["quiet"] = true;
                update["padding"] = padding;
                mPending = update.dump() + '\0';
            }
            pollfd entry { mFd, static_cast<short>(POLLIN | (mPending.empty() ? 0 : POLLOUT)), 0 };
            if (::poll(&entry, 1, 10) <= 0) {
                continue;
            }
            if ((entry.revents & POLLIN) != 0) {
                char block[64 * 1024];
                if (::recv(mFd, block, sizeof(block), MSG_DONTWAIT) == 0) {
                    return;
                }
            }
            if ((entry.revents & POLLOUT) != 0) {
                const ssize_t sent = ::send(mFd, mPending.data(), mPending.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
                if (sent > 0) {
                    mPending.erase(0, static_cast<size_t>(sent));
                }
            }
        }
    }

    int mFd = -1;
    std::string mPending;
    std::atomic<uint32_t> mTarget { 0 };
    std::atomic<bool> mEnough { false };
    std::atomic<bool> mDone { false };
    std::thread mThread;
};

std::string FlagLine(int flag) {
    return "[Flag] " + std::to_string(flag);
}

// Every flag of the list printed by the client, each at least once.
bool PrintedAll(HeadlessClient& client, const std::vector<int>& flags) {
    for (const int flag : flags) {
        if (client.Lines(FlagLine(flag)) == 0) {
            return false;
        }
    }
    return true;
}

TEST(StoppedTeammateFlagsTest, FlagsSetDuringAFreezeReachEveryTeammateOnceAndTheStoppedOneAfterItRuns) {
    const auto clock = std::make_shared<ManualClock>();
    KelstoTestServer server(clock);
    ASSERT_TRUE(server.Start());
    // Ids 1 to 9 in the order they join; the ninth is the one stopped.
    constexpr size_t kTeam = 9;
    constexpr uint32_t kStoppedId = kTeam;
    // Ten frames a second: nine sanitized clients at the game's thirty hold up a server
    // on two cores before anyone stops.
    const std::vector<std::string> options = { "--packet-lines", "0", "--frame-ms", "100" };
    std::vector<std::unique_ptr<HeadlessClient>> team;
    for (size_t i = 0; i < kTeam; i++) {
        team.push_back(std::make_unique<HeadlessClient>(server.Port(), "Mate" + std::to_string(i + 1), kRoom, options));
        ASSERT_TRUE(team.back()->Started());
        ASSERT_TRUE(Eventually([&] { return server.OnlineClients(kRoomId) == i + 1; }));
    }
    HeadlessClient& stopped = *team.back();
    std::vector<size_t> running;
    for (size_t i = 0; i + 1 < kTeam; i++) {
        running.push_back(i);
    }
    // Everyone lists the whole team and shares flags by the room's settings.
    ASSERT_TRUE(Eventually([&] {
        for (const auto& client : team) {
            if (client->LinesWith("[Client] id=9 name=Mate9 ") == 0 || client->LinesWith(" sync=1 ") == 0) {
                return false;
            }
        }
        return true;
    }));
    FloodingTeammate flooder(server.Port(), kRoomId);
    ASSERT_TRUE(Eventually([&] { return server.OnlineClients(kRoomId) == kTeam + 1; }));
    for (const auto& client : team) {
        client->Command("stream 300");
    }
    // Some connection lost, or the flags came: a wait for flags ends on either.
    const auto anyoneLost = [&] {
        for (const auto& client : team) {
            if (client->Lines(kLost) != 0 || client->Lines(kBack) != 0) {
                return true;
            }
        }
        return false;
    };
    const auto allPrinted = [&](const std::vector<size_t>& clients, const std::vector<int>& flags) {
        return Eventually([&] {
            for (const size_t i : clients) {
                if (!PrintedAll(*team[i], flags)) {
                    return anyoneLost();
                }
            }
            return true;
        });
    };

    // Stopped, and flooded until what waits for it at the server is past the mark.
    ASSERT_TRUE(stopped.Stop());
    flooder.Flood(kStoppedId);
    ASSERT_TRUE(Eventually([&] { return server.MostPendingBytes() >= KelstoTestServer::kPaceBytes; }));
    flooder.Enough();

    // Each client sets flag first + its index; the stopped one's, last, waits in its input.
    const auto setFlags = [&](int first) {
        std::vector<int> flags;
        for (size_t i = 0; i < kTeam; i++) {
            flags.push_back(first + static_cast<int>(i));
            team[i]->Command("flag " + std::to_string(flags.back()));
        }
        return flags;
    };
    const auto ofRunning = [](std::vector<int> flags) {
        flags.pop_back();
        return flags;
    };

    // Every client sets a door's flag of its own while the stopped one is past the mark.
    const std::vector<int> doorFlags = setFlags(40);
    ASSERT_TRUE(allPrinted(running, ofRunning(doorFlags)));
    ASSERT_FALSE(anyoneLost());
    EXPECT_GE(server.MostPendingBytes(), KelstoTestServer::kPaceBytes) << "the stopped one caught up while stopped";

    // Once the server's clock has moved on, the stale part of the stopped one's backlog
    // goes: the calls run after the server's next look at its readers.
    ASSERT_TRUE(clock->Advance(KelstoTestServer::kBehindMs * kNsPerMs, 0));
    (void)server.OpenConnections();
    EXPECT_LT(server.MostPendingBytes(), KelstoTestServer::kPaceBytes) << "the stale updates were not dropped";

    // A second flag each, after the drop, the stopped one still stopped.
    const std::vector<int> laterFlags = setFlags(100);
    ASSERT_TRUE(allPrinted(running, ofRunning(laterFlags)));
    ASSERT_FALSE(anyoneLost());
    for (const size_t i : running) {
        EXPECT_EQ(team[i]->Lines(FlagLine(doorFlags.back())) + team[i]->Lines(FlagLine(laterFlags.back())), 0u)
            << "the stopped one's flags went out while it was stopped";
    }

    // Running again, the stopped one takes every flag, and its own two reach the others.
    stopped.Continue();
    std::vector<int> everyFlag = doorFlags;
    everyFlag.insert(everyFlag.end(), laterFlags.begin(), laterFlags.end());
    ASSERT_TRUE(allPrinted({ kTeam - 1 }, everyFlag)) << stopped.Output();
    ASSERT_TRUE(allPrinted(running, everyFlag));
    EXPECT_EQ(server.OpenConnections(), kTeam + 1);
    // Each one's stream reached every other, the stopped one's too.
    for (const auto& client : team) {
        client->Command("report");
    }
    ASSERT_TRUE(Eventually([&] {
        for (const auto& client : team) {
            if (client->LinesWith("[Load] latency ") == 0) {
                return false;
            }
        }
        return true;
    }));
    for (size_t i = 0; i < kTeam; i++) {
        for (size_t j = 0; j < kTeam; j++) {
            if (j != i) {
                const std::string from = "[Load] from=" + std::to_string(j + 1) + " received=";
                EXPECT_EQ(team[i]->LinesWith(from), 1u) << "client " << i + 1 << " got no stream of " << j + 1;
                EXPECT_EQ(team[i]->LinesWith(from + "0 "), 0u) << "client " << i + 1 << ", stream of " << j + 1;
            }
        }
    }

    for (const auto& client : team) {
        EXPECT_EQ(client->Quit(), 0);
    }
    for (size_t i = 0; i < kTeam; i++) {
        for (const int flag : everyFlag) {
            EXPECT_EQ(team[i]->Lines(FlagLine(flag)), 1u) << "client " << i + 1 << ", flag " << flag;
        }
        EXPECT_EQ(team[i]->Lines(kLost) + team[i]->Lines(kBack), 0u) << "client " << i + 1 << " lost its connection";
    }
}

} // namespace

} // namespace stopped_teammate_flags_test
} // namespace qztest
