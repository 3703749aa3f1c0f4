// The game's co-op client behind a link of the tests' own that carries its upload slowly,
// stands still or is cut, on the client's clock, which the cases move a frame at a
// time: on an upload slower than what the game sends, the team's flags and messages
// still pass both ways within two seconds and the player's updates thin out; the room
// is heard while the upload takes nothing; progress set while the link is down reaches
// the team once after the next join, whatever was in flight, without the team save
// asking the player anything; nothing meant for one room reaches the next; and an
// overflow's catch-up loses nothing. Teammates are peers of our server's on sockets of
// their own, read on the case's thread.
#include "RawPeer.h"
#include "TeamFixture.h"
#include "port/Enhancements/GameServices.h"
#include "core2/map/gsworld.h"
#include "port/UI/QuorvaneModalWindow.h"
#include "support/PlayerUpdatePacket.h"
#include "support/ThrottledLink.h"

#include <map>
#include <numeric>
#include <memory>
#include <string>
#include <vector>

namespace qztest {
namespace slow_link_test {

namespace {

constexpr int64_t kSecondNs = 1'000'000'000;
constexpr int64_t kFrameNs = kSecondNs / 30;
// A home link's upload of 512 kbit/s, and one of 1 Mbit/s, in bytes a second.
constexpr uint64_t kSlowUpload = 512'000 / 8;
constexpr uint64_t kMegabitUpload = 1'000'000 / 8;
// How late a flag or a message may come.
constexpr int64_t kMostDelayNs = 2 * kSecondNs;
constexpr const char* kRoom = "ZQVprogress";
constexpr const char* kLost = "Lost connection to Kelsto, reconnecting";
constexpr const char* kBack = "Reconnected to Kelsto";

// A teammate in play on the client's map (the one the game's world has loaded), of the
// client's own build.
class Teammate : public RawPeer {
  public:
    explicit Teammate(uint16_t port, const std::string& room = kRoom) : RawPeer(port) {
        id = Join(room, "default", State("default-player"));
    }

    // Its client state under a name.
    static json State(const std::string& name) {
        return { { "name", name },
                 { "teamId", "default" },
                 { "online", true },
                 { "map", map_current_id() },
                 { "isSaveLoaded", true },
                 { "clientVersion", EngineVersion_Commit() } };
    }

    // The packets of that type the client sent this teammate, oldest first.
    std::vector<json> FromClient(const std::string& type, uint32_t client) {
        std::vector<json> found;
        for (const json& packet : Packets()) {
            if (packet.value("type", "") == type && packet.value("clientId", 0u) == client) {
                found.push_back(packet);
            }
        }
        return found;
    }

    // How many of the client's SET_FLAG packets for the flag came.
    size_t FlagsFrom(uint32_t client, int32_t flag) {
        size_t count = 0;
        for (const json& packet : FromClient("SET_FLAG", client)) {
            count += packet.value("flag", -1) == flag ? 1 : 0;
        }
        return count;
    }

    uint32_t id = 0;
};

json FlagPacket(int32_t flag) {
    return { { "type", "SET_FLAG" }, { "targetTeamId", "default" }, { "addToQueue", true }, { "flagSpace", 0u },
             { "flag", flag } };
}

bool HoldsFlag(const json& state, int32_t flag) {
    const json& bytes = state.at("fileProgressFlags");
    return (bytes.at(flag / 8).get<int>() >> (flag % 8) & 1) != 0;
}

class SlowLinkTest : public TeamTest {
  protected:
    uint16_t ClientPort() override {
        mLink = std::make_unique<ThrottledLink>(mServer.Port(), Clock());
        EXPECT_TRUE(mLink->Start());
        return mLink->Port();
    }

    void SetUp() override {
        TeamTest::SetUp();
        // The fixture's stand-in teammate; the room's list brings the real ones.
        mClient->clients.erase(kTeammate);
        // A file of slot 0 is in play, as a team save of this game needs.
        mGame.records[0] = &mRecord;
        Rando_SetCurrentSlot(0);
        mClient->PublishLocalGame();
        mPopupsBefore = QuorvaneModalWindow::GetPopups().size();
    }

    void TearDown() override {
        mClient->isTeamSaveMismatch.store(false);
        QuorvaneModalWindow::ClearPopups();
        TeamTest::TearDown();
        mLink.reset();
    }

    uint32_t Self() const { return mClient->clientId.load(); }
    int64_t Now() const { return Clock()->NowNs(); }

    // Joins teammates and waits until the client's table lists them.
    void Seat(size_t count) {
        for (size_t n = 0; n < count; n++) {
            mMates.push_back(std::make_unique<Teammate>(mServer.Port()));
            ASSERT_NE(mMates.back()->id, 0u);
        }
        ASSERT_TRUE(WaitWithin([&] {
            GameTurn();
            size_t listed = 0;
            for (const auto& mate : mMates) {
                const auto found = mClient->clients.find(mate->id);
                listed += found != mClient->clients.end() && found->second.online ? 1 : 0;
            }
            return listed == mMates.size();
        }));
    }

    size_t Waiting() {
        std::lock_guard<std::mutex> lock(mClient->outgoingMutex);
        return mClient->outgoingPackets.Size();
    }

    // One frame (or a longer step): the clock moves a frame, the game turns (its player
    // update goes to each teammate on the map), each teammate sends the client its own,
    // and the link carries what the new time allows.
    void Frame(int64_t ns = kFrameNs) {
        ASSERT_TRUE(Clock()->Advance(ns, 0));
        GameTurn();
        std::vector<json> sentUpdates;
        for (const auto& mate : mMates) {
            json update = PlayerUpdatePacket(map_current_id(), static_cast<double>(mFrames), mFrames + 1);
            update["targetClientId"] = Self();
            update["quiet"] = true;
            // As the server passes it on.
            update["clientId"] = mate->id;
            mate->Send(update);
            sentUpdates.push_back(std::move(update));
        }
        mFrames++;
        // The link has carried what the time allows, or the client has nothing more to
        // write now (its writer, a thread of its own, may be a moment behind).
        ASSERT_TRUE(mLink->Settle());
        ASSERT_TRUE(WaitWithin([&] {
            return mLink->UploadSpent() || (Waiting() == 0 && mLink->WaitingUpload() == 0);
        })) << "the client wrote nothing more";
        // The client has read what the teammates sent up to now: the frame's last
        // updates wait for its next game frame.
        ASSERT_TRUE(!mAwaitReads || WaitWithin([&] {
            return std::all_of(sentUpdates.begin(), sentUpdates.end(),
                               [&](const json& update) { return IsQueued(*mClient, update); });
        })) << "the client did not read what its teammates sent";
        for (const auto& mate : mMates) {
            mate->Packets();
        }
    }

    // Frames (of stepNs) until done holds, for at most limitNs of the clock; the clock's
    // time it took, or -1 when it did not hold.
    int64_t FramesUntil(const std::function<bool()>& done, int64_t limitNs, int64_t stepNs = kFrameNs) {
        const int64_t start = Now();
        while (!done()) {
            if (Now() - start > limitNs) {
                return -1;
            }
            Frame(stepNs);
            if (testing::Test::HasFatalFailure()) {
                return -1;
            }
        }
        return Now() - start;
    }

    // Moves the clock a second at a time until done holds, at most limitNs; after each
    // second the game turns and what the client's receive thread makes of the new time
    // is waited for: it pauses on the clock again, or done holds.
    bool SecondsUntil(const std::function<bool()>& done, int64_t limitNs) {
        for (int64_t spent = 0; spent <= limitNs; spent += kSecondNs) {
            if (!Clock()->Advance(kSecondNs, 0) || !WaitWithin([&] {
                    GameTurn();
                    return done() || Clock()->WaitingSinceTheMove() > 0;
                })) {
                return false;
            }
            if (done()) {
                return true;
            }
        }
        return false;
    }

    // The team state the room keeps, as a teammate that asks for it gets it.
    json StoredTeamState() {
        Teammate asker(mServer.Port());
        asker.Send({ { "type", "REQUEST_TEAM_STATE" }, { "targetTeamId", "default" } });
        return asker.WaitFor("UPDATE_TEAM_STATE");
    }

    // As the game sets a progress flag: its flag event tells the client.
    static void SetFlag(int32_t flag) { flags_progress_set(flag, 1); }

    size_t NewPopups() const { return QuorvaneModalWindow::GetPopups().size() - mPopupsBefore; }

    std::unique_ptr<ThrottledLink> mLink;
    std::vector<std::unique_ptr<Teammate>> mMates;
    uint64_t mFrames = 0;
    // Each frame waits for the client to read what the teammates sent.
    bool mAwaitReads = true;
    size_t mPopupsBefore = 0;
};

// Eight in play, the client's upload at 512 kbit/s, less than its updates to seven
// teammates take: its flags and map loads pass the link within two seconds and reach
// every teammate, and the teammates' flags and new names reach it as soon; its updates
// thin out, and nobody is cut.
TEST_F(SlowLinkTest, AnUploadSlowerThanTheGameStillCarriesFlagsAndMessagesBothWaysInTime) {
    Seat(7);
    const uint64_t accepted = mServer.AcceptedCount();
    mLink->SetRates(kSlowUpload, ThrottledLink::kUnlimited);
    // A flag each way every two seconds: a queue that grows behind the link holds one
    // back past the bound within three.
    constexpr int kRounds = 3;
    constexpr int64_t kRoundFrames = 60;
    for (int round = 0; round < kRounds; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int64_t frame = 0; frame < kRoundFrames / 2; frame++) {
            ASSERT_NO_FATAL_FAILURE(Frame());
        }
        const int32_t own = 100 + round;
        const int32_t theirs = 150 + round;
        const int32_t exit = 10 + round;
        Teammate& mate = *mMates[round % mMates.size()];
        // The client's packets as they leave it.
        const std::string flagText = "\"flag\":" + std::to_string(own) + ",\"flagSpace\"";
        const std::string loadText = "\"exit\":" + std::to_string(exit) + ",\"map\":";
        mLink->Watch(flagText);
        mLink->Watch(loadText);
        SetFlag(own);
        MapLoadArgs load = { false, map_current_id(), map_current_id(), exit };
        EventSystemCallEvent(PortEventIds::OnMapLoaded, &load, __FILE__, __LINE__, "SlowLinkTest.cpp");
        mate.Send(FlagPacket(theirs));
        const std::string name = "renamed " + std::to_string(round);
        mate.Send({ { "type", "UPDATE_CLIENT_STATE" }, { "state", Teammate::State(name) } });
        const int64_t start = Now();
        const auto carried = [&] { return std::max(mLink->CarriedAt(flagText), mLink->CarriedAt(loadText)) - start; };
        const auto clientHas = [&] { return flags_progress_get(theirs) && mClient->GetClientName(mate.id) == name; };
        // The clock's time each way took, -1 until it has all.
        int64_t sent = -1;
        int64_t heard = -1;
        while ((sent < 0 || heard < 0) && Now() - start <= kMostDelayNs) {
            ASSERT_NO_FATAL_FAILURE(Frame());
            sent = sent < 0 && mLink->CarriedAt(flagText) >= 0 && mLink->CarriedAt(loadText) >= 0 ? carried() : sent;
            heard = heard < 0 && clientHas() ? Now() - start : heard;
        }
        EXPECT_GE(sent, 0) << "the client's flag and map load were late";
        EXPECT_GE(heard, 0) << "the teammate's flag and name were late";
        // Every teammate gets them from the room, once.
        const auto teammatesLacking = [&] {
            std::string lacking;
            for (const auto& other : mMates) {
                size_t loads = 0;
                for (const json& packet : other->FromClient("MAP_LOAD", Self())) {
                    loads += packet.value("exit", -1) == exit ? 1 : 0;
                }
                const size_t flags = other->FlagsFrom(Self(), own);
                if (flags != 1 || loads != 1) {
                    lacking += " teammate " + std::to_string(other->id) + ": " + std::to_string(flags) + " flags, " +
                               std::to_string(loads) + " map loads;";
                }
            }
            return lacking;
        };
        EXPECT_TRUE(sent < 0 || WaitWithin([&] { return teammatesLacking().empty(); }, kHangGuard,
                                           std::chrono::milliseconds(5)))
            << teammatesLacking();
        while (Now() - start < kRoundFrames / 2 * kFrameNs) {
            ASSERT_NO_FATAL_FAILURE(Frame());
        }
    }
    for (const auto& mate : mMates) {
        const size_t updates = mate->FromClient("PLAYER_UPDATE", Self()).size();
        EXPECT_GT(updates, mFrames / 4) << "the updates stopped";
        EXPECT_LT(updates, mFrames) << "all updates went out, more than the link carries";
        EXPECT_FALSE(mate->Closed());
    }
    EXPECT_EQ(mServer.AcceptedCount(), accepted) << "someone was cut and came back";
    EXPECT_EQ(Toasts(kLost), 0u);
}

// The link takes nothing of what the client writes, and the clock stands: a teammate's
// flag and new name reach the client all the same. Its own flag, set
// meanwhile, goes out once the link carries again.
TEST_F(SlowLinkTest, TheRoomIsHeardWhileTheUploadStandsStill) {
    Seat(7);
    Teammate& mate = *mMates.front();
    mLink->SetRates(0, ThrottledLink::kUnlimited);
    // More updates than the link and the client's socket hold: the writer waits.
    for (int frame = 0; frame < 45; frame++) {
        ASSERT_NO_FATAL_FAILURE(Frame());
    }
    ASSERT_GT(Waiting(), 0u);
    SetFlag(120);
    mate.Send(FlagPacket(121));
    mate.Send({ { "type", "UPDATE_CLIENT_STATE" }, { "state", mate.State("renamed") } });
    const int64_t stood = Now();
    EXPECT_TRUE(WaitWithin([&] {
        GameTurn();
        return flags_progress_get(121) && mClient->GetClientName(mate.id) == "renamed";
    })) << "the client heard nothing while its upload stood still";
    EXPECT_EQ(Now(), stood);
    EXPECT_EQ(mate.FlagsFrom(Self(), 120), 0u);

    mLink->SetRates(kSlowUpload, ThrottledLink::kUnlimited);
    EXPECT_GE(FramesUntil([&] { return mate.FlagsFrom(Self(), 120) == 1; }, kMostDelayNs), 0);
    EXPECT_EQ(Toasts(kLost), 0u);
}

// The link goes down for 40 s: a flag set just before, still in flight, is lost with
// it, a flag is set while the client waits out its pauses, and a teammate sets one
// meanwhile. After the next join the client has the teammate's flag, the teammate the
// client's, once, the room's team state holds both of the client's, and no team save,
// kept before the link went down or not, asked the player anything.
TEST_F(SlowLinkTest, ProgressSetWhileTheLinkIsDownReachesTheTeamOnceAfterTheNextJoin) {
    for (const bool saved : { false, true }) {
        SCOPED_TRACE(saved ? "with a saved team state" : "without a saved team state");
        const int32_t inFlight = saved ? 60 : 70;
        const int32_t meanwhile = inFlight + 1;
        const int32_t theirs = inFlight + 2;
        mMates.clear();
        Seat(1);
        Teammate& mate = *mMates.front();
        if (saved) {
            const size_t states = ReceivedOfType("UPDATE_TEAM_STATE").size();
            SaveFileSaveEvent save = {};
            EventSystemCallEvent(PortEventIds::OnSaveFileSave, &save, __FILE__, __LINE__, "SlowLinkTest.cpp");
            ASSERT_TRUE(WaitWithin([&] { return ReceivedOfType("UPDATE_TEAM_STATE").size() > states; }));
            ASSERT_FALSE(HoldsFlag(StoredTeamState()["state"], meanwhile));
        }
        mLink->SetRates(0, ThrottledLink::kUnlimited);
        SetFlag(inFlight);
        ASSERT_TRUE(WaitWithin([&] { return mLink->HoldsUpload("\"flag\":" + std::to_string(inFlight) + ","); }))
            << "the flag was written";
        const int32_t toasts = NewestToastId();
        mLink->Cut();
        // Lost, tried again and reset: the client waits out a pause.
        ASSERT_TRUE(WaitWithin([&] {
            GameTurn();
            return !mClient->IsConnected() && Clock()->Waiting() > 0;
        }));
        SetFlag(meanwhile);
        mate.Send(FlagPacket(theirs));
        // The client tries again after each pause, reset while the link is down.
        const int64_t down = Now();
        while (Now() - down < 40 * kSecondNs) {
            ASSERT_TRUE(Clock()->Advance(kSecondNs, 1));
            GameTurn();
        }
        EXPECT_FALSE(mClient->IsConnected());
        mLink->Restore();
        mLink->SetRates(ThrottledLink::kUnlimited, ThrottledLink::kUnlimited);
        const size_t states = mate.FromClient("UPDATE_TEAM_STATE", Self()).size();
        ASSERT_TRUE(SecondsUntil([&] { return Toasts(kBack, toasts) == 1; }, 60 * kSecondNs));
        // The room's answer brings the teammate's flag, and the merged file goes back.
        ASSERT_TRUE(WaitWithin([&] {
            GameTurn();
            return flags_progress_get(theirs) && mate.FlagsFrom(Self(), meanwhile) >= 1 &&
                   mate.FromClient("UPDATE_TEAM_STATE", Self()).size() > states;
        })) << "the teammate's flag came: " << flags_progress_get(theirs)
             << ", the client's flags that came: " << mate.FlagsFrom(Self(), meanwhile);
        EXPECT_TRUE(HoldsFlag(StoredTeamState()["state"], inFlight));
        EXPECT_TRUE(HoldsFlag(StoredTeamState()["state"], meanwhile));
        EXPECT_EQ(mate.FlagsFrom(Self(), meanwhile), 1u);
        EXPECT_EQ(mate.FlagsFrom(Self(), inFlight), 0u) << "the flag in flight came as a packet after all";
        EXPECT_TRUE(flags_progress_get(inFlight) && flags_progress_get(meanwhile)) << "the player lost a flag";
        EXPECT_EQ(NewPopups(), 0u) << "the team save asked the player";
        EXPECT_EQ(Toasts(kLost, toasts), 1u);
    }
}

// Flags set in one room wait behind the link; the player disables co-op, names another
// room and enables it again: none of them reaches the other room, as a packet or in its
// team's queue.
TEST_F(SlowLinkTest, NothingMeantForOneRoomReachesTheNext) {
    Seat(7);
    Teammate elsewhere(mServer.Port(), "ZQVelsewhere");
    ASSERT_NE(elsewhere.id, 0u);
    mLink->SetRates(0, ThrottledLink::kUnlimited);
    for (int frame = 0; frame < 45; frame++) {
        ASSERT_NO_FATAL_FAILURE(Frame());
    }
    for (int32_t flag = 200; flag < 210; flag++) {
        SetFlag(flag);
    }
    ASSERT_GE(Waiting(), 10u) << "the flags wait behind the link";

    mClient->Disable();
    CVarSetString("gRemote.Kelsto.RoomId", "elsewhere");
    mLink->SetRates(ThrottledLink::kUnlimited, ThrottledLink::kUnlimited);
    const size_t answers = mLog.CountContaining(spdlog::level::debug, "\"type\":\"ALL_CLIENT_STATE\"");
    mClient->Enable();
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        return mClient->IsConnected() &&
               mLog.CountContaining(spdlog::level::debug, "\"type\":\"ALL_CLIENT_STATE\"") > answers &&
               mServer.OnlineClients("ZQVelsewhere") == 2;
    }));
    // A marker after them: once it arrives, whatever was written before it has.
    mClient->SendJsonToRemote({ { "type", "MAP_LOAD" }, { "map", map_current_id() }, { "exit", 99 } });
    ASSERT_TRUE(WaitWithin([&] {
        GameTurn();
        for (const json& packet : elsewhere.FromClient("MAP_LOAD", Self())) {
            if (packet.value("exit", -1) == 99) {
                return true;
            }
        }
        return false;
    }));
    for (int32_t flag = 200; flag < 210; flag++) {
        EXPECT_EQ(elsewhere.FlagsFrom(Self(), flag), 0u) << flag;
    }
    elsewhere.Send({ { "type", "REQUEST_TEAM_STATE" }, { "targetTeamId", "default" } });
    const json answer = elsewhere.WaitFor("UPDATE_TEAM_STATE");
    ASSERT_TRUE(answer.contains("queue"));
    for (const json& queued : answer["queue"]) {
        const json packet = json::parse(queued.get<std::string>());
        EXPECT_NE(packet.value("type", ""), "SET_FLAG") << packet.dump();
    }
}

// More progress than the queue holds, over 1 Mbit/s: the overflow ends the connection to
// catch up, and every packet reaches the teammate once, in order.
TEST_F(SlowLinkTest, AnOverflowsCatchUpLosesNothing) {
    Seat(1);
    Teammate& mate = *mMates.front();
    // What the teammate sends while the client is away never reaches it.
    mAwaitReads = false;
    mLink->SetRates(kMegabitUpload, ThrottledLink::kUnlimited);
    const int32_t toasts = NewestToastId();
    constexpr size_t kProgress = Kelsto::kMaxOutgoingPackets + 800;
    for (size_t n = 0; n < kProgress; n++) {
        json packet = FlagPacket(41);
        packet["quiet"] = true;
        packet["n"] = n;
        mClient->SendJsonToRemote(std::move(packet));
    }
    EXPECT_EQ(Toasts(Kelsto::kBacklogToast, toasts), 1u);
    // The markers that came, in order, read as they come.
    std::vector<size_t> markers;
    size_t read = 0;
    const auto allCame = [&] {
        const std::vector<json>& packets = mate.Packets();
        for (; read < packets.size(); read++) {
            if (packets[read].value("type", "") == "SET_FLAG" && packets[read].contains("n")) {
                markers.push_back(packets[read]["n"].get<size_t>());
            }
        }
        return markers.size() >= kProgress;
    };
    // Steps of the link's bucket, a tenth of a second.
    ASSERT_GE(FramesUntil(allCame, 60 * kSecondNs, kSecondNs / 10), 0) << markers.size() << " of " << kProgress << " came";
    std::vector<size_t> inOrder(kProgress);
    std::iota(inOrder.begin(), inOrder.end(), size_t { 0 });
    EXPECT_EQ(markers, inOrder);
    EXPECT_EQ(Toasts(kBack, toasts), 1u);
}

} // namespace

} // namespace slow_link_test
} // namespace qztest
