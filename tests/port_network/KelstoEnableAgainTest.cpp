// Enabling the co-op client again after Disable, a room server's host that is not
// found or a lookup that does not answer, and a room server that does not answer:
// against our own room server on loopback, with the client's pauses on a clock the case
// moves.
#include "CoopFixture.h"
#include "support/BoundedCall.h"
#include "support/FakeGameServices.h"
#include "support/IdleConnections.h"
#include "support/ManualClock.h"
#include "support/UnansweringListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qztest {
namespace kelsto_enable_again_test {

namespace {

constexpr int64_t kNsPerMs = 1'000'000;
constexpr const char* kLost = "Lost connection to Kelsto, reconnecting";
constexpr const char* kReconnected = "Reconnected to Kelsto";
constexpr const char* kHandshakeRoom = "ZQVtest-room";
constexpr const char* kLetGo = "[Network] Disabled while looking up the room server's host; the lookup is let go";
// How long Disable may take before a case calls it held: a hang guard, far past the
// half second Disable is meant for.
constexpr auto kDisableGuard = std::chrono::seconds(5);

// A resolver that answers a host (loopback, on the asked port) only once the case opens
// it, and records each host asked and answered. Its state is shared with the lookups'
// threads, which Disable lets go; every lookup is freed when the case ends.
class GatedResolver {
  public:
    ~GatedResolver() {
        std::lock_guard<std::mutex> lock(mState->mutex);
        mState->allOpen = true;
        mState->changed.notify_all();
    }

    Network::Resolver Resolver() {
        return [state = mState, lifeline = mLifeline](const std::string& host, uint16_t port, NetAddress& out,
                                                       std::string&) {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->asked.push_back(host);
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->allOpen || state->open.count(host) > 0; });
            out.host = htonl(INADDR_LOOPBACK);
            out.port = port;
            state->answered.push_back(host);
            return true;
        };
    }
    void Open(const std::string& host) {
        std::lock_guard<std::mutex> lock(mState->mutex);
        mState->open.insert(host);
        mState->changed.notify_all();
    }
    std::vector<std::string> Asked() const {
        std::lock_guard<std::mutex> lock(mState->mutex);
        return mState->asked;
    }
    std::vector<std::string> Answered() const {
        std::lock_guard<std::mutex> lock(mState->mutex);
        return mState->answered;
    }
    // The copies of the resolver alive: the client's own and one per lookup whose
    // thread has not ended.
    long Copies() const { return mLifeline.use_count() - 1; }

  private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::set<std::string> open;
        bool allOpen = false;
        std::vector<std::string> asked;
        std::vector<std::string> answered;
    };
    std::shared_ptr<State> mState = std::make_shared<State>();
    std::shared_ptr<int> mLifeline = std::make_shared<int>(0);
};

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

    // Starts the server, fills it with idle connections and points the client at it.
    static bool UseFullServer(KelstoTestServer& full, IdleConnections& idle) {
        if (!full.Start() || !idle.Fill(full) ||
            !WaitWithin([&] { return full.OpenConnections() == KelstoTestServer::kMaxConnections; })) {
            return false;
        }
        UseServerAt(full.Port());
        return true;
    }

    // Runs the game's frames until the receive thread waits out a pause on the clock,
    // and then once more, so that what it posted is shown.
    bool FramesUntilThePause() {
        const bool pausing = WaitWithin([&] {
            GameTurn();
            return mClock->Waiting() == 1;
        });
        GameTurn();
        return pausing;
    }

    size_t Attempts() {
        return mLog.Count(spdlog::level::trace, "[Network] Attempting to make connection to server...");
    }

    // Enables the client at a room on the port, its attempts counted from none.
    void EnableAt(uint16_t port) {
        UseServerAt(port);
        mLog.Clear();
        mClient->Enable();
    }

    // Moves the clock in tenths until the attempt'th connection attempt has failed (one
    // that is never answered times out) and its pause has begun.
    bool UntilPausedAfter(size_t attempt) {
        return WaitWithin([&] {
            if (Attempts() == attempt && mClock->Waiting() == 1) {
                return true;
            }
            (void)mClock->Advance(100 * kNsPerMs, 0);
            return false;
        });
    }

    // On the file select, so that no team save is asked for.
    FakeGameServices mGame;
    std::shared_ptr<ManualClock> mClock = std::make_shared<ManualClock>();
    std::unique_ptr<Kelsto> mClient = std::make_unique<Kelsto>(mClock);
};

// A full server answers every connection with its reason and closes it. Each Enable
// tells that answer anew, on the page as in a toast, however often the player switches
// the client off and on; as no connection was made, none is told lost, and the first
// join once a place frees is told as no return.
TEST_F(KelstoEnableAgainTest, EnablingAgainIntoAFullRoomTellsItsAnswerAgain) {
    KelstoTestServer full(std::make_shared<ManualClock>());
    IdleConnections idle;
    ASSERT_TRUE(UseFullServer(full, idle));

    for (int round = 1; round <= 3; round++) {
        SCOPED_TRACE(round);
        const int32_t before = NewestToastId();
        mClient->Enable();
        ASSERT_TRUE(FramesUntilThePause());
        EXPECT_EQ(Toasts(KelstoTestServer::kFullMessage, before), 1u);
        EXPECT_EQ(mClient->GetRoomRefusal(), KelstoTestServer::kFullMessage);
        EXPECT_FALSE(mClient->IsRoomUnanswered()) << "the room answered";
        EXPECT_EQ(Toasts(kLost, before), 0u);
        EXPECT_EQ(Toasts(kReconnected, before), 0u);
        if (round < 3) {
            mClient->Disable();
            EXPECT_EQ(mClient->GetRoomRefusal(), "");
            GameTurn();
        }
    }

    const int32_t before = NewestToastId();
    idle.CloseOne();
    ASSERT_TRUE(WaitWithin([&] { return full.OpenConnections() < KelstoTestServer::kMaxConnections; }));
    ASSERT_TRUE(mClock->Advance(1'000 * kNsPerMs, 0));
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return full.OnlineClients(kHandshakeRoom) == 1 && !mClient->clients.empty();
    }));
    GameTurn();
    EXPECT_EQ(mClient->GetRoomRefusal(), "") << "still told once in the room";
    EXPECT_EQ(Toasts(kReconnected, before), 0u);
    EXPECT_EQ(Toasts(kLost, before), 0u);
    EXPECT_EQ(Toasts(KelstoTestServer::kFullMessage, before), 0u);

    // A connection the room let in is lost and made again: both told.
    full.CloseAll();
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return Toasts(kReconnected, before) == 1;
    }));
    EXPECT_EQ(Toasts(kLost, before), 1u);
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
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return mServer.OnlineClients(kHandshakeRoom) == 1;
    }));
    EXPECT_EQ(mClient->GetUnfoundHost(), "");

    // Found once, the address serves every reconnection: no lookup more.
    const int lookupsWhenFound = lookups.load();
    mServer.CloseAll();
    ASSERT_TRUE(WaitWithin([&] {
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

// Disable, and the client's end at quit, while the host's lookup never answers: both
// return at once and let the lookup go; nothing of it is told.
TEST_F(KelstoEnableAgainTest, DisableAndQuitLetALookupGoThatNeverAnswers) {
    for (const bool quit : { false, true }) {
        SCOPED_TRACE(quit ? "quit" : "Disable");
        GatedResolver resolver;
        mClient->UseResolver(resolver.Resolver());
        UseServerAt(mServer.Port(), "silent.rooms");
        mClient->Enable();
        ASSERT_TRUE(WaitWithin([&] { return resolver.Asked().size() == 1; }));
        {
            BoundedCall ending([&] {
                if (quit) {
                    mClient.reset();
                } else {
                    mClient->Disable();
                }
            });
            EXPECT_TRUE(ending.ReturnedWithin(kDisableGuard)) << "co-op waited for the lookup";
            EXPECT_TRUE(resolver.Answered().empty()) << "co-op ended only once the lookup did";
            resolver.Open("silent.rooms"); // frees a Disable held by the lookup
        }
        EXPECT_EQ(mLog.Count(spdlog::level::info, kLetGo), 1u);
        mLog.Clear();
        if (quit) {
            GameTurn();
            mClient = std::make_unique<Kelsto>(mClock);
        } else {
            EXPECT_EQ(mClient->GetUnfoundHost(), "");
            EXPECT_FALSE(mClient->IsEnabled());
            GameTurn();
        }
    }
    EXPECT_EQ(mServer.AcceptedCount(), 0u);
}

// The lookup Disable let go answers after the player named another host, before or
// after Enable began the new lookup: its answer is dropped, and the client goes where
// the new lookup says.
TEST_F(KelstoEnableAgainTest, ALateAnswerOfALookupLetGoIsDropped) {
    for (const bool beforeEnable : { true, false }) {
        SCOPED_TRACE(beforeEnable ? "answered before the new Enable" : "answered after it");
        KelstoTestServer older;
        KelstoTestServer newer;
        ASSERT_TRUE(older.Start());
        ASSERT_TRUE(newer.Start());
        GatedResolver resolver;
        mClient->UseResolver(resolver.Resolver());
        UseServerAt(older.Port(), "old.rooms");
        mClient->Enable();
        ASSERT_TRUE(WaitWithin([&] { return resolver.Asked().size() == 1; }));
        {
            BoundedCall disabling([&] { mClient->Disable(); });
            if (!disabling.ReturnedWithin(kDisableGuard)) {
                resolver.Open("old.rooms"); // frees the Disable
                FAIL() << "Disable waited for the lookup";
            }
        }
        GameTurn();
        // The old lookup answers, and its thread ends: the client's own copy of the
        // resolver stays, and the new lookup's while it waits.
        const auto oldAnswers = [&](long copiesLeft) {
            resolver.Open("old.rooms");
            return WaitWithin([&] { return resolver.Answered().size() == 1 && resolver.Copies() == copiesLeft; });
        };
        if (beforeEnable) {
            ASSERT_TRUE(oldAnswers(1));
        }
        UseServerAt(newer.Port(), "new.rooms");
        mClient->Enable();
        ASSERT_TRUE(WaitWithin([&] { return resolver.Asked().size() == 2; }));
        if (!beforeEnable) {
            ASSERT_TRUE(oldAnswers(2));
        }
        resolver.Open("new.rooms");
        ASSERT_TRUE(WaitWithin([&] {
            GameTurn();
            return newer.OnlineClients(kHandshakeRoom) == 1 || older.AcceptedCount() > 0;
        }));
        EXPECT_EQ(newer.OnlineClients(kHandshakeRoom), 1u);
        EXPECT_EQ(older.AcceptedCount(), 0u) << "the late answer was taken";
        EXPECT_EQ(resolver.Asked(), (std::vector<std::string> { "old.rooms", "new.rooms" }));
        mClient->Disable();
        GameTurn();
    }
}

// After Disable, a new host named on the page is looked up anew: Enable connects to it,
// not to the address the old host had.
TEST_F(KelstoEnableAgainTest, EnableAfterAHostChangeLooksUpTheNewHost) {
    KelstoTestServer newer;
    ASSERT_TRUE(newer.Start());
    GatedResolver resolver;
    resolver.Open("first.rooms");
    resolver.Open("second.rooms");
    mClient->UseResolver(resolver.Resolver());
    UseServerAt(mServer.Port(), "first.rooms");
    mClient->Enable();
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return mServer.OnlineClients(kHandshakeRoom) == 1;
    }));
    mClient->Disable();
    GameTurn();

    UseServerAt(newer.Port(), "second.rooms");
    mClient->Enable();
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return newer.OnlineClients(kHandshakeRoom) == 1 || mServer.AcceptedCount() > 1;
    }));
    EXPECT_EQ(newer.OnlineClients(kHandshakeRoom), 1u);
    EXPECT_EQ(mServer.AcceptedCount(), 1u) << "connected to the old host's address";
    EXPECT_EQ(resolver.Asked(), (std::vector<std::string> { "first.rooms", "second.rooms" }));
}

// A room server that refuses the connection is told at once, one whose connections are
// never answered once its attempts in a row have timed out; Disable, a new Enable and a
// connection made each end it.
TEST_F(KelstoEnableAgainTest, ARoomServerThatDoesNotAnswerIsTold) {
    KelstoTestServer stopped;
    ASSERT_TRUE(stopped.Start());
    const uint16_t refusing = stopped.Port();
    stopped.Stop();
    UseServerAt(refusing);
    mClient->Enable();
    ASSERT_TRUE(FramesUntilThePause());
    EXPECT_TRUE(mClient->IsRoomUnanswered()) << "refused";
    EXPECT_EQ(mClient->GetUnfoundHost(), "");
    mClient->Disable();
    EXPECT_FALSE(mClient->IsRoomUnanswered());

    auto silent = std::make_unique<UnansweringListener>();
    const uint16_t port = silent->Port();
    ASSERT_NE(port, 0);
    EnableAt(port);
    const auto told = static_cast<size_t>(Network::kUnansweredAttemptsTold);
    for (size_t attempt = 1; attempt < told; attempt++) {
        ASSERT_TRUE(UntilPausedAfter(attempt));
        EXPECT_FALSE(mClient->IsRoomUnanswered()) << "told after attempt " << attempt;
    }
    ASSERT_TRUE(UntilPausedAfter(told));
    EXPECT_TRUE(mClient->IsRoomUnanswered());

    // The room server comes up on the port: the next attempt gets in.
    silent.reset();
    KelstoTestServer room;
    ASSERT_TRUE(room.Start(port));
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        if (Attempts() == told) {
            (void)mClock->Advance(100 * kNsPerMs, 0);
        }
        return mClient->IsConnected() || Attempts() > told + 1;
    }));
    EXPECT_TRUE(mClient->IsConnected());
    EXPECT_FALSE(mClient->IsRoomUnanswered());
}

// Only attempts in a row that time out tell the room unanswered: one timed out, then a
// connection made (and lost at once, the room closing it), and one more timed out is
// not yet a room that does not answer; the next one in a row is.
TEST_F(KelstoEnableAgainTest, AConnectionMadeBetweenTimedOutAttemptsStartsTheirCountAgain) {
    static_assert(Network::kUnansweredAttemptsTold == 2, "the case times out one attempt less than told");
    auto silent = std::make_unique<UnansweringListener>();
    const uint16_t port = silent->Port();
    ASSERT_NE(port, 0);
    EnableAt(port);
    ASSERT_TRUE(UntilPausedAfter(1));
    EXPECT_FALSE(mClient->IsRoomUnanswered()) << "told after one attempt";

    // The room comes up on the port and closes the connection it accepts.
    silent.reset();
    {
        KelstoTestServer closing;
        ASSERT_TRUE(closing.Start(port));
        closing.SetFault(KelstoTestServer::Fault::CloseOnAccept);
        ASSERT_TRUE(UntilPausedAfter(2));
        EXPECT_EQ(closing.AcceptedCount(), 1u);
        EXPECT_FALSE(mClient->IsRoomUnanswered());
    }

    // Gone quiet again: one attempt more times out, then a second in a row.
    silent = std::make_unique<UnansweringListener>(port);
    ASSERT_EQ(silent->Port(), port);
    ASSERT_TRUE(UntilPausedAfter(3));
    EXPECT_FALSE(mClient->IsRoomUnanswered()) << "the attempt before the connection was counted";
    ASSERT_TRUE(UntilPausedAfter(4));
    EXPECT_TRUE(mClient->IsRoomUnanswered());
}

// A full room's refusal is the page's until Disable; Enabled again, the page shows no
// refusal while the room has not answered anew (here it holds the new connection
// unaccepted), and the room's answer once it comes.
TEST_F(KelstoEnableAgainTest, EnablingAgainShowsNoOldRefusalBeforeTheRoomAnswers) {
    KelstoTestServer full(std::make_shared<ManualClock>());
    IdleConnections idle;
    ASSERT_TRUE(UseFullServer(full, idle));
    mClient->Enable();
    ASSERT_TRUE(FramesUntilThePause());
    ASSERT_EQ(mClient->GetRoomRefusal(), KelstoTestServer::kFullMessage);
    mClient->Disable();
    GameTurn();

    full.SetFault(KelstoTestServer::Fault::HoldNew);
    mClient->Enable();
    EXPECT_EQ(mClient->GetRoomRefusal(), "") << "the old refusal came back with Enable";
    // The connection waits in the room's queue: made, and not answered.
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return mClient->IsConnected();
    }));
    GameTurn();
    EXPECT_EQ(mClient->GetRoomRefusal(), "") << "shown before the room answered";

    full.SetFault(KelstoTestServer::Fault::None);
    ASSERT_TRUE(FramesUntilThePause());
    EXPECT_EQ(mClient->GetRoomRefusal(), KelstoTestServer::kFullMessage);
}

} // namespace

} // namespace kelsto_enable_again_test
} // namespace qztest
