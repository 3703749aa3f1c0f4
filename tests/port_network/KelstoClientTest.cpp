// The co-op client over loopback against our room server: the handshake, the send
// filter and stamp, the dispatcher's rules, lost connections with their toasts, and
// packets that could not be written going out again after the reconnection.
#include "CoopFixture.h"
#include "RawPeer.h"
#include "support/ConfigWrites.h"
#include "support/FakeGameServices.h"
#include "support/ManualClock.h"
#include "port/EngineVersion.h"
#include "port/Enhancements/Retention/NoteRetention.h"
#include "port/Network/Kelsto/KelstoPacketBytes.h"

#include <atomic>
#include <numeric>
#include <fstream>
#include <thread>

namespace qztest {
namespace kelsto_client_test {

namespace {

using namespace std::string_literals;

constexpr const char* kRefusedSwitchOff = "Refusing a request to switch co-op off that came from a client";

// The room's "SERVER_MESSAGE" with that message, as the server writes it.
std::string RoomMessage(const nlohmann::json& text) {
    return nlohmann::json({ { "type", "SERVER_MESSAGE" }, { "message", text } }).dump() + '\0';
}

class KelstoClientTest : public CoopTest {
  protected:
    void SetUp() override {
        CoopTest::SetUp();
        UseServer();
        mGame.map = 145;
    }

    // The client's game-thread tasks run before it goes.
    void TearDown() override {
        mClient->Disable();
        Game_DrainGameThreadTasks();
        mClient.reset();
        CoopTest::TearDown();
    }

    // Enables the client and waits for its handshake at the server and for the room's
    // answer, which the first frame dispatches.
    void Connect() {
        const size_t handshakes = ReceivedOfType("HANDSHAKE").size();
        const size_t answers = mLog.CountContaining(spdlog::level::debug, "\"type\":\"ALL_CLIENT_STATE\"");
        mClient->Enable();
        ASSERT_TRUE(WaitWithin([&] {
            return ReceivedOfType("HANDSHAKE").size() == handshakes + 1 &&
                   mLog.CountContaining(spdlog::level::debug, "\"type\":\"ALL_CLIENT_STATE\"") == answers + 1;
        }));
        // The answer is logged before it joins the queue; the frame takes it in once there.
        ASSERT_TRUE(WaitWithin([&] {
            std::lock_guard<std::mutex> lock(mClient->incomingMutex);
            return std::any_of(
                mClient->incomingPackets.begin(), mClient->incomingPackets.end(),
                [](const nlohmann::json& packet) { return packet.value("type", "") == "ALL_CLIENT_STATE"; });
        }));
        GameTurn();
    }

    // Sync on: the room shares items and flags.
    void ShareItemsAndFlags() {
        KelstoRoomState room;
        room.syncItemsAndFlags = 1;
        mClient->SetRoomState(room);
    }

    // What the server sent arrives (each packet logged, unless told how many are), then
    // one game frame dispatches it.
    void Deliver(const std::string& packets, size_t logged = std::string::npos) {
        ASSERT_TRUE(mClient->IsConnected()) << "nothing to deliver to";
        if (logged == std::string::npos) {
            logged = std::count(packets.begin(), packets.end(), '\0');
        }
        const size_t before = mLog.CountContaining(spdlog::level::debug, "[Kelsto] Received payload");
        const size_t expected = before + logged;
        mServer.SendRaw(packets);
        ASSERT_TRUE(WaitWithin(
            [&] { return mLog.CountContaining(spdlog::level::debug, "[Kelsto] Received payload") >= expected; }));
        // Each packet is logged before it joins the queue.
        ASSERT_TRUE(WaitWithin([&] { return IncomingCount() >= logged; }));
        GameTurn();
    }

    size_t IncomingCount() {
        std::lock_guard<std::mutex> lock(mClient->incomingMutex);
        return mClient->incomingPackets.size();
    }

    // On the file select, so that no team save is asked for unless a test asks.
    FakeGameServices mGame;
    std::unique_ptr<Kelsto> mClient = std::make_unique<Kelsto>();
};

TEST_F(KelstoClientTest, TheHandshakeNamesTheRoomAndCarriesTheBuildVersion) {
    CVarSetString("gRemote.Kelsto.Name", "Tamsin");
    CVarSetString("gRemote.Kelsto.TeamId", "blue");
    CVarSetInteger("gRemote.Kelsto.LastClientId", 0);
    Connect();
    const nlohmann::json handshake = ReceivedOfType("HANDSHAKE").at(0);
    EXPECT_EQ(handshake["roomId"], "ZQVtest-room");
    EXPECT_EQ(handshake["clientId"], 0);
    EXPECT_EQ(handshake["clientState"]["clientVersion"], EngineVersion_Commit());
    EXPECT_EQ(handshake["clientState"]["name"], "Tamsin");
    EXPECT_EQ(handshake["clientState"]["teamId"], "blue");
    EXPECT_EQ(handshake["clientState"]["colors"].size(), 6u);
    EXPECT_EQ(handshake["roomState"]["syncItemsAndFlags"], 1);
    EXPECT_EQ(mServer.OnlineClients("ZQVtest-room"), 1u);
}

TEST_F(KelstoClientTest, TheHandshakeCarriesTheLocalPlayerColours) {
    CVarSetColor("gCosmetics.Ripsy.Feathers.Value", { 10, 20, 30, 255 });
    CVarSetInteger("gCosmetics.Ripsy.Feathers.Enabled", 1);
    Connect();
    const nlohmann::json colors = ReceivedOfType("HANDSHAKE").at(0)["clientState"]["colors"];
    ASSERT_EQ(colors.size(), 6u);
    EXPECT_EQ(colors[2], nlohmann::json({ { "on", true }, { "r", 10 }, { "g", 20 }, { "b", 30 } }));
    EXPECT_EQ(colors[0], nlohmann::json({ { "on", false }, { "r", 131 }, { "g", 50 }, { "b", 3 } }))
        << "a part that is off travels with its colour";
}

TEST_F(KelstoClientTest, TheLastClientIdIsPresentedAgain) {
    CVarSetInteger("gRemote.Kelsto.LastClientId", 41);
    Connect();
    EXPECT_EQ(ReceivedOfType("HANDSHAKE").at(0)["clientId"], 41);
}

TEST_F(KelstoClientTest, WithoutAHostOrAPortTheClientStaysOff) {
    struct Case {
        const char* host;
        int32_t port;
        const char* warning;
    };
    const Case cases[] = {
        { "", Kelsto::kDefaultPort, "[Kelsto] No room server is set" },
        { "127.0.0.1", 0, "[Kelsto] Room server port 0 is not a port" },
        { "127.0.0.1", 70000, "[Kelsto] Room server port 70000 is not a port" },
    };
    for (const Case& c : cases) {
        CVarSetString("gRemote.Kelsto.Host", c.host);
        CVarSetInteger("gRemote.Kelsto.Port", c.port);
        mClient->Enable();
        EXPECT_FALSE(mClient->IsEnabled()) << c.warning;
        EXPECT_TRUE(mLog.HasPrefix(spdlog::level::warn, c.warning)) << c.warning;
    }
    CVarClear("gRemote.Kelsto.Host");
    mClient->Enable();
    EXPECT_FALSE(mClient->IsEnabled());
    EXPECT_EQ(mServer.AcceptedCount(), 0u);
}

TEST_F(KelstoClientTest, WithSyncOffOnlyAlwaysAllowedTypesAreSentAndEachCarriesTheOwnId) {
    CVarSetInteger("gRemote.Kelsto.LastClientId", 9);
    CVarSetInteger("gRemote.Kelsto.RoomSettings.SyncItemsAndFlags", 0);
    Connect();
    mClient->SendJsonToRemote({ { "type", "SET_FLAG" }, { "flag", 3 } });
    mClient->SendJsonToRemote({ { "type", "MAP_LOAD" }, { "clientId", 1234 }, { "map", 5 } });
    ASSERT_TRUE(WaitWithin([&] { return ReceivedOfType("MAP_LOAD").size() == 1; }));
    EXPECT_EQ(ReceivedOfType("MAP_LOAD")[0]["clientId"], 9);
    ShareItemsAndFlags();
    mClient->SendJsonToRemote({ { "type", "SET_FLAG" }, { "flag", 4 } });
    ASSERT_TRUE(WaitWithin([&] { return ReceivedOfType("SET_FLAG").size() == 1; }));
    EXPECT_EQ(ReceivedOfType("SET_FLAG")[0]["flag"], 4);
}

TEST_F(KelstoClientTest, WhileTheTeamSaveIsAwaitedOrForeignSyncedPacketsAreNotSent) {
    Connect();
    ShareItemsAndFlags();
    mClient->isAwaitingTeamState.store(true);
    mClient->SendJsonToRemote({ { "type", "SET_FLAG" }, { "flag", 1 } });
    mClient->isAwaitingTeamState.store(false);
    mClient->isTeamSaveMismatch.store(true);
    mClient->SendJsonToRemote({ { "type", "SET_FLAG" }, { "flag", 2 } });
    mClient->isTeamSaveMismatch.store(false);
    mClient->SendJsonToRemote({ { "type", "SET_FLAG" }, { "flag", 3 } });
    ASSERT_TRUE(WaitWithin([&] { return ReceivedOfType("SET_FLAG").size() == 1; }));
    EXPECT_EQ(ReceivedOfType("SET_FLAG")[0]["flag"], 3);
}

// Before Enable and after Disable the client takes nothing, not even the team's
// progress: what is set meanwhile stays the player's own file's.
TEST_F(KelstoClientTest, SendingWhileDisabledDropsThePacket) {
    ShareItemsAndFlags();
    mClient->SendJsonToRemote({ { "type", "MAP_LOAD" } });
    mClient->SendJsonToRemote({ { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", 1 } });
    Connect();
    mClient->Disable();
    ShareItemsAndFlags();
    mClient->SendJsonToRemote({ { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", 2 } });
    Connect();
    mClient->SendJsonToRemote({ { "type", "MAP_LOAD" }, { "n", 2 } });
    ASSERT_TRUE(WaitWithin([&] { return ReceivedOfType("MAP_LOAD").size() == 1; }));
    EXPECT_EQ(ReceivedOfType("MAP_LOAD")[0]["n"], 2);
    EXPECT_TRUE(ReceivedOfType("SET_FLAG").empty());
}

TEST_F(KelstoClientTest, QuietPacketsLeaveNoDebugLine) {
    Connect();
    const size_t queued = mLog.CountContaining(spdlog::level::debug, "[Kelsto] Queuing payload");
    const size_t received = mLog.CountContaining(spdlog::level::debug, "[Kelsto] Received payload");
    mClient->SendJsonToRemote({ { "type", "MAP_LOAD" }, { "quiet", false } });
    Deliver("{\"type\":\"MAP_LOAD\",\"quiet\":1}\0{\"type\":\"MAP_LOAD\"}\0"s, 1);
    ASSERT_TRUE(WaitWithin([&] { return ReceivedOfType("MAP_LOAD").size() == 1; }));
    EXPECT_EQ(mLog.CountContaining(spdlog::level::debug, "[Kelsto] Queuing payload"), queued);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::debug, "[Kelsto] Sending payload"), 0u);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::debug, "[Kelsto] Received payload"), received + 1);
}

// DISABLE_KELSTO from a client shows whether a packet reached its handler: the handler
// refuses it with one line, and the client stays on.
struct DispatchCase {
    const char* name;
    bool shareItemsAndFlags;
    const char* senderVersion; // null: the sender is not in the client table
    bool reachesHandler;
};

TEST_F(KelstoClientTest, TheDispatcherFiltersBySyncAndBySenderVersion) {
    CVarSetInteger("gRemote.Kelsto.Enabled", 1);
    const std::string own = EngineVersion_Commit();
    const DispatchCase cases[] = {
        { "sync off", false, nullptr, false },
        { "sync on, unknown sender", true, nullptr, true },
        { "sync on, sender of the same build", true, own.c_str(), true },
        { "sync on, sender of another build", true, "0000000", false },
    };
    Connect();
    for (const DispatchCase& c : cases) {
        mClient->clients.clear();
        if (c.senderVersion != nullptr) {
            mClient->clients[5].clientVersion = c.senderVersion;
        }
        KelstoRoomState room;
        room.syncItemsAndFlags = c.shareItemsAndFlags ? 1 : 0;
        mClient->SetRoomState(room);
        const size_t refusals = mLog.CountContaining(spdlog::level::warn, kRefusedSwitchOff);
        Deliver("{\"type\":\"DISABLE_KELSTO\",\"clientId\":5}\0"s);
        EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, kRefusedSwitchOff), refusals + (c.reachesHandler ? 1 : 0))
            << c.name;
        EXPECT_TRUE(mClient->IsEnabled()) << c.name;
    }
    EXPECT_EQ(CVarGetInteger("gRemote.Kelsto.Enabled", 0), 1);
}

// A teammate who keeps asking to switch co-op off fills the log no faster than a pace:
// the first few refusals are told, one line says the rest go untold, and once the pace
// allows it a refusal is told again; every request is refused.
TEST_F(KelstoClientTest, RelayedSwitchOffRequestsAreToldAtAPace) {
    const auto clock = std::make_shared<qztest::ManualClock>();
    mClient = std::make_unique<Kelsto>(clock);
    Connect();
    ShareItemsAndFlags();
    mClient->clients[5].clientVersion = EngineVersion_Commit();
    const std::string request = "{\"type\":\"DISABLE_KELSTO\",\"clientId\":5}\0"s;
    std::string flood;
    for (int n = 0; n < 40; n++) {
        flood += request;
    }
    Deliver(flood);
    constexpr size_t kBurst = Kelsto::kRefusedSwitchOffLineBurst;
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, kRefusedSwitchOff), kBurst);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "Requests to switch co-op off from clients come faster"), 1u);
    EXPECT_TRUE(mClient->IsEnabled());

    ASSERT_TRUE(clock->Advance(Kelsto::kRefusedSwitchOffLineIntervalNs, 0));
    Deliver(request + request);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, kRefusedSwitchOff), kBurst + 1);
    EXPECT_TRUE(mClient->IsEnabled());
}

TEST_F(KelstoClientTest, AThrowingPacketIsLoggedAndTheNextOneRuns) {
    Connect();
    ShareItemsAndFlags();
    mClient->clients[5].clientVersion = EngineVersion_Commit();
    Deliver("{\"type\":\"DISABLE_KELSTO\",\"clientId\":\"five\"}\0{\"type\":7}\0{\"type\":\"DISABLE_KELSTO\"}\0"s);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "[Kelsto] Exception while processing incoming packet "), 2u);
    EXPECT_TRUE(mLog.Has(spdlog::level::err, "[Kelsto] Packet: {\"clientId\":\"five\",\"type\":\"DISABLE_KELSTO\"}"));
    EXPECT_FALSE(mClient->IsEnabled());
}

TEST_F(KelstoClientTest, ValuesWithoutATypeNeverReachTheQueue) {
    Connect();
    // The typed packet comes last: once it waits in the queue, the others were read.
    mServer.SendRaw("[1,2]\0{\"clientId\":3}\0\"text\"\0{\"type\":\"MAP_LOAD\"}\0"s);
    ASSERT_TRUE(WaitWithin([&] { return IncomingCount() >= 1; }));
    std::lock_guard<std::mutex> lock(mClient->incomingMutex);
    ASSERT_EQ(mClient->incomingPackets.size(), 1u);
    EXPECT_EQ(mClient->incomingPackets[0]["type"], "MAP_LOAD");
}

TEST_F(KelstoClientTest, WhileTheTeamSaveIsAwaitedSyncedPacketsAreHeldInOrder) {
    Connect();
    ShareItemsAndFlags();
    mClient->isAwaitingTeamState.store(true);
    Deliver("{\"type\":\"SET_FLAG\",\"n\":1}\0{\"type\":\"MAP_LOAD\"}\0{\"type\":\"DISABLE_KELSTO\",\"n\":2}\0"s);
    ASSERT_EQ(mClient->deferredPackets.size(), 2u);
    EXPECT_EQ(mClient->deferredPackets[0]["n"], 1);
    EXPECT_EQ(mClient->deferredPackets[1]["n"], 2);
    EXPECT_TRUE(mClient->IsEnabled());
}

TEST_F(KelstoClientTest, HeldPacketsStopAtTheirLimitWithOneWarning) {
    Connect();
    ShareItemsAndFlags();
    mClient->isAwaitingTeamState.store(true);
    mClient->deferredPackets.assign(Kelsto::kMaxDeferredPackets - 1, nlohmann::json::object());
    Deliver("{\"type\":\"SET_FLAG\",\"n\":1}\0{\"type\":\"SET_FLAG\",\"n\":2}\0{\"type\":\"SET_FLAG\",\"n\":3}\0"s);
    ASSERT_EQ(mClient->deferredPackets.size(), Kelsto::kMaxDeferredPackets);
    EXPECT_EQ(mClient->deferredPackets.back()["n"], 1);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "packets held back for the team save are"), 1u);
    mClient->isAwaitingTeamState.store(false);
    mClient->deferredPackets.clear();
}

TEST_F(KelstoClientTest, ALostConnectionToastsOnceAndTheReconnectionOnce) {
    Connect();
    mServer.CloseAll();
    ASSERT_TRUE(
        WaitWithin([&] { return ReceivedOfType("HANDSHAKE").size() == 2 && Toasts("Reconnected to Kelsto") >= 1; }));
    EXPECT_EQ(Toasts("Lost connection to Kelsto, reconnecting"), 1u);
    EXPECT_EQ(Toasts("Reconnected to Kelsto"), 1u);
}

// The server reads no handshake while stalled, so what it writes meanwhile comes before
// the client is in the room: its message is shown once, and what came with it is kept
// for the frames.
TEST_F(KelstoClientTest, WhatTheRoomSaysBeforeTheJoinIsShownOnceAndWhatCameWithItIsKept) {
    constexpr const char* kWelcome = "Welcome; the room opens in a moment";
    const nlohmann::json beside = { { "type", "PLAYER_SFX" }, { "clientId", 77 }, { "sfx", 3 } };
    mServer.SetFault(KelstoTestServer::Fault::Stall);
    mClient->Enable();
    ASSERT_TRUE(WaitWithin([&] { return mServer.OpenConnections() == 1 && mClient->IsConnected(); }));
    // A message that is no text between them fails alone.
    mServer.SendRaw(RoomMessage(kWelcome) + RoomMessage(5) + beside.dump() + '\0');
    ASSERT_TRUE(WaitWithin([&] { return IsQueued(*mClient, beside); }));
    GameTurn();
    EXPECT_EQ(Toasts(kWelcome), 1u);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "[Kelsto] Exception while processing incoming packet"), 1u);

    mServer.SetFault(KelstoTestServer::Fault::None);
    // The room's list follows once the server reads again, and the frames take it in.
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return mServer.OnlineClients("ZQVtest-room") == 1 && mClient->clients.count(mClient->clientId.load()) == 1 &&
               IncomingCount() == 0;
    }));
    GameTurn();
    EXPECT_EQ(Toasts(kWelcome), 1u);
}

// What the room says before a join is kept only until the join: the same words before
// the next connection's join are shown again.
TEST_F(KelstoClientTest, TheRoomsWordsBeforeTheNextJoinAreShownAgain) {
    constexpr const char* kWelcome = "Welcome; the room opens in a moment";
    for (int connection = 1; connection <= 2; connection++) {
        const nlohmann::json marker = { { "type", "PLAYER_SFX" }, { "clientId", 77 }, { "sfx", connection } };
        mServer.SetFault(KelstoTestServer::Fault::Stall);
        if (connection == 1) {
            mClient->Enable();
        } else {
            mServer.CloseAll();
        }
        ASSERT_TRUE(WaitWithin([&] {
            return mServer.AcceptedCount() == static_cast<uint64_t>(connection) && mServer.OpenConnections() == 1 &&
                   mClient->IsConnected();
        }));
        mServer.SendRaw(RoomMessage(kWelcome) + RoomMessage(kWelcome) + marker.dump() + '\0');
        ASSERT_TRUE(WaitWithin([&] { return IsQueued(*mClient, marker); }));
        GameTurn();
        EXPECT_EQ(Toasts(kWelcome), static_cast<size_t>(connection)) << "connection " << connection;

        mServer.SetFault(KelstoTestServer::Fault::None);
        ASSERT_TRUE(WaitWithin([&] {
            GameTurn();
            return mServer.OnlineClients("ZQVtest-room") == 1 && IncomingCount() == 0;
        }));
    }
}

// Back from a lost connection the client forces the team's retention again and asks
// for the team's state; a loss and a Disable let the player's settings decide again.
TEST_F(KelstoClientTest, AReconnectionAsksForTheTeamStateAndForcesRetentionAgain) {
    CVarSetInteger("gEnhancements.Gameplay.NoteRetention", 0);
    Connect();
    ShareItemsAndFlags();
    mGame.map = 7; // in play
    EXPECT_TRUE(ReceivedOfType("REQUEST_TEAM_STATE").empty());
    const uint16_t port = mServer.Port();
    mServer.Stop();
    ASSERT_TRUE(WaitWithin([&] { return mLog.Has(spdlog::level::info, "[Network] Ending receiving thread..."); }));
    GameTurn();
    EXPECT_FALSE(NoteRetention_IsOn());

    ASSERT_TRUE(mServer.Start(port));
    // The connection's own step does it, before any frame dispatches the room's answer.
    ASSERT_TRUE(WaitWithin([&] {
        Game_DrainGameThreadTasks();
        return NoteRetention_IsOn();
    }));
    ASSERT_TRUE(WaitWithin([&] { return ReceivedOfType("REQUEST_TEAM_STATE").size() == 1; }));
    EXPECT_EQ(ReceivedOfType("REQUEST_TEAM_STATE").at(0)["targetTeamId"], "default");
    EXPECT_TRUE(mClient->reloadAfterTeamState);

    mClient->Disable();
    GameTurn();
    EXPECT_FALSE(NoteRetention_IsOn());
}

// The room's client list names the own id each time; the configuration file is written
// only when that id changes.
TEST_F(KelstoClientTest, TheOwnIdIsSavedOnlyWhenItChanges) {
    Connect();
    ConfigWrites writes;
    const auto list = [](uint32_t self) {
        return nlohmann::json({ { "type", "ALL_CLIENT_STATE" },
                                { "state", { { { "clientId", self }, { "online", true }, { "self", true } } } } })
                   .dump() +
               "\0"s;
    };
    const uint32_t own = mClient->clientId.load();
    Deliver(list(own) + list(own) + list(own));
    EXPECT_EQ(writes.Take(), 0);
    Deliver(list(own + 7));
    EXPECT_EQ(writes.Take(), 1);
    EXPECT_EQ(CVarGetInteger("gRemote.Kelsto.LastClientId", 0), static_cast<int32_t>(own + 7));
}

// The own id as the configuration file holds it (null when the file does not name one).
nlohmann::json SavedClientId() {
    std::ifstream file("quorvane.cfg.json");
    const nlohmann::json config = nlohmann::json::parse(file, nullptr, false);
    const nlohmann::json::json_pointer at("/CVars/gRemote/Kelsto/LastClientId");
    return config.is_object() && config.contains(at) ? config.at(at) : nlohmann::json();
}

// Client lists that keep changing the own id (two hundred, alternating) write the file
// twice at once at most (the connection's own list may have taken one) and then at most
// once an interval of the client's clock, which stands still here; the id they ended on
// is written when the client is disabled.
TEST_F(KelstoClientTest, AnOwnIdThatKeepsChangingIsWrittenAtMostOnceAnInterval) {
    mClient = std::make_unique<Kelsto>(std::make_shared<qztest::ManualClock>());
    Connect();
    ConfigWrites writes;
    const uint32_t own = mClient->clientId.load();
    std::string lists;
    for (int n = 0; n < 200; n++) {
        const uint32_t self = n % 2 == 0 ? own + 7 : own;
        lists += nlohmann::json({ { "type", "ALL_CLIENT_STATE" },
                                  { "state", { { { "clientId", self }, { "online", true }, { "self", true } } } } })
                     .dump() +
                 "\0"s;
    }
    Deliver(lists);
    const int during = writes.Take();
    EXPECT_GE(during, 1);
    EXPECT_LE(during, Kelsto::kClientIdSaveBurst);
    EXPECT_EQ(CVarGetInteger("gRemote.Kelsto.LastClientId", 0), static_cast<int32_t>(own));

    mClient->Disable();
    GameTurn();
    EXPECT_LE(writes.Take(), 1);
    EXPECT_EQ(SavedClientId(), own);
}

// What only the room server sends, a teammate of the same build sent instead: the room
// relays it with its sender's id.
class KelstoRelayedTest : public KelstoClientTest {
  protected:
    void SetUp() override {
        KelstoClientTest::SetUp();
        Connect();
        ShareItemsAndFlags();
        mForger = std::make_unique<RawPeer>(mServer.Port());
        ASSERT_NE(mForger->Join("ZQVtest-room", "default", { { "clientVersion", EngineVersion_Commit() } }), 0u);
        ASSERT_TRUE(WaitUntil(
            [&] {
                GameTurn();
                return mClient->clients.size() == 2;
            },
            [&] { return ReceivedPayloads(); }));
    }

    size_t ReceivedPayloads() const {
        return mLog.CountContaining(spdlog::level::debug, "[Kelsto] Received payload");
    }

    // The forger's packet reaches the client, and one frame dispatches it. The wait gives
    // up once nothing more arrives.
    void Forge(const nlohmann::json& packet) {
        const size_t received = ReceivedPayloads();
        mForger->Send(packet);
        ASSERT_TRUE(WaitUntil([&] { return ReceivedPayloads() > received && IncomingCount() >= 1; },
                              [&] { return ReceivedPayloads(); }))
            << "the room did not relay " << packet.dump();
        GameTurn();
    }

    std::unique_ptr<RawPeer> mForger;
};

// Only the room's own list says who this client is.
TEST_F(KelstoRelayedTest, AClientListRelayedFromAClientIsRefused) {
    const uint32_t own = mClient->clientId.load();
    Forge({ { "type", "ALL_CLIENT_STATE" }, { "state", { { { "clientId", 77 }, { "online", true }, { "self", true } } } } });
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "Refusing a client list that came from a client"), 1u);
    EXPECT_EQ(mClient->clientId.load(), own);
    EXPECT_EQ(mClient->clients.count(77), 0u);
    EXPECT_EQ(mClient->clients.size(), 2u);
    EXPECT_EQ(CVarGetInteger("gRemote.Kelsto.LastClientId", 0), static_cast<int32_t>(own));
}

// One teammate cannot switch co-op off for the room; the server still can.
TEST_F(KelstoRelayedTest, ASwitchOffRelayedFromAClientIsRefused) {
    CVarSetInteger("gRemote.Kelsto.Enabled", 1);
    Forge({ { "type", "DISABLE_KELSTO" } });
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, kRefusedSwitchOff), 1u);
    EXPECT_TRUE(mClient->IsEnabled());
    EXPECT_TRUE(mClient->IsConnected());

    Deliver("{\"type\":\"DISABLE_KELSTO\"}\0"s);
    EXPECT_FALSE(mClient->IsEnabled());
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, kRefusedSwitchOff), 1u);
    EXPECT_EQ(CVarGetInteger("gRemote.Kelsto.Enabled", 0), 1);
}

TEST_F(KelstoClientTest, DisableShowsNoToastAndForgetsTheRoomsClients) {
    Connect();
    mClient->clients[3].name = "Orrin";
    mClient->Disable();
    EXPECT_FALSE(mClient->IsEnabled());
    EXPECT_FALSE(mClient->IsConnected());
    GameTurn();
    EXPECT_TRUE(mClient->clients.empty());
    EXPECT_EQ(Toasts("Lost connection to Kelsto, reconnecting"), 0u);
    EXPECT_TRUE(WaitWithin([&] { return mServer.OnlineClients("ZQVtest-room") == 0; }));
}

TEST_F(KelstoClientTest, TheFrameListenerDispatchesOnlyWhileConnected) {
    Connect();
    const uint16_t port = mServer.Port();
    mServer.Stop();
    // Logged once the lost connection's game-thread work is posted.
    ASSERT_TRUE(WaitWithin([&] { return mLog.Has(spdlog::level::info, "[Network] Ending receiving thread..."); }));
    GameTurn();
    // What the server sent before it stopped may still wait undispatched beside it.
    const size_t waiting = IncomingCount();
    {
        std::lock_guard<std::mutex> lock(mClient->incomingMutex);
        mClient->incomingPackets.push_back({ { "type", "MAP_LOAD" } });
    }
    GameTurn();
    EXPECT_EQ(IncomingCount(), waiting + 1);

    ASSERT_TRUE(mServer.Start(port));
    EXPECT_TRUE(WaitWithin([&] {
        GameTurn();
        return mClient->IsConnected() && IncomingCount() == 0;
    }));
}

// Holds the outgoing queue and the reads while the test says so.
class HoldingKelsto : public Kelsto {
  public:
    std::atomic<bool> hold { false };
    // Turns of the receive thread begun while holding.
    std::atomic<int> heldTurns { 0 };

    // The writer and the reads go on.
    void Release() {
        hold.store(false);
        WakeSender();
    }

  protected:
    std::optional<nlohmann::json> TakeOutgoing() override {
        return hold.load() ? std::nullopt : Kelsto::TakeOutgoing();
    }
    bool CanTakeIncoming() override {
        if (hold.load()) {
            heldTurns++;
            return false;
        }
        return Kelsto::CanTakeIncoming();
    }
};

// The team's progress not written when the connection is lost goes out once after the
// reconnection, in order; what belonged to the lost connection does not.
TEST_F(KelstoClientTest, ProgressNotWrittenGoesOutOnceAfterTheReconnection) {
    auto holding = std::make_unique<HoldingKelsto>();
    HoldingKelsto& client = *holding;
    mClient = std::move(holding);
    Connect();
    ShareItemsAndFlags();
    client.hold.store(true);
    ASSERT_TRUE(WaitWithin([&] { return client.heldTurns.load() >= 1; }));
    client.SendJsonToRemote({ { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", 1 } });
    client.SendJsonToRemote({ { "type", "MAP_LOAD" }, { "n", 1 } });
    client.SendJsonToRemote({ { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", 2 } });
    const size_t lossLines = mLog.CountContaining(spdlog::level::err, "[Network] SDLNet_TCP_");
    mServer.ResetAll();
    client.Release();
    ASSERT_TRUE(WaitWithin([&] { return ReceivedOfType("SET_FLAG").size() >= 2; }));
    // A marker after them: once the server holds it, it holds all written before.
    client.SendJsonToRemote({ { "type", "MAP_LOAD" }, { "n", 2 } });
    ASSERT_TRUE(WaitWithin([&] { return ReceivedOfType("MAP_LOAD").size() >= 1; }));
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "[Network] SDLNet_TCP_"), lossLines + 1);
    std::vector<std::string> order;
    for (const nlohmann::json& packet : mServer.Received()) {
        const std::string type = packet["type"].get<std::string>();
        order.push_back(type + (type == "SET_FLAG" ? packet["flag"].dump() : packet.value("n", nlohmann::json()).dump()));
    }
    EXPECT_EQ(order, (std::vector<std::string> { "HANDSHAKEnull", "HANDSHAKEnull", "SET_FLAG1", "SET_FLAG2",
                                                 "MAP_LOAD2" }));
}

// While the room reads nothing, one player update waits for each teammate, the newest;
// the queue past its cap takes progress in place of a waiting update and drops a
// per-frame packet none waits for; all of it is written once the room reads again, on
// the same connection.
TEST_F(KelstoClientTest, PacketsWaitingPastTheCapKeepTheProgressAndTheNewestPlayerUpdates) {
    auto holding = std::make_unique<HoldingKelsto>();
    HoldingKelsto& client = *holding;
    mClient = std::move(holding);
    Connect();
    // Two teammates see what the client writes (the server records only its newest packets).
    RawPeer first(mServer.Port());
    RawPeer second(mServer.Port());
    const uint32_t firstId = first.Join("ZQVtest-room", "default");
    const uint32_t secondId = second.Join("ZQVtest-room", "default");
    ASSERT_TRUE(firstId != 0 && secondId != 0);
    client.hold.store(true);
    ASSERT_TRUE(WaitWithin([&] { return client.heldTurns.load() >= 1; }));
    const auto waiting = [&] {
        std::lock_guard<std::mutex> lock(client.outgoingMutex);
        return client.outgoingPackets.Size();
    };
    const auto update = [](uint32_t target, int frame) {
        return nlohmann::json({ { "type", "PLAYER_UPDATE" }, { "targetClientId", target }, { "frame", frame } });
    };
    // Each teammate's newer updates take the place of its waiting one; the oldest waits
    // for a client that has left.
    client.SendJsonToRemote(update(secondId + 100, -1));
    for (int n = 0; n < 100; n++) {
        client.SendJsonToRemote(update(n % 2 == 0 ? firstId : secondId, n));
    }
    client.SendJsonToRemote(update(secondId, 100'001));
    EXPECT_EQ(waiting(), 3u);
    constexpr size_t kProgress = Kelsto::kMaxOutgoingPackets - 2;
    for (size_t n = 0; n + 1 < kProgress; n++) {
        client.SendJsonToRemote({ { "type", "MAP_LOAD" }, { "quiet", true }, { "n", n } });
    }
    EXPECT_EQ(waiting(), Kelsto::kMaxOutgoingPackets);
    client.SendJsonToRemote({ { "type", "PLAYER_ANIM" }, { "id", 3 }, { "n", 0 } });
    client.SendJsonToRemote(update(firstId, 100'002));
    // The last load takes the place of the oldest update.
    client.SendJsonToRemote({ { "type", "MAP_LOAD" }, { "quiet", true }, { "n", kProgress - 1 } });
    EXPECT_EQ(waiting(), Kelsto::kMaxOutgoingPackets);
    const uint64_t connections = mServer.AcceptedCount();
    client.Release();
    ASSERT_TRUE(WaitWithin([&] { return waiting() == 0; }));
    client.SendJsonToRemote({ { "type", "MAP_LOAD" }, { "n", kProgress } });
    // What the case sent, without the client's own packets.
    const auto ofType = [](RawPeer& teammate, const std::string& type) {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& packet : teammate.Packets()) {
            if (packet.value("type", "") == type && (packet.contains("n") || packet.contains("frame"))) {
                found.push_back(packet);
            }
        }
        return found;
    };
    const std::pair<RawPeer*, int> newest[] = { { &first, 100'002 }, { &second, 100'001 } };
    for (const auto& [teammate, frame] : newest) {
        // The last load closes the step: a teammate that has it has all written before.
        ASSERT_TRUE(WaitUntil([&] { return ofType(*teammate, "MAP_LOAD").size() >= kProgress + 1; },
                              [&] { return static_cast<int64_t>(teammate->Packets().size()); }));
        const std::vector<nlohmann::json> loads = ofType(*teammate, "MAP_LOAD");
        for (size_t n = 0; n <= kProgress; n++) {
            ASSERT_EQ(loads[n]["n"], n);
        }
        const std::vector<nlohmann::json> updates = ofType(*teammate, "PLAYER_UPDATE");
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0]["frame"], frame);
        EXPECT_TRUE(ofType(*teammate, "PLAYER_ANIM").empty());
    }
    EXPECT_EQ(mServer.AcceptedCount(), connections) << "the client connected again";
    EXPECT_EQ(Toasts(Kelsto::kBacklogToast), 0u);
}

// Progress that no waiting player packet makes room for is kept and ends the connection,
// told once on the screen; everything waiting is written after the next join, in order.
TEST_F(KelstoClientTest, ProgressPastWhatTheQueueHoldsEndsTheConnectionAndGoesOutAfterTheNextJoin) {
    auto holding = std::make_unique<HoldingKelsto>();
    HoldingKelsto& client = *holding;
    mClient = std::move(holding);
    Connect();
    ShareItemsAndFlags();
    RawPeer teammate(mServer.Port());
    ASSERT_NE(teammate.Join("ZQVtest-room", "default"), 0u);
    client.hold.store(true);
    ASSERT_TRUE(WaitWithin([&] { return client.heldTurns.load() >= 1; }));
    const uint64_t connections = mServer.AcceptedCount();
    constexpr size_t kProgress = Kelsto::kMaxOutgoingPackets + 1;
    for (size_t n = 0; n < kProgress; n++) {
        client.SendJsonToRemote({ { "type", "SET_FLAG" }, { "quiet", true }, { "flag", 41 }, { "n", n } });
    }
    EXPECT_EQ(Toasts(Kelsto::kBacklogToast), 1u);
    client.Release();
    const auto loads = [&] {
        std::vector<size_t> found;
        for (const nlohmann::json& packet : teammate.Packets()) {
            if (packet.value("type", "") == "SET_FLAG" && packet.contains("n")) {
                found.push_back(packet["n"].get<size_t>());
            }
        }
        return found;
    };
    ASSERT_TRUE(WaitUntil([&] { return loads().size() >= kProgress; },
                          [&] { return static_cast<int64_t>(teammate.Packets().size()); }));
    std::vector<size_t> inOrder(kProgress);
    std::iota(inOrder.begin(), inOrder.end(), size_t { 0 });
    EXPECT_EQ(loads(), inOrder);
    EXPECT_EQ(mServer.AcceptedCount(), connections + 1) << "the connection did not end";
    EXPECT_EQ(Toasts(Kelsto::kBacklogToast), 1u);
}

// Large packets fill the held and the unwritten stores by their bytes before their
// counts: each stops at its byte cap with one warning.
TEST_F(KelstoClientTest, HeldAndUnwrittenPacketsStopAtTheirByteCaps) {
    auto holding = std::make_unique<HoldingKelsto>();
    HoldingKelsto& client = *holding;
    mClient = std::move(holding);
    Connect();
    ShareItemsAndFlags();
    client.hold.store(true);
    ASSERT_TRUE(WaitWithin([&] { return client.heldTurns.load() >= 1; }));
    // Each element of an array takes a value's whole size: a short text holds much.
    const nlohmann::json filler(std::vector<int>(1u << 19, 1));
    const auto big = [&](size_t n) {
        return nlohmann::json({ { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", 41 }, { "n", n }, { "filler", filler } });
    };
    const size_t fits = Kelsto::kMaxDeferredBytes / Kelsto_PacketBytes(big(0));
    ASSERT_LT(fits, Kelsto::kMaxDeferredPackets);

    client.isAwaitingTeamState.store(true);
    for (size_t n = 0; n < fits + 3; n++) {
        {
            std::lock_guard<std::mutex> lock(client.incomingMutex);
            client.incomingPackets.push_back(big(n));
        }
        client.ProcessIncomingPacketQueue();
    }
    EXPECT_EQ(client.deferredPackets.size(), fits);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "[Kelsto] The packets held back for the team save hold "), 1u);
    client.isAwaitingTeamState.store(false);
    client.deferredPackets.clear();

    // Sent while the room reads nothing, each stamped with the own id: the first past
    // the byte cap is kept and ends the connection.
    nlohmann::json stamped = big(0);
    stamped["clientId"] = 0u;
    const size_t fitsOut = Kelsto::kMaxOutgoingBytes / Kelsto_PacketBytes(stamped);
    for (size_t n = 0; n < fitsOut + 1; n++) {
        client.SendJsonToRemote(big(n));
    }
    {
        std::lock_guard<std::mutex> lock(client.outgoingMutex);
        EXPECT_EQ(client.outgoingPackets.Size(), fitsOut + 1);
    }
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "[Kelsto] The packets waiting to be written fill their queue "
                                                        "with the team's progress"),
              1u);
    EXPECT_EQ(Toasts(Kelsto::kBacklogToast), 1u);
}

// Hands received packets in as the transport does.
class ReceivingKelsto : public Kelsto {
  public:
    using Kelsto::CanTakeIncoming;
    using Kelsto::OnIncomingJson;
};

// The transport reads nothing while the received packets hold their byte cap (what it
// then does is the case above and below); a frame that empties the queue lets it read.
TEST_F(KelstoClientTest, ReceivedPacketsStopTheReadsAtTheirByteCap) {
    ReceivingKelsto client;
    const nlohmann::json packet = { { "type", "NOPE" },
                                    { "quiet", true },
                                    { "filler", nlohmann::json(std::vector<int>(1u << 19, 1)) } };
    const size_t each = Kelsto_PacketBytes(packet);
    const size_t held = (Kelsto::kMaxIncomingBytes + each - 1) / each;
    ASSERT_LT(held, Kelsto::kMaxIncomingPackets);
    size_t taken = 0;
    while (client.CanTakeIncoming() && taken <= held) {
        client.OnIncomingJson(packet);
        taken++;
    }
    EXPECT_EQ(taken, held);
    client.ProcessIncomingPacketQueue();
    EXPECT_TRUE(client.CanTakeIncoming());
}

TEST_F(KelstoClientTest, WhatArrivesWhileTheQueueIsFullIsReadOnceTheFrameEmptiesIt) {
    Connect();
    {
        std::lock_guard<std::mutex> lock(mClient->incomingMutex);
        mClient->incomingPackets.assign(Kelsto::kMaxIncomingPackets, { { "type", "MAP_LOAD" }, { "quiet", true } });
    }
    mServer.SendRaw("{\"type\":\"MAP_LOAD\",\"marker\":\"late\"}\0"s);
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return mLog.CountContaining(spdlog::level::debug, "\"marker\":\"late\"") == 1;
    }));
    GameTurn();
    EXPECT_EQ(IncomingCount(), 0u);
    EXPECT_TRUE(mClient->IsConnected());
}

// Enable and Disable on one thread while two others send and read the room, the test's
// own thread turning frames: the thread sanitizer's run (scripts/test-tsan.sh) reports
// no race, and the client ends disabled with every send either written or dropped.
TEST_F(KelstoClientTest, EnableDisableAndSendsFromThreeThreads) {
    ShareItemsAndFlags();
    std::atomic<bool> cycling { true };
    std::thread switcher([&] {
        for (int n = 0; n < 20; n++) {
            mClient->Enable();
            static_cast<void>(WaitWithin([&] { return mClient->IsConnected(); }));
            mClient->Disable();
        }
        cycling.store(false);
    });
    const auto sender = [&](const char* type) {
        return std::thread([&, type] {
            for (int n = 0; cycling.load(); n++) {
                mClient->SendJsonToRemote({ { "type", type }, { "n", n }, { "quiet", true } });
                static_cast<void>(mClient->GetRoomState());
                static_cast<void>(mClient->GetPublishedClients());
                std::this_thread::yield();
            }
        });
    };
    std::thread mapLoads = sender("MAP_LOAD");
    std::thread flags = sender("SET_FLAG");
    while (cycling.load()) {
        GameTurn();
        std::this_thread::yield();
    }
    switcher.join();
    mapLoads.join();
    flags.join();
    GameTurn();
    EXPECT_FALSE(mClient->IsEnabled());
    EXPECT_FALSE(mClient->IsConnected());
    EXPECT_TRUE(WaitWithin([&] { return mServer.OpenConnections() == 0; }));
    // Counted by the client: the server may still hold the last connection unaccepted.
    EXPECT_GE(mLog.Count(spdlog::level::info, "[Network] Connection to server established!"), 20u);
}

TEST_F(KelstoClientTest, ThePublicRoomSharesNothing) {
    UseServer("zqv-global");
    Connect();
    ShareItemsAndFlags();
    EXPECT_TRUE(Kelsto_IsGlobalRoom());
    EXPECT_FALSE(mClient->IsSyncingItemsAndFlags());
    const nlohmann::json handshake = ReceivedOfType("HANDSHAKE").at(0);
    EXPECT_EQ(handshake["roomId"], "ZQVzqv-global");
    EXPECT_EQ(handshake["roomState"]["syncItemsAndFlags"], 0);
    EXPECT_EQ(handshake["roomState"]["romhackName"], "");

    CVarSetString("gRemote.Kelsto.RoomId", "zqv-global-2");
    EXPECT_FALSE(Kelsto_IsGlobalRoom());
    EXPECT_TRUE(mClient->IsSyncingItemsAndFlags());
}

TEST(KelstoGatesTest, MapsOutsideTheGameBelongToNoLevel) {
    for (const int32_t map : { -1, 0, 154, 1000 }) {
        EXPECT_EQ(Kelsto_GetLevelOfMap(map), 0) << map;
    }
}

TEST(KelstoPacketTypesTest, TwelveTypesAreAlwaysAllowed) {
    const std::vector<std::string> always = { "HANDSHAKE",          "ALL_CLIENT_STATE", "UPDATE_CLIENT_STATE",
                                              "UPDATE_ROOM_STATE",  "MAP_LOAD",         "PLAYER_UPDATE",
                                              "PLAYER_UPDATE_FULL", "PLAYER_ANIM",      "PLAYER_SUBRANGE",
                                              "PLAYER_TRANSFORM",   "PLAYER_SFX",       "SERVER_MESSAGE" };
    for (const std::string& type : always) {
        EXPECT_TRUE(Kelsto::IsAlwaysAllowedPacket(type)) << type;
    }
    for (const char* type : { "SET_FLAG", "DISABLE_KELSTO", "UPDATE_TEAM_STATE", "map_load", "", "NOPE" }) {
        EXPECT_FALSE(Kelsto::IsAlwaysAllowedPacket(type)) << type;
    }
}

} // namespace

}  // namespace kelsto_client_test
} // namespace qztest
