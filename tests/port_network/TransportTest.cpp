// The transport over loopback against our room server: framing across reads, a
// message that does not parse, lost and refused connections, the cap on a message, and
// Disable while the thread waits between attempts.
#include "CoopFixture.h"
#include "port/Network/Network.h"
#include "support/ManualClock.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace qztest {
namespace transport_test {

namespace {

using namespace std::string_literals;

// Records what the transport hands its derived class.
class RecordingNetwork : public Network {
  public:
    using Network::Network;
    ~RecordingNetwork() override { Disable(); }

    std::vector<nlohmann::json> Messages() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mMessages;
    }
    std::vector<std::string> Events() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mEvents;
    }
    size_t Count(const std::string& event) {
        const std::vector<std::string> events = Events();
        return std::count(events.begin(), events.end(), event);
    }
    size_t Reads() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mReads;
    }
    // Bytes read over the first connection, once it was lost.
    size_t FirstConnectionBytes() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mFirstConnectionBytes;
    }

  protected:
    void OnIncomingData(const uint8_t*, size_t count) override {
        std::lock_guard<std::mutex> lock(mMutex);
        mReads++;
        mBytes += count;
    }
    // {"join": true} stands for the room letting the client in.
    void OnIncomingJson(nlohmann::json value) override {
        if (value.is_object() && value.value("join", false)) {
            MarkJoined();
        }
        std::lock_guard<std::mutex> lock(mMutex);
        mMessages.push_back(std::move(value));
        mEvents.push_back("message");
    }
    void OnConnected() override {
        std::lock_guard<std::mutex> lock(mMutex);
        mEvents.push_back("connected");
    }
    void OnDisconnected() override {
        std::lock_guard<std::mutex> lock(mMutex);
        if (std::count(mEvents.begin(), mEvents.end(), "disconnected") == 0) {
            mFirstConnectionBytes = mBytes;
        }
        mEvents.push_back("disconnected");
    }
    // What is sent waits for the writer thread.
    void SendJsonToRemote(nlohmann::json value) override {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mOutgoing.push_back(std::move(value));
        }
        WakeSender();
    }
    std::optional<nlohmann::json> TakeOutgoing() override {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mOutgoing.empty()) {
            return std::nullopt;
        }
        nlohmann::json packet = std::move(mOutgoing.front());
        mOutgoing.pop_front();
        return packet;
    }
    void ReturnUnsent(nlohmann::json packet) override {
        std::lock_guard<std::mutex> lock(mMutex);
        mOutgoing.push_front(std::move(packet));
    }

  private:
    std::mutex mMutex;
    std::deque<nlohmann::json> mOutgoing;
    std::vector<nlohmann::json> mMessages;
    std::vector<std::string> mEvents;
    size_t mReads = 0;
    size_t mBytes = 0;
    size_t mFirstConnectionBytes = 0;
};

class TransportTest : public CoopTest {
  protected:
    void Connect() {
        mNetwork.Enable("127.0.0.1", mServer.Port());
        ASSERT_TRUE(WaitWithin([&] { return mNetwork.IsConnected() && mServer.OpenConnections() == 1; }));
    }

    RecordingNetwork mNetwork;
};

TEST_F(TransportTest, ThreeMessagesInOneWriteGiveThreeCallsInOrder) {
    Connect();
    mServer.SendRaw("{\"n\":1}\0{\"n\":2}\0{\"n\":3}\0"s);
    ASSERT_TRUE(WaitWithin([&] { return mNetwork.Messages().size() == 3; }));
    const std::vector<nlohmann::json> messages = mNetwork.Messages();
    EXPECT_EQ(messages[0]["n"], 1);
    EXPECT_EQ(messages[1]["n"], 2);
    EXPECT_EQ(messages[2]["n"], 3);
}

TEST_F(TransportTest, AMessageOverThreeReadsGivesOneCallAfterItsEnd) {
    Connect();
    mServer.SendRaw("{\"type\":");
    ASSERT_TRUE(WaitWithin([&] { return mNetwork.Reads() == 1; }));
    mServer.SendRaw("\"MAP_");
    ASSERT_TRUE(WaitWithin([&] { return mNetwork.Reads() == 2; }));
    EXPECT_TRUE(mNetwork.Messages().empty());
    mServer.SendRaw("LOAD\"}\0"s);
    ASSERT_TRUE(WaitWithin([&] { return mNetwork.Reads() == 3; }));
    ASSERT_TRUE(WaitWithin([&] { return mNetwork.Messages().size() == 1; }));
    EXPECT_EQ(mNetwork.Messages()[0]["type"], "MAP_LOAD");
}

TEST_F(TransportTest, AnEmptyMessageIsLoggedAndTheConnectionKept) {
    Connect();
    mServer.SendRaw("\0{\"after\":true}\0"s);
    ASSERT_TRUE(WaitWithin([&] { return mNetwork.Messages().size() == 1; }));
    EXPECT_EQ(mNetwork.Messages()[0]["after"], true);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "[Network] Failed to parse json: \n\n"), 1u);
    EXPECT_EQ(mNetwork.Count("disconnected"), 0u);
    EXPECT_TRUE(mNetwork.IsConnected());
}

TEST_F(TransportTest, AServerThatClosesAtOnceGivesConnectedDisconnectedAndNewAttempts) {
    mServer.SetFault(KelstoTestServer::Fault::CloseOnAccept);
    mNetwork.Enable("127.0.0.1", mServer.Port());
    ASSERT_TRUE(WaitWithin([&] { return mNetwork.Count("disconnected") >= 1 && mServer.AcceptedCount() >= 2; }));
    const std::vector<std::string> events = mNetwork.Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "connected");
    EXPECT_EQ(events[1], "disconnected");
    EXPECT_TRUE(mLog.HasPrefix(spdlog::level::err, "[Network] SDLNet_TCP_Recv: "));
    EXPECT_TRUE(mLog.Has(spdlog::level::info, "[Network] Ending receiving thread..."));
}

TEST_F(TransportTest, AResetConnectionIsLostAndMadeAgain) {
    Connect();
    mServer.ResetAll();
    ASSERT_TRUE(WaitWithin([&] { return mNetwork.Count("connected") == 2 && mServer.OpenConnections() == 1; }));
    EXPECT_EQ(mNetwork.Count("disconnected"), 1u);
}

TEST_F(TransportTest, APartialMessageDiesWithItsConnection) {
    Connect();
    mServer.SendRaw("{\"lost\":");
    ASSERT_TRUE(WaitWithin([&] { return mNetwork.Reads() == 1; }));
    mServer.CloseAll();
    ASSERT_TRUE(WaitWithin([&] { return mNetwork.Count("connected") == 2 && mServer.OpenConnections() == 1; }));
    mServer.SendRaw("{\"kept\":1}\0"s);
    ASSERT_TRUE(WaitWithin([&] { return mNetwork.Messages().size() == 1; }));
    EXPECT_EQ(mNetwork.Messages()[0], nlohmann::json({ { "kept", 1 } }));
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "Failed to parse json"), 0u);
}

TEST_F(TransportTest, AMessageThatNeverEndsClosesTheConnectionWhichIsMadeAgain) {
    Connect();
    const std::string chunk(256 * 1024, ' ');
    for (size_t sent = 0; sent <= kMaxReceivedMessageBytes; sent += chunk.size()) {
        mServer.SendRaw(chunk);
    }
    ASSERT_TRUE(WaitWithin([&] { return mNetwork.Count("connected") == 2; }));
    EXPECT_TRUE(mLog.HasPrefix(spdlog::level::err, "[Network] A message grew past "));
    EXPECT_TRUE(mNetwork.Messages().empty());
}

TEST_F(TransportTest, SixteenMebibytesWithoutAnEndAreCutOffAtTheCap) {
    Connect();
    mServer.SendRaw(std::string(16u * 1024u * 1024u, ' '));
    ASSERT_TRUE(WaitWithin([&] { return mNetwork.Count("connected") == 2; }));
    EXPECT_GT(mNetwork.FirstConnectionBytes(), kMaxReceivedMessageBytes);
    EXPECT_LE(mNetwork.FirstConnectionBytes(), kMaxReceivedMessageBytes + Network::kReadBlockBytes);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "[Network] A message grew past "), 1u);
    EXPECT_TRUE(mNetwork.Messages().empty());
}

TEST_F(TransportTest, SendWritesCompactTextEndedByNul) {
    Connect();
    ASSERT_TRUE(mNetwork.SendDataToRemote({ { "type", "MAP_LOAD" }, { "name", "Ünï" } }));
    ASSERT_TRUE(WaitWithin([&] { return mServer.Received().size() == 1; }));
    EXPECT_EQ(mServer.Received()[0]["name"], "Ünï");
}

TEST_F(TransportTest, SendWithoutAConnectionFails) {
    EXPECT_FALSE(mNetwork.SendDataToRemote({ { "type", "MAP_LOAD" } }));
}

// Its last callback on the receive thread takes a while before it is told.
class SlowToEndNetwork : public RecordingNetwork {
  public:
    using RecordingNetwork::RecordingNetwork;
    ~SlowToEndNetwork() override { Disable(); }

  protected:
    void OnDisconnected() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        RecordingNetwork::OnDisconnected();
    }
};

// Disable returns once both threads have ended, however long the receive thread's last
// callback takes: nothing of the transport runs on behind the caller's back.
TEST_F(TransportTest, DisableReturnsOnceTheReceiveThreadHasEnded) {
    SlowToEndNetwork network;
    network.Enable("127.0.0.1", mServer.Port());
    ASSERT_TRUE(WaitWithin([&] { return network.IsConnected(); }));
    network.Disable();
    EXPECT_EQ(network.Count("disconnected"), 1u);
}

TEST_F(TransportTest, EnableWhileEnabledKeepsTheFirstServer) {
    Connect();
    KelstoTestServer other;
    ASSERT_TRUE(other.Start());
    mNetwork.Enable("127.0.0.1", other.Port());
    mServer.CloseAll();
    ASSERT_TRUE(WaitWithin([&] { return mNetwork.Count("connected") == 2 && mServer.OpenConnections() == 1; }));
    EXPECT_EQ(other.AcceptedCount(), 0u);
}

TEST_F(TransportTest, AHostThatDoesNotResolveIsLoggedAndDisableStillEndsTheThread) {
    mNetwork.Enable("", mServer.Port());
    EXPECT_TRUE(WaitWithin([&] { return mLog.HasPrefix(spdlog::level::err, "[Network] SDLNet_ResolveHost: "); }));
    EXPECT_TRUE(mNetwork.IsEnabled());
    mNetwork.Disable();
    EXPECT_FALSE(mNetwork.IsEnabled());
    EXPECT_EQ(mServer.AcceptedCount(), 0u);
}

// With a clock that never moves, the pause between attempts would last for ever: only
// Disable's wake ends it.
TEST(TransportRetryTest, DisableCutsThePauseBetweenAttemptsShort) {
    KelstoTestServer closed;
    ASSERT_TRUE(closed.Start());
    const uint16_t port = closed.Port();
    closed.Stop();

    auto clock = std::make_shared<ManualClock>();
    RecordingNetwork network(clock);
    network.Enable("127.0.0.1", port);
    ASSERT_TRUE(clock->Advance(0, 1));
    network.Disable();
    EXPECT_FALSE(network.IsEnabled());
    EXPECT_TRUE(network.Events().empty());
}

// The same clock moves the attempts on: each pause of ten tenths ends with a new one.
TEST(TransportRetryTest, AttemptsRepeatAfterThePause) {
    KelstoTestServer server;
    ASSERT_TRUE(server.Start());
    const uint16_t port = server.Port();
    server.Stop();

    auto clock = std::make_shared<ManualClock>();
    RecordingNetwork network(clock);
    LogCapture log;
    network.Enable("127.0.0.1", port);
    ASSERT_TRUE(clock->Advance(0, 1));
    const size_t firstAttempts =
        log.Count(spdlog::level::trace, "[Network] Attempting to make connection to server...");
    EXPECT_EQ(firstAttempts, 1u);
    for (int tenth = 0; tenth < Network::kRetrySleeps; tenth++) {
        ASSERT_TRUE(clock->Advance(Network::kRetrySleepMs * 1'000'000LL, 1));
    }
    EXPECT_EQ(log.Count(spdlog::level::trace, "[Network] Attempting to make connection to server..."), 2u);
    network.Disable();
}

constexpr int64_t kNsPerMs = 1'000'000;

// A server that lets the client connect and closes at once (as a full one does) is asked
// again after a pause that doubles with each such connection, up to the bound.
TEST(TransportRetryTest, ConnectionsClosedBeforeJoiningPauseLongerEachTimeUpToTheBound) {
    KelstoTestServer server;
    ASSERT_TRUE(server.Start());
    server.SetFault(KelstoTestServer::Fault::CloseOnAccept);
    auto clock = std::make_shared<ManualClock>();
    RecordingNetwork network(clock);
    network.Enable("127.0.0.1", server.Port());
    // Ends as well when the client asks again without a pause.
    ASSERT_TRUE(WaitWithin([&] { return clock->Waiting() == 1 || server.AcceptedCount() > 1; }));
    ASSERT_EQ(server.AcceptedCount(), 1u);
    uint64_t accepted = 1;
    for (const int64_t pauseMs : { 1'000, 2'000, 4'000, 8'000, 16'000, 30'000, 30'000 }) {
        ASSERT_TRUE(clock->Advance((pauseMs - 1) * kNsPerMs, 1));
        EXPECT_EQ(server.AcceptedCount(), accepted) << "asked again before " << pauseMs << " ms";
        ASSERT_TRUE(clock->Advance(kNsPerMs, 1));
        EXPECT_EQ(server.AcceptedCount(), ++accepted) << "not asked again after " << pauseMs << " ms";
    }
    EXPECT_EQ(network.Count("connected"), accepted);
    network.Disable();
}

// A connection that got into the room is made again at once when lost, and the pauses
// start over from the shortest.
TEST(TransportRetryTest, AConnectionThatJoinedIsMadeAgainAtOnceAndThePausesStartOver) {
    KelstoTestServer server;
    ASSERT_TRUE(server.Start());
    server.SetFault(KelstoTestServer::Fault::CloseOnAccept);
    auto clock = std::make_shared<ManualClock>();
    RecordingNetwork network(clock);
    network.Enable("127.0.0.1", server.Port());
    ASSERT_TRUE(WaitWithin([&] { return clock->Waiting() == 1 || server.AcceptedCount() > 1; }));
    ASSERT_TRUE(clock->Advance(1'000 * kNsPerMs, 1)); // a second failure: the next pause is 2 s

    server.SetFault(KelstoTestServer::Fault::None);
    ASSERT_TRUE(clock->Advance(2'000 * kNsPerMs, 0));
    ASSERT_TRUE(WaitWithin([&] { return network.IsConnected() && server.OpenConnections() == 1; }));
    server.SendRaw("{\"join\":true}\0"s);
    ASSERT_TRUE(WaitWithin([&] { return network.Messages().size() == 1; }));

    server.SetFault(KelstoTestServer::Fault::CloseOnAccept);
    const uint64_t accepted = server.AcceptedCount();
    const size_t lost = network.Count("disconnected");
    server.CloseAll();
    ASSERT_TRUE(WaitWithin([&] { return clock->Waiting() == 1 && network.Count("disconnected") == lost + 2; }));
    EXPECT_EQ(server.AcceptedCount(), accepted + 1) << "made again before any pause";
    ASSERT_TRUE(clock->Advance(999 * kNsPerMs, 1));
    EXPECT_EQ(server.AcceptedCount(), accepted + 1);
    ASSERT_TRUE(clock->Advance(kNsPerMs, 1));
    EXPECT_EQ(server.AcceptedCount(), accepted + 2) << "the pause after the join is the shortest again";
    network.Disable();
}

} // namespace

namespace {

// A wait for bytes ends when another thread wakes the socket, whether the wake comes
// during the wait or before it, and the wake is spent by that one wait.
TEST_F(TransportTest, AWakeEndsAWaitForBytes) {
    NetAddress address;
    std::string error;
    ASSERT_TRUE(NetSocket_Resolve("127.0.0.1", mServer.Port(), address, error)) << error;
    NetSocket socket;
    ASSERT_TRUE(socket.Connect(address, Network::kPollMs, [] { return true; })) << socket.LastError();
    ASSERT_TRUE(WaitWithin([&] { return mServer.OpenConnections() == 1; }));

    // What a wait without a time limit returned, on a thread of its own; -2 when it had
    // not ended by the guard (the server then closes the connection, which ends it).
    const auto wokenWait = [&](bool wakeFirst) {
        if (wakeFirst) {
            socket.Wake();
        }
        std::atomic<int> result { -2 };
        std::thread waiter([&] { result.store(socket.WaitReadable(-1)); });
        if (!wakeFirst) {
            socket.Wake();
        }
        const bool ended = WaitWithin([&] { return result.load() != -2; });
        if (!ended) {
            mServer.CloseAll();
        }
        waiter.join();
        return ended ? result.load() : -2;
    };
    EXPECT_EQ(wokenWait(false), 0) << "woken during the wait, with nothing to read";
    EXPECT_EQ(wokenWait(true), 0) << "woken before it";
    EXPECT_EQ(socket.WaitReadable(0), 0) << "the wake is spent";
    mServer.SendRaw("x");
    EXPECT_EQ(socket.WaitReadable(-1), 1);
}

} // namespace

}  // namespace transport_test
} // namespace qztest
