// A co-op client whose room server drops it in every way our server can: it closes or
// resets the connection, restarts, accepts and closes at once, or stops reading until
// the buffers fill. Each lost connection gives one "[Network] SDLNet_TCP_Recv: " line
// (or, when a write finds it closed first, one "[Network] SDLNet_TCP_Send: " line);
// each drop gives one lost and one reconnected toast, however many connections it took
// to be let into the room again, the client comes back with its own id after at
// most one pause between attempts (on the client's clock, which the test moves), a
// partial message from before the loss is gone, what was queued goes out once, the
// game's hooks keep one listener each, and Disable returns with no thread of the
// client's left.
#include "CoopFixture.h"
#include "port/Enhancements/GameServices.h"
#include "support/Files.h"
#include "support/ManualClock.h"

#include <dirent.h>

#include <functional>
#include <string>
#include <vector>

namespace qztest {
namespace drop_test {

namespace {

using namespace std::string_literals;
using nlohmann::json;

constexpr const char* kRecvLine = "[Network] SDLNet_TCP_Recv: ";
constexpr const char* kSendLine = "[Network] SDLNet_TCP_Send: ";
constexpr const char* kLost = "Lost connection to Kelsto, reconnecting";
constexpr const char* kBack = "Reconnected to Kelsto";
constexpr const char* kFailedAttempt = "[Network] Connection attempt failed";

// The ids of the process's threads.
std::vector<std::string> ThreadIds() {
    std::vector<std::string> ids;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            if (entry->d_name[0] != '.') {
                ids.emplace_back(entry->d_name);
            }
        }
        ::closedir(tasks);
    }
    return ids;
}

size_t ProcessThreads() {
    return ThreadIds().size();
}

// The names of the process's threads, for a failure's message.
std::string ThreadNames() {
    std::string names;
    for (const std::string& id : ThreadIds()) {
        names += " " + ReadFile("/proc/self/task/" + id + "/comm");
    }
    return names;
}

struct DropCase {
    const char* name;
    std::function<void(KelstoTestServer&)> drop;
    // The connection stays: the server only stood still.
    bool keepsConnection = false;
};

class DropTest : public CoopTest {
  protected:
    void SetUp() override {
        CoopTest::SetUp();
        UseServer("drops");
        CVarSetInteger("gRemote.Kelsto.LastClientId", 0);
    }

    void TearDown() override {
        mClient->Disable();
        Game_DrainGameThreadTasks();
        mClient.reset();
        CoopTest::TearDown();
    }

    // True once the client's handshake was answered with the room's client list since
    // `answers` of them, a frame having dispatched it. While the client sleeps in the
    // pause after a failed connection attempt, its clock moves on a step at each look.
    bool AwaitAnswer(size_t answers) {
        return WaitWithin([&] {
            GameTurn();
            if (mClock->Waiting() > 0) {
                static_cast<void>(mClock->Advance(Network::kRetrySleepMs * 1'000'000LL, 0));
            }
            return mClient->IsConnected() &&
                   mLog.CountContaining(spdlog::level::debug, "\"type\":\"ALL_CLIENT_STATE\"") > answers &&
                   mClient->clientId.load() != 0;
        });
    }

    // Connection attempts that failed, each followed by one pause.
    size_t Pauses() { return mLog.CountContaining(spdlog::level::trace, kFailedAttempt); }

    size_t Answers() { return mLog.CountContaining(spdlog::level::debug, "\"type\":\"ALL_CLIENT_STATE\""); }

    size_t Marked(const std::string& marker) {
        size_t count = 0;
        for (const json& packet : mServer.Received()) {
            count += packet.value("marker", "") == marker ? 1 : 0;
        }
        return count;
    }

    // A packet to the room that the server records.
    void SendMarked(const std::string& marker) {
        mClient->SendJsonToRemote({ { "type", "MAP_LOAD" }, { "marker", marker } });
    }

    std::shared_ptr<ManualClock> mClock = std::make_shared<ManualClock>();
    std::unique_ptr<Kelsto> mClient = std::make_unique<Kelsto>(mClock);
};

TEST_F(DropTest, EveryDropIsToldOnceAndTheClientComesBackAsItself) {
    const size_t threadsBefore = ProcessThreads();
    mClient->Enable();
    ASSERT_TRUE(AwaitAnswer(0));
    const uint32_t id = mClient->clientId.load();
    const size_t hooks = Kelsto_RegisteredHookCount();

    const DropCase cases[] = {
        { "the server closes the connection", [](KelstoTestServer& server) { server.CloseAll(); } },
        { "the server resets the connection", [](KelstoTestServer& server) { server.ResetAll(); } },
        { "the server restarts", [](KelstoTestServer& server) { ASSERT_TRUE(server.Restart()); } },
        // Only the first connection after the drop is closed on accept: a switch the test
        // turned off itself would let a slow test thread see any number of them.
        { "the server accepts and closes at once",
          [](KelstoTestServer& server) {
              server.SetFault(KelstoTestServer::Fault::CloseNextAccept);
              server.CloseAll();
          } },
        { "the server stops reading until the buffers fill",
          [this](KelstoTestServer& server) {
              server.SetFault(KelstoTestServer::Fault::Stall);
              // Far more than the two sockets' buffers hold: the writes wait.
              const std::string filler(256 * 1024, 'f');
              for (int n = 0; n < 32; n++) {
                  mClient->SendJsonToRemote({ { "type", "MAP_LOAD" }, { "quiet", true }, { "filler", filler } });
              }
              SendMarked("stalled");
              // The stall is in effect: what the client wrote waits at the server unread.
              ASSERT_TRUE(WaitWithin([&] { return server.UnreadBytes() > 0; }));
              server.SetFault(KelstoTestServer::Fault::None);
              ASSERT_TRUE(WaitWithin([&] { return Marked("stalled") == 1; }));
          },
          true },
    };
    for (size_t n = 0; n < std::size(cases); n++) {
        const DropCase& c = cases[n];
        const std::string before = "before " + std::to_string(n);
        const std::string after = "after " + std::to_string(n);
        const std::string whole = "whole " + std::to_string(n);
        SendMarked(before);
        ASSERT_TRUE(WaitWithin([&] { return Marked(before) == 1; })) << c.name;
        if (!c.keepsConnection) {
            // Half a message, whose end never comes.
            mServer.SendRaw("{\"type\":\"SERVER_MESSAGE\",\"message\":\"partial " + std::to_string(n));
        }
        // The reconnection writes its request for the team state at once, which may be
        // what finds a connection closed on accept.
        const auto lossLines = [&] {
            return mLog.CountContaining(spdlog::level::err, kRecvLine) +
                   mLog.CountContaining(spdlog::level::err, kSendLine);
        };
        const size_t recvLines = lossLines();
        const int32_t toasts = NewestToastId();
        const uint64_t accepted = mServer.AcceptedCount();
        const size_t answers = Answers();
        const size_t pauses = Pauses();

        c.drop(mServer);
        ASSERT_FALSE(testing::Test::HasFatalFailure()) << c.name;
        if (!c.keepsConnection) {
            ASSERT_TRUE(AwaitAnswer(answers)) << c.name;
            // The answer is logged as it arrives, a moment before the client takes it as
            // the room letting it in again and says so.
            ASSERT_TRUE(WaitWithin([&] { return Toasts(kBack, toasts) > 0; })) << c.name;
        }
        // Every connection accepted since was one lost before it; none when it stayed.
        const size_t losses = mServer.AcceptedCount() - accepted;
        if (c.keepsConnection) {
            EXPECT_EQ(losses, 0u) << c.name;
        } else {
            EXPECT_GE(losses, 1u) << c.name;
        }
        EXPECT_EQ(lossLines() - recvLines, losses) << c.name;
        ASSERT_LE(NewestToastId() - toasts, static_cast<int32_t>(Notification::kMaxShown))
            << c.name << ": every toast of the drop is still queued";
        EXPECT_EQ(Toasts(kLost, toasts), c.keepsConnection ? 0u : 1u) << c.name;
        EXPECT_EQ(Toasts(kBack, toasts), c.keepsConnection ? 0u : 1u) << c.name;
        EXPECT_LE(Pauses() - pauses, 1u) << c.name << ": back after at most one pause";
        EXPECT_EQ(mClient->clientId.load(), id) << c.name;
        EXPECT_EQ(mServer.OnlineClients("ZQVdrops"), 1u) << c.name;

        // The partial message is gone; a whole one after it is taken alone.
        mServer.SendRaw("{\"type\":\"SERVER_MESSAGE\",\"message\":\"" + whole + "\"}\0"s);
        ASSERT_TRUE(WaitWithin([&] {
            GameTurn();
            return Toasts(whole, toasts) == 1;
        })) << c.name;
        EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "Failed to parse json"), 0u) << c.name;
        SendMarked(after);
        ASSERT_TRUE(WaitWithin([&] { return Marked(after) == 1; })) << c.name;
        EXPECT_EQ(Marked(before), 1u) << c.name;
    }

    // The hooks were installed again at each change, one listener each: one flag set
    // by the game goes out once.
    EXPECT_EQ(Kelsto_RegisteredHookCount(), hooks);
    KelstoRoomState room = mClient->GetRoomState();
    room.syncItemsAndFlags = 1;
    mClient->SetRoomState(room);
    GameServices_Get()->flagSet(GAME_FLAG_PROGRESS, 41, 1);
    SendMarked("after the flag");
    ASSERT_TRUE(WaitWithin([&] { return Marked("after the flag") == 1; }));
    size_t flags = 0;
    for (const json& packet : mServer.Received()) {
        flags += packet.value("type", "") == "SET_FLAG" && packet.value("flag", -1) == 41 ? 1 : 0;
    }
    EXPECT_EQ(flags, 1u);
    GameServices_Get()->flagSet(GAME_FLAG_PROGRESS, 41, 0);

    mClient->Disable();
    EXPECT_FALSE(mClient->IsEnabled());
    // Disable has waited for the client's threads: none is left once it returns. (The
    // host lookup's thread, let go once it answered, ended long before: the address is
    // kept across every reconnection.)
    EXPECT_EQ(ProcessThreads(), threadsBefore) << ThreadNames();
}

} // namespace

}  // namespace drop_test
} // namespace qztest
