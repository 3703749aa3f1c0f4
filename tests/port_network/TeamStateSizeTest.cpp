// A joiner and a team state near the size of a message, through our room server with a
// teammate at the other end: a queue past the server's cap still reaches the joiner (its
// newest packets), and a team state too large to receive is told of once and not asked
// for again on each reconnection, while the room goes on working.
#include "RawPeer.h"
#include "TeamFixture.h"
#include "port/Network/MessageFraming.h"

namespace qztest {
namespace team_state_size_test {

namespace {

constexpr const char* kTooLarge = "The team save is too large to receive; playing on without it";

class TeamStateSizeTest : public TeamTest {
  protected:
    void SetUp() override {
        TeamTest::SetUp();
        mPeer = std::make_unique<RawPeer>(mServer.Port());
        ASSERT_TRUE(mPeer->Connected());
        mPeerId = mPeer->Join("ZQVprogress", "default", { { "clientVersion", EngineVersion_Commit() } });
        ASSERT_NE(mPeerId, 0u);
        // The client learns of the teammate from the room's list.
        ASSERT_TRUE(WaitWithin([&] {
            GameTurn();
            return mClient->clients.count(mPeerId) == 1;
        }));
    }

    // A flag the teammate queues for later joiners, with filler bytes.
    void QueueFlag(int32_t flag, size_t fillerBytes) {
        mPeer->Send({ { "type", "SET_FLAG" },
                      { "targetTeamId", "default" },
                      { "addToQueue", true },
                      { "flagSpace", 0 },
                      { "flag", flag },
                      { "filler", std::string(fillerBytes, 'x') } });
    }

    // The client's connections to the room so far (the teammate's handshake is not one).
    size_t Connections() const {
        return mLog.CountContaining(spdlog::level::info, "[Network] Connection to server established!");
    }

    // Cuts the client's connection and plays the game's frames until the client has
    // connected `connections` times in all and the room's list has answered the last:
    // what the client does on connecting has been done then.
    void Rejoin(size_t connections) {
        const size_t joins = connections - Connections();
        const size_t lists = mLog.CountContaining(spdlog::level::debug, "\"type\":\"ALL_CLIENT_STATE\"");
        mServer.CloseClient("ZQVprogress", mClient->clientId.load());
        ASSERT_TRUE(WaitWithin([&] {
            GameTurn();
            return Connections() >= connections &&
                   mLog.CountContaining(spdlog::level::debug, "\"type\":\"ALL_CLIENT_STATE\"") >= lists + joins;
        }));
        GameTurn();
    }

    std::unique_ptr<RawPeer> mPeer;
    uint32_t mPeerId = 0;
};

TEST_F(TeamStateSizeTest, AJoinerTakesTheNewestOfAQueueThatPassedTheServersCap) {
    // Three flags of 1.5 MB each: together past what one message holds.
    for (const int32_t flag : { 91, 92, 93 }) {
        QueueFlag(flag, 1'500'000);
    }
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return flags_progress_get(93);
    }));
    // Lost here, so that only the queue can bring them back.
    flags_progress_clear_all();

    const size_t saves = Toasts("Save updated from team");
    Rejoin(2);
    // The answer is applied, or it was too large and the connection went with it.
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return flags_progress_get(93) || Connections() > 2 ||
               mLog.CountContaining(spdlog::level::err, "[Network] A message grew past") > 0;
    }));
    EXPECT_TRUE(flags_progress_get(93));
    EXPECT_FALSE(flags_progress_get(91)) << "the oldest made way at the server";
    EXPECT_EQ(Toasts("Save updated from team"), saves + 1);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "[Network] A message grew past"), 0u);
    EXPECT_EQ(Connections(), 2u) << "joined once more, and stayed";
    EXPECT_EQ(Toasts(kTooLarge), 0u);
}

// Against a server that keeps a team state of any size.
TEST_F(TeamStateSizeTest, ATeamStateTooLargeToReceiveIsToldOnceAndNotAskedForAgain) {
    mServer.SetFault(KelstoTestServer::Fault::KeepAnyTeamState);
    // A stored save of 3 MB and a queue of 1.8 MB: the answer to a joiner is past 4 MiB.
    mPeer->Send({ { "type", "UPDATE_TEAM_STATE" },
                  { "targetTeamId", "default" },
                  { "state", { { "filler", std::string(3'000'000, 'x') } } },
                  { "queue", json::array() } });
    QueueFlag(91, 900'000);
    QueueFlag(92, 900'000);
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return flags_progress_get(92);
    }));
    ASSERT_EQ(SentOfType("REQUEST_TEAM_STATE"), 1u);

    // The request after the reconnection is answered with more than a message holds: the
    // connection is lost once more, and the next one asks for nothing.
    Rejoin(3);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "[Network] A message grew past"), 1u);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "The team state was too large to receive"), 1u);
    EXPECT_EQ(SentOfType("REQUEST_TEAM_STATE"), 2u);
    EXPECT_EQ(Toasts(kTooLarge), 1u);

    // The room goes on: the teammate's flag arrives, and the connection holds.
    mPeer->Send({ { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", 94 } });
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return flags_progress_get(94);
    }));
    EXPECT_EQ(Connections(), 3u);

    // Another reconnection within the back-off asks for nothing either.
    Rejoin(4);
    EXPECT_EQ(SentOfType("REQUEST_TEAM_STATE"), 2u);
    EXPECT_EQ(Toasts(kTooLarge), 1u);

    // The player's own request from the room menu is told when to ask again instead.
    mClient->AskForTeamState();
    EXPECT_EQ(SentOfType("REQUEST_TEAM_STATE"), 2u);
    EXPECT_EQ(Toasts("The team save is too large to receive; ask again in 1 min"), 1u);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "[Network] A message grew past"), 1u);

    // Once the client's clock has passed the back-off the request goes out again; its
    // answer, as large, doubles the back-off and is not told of again.
    ASSERT_TRUE(Clock()->Advance(Kelsto::kTeamStateBackOffNs, 0));
    mClient->AskForTeamState();
    ASSERT_EQ(SentOfType("REQUEST_TEAM_STATE"), 3u);
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return Connections() >= 5 && mLog.CountContaining(spdlog::level::err, "[Network] A message grew past") >= 2;
    }));
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "it is not asked for again for 120 s"), 1u);
    EXPECT_EQ(Toasts(kTooLarge), 1u);
}

} // namespace

}  // namespace team_state_size_test
} // namespace qztest
