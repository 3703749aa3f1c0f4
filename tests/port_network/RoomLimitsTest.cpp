// The co-op client at the limits of our room server: a teammate's message of the most a
// peer sends reaches it through the relay without costing its connection, and a server
// too full to let it in is asked less and less often while the player is told once.
#include "CoopFixture.h"
#include "RawPeer.h"
#include "port/EngineVersion.h"
#include "port/Network/MessageFraming.h"
#include "support/FakeGameServices.h"
#include "support/ManualClock.h"

#include <memory>
#include <vector>

namespace qztest {
namespace room_limits_test {

namespace {

using nlohmann::json;

constexpr const char* kLost = "Lost connection to Kelsto, reconnecting";
constexpr const char* kBack = "Reconnected to Kelsto";
constexpr int64_t kNsPerMs = 1'000'000;

class RoomLimitsTest : public CoopTest {
  protected:
    void SetUp() override {
        CoopTest::SetUp();
        mGame.map = 145;
    }

    void TearDown() override {
        if (mClient) {
            mClient->Disable();
            Game_DrainGameThreadTasks();
            mClient.reset();
        }
        CoopTest::TearDown();
    }

    size_t Logged(const std::string& fragment) const {
        return mLog.CountContaining(spdlog::level::debug, fragment);
    }

    // On the file select, so that no team save is asked for.
    FakeGameServices mGame;
    std::unique_ptr<Kelsto> mClient;
};

TEST_F(RoomLimitsTest, ATeammatesMessageOfTheMostAPeerSendsArrivesAndTheConnectionStays) {
    UseServer("limits");
    mClient = std::make_unique<Kelsto>();
    mClient->Enable();
    ASSERT_TRUE(WaitWithin([&] { return Logged("\"type\":\"ALL_CLIENT_STATE\"") >= 1; }));
    RawPeer teammate(mServer.Port());
    ASSERT_NE(teammate.Join("ZQVlimits", "default", { { "clientVersion", EngineVersion_Commit() } }), 0u);

    json most = { { "type", "PLAYER_SFX" }, { "zfiller", "" } };
    most["zfiller"] = std::string(kMaxMessageBytes - most.dump().size(), 'x');
    ASSERT_EQ(most.dump().size(), kMaxMessageBytes);
    teammate.Send(most);
    teammate.Send({ { "type", "PLAYER_SFX" }, { "marker", "after the most" } });
    // The marker comes after it, or the connection went instead.
    ASSERT_TRUE(WaitWithin([&] {
        return Logged("after the most") >= 1 || mLog.CountContaining(spdlog::level::err, "[Network]") > 0;
    }));
    EXPECT_EQ(Logged("\"type\":\"PLAYER_SFX\",\"zfiller\":\"xxx"), 1u);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "[Network] A message grew past"), 0u);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::info, "[Network] Connection to server established!"), 1u);
    EXPECT_TRUE(mClient->IsConnected());
}

// 256 connections that never join fill a server (whose own clock never moves, so that
// they stay); the client is let in and shut out at once, each time.
TEST_F(RoomLimitsTest, AFullServerIsAskedLessAndLessOftenAndThePlayerIsToldOnce) {
    KelstoTestServer full(std::make_shared<ManualClock>());
    ASSERT_TRUE(full.Start());
    std::vector<std::unique_ptr<RawPeer>> idle;
    while (idle.size() < KelstoTestServer::kMaxConnections) {
        idle.push_back(std::make_unique<RawPeer>(full.Port()));
    }
    ASSERT_TRUE(WaitWithin([&] { return full.OpenConnections() == KelstoTestServer::kMaxConnections; }));
    CVarSetString("gRemote.Kelsto.Host", "127.0.0.1");
    CVarSetInteger("gRemote.Kelsto.Port", full.Port());
    CVarSetString("gRemote.Kelsto.RoomId", "full");

    auto clock = std::make_shared<ManualClock>();
    mClient = std::make_unique<Kelsto>(clock);
    mClient->Enable();
    const uint64_t before = KelstoTestServer::kMaxConnections;
    // Ends as well when the client asks again without a pause.
    ASSERT_TRUE(WaitWithin([&] { return clock->Waiting() == 1 || full.AcceptedCount() > before + 1; }));
    ASSERT_EQ(full.AcceptedCount(), before + 1);
    // The client waits out its pause, shut out: the room's reason reaches the player
    // from the first refusal on, and no later one shows it again.
    GameTurn();
    EXPECT_EQ(Toasts(KelstoTestServer::kFullMessage), 1u) << "after the first refusal";
    uint64_t attempts = 1;
    for (const int64_t pauseMs : { 1'000, 2'000, 4'000, 8'000 }) {
        ASSERT_TRUE(clock->Advance(pauseMs * kNsPerMs, 1));
        EXPECT_EQ(full.AcceptedCount(), before + ++attempts) << "after " << pauseMs << " ms";
        GameTurn();
        EXPECT_EQ(Toasts(KelstoTestServer::kFullMessage), 1u) << "after " << pauseMs << " ms";
    }
    // No connection was made, so none was lost.
    EXPECT_EQ(Toasts(kLost), 0u);
    EXPECT_EQ(Toasts(kBack), 0u);
    EXPECT_EQ(full.OnlineClients("ZQVfull"), 0u);

    // A place frees up: the client gets in after its pause, told as its first join and
    // not as a return, and the reason for the refusals is not shown again.
    idle.pop_back();
    ASSERT_TRUE(WaitWithin([&] { return full.OpenConnections() == KelstoTestServer::kMaxConnections - 1; }));
    ASSERT_TRUE(clock->Advance(16'000 * kNsPerMs, 0));
    ASSERT_TRUE(WaitUntil(
        [&] {
            GameTurn();
            return full.OnlineClients("ZQVfull") == 1 && !mClient->clients.empty();
        },
        [&] { return static_cast<int64_t>(Logged("[Kelsto] Received payload")); }));
    GameTurn();
    EXPECT_EQ(mClient->GetRoomRefusal(), "");
    EXPECT_EQ(Toasts(KelstoTestServer::kFullMessage), 1u);
    EXPECT_EQ(Toasts(kLost), 0u);
    EXPECT_EQ(Toasts(kBack), 0u);
}

} // namespace

}  // namespace room_limits_test
} // namespace qztest
