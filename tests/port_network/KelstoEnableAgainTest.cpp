// Enabling the co-op client again after Disable, and a room server's host that is not
// found: against our own room server on loopback, with the client's pauses on a clock
// the case moves.
#include "CoopFixture.h"
#include "support/FakeGameServices.h"
#include "support/IdleConnections.h"
#include "support/ManualClock.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <atomic>
#include <memory>
#include <string>

namespace qztest {
namespace kelsto_enable_again_test {

namespace {

constexpr int64_t kNsPerMs = 1'000'000;
constexpr const char* kLost = "Lost connection to Kelsto, reconnecting";
constexpr const char* kReconnected = "Reconnected to Kelsto";
constexpr const char* kHandshakeRoom = "ZQVtest-room";

class KelstoEnableAgainTest : public CoopTest {
  protected:
    void TearDown() override {
        mClient->Disable();
        Game_DrainGameThreadTasks();
        mClient.reset();
        CoopTest::TearDown();
    }

    // Points the client at server, in the room of the handshake above.
    static void UseServerAt(uint16_t port, const char* host = "127.0.0.1") {
        CVarSetString("gRemote.Kelsto.Host", host);
        CVarSetInteger("gRemote.Kelsto.Port", port);
        CVarSetString("gRemote.Kelsto.RoomId", "test-room");
    }

    // Runs the game's frames until the receive thread waits out a pause on the clock,
    // and then once more, so that what it posted is shown.
    bool FramesUntilThePause() {
        const bool pausing = WaitUntil([&] {
            GameTurn();
            return mClock->Waiting() == 1;
        });
        GameTurn();
        return pausing;
    }

    // On the file select, so that no team save is asked for.
    FakeGameServices mGame;
    std::shared_ptr<ManualClock> mClock = std::make_shared<ManualClock>();
    std::unique_ptr<Kelsto> mClient = std::make_unique<Kelsto>(mClock);
};

// A full server answers every connection with its reason and closes it. Each Enable
// tells that answer and the loss anew, however often the player switches the client
// off and on; once the room lets it in, the return is told after the loss this Enable
// told.
TEST_F(KelstoEnableAgainTest, EnablingAgainIntoAFullRoomTellsItsAnswerAgain) {
    KelstoTestServer full(std::make_shared<ManualClock>());
    ASSERT_TRUE(full.Start());
    IdleConnections idle;
    ASSERT_TRUE(idle.Fill(full));
    ASSERT_TRUE(WaitUntil([&] { return full.OpenConnections() == KelstoTestServer::kMaxConnections; }));
    UseServerAt(full.Port());

    for (int round = 1; round <= 3; round++) {
        SCOPED_TRACE(round);
        const int32_t before = NewestToastId();
        mClient->Enable();
        ASSERT_TRUE(FramesUntilThePause());
        EXPECT_EQ(Toasts(KelstoTestServer::kFullMessage, before), 1u);
        EXPECT_EQ(Toasts(kLost, before), 1u);
        EXPECT_EQ(Toasts(kReconnected, before), 0u);
        if (round < 3) {
            mClient->Disable();
            GameTurn();
        }
    }

    const int32_t before = NewestToastId();
    idle.CloseOne();
    ASSERT_TRUE(WaitUntil([&] { return full.OpenConnections() < KelstoTestServer::kMaxConnections; }));
    ASSERT_TRUE(mClock->Advance(1'000 * kNsPerMs, 0));
    ASSERT_TRUE(WaitUntil([&] {
        GameTurn();
        return full.OnlineClients(kHandshakeRoom) == 1 && Toasts(kReconnected, before) == 1;
    }));
    EXPECT_EQ(Toasts(kLost, before), 0u);
    EXPECT_EQ(Toasts(KelstoTestServer::kFullMessage, before), 0u);
}

// A host that is not found is told while the client tries again, looked up again after
// each pause (the pauses growing as for a refused connection) and logged once as an
// error; once found, the client connects and the page has nothing more to tell. The
// resolver stands in for the system's, so no query leaves the machine.
TEST_F(KelstoEnableAgainTest, AHostNotFoundIsToldAndLookedUpAgainAfterEachPause) {
    constexpr const char* kMistyped = "room.exampel";
    std::atomic<int> lookups { 0 };
    std::atomic<bool> found { false };
    const uint16_t port = mServer.Port();
    mClient->UseResolver([&](const std::string& host, uint16_t asked, NetAddress& out, std::string& error) {
        lookups++;
        if (host != kMistyped || asked != port || !found.load()) {
            error = "Couldn't resolve hostname " + host + ": Name or service not known";
            return false;
        }
        out.host = htonl(INADDR_LOOPBACK);
        out.port = asked;
        return true;
    });
    UseServerAt(port, kMistyped);
    EXPECT_EQ(mClient->GetUnfoundHost(), "");
    mClient->Enable();
    ASSERT_TRUE(FramesUntilThePause());
    EXPECT_EQ(lookups.load(), 1);
    EXPECT_EQ(mClient->GetUnfoundHost(), kMistyped);
    EXPECT_FALSE(mClient->IsConnected());

    int expected = 1;
    for (const int64_t pauseMs : { 1'000, 2'000, 4'000, 8'000 }) {
        ASSERT_TRUE(mClock->Advance((pauseMs - 1) * kNsPerMs, 1));
        EXPECT_EQ(lookups.load(), expected) << "looked up again before " << pauseMs << " ms";
        ASSERT_TRUE(mClock->Advance(kNsPerMs, 1));
        ASSERT_EQ(lookups.load(), ++expected) << "not looked up again after " << pauseMs << " ms";
        EXPECT_EQ(mClient->GetUnfoundHost(), kMistyped);
    }
    EXPECT_EQ(mLog.Count(spdlog::level::err, std::string("[Network] SDLNet_ResolveHost: Couldn't resolve hostname ") +
                                                 kMistyped + ": Name or service not known"),
              1u);

    found.store(true);
    ASSERT_TRUE(mClock->Advance(16'000 * kNsPerMs, 0));
    ASSERT_TRUE(WaitUntil([&] {
        GameTurn();
        return mServer.OnlineClients(kHandshakeRoom) == 1;
    }));
    EXPECT_EQ(mClient->GetUnfoundHost(), "");

    // Found once, the address serves every reconnection: no lookup more.
    const int lookupsWhenFound = lookups.load();
    mServer.CloseAll();
    ASSERT_TRUE(WaitUntil([&] {
        GameTurn();
        return Toasts(kReconnected) == 1;
    }));
    EXPECT_EQ(lookups.load(), lookupsWhenFound);
}

// The system's resolver is never asked for a name under the reserved ".invalid"
// domain: the client tells it as not found.
TEST_F(KelstoEnableAgainTest, ANameUnderTheReservedInvalidDomainIsNotFound) {
    for (const char* host : { "room.invalid", "ROOM.Invalid.", "invalid" }) {
        SCOPED_TRACE(host);
        UseServerAt(mServer.Port(), host);
        mClient->Enable();
        ASSERT_TRUE(FramesUntilThePause());
        EXPECT_EQ(mClient->GetUnfoundHost(), host);
        mClient->Disable();
        EXPECT_EQ(mClient->GetUnfoundHost(), "");
    }
    EXPECT_EQ(mServer.AcceptedCount(), 0u);
}

} // namespace

} // namespace kelsto_enable_again_test
} // namespace qztest
