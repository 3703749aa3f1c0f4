// What a co-op client tells the room and learns from it, over loopback against our room
// server: the handshake and the id it keeps, the client list with its player numbers
// and toasts, the owner's room settings with the romhack and randomizer checks, and
// the bounds on what the room sends.
#include "CoopFixture.h"
#include "port/EngineVersion.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "port/UI/QuorvaneModalWindow.h"
#include "support/FakeGameServices.h"

namespace qztest {
namespace room_state_test {

namespace {

using namespace std::string_literals;
using nlohmann::json;

// Every case drives one real client against the fixture's server. Connect opens the session and
// waits until joining is over, Deliver sends a packet from the server's side and runs a game turn,
// and the checks then read the client's tables, the toasts, the popups or what the server
// received. Counts are taken before an action and compared after it, since the log, the toasts and
// the popups add up over a case.
class RoomStateTest : public CoopTest {
  protected:
    void SetUp() override {
        CoopTest::SetUp();
        UseServer("abc");
        // The popup list is reached through the class, not through an object of this case, so it
        // may hold popups already. NewPopups leaves out as many as are counted here.
        mPopupsBefore = QuorvaneModalWindow::GetPopupCount();
    }

    // The order matters: the client is disabled first, then the tasks left for the game thread run
    // while the client still exists, and after that it is destroyed. The slot goes back to -1
    // because slot 0 may point at mRecord, which ends with the case.
    void TearDown() override {
        mClient->Disable();
        Game_DrainGameThreadTasks();
        mClient.reset();
        Rando_SetCurrentSlot(-1);
        CoopTest::TearDown();
    }

    // Reads its three counts before Enable, so the waits below look for something new and not for
    // traces of an earlier connection. A failed ASSERT in here leaves just this helper, and the
    // case that called it runs on.
    void Connect() {
        const size_t handshakes = ReceivedOfType("HANDSHAKE").size();
        const size_t answers = AllClientStates();
        const size_t applied = Toasts("Save updated from team");
        mClient->Enable();
        ASSERT_TRUE(WaitWithin([&] { return ReceivedOfType("HANDSHAKE").size() == handshakes + 1 && AllClientStates() > answers; }));
        // The wait above sees the client list arrive; this turn lets the game thread handle it.
        GameTurn();
        // A room that shares items and flags sends the team's save asked for on joining;
        // it is applied before the case goes on.
        if (!Kelsto_IsGlobalRoom()) {
            // The turn is inside the condition because a save that has arrived still needs a game
            // turn before its toast shows. Waiting without turns could time out with the save in
            // the queue.
            ASSERT_TRUE(WaitWithin([&] {
                GameTurn();
                return Toasts("Save updated from team") > applied;
            }));
        }
    }

    // Counted from the client's debug log, since this message travels from the server to the
    // client and ReceivedOfType covers the other direction.
    size_t AllClientStates() { return mLog.CountContaining(spdlog::level::debug, "\"type\":\"ALL_CLIENT_STATE\""); }

    // The packet from the server, received and dispatched.
    void Deliver(const json& packet) {
        // A zero byte ends each message. The s suffix is needed: as a plain C string "\0" is
        // empty, and nothing would be appended.
        mServer.SendRaw(packet.dump() + "\0"s);
        // Waiting for this packet itself: the room's own packets may be queued before it.
        ASSERT_TRUE(WaitWithin([&] { return IsQueued(*mClient, packet); }));
        // Comes after the wait, so that the packet is in the queue when the turn runs and a case
        // can check its effect as soon as Deliver returns.
        GameTurn();
    }

    // A file of the randomizer with that seed in slot 0, published as the frame does.
    void PlayRandoFile(uint32_t seed) {
        mRecord = SaveBuffer {};
        mGame.records[0] = &mRecord;
        RandoRecord_SetFileType(mRecord, kRandoFileType);
        // The record keeps the seed signed. A seed of (1u << 31) + 5, which is 2147483653, is
        // stored as -2147483643.
        RandoRecord_SetSeedId(mRecord, static_cast<int32_t>(seed));
        Rando_SetCurrentSlot(0);
        mClient->PublishLocalGame();
    }

    // Takes the packet by value, so a case can derive several broken variants from one base
    // without changing it. Calls nest to change more than one key, and a key that is absent is
    // added.
    static json With(json base, const char* key, json value) {
        base[key] = std::move(value);
        return base;
    }

    // Holds just what the cases have in common. Keys such as "self", "map" or "seed" are put on
    // top with With, and the version is this build's own.
    static json Entry(uint32_t id, const char* name, bool online) {
        return { { "clientId", id }, { "name", name }, { "online", online }, { "clientVersion", EngineVersion_Commit() } };
    }

    // A complete room state in which neither the romhack nor the randomizer is set, so a case
    // switches on exactly the mismatch it is about. The owner is the parameter because it decides
    // whether the client adopts its own game or warns.
    static json RoomState(uint32_t owner) {
        return { { "ownerClientId", owner }, { "pvpMode", 1 },          { "showLocationsMode", 2 },
                 { "teleportMode", 1 },      { "syncItemsAndFlags", 1 }, { "shareConsumables", 0 },
                 { "isRomHack", false },     { "romhackName", "Vanilla" }, { "isRando", false },
                 { "seed", 0 } };
    }

    // Returns copies of the popups added since SetUp. The min keeps the start inside the list if
    // it has shrunk: with 3 before and 2 now, it begins at the end and the result is empty.
    std::vector<ModalPopup> NewPopups() const {
        const std::vector<ModalPopup> all = QuorvaneModalWindow::GetPopups();
        return { all.begin() + static_cast<std::ptrdiff_t>(std::min(mPopupsBefore, all.size())), all.end() };
    }

    FakeGameServices mGame;
    // mGame.records[0] points here once PlayRandoFile has run, so it has to live as long as the
    // client may read the slot.
    SaveBuffer mRecord {};
    size_t mPopupsBefore = 0;
    // Declared after mGame, and members are built in that order, so the game services exist before
    // the client does. It stays idle until Connect enables it, when UseServer has already chosen
    // the room.
    std::unique_ptr<Kelsto> mClient = std::make_unique<Kelsto>();
};

TEST_F(RoomStateTest, TheOwnIdFromTheSelfEntryIsKeptAndPresentedAtTheNextHandshake) {
    // With 0 stored, the first handshake has no earlier id to present, which the check on
    // "clientId" below relies on.
    CVarSetInteger("gRemote.Kelsto.LastClientId", 0);
    Connect();
    const json first = ReceivedOfType("HANDSHAKE").at(0);
    EXPECT_EQ(first["roomId"], "ZQVabc");
    EXPECT_EQ(first["clientId"], 0);

    // The same entry comes without "self" and then with it; the id is checked after the second
    // list.
    Deliver({ { "type", "ALL_CLIENT_STATE" }, { "state", json::array({ Entry(7, "Me", true) }) } });
    Deliver({ { "type", "ALL_CLIENT_STATE" },
              { "state", json::array({ With(Entry(7, "Me", true), "self", true) }) } });
    EXPECT_EQ(CVarGetInteger("gRemote.Kelsto.LastClientId", 0), 7);
    EXPECT_EQ(mClient->clientId.load(), 7u);
    EXPECT_TRUE(mClient->clients.at(7).self);

    // Nothing calls Enable again: the client has to come back by itself, and its second handshake
    // must carry the 7 learned from the list in place of the 0 set at the start.
    mServer.CloseAll();
    ASSERT_TRUE(WaitWithin([&] { return ReceivedOfType("HANDSHAKE").size() == 2; }));
    EXPECT_EQ(ReceivedOfType("HANDSHAKE").at(1)["clientId"], 7);
}

TEST_F(RoomStateTest, TheRoomIdNeverReachesTheLog) {
    Connect();
    // Shows that the handshake was logged with the id masked. Without it, the two zero counts
    // below would also hold if nothing had been logged.
    EXPECT_GE(mLog.CountContaining(spdlog::level::debug, "\"roomId\":\"***\""), 1u);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::trace, "ZQVabc"), 0u);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::debug, "ZQVabc"), 0u);
}

TEST_F(RoomStateTest, OnlineEntriesAreNumberedInListOrderAndAnnounced) {
    Connect();
    Deliver({ { "type", "ALL_CLIENT_STATE" },
              { "state", json::array({ Entry(4, "Ysolde", true), Entry(2, "Brannoc", false), Entry(9, "Tamsin", true) }) } });
    // Numbers follow the order of the list, not the ids, and an offline entry uses none up: 4 gets
    // 1, 2 stays at 0, and 9 gets 2. All three are still kept and published.
    EXPECT_EQ(mClient->clients.at(4).playerNumber, 1u);
    EXPECT_EQ(mClient->clients.at(2).playerNumber, 0u);
    EXPECT_EQ(mClient->clients.at(9).playerNumber, 2u);
    EXPECT_EQ(Toasts("Connected"), 2u);
    EXPECT_EQ(mClient->GetPublishedClients().size(), 3u);

    // Known and now offline: announced and removed; missing from the list: removed quietly.
    Deliver({ { "type", "ALL_CLIENT_STATE" }, { "state", json::array({ Entry(4, "Ysolde", false) }) } });
    EXPECT_EQ(Toasts("Disconnected"), 1u);
    EXPECT_TRUE(mClient->clients.empty());
    EXPECT_TRUE(mClient->GetPublishedClients().empty());
}

// A peer's name heads its toast on one line, its control bytes written out.
TEST_F(RoomStateTest, AForgedNameIsAnnouncedEscaped) {
    Connect();
    // The hex escape ends at '[', which is no hex digit, so the name holds one escape byte
    // followed by the plain text "[2J".
    const json forged = Entry(4, "Wyn\n[error] forged\x1b[2J", true);
    Deliver({ { "type", "ALL_CLIENT_STATE" }, { "state", json::array({ forged }) } });
    const std::vector<Notification::Options> toasts = ToastsAfter(mToastsBefore);
    // Has to stop the case when the toast is missing, as connected would then be the end iterator
    // and is dereferenced below.
    ASSERT_EQ(Toasts("Connected"), 1u);
    const auto connected = std::find_if(toasts.begin(), toasts.end(), [](const Notification::Options& toast) {
        return toast.message == "Connected";
    });
    EXPECT_EQ(connected->prefix, "Wyn\\n[error] forged\\x1B[2J");
}

TEST_F(RoomStateTest, InThePublicRoomNobodyIsAnnouncedAndTagsShowPlayerNumbers) {
    // Replaces the room chosen in SetUp, and must come before Connect, which joins the room that
    // is set at that time.
    UseServer("zqv-global");
    Connect();
    Deliver({ { "type", "ALL_CLIENT_STATE" },
              { "state", json::array({ Entry(4, "Ysolde", false), Entry(5, "Brannoc", true) }) } });
    EXPECT_EQ(Toasts("Connected"), 0u);
    // Client 5 is the first online entry and so number 1. Client 4 is offline with number 0, which
    // leaves the bare word, and 77 is not in the table, which gives an empty tag.
    EXPECT_EQ(mClient->GetNametagText(5), "Player 1");
    EXPECT_EQ(mClient->GetNametagText(4), "Player");
    EXPECT_EQ(mClient->GetNametagText(77), "");
    // Just the setting changes, with no new connection or list: the tag follows the room set at
    // the time of the call.
    CVarSetString("gRemote.Kelsto.RoomId", "abc");
    EXPECT_EQ(mClient->GetNametagText(5), "Brannoc");
}

// Each list breaks one bound; none changes the table.
TEST_F(RoomStateTest, AClientListThatBreaksABoundChangesNothing) {
    Connect();
    Deliver({ { "type", "ALL_CLIENT_STATE" }, { "state", json::array({ Entry(3, "Orrin", true) }) } });
    json tooMany = json::array();
    for (uint32_t id = 1; id <= Kelsto::kMaxClients + 1; id++) {
        tooMany.push_back(Entry(id, "x", true));
    }
    // In the rows with two entries a valid entry 4 stands before the bad one. A client that stored
    // entries while reading them would keep 4 and fail the size check, so the whole list has to be
    // read before the table is touched.
    const json cases[] = {
        tooMany,
        json::array({ Entry(4, "a", true), With(Entry(5, "b", true), "map", 1LL << 40) }),
        json::array({ Entry(4, "a", true), With(Entry(5, "b", true), "seed", -1) }),
        json::array({ Entry(4, "a", true), With(Entry(5, "b", true), "name", 12) }),
        json::array({ Entry(4, "a", true), With(Entry(5, "b", true), "clientId", 2.5) }),
        json::array({ Entry(4, "a", true), "not an entry" }),
        json::object(),
    };
    // Read once and then raised by one per list, so each list must log exactly one error; a list
    // that is dropped silently fails as well.
    size_t errors = mLog.CountContaining(spdlog::level::err, "[Kelsto] Exception while processing incoming packet");
    for (const json& list : cases) {
        Deliver({ { "type", "ALL_CLIENT_STATE" }, { "state", list } });
        EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "[Kelsto] Exception while processing incoming packet"),
                  ++errors);
        ASSERT_EQ(mClient->clients.size(), 1u) << list.dump().substr(0, 80);
        EXPECT_EQ(mClient->clients.at(3).name, "Orrin");
    }
}

TEST_F(RoomStateTest, LongTextsFromPeersAreCutAtACharacterBoundary) {
    Connect();
    // The two-byte letter starts on the last byte that the limit allows and ends one past it.
    // Cutting at the limit would leave half a letter, so the whole letter goes and the text ends
    // one byte short of the limit.
    std::string name(Kelsto::kMaxPeerTextBytes - 1, 'a');
    name += "\xc3\xa9tail";
    Deliver({ { "type", "ALL_CLIENT_STATE" }, { "state", json::array({ Entry(3, name.c_str(), true) }) } });
    EXPECT_EQ(mClient->clients.at(3).name, std::string(Kelsto::kMaxPeerTextBytes - 1, 'a'));
}

TEST_F(RoomStateTest, AClientStateUpdateChangesAKnownClientOnly) {
    Connect();
    Deliver({ { "type", "ALL_CLIENT_STATE" }, { "state", json::array({ Entry(3, "Orrin", true) }) } });
    // The state inside carries clientId 0 while the packet names 3. The outer id picks the client,
    // and the entry keeps its id and its player number.
    Deliver({ { "type", "UPDATE_CLIENT_STATE" }, { "clientId", 3 },
              { "state", With(Entry(0, "Orrin II", true), "map", 12) } });
    // Client 8 is not in the table, and an update must not add it, hence the size of 1 below.
    Deliver({ { "type", "UPDATE_CLIENT_STATE" }, { "clientId", 8 }, { "state", { { "name", "Stranger" } } } });
    Deliver({ { "type", "GAME_COMPLETE" }, { "clientId", 3 } });
    ASSERT_EQ(mClient->clients.size(), 1u);
    const KelstoClientState& state = mClient->clients.at(3);
    EXPECT_EQ(state.name, "Orrin II");
    EXPECT_EQ(state.map, 12);
    EXPECT_EQ(state.clientId, 3u);
    EXPECT_EQ(state.playerNumber, 1u);
    EXPECT_TRUE(state.isGameComplete);
}

TEST_F(RoomStateTest, ARoomStateAppliesWholeOrNotAtAll) {
    Connect();
    Deliver({ { "type", "UPDATE_ROOM_STATE" }, { "state", RoomState(40) } });
    ASSERT_EQ(mClient->GetRoomState().ownerClientId, 40u);
    ASSERT_EQ(mClient->GetRoomState().showLocationsMode, 2);

    // Every broken state names owner 41 and the one already applied names 40, so an owner of 41
    // would give away a state taken in part. The rows are a missing key, a mode of 300, a number
    // for a bool and a text for the seed.
    json missing = RoomState(41);
    missing.erase("teleportMode");
    const json cases[] = { missing,
                           With(RoomState(41), "pvpMode", 300),
                           With(RoomState(41), "isRomHack", 1),
                           With(RoomState(41), "seed", "9") };
    for (const json& state : cases) {
        Deliver({ { "type", "UPDATE_ROOM_STATE" }, { "state", state } });
        EXPECT_EQ(mClient->GetRoomState().ownerClientId, 40u) << state.dump();
        EXPECT_EQ(mClient->GetRoomState().showLocationsMode, 2) << state.dump();
    }
    // A bool is accepted for a mode and read as 1, although a number for the bool "isRomHack" was
    // refused above.
    Deliver({ { "type", "UPDATE_ROOM_STATE" }, { "state", With(RoomState(41), "pvpMode", true) } });
    EXPECT_EQ(mClient->GetRoomState().ownerClientId, 41u);
    EXPECT_EQ(mClient->GetRoomState().pvpMode, 1);
}

TEST_F(RoomStateTest, TheOwnerMakesTheRoomFollowItsRandomizerSeed) {
    Connect();
    PlayRandoFile(5);
    // The server gave this id on joining. Naming it as the owner below makes this client the one
    // that decides.
    const uint32_t own = mClient->clientId.load();
    ASSERT_NE(own, 0u);
    // Counted before the packet is delivered, so that an update sent earlier does not pass for the
    // answer.
    const size_t updates = ReceivedOfType("UPDATE_ROOM_STATE").size();
    Deliver({ { "type", "UPDATE_ROOM_STATE" },
              { "state", With(With(RoomState(own), "isRando", true), "seed", 9) } });
    // The room said 9 and the open file holds 5: the owner corrects the room, tells the server
    // once and gets a toast where another player would get a popup.
    EXPECT_EQ(mClient->GetRoomState().seed, 5u);
    EXPECT_EQ(Toasts("Room now set to randomizer seed 5"), 1u);
    ASSERT_TRUE(WaitWithin([&] { return ReceivedOfType("UPDATE_ROOM_STATE").size() == updates + 1; }));
    EXPECT_EQ(ReceivedOfType("UPDATE_ROOM_STATE").back()["state"]["seed"], 5);
    EXPECT_TRUE(NewPopups().empty());
}

TEST_F(RoomStateTest, AnotherPlayerIsWarnedOnceWithTheSeedsSigned) {
    Connect();
    // This seed does not fit a signed 32-bit number: 2147483653 - 4294967296 = -2147483643, the
    // form that the popup and the warning key show.
    PlayRandoFile((1u << 31) + 5);
    const json room = With(With(RoomState(9999), "isRando", true), "seed", 9);
    Deliver({ { "type", "UPDATE_ROOM_STATE" }, { "state", room } });
    Deliver({ { "type", "UPDATE_ROOM_STATE" }, { "state", room } });
    const std::vector<ModalPopup> popups = NewPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "Randomizer Mismatch Warning");
    EXPECT_NE(popups[0].message.find("Your seed:  -2147483643\n    Room seed:  9"), std::string::npos);
    EXPECT_EQ(popups[0].button1, "OK");
    EXPECT_EQ(popups[0].button2, "");
    EXPECT_EQ(mClient->GetRoomState().seed, 9u);
    // The key joins the room's side and the player's side, each as the randomizer flag and the
    // seed. The second, equal packet gives the same key, so it opens no second popup.
    EXPECT_EQ(mClient->lastRandoWarning, "1:9|1:-2147483643");

    // Another room seed is another mismatch.
    Deliver({ { "type", "UPDATE_ROOM_STATE" }, { "state", With(room, "seed", 10) } });
    EXPECT_EQ(NewPopups().size(), 2u);
}

TEST_F(RoomStateTest, ARomhackMismatchWarnsOthersAndTheOwnerAdoptsItsOwnGame) {
    Connect();
    const json hack = With(With(RoomState(9999), "isRomHack", true), "romhackName", "Gloomvale");
    // Sent twice, and one popup is expected: a mismatch already warned of is not shown again.
    Deliver({ { "type", "UPDATE_ROOM_STATE" }, { "state", hack } });
    Deliver({ { "type", "UPDATE_ROOM_STATE" }, { "state", hack } });
    ASSERT_EQ(NewPopups().size(), 1u);
    EXPECT_EQ(NewPopups()[0].title, "Romhack Mismatch Warning");
    EXPECT_EQ(mClient->GetRoomState().romhackName, "Gloomvale");

    const uint32_t own = mClient->clientId.load();
    // The same room, now owned by this client. It puts its own game's name in place of the room's,
    // with a toast, and the popup count stays at 1.
    Deliver({ { "type", "UPDATE_ROOM_STATE" }, { "state", With(hack, "ownerClientId", own) } });
    EXPECT_EQ(mClient->GetRoomState().romhackName, mClient->GetLocalGame().gameName);
    EXPECT_EQ(Toasts("Room now set to " + mClient->GetLocalGame().gameName), 1u);
    EXPECT_EQ(NewPopups().size(), 1u);
}

TEST_F(RoomStateTest, ThePublicRoomKeepsEveryModeOff) {
    UseServer("zqv-global");
    Connect();
    // Two keys are enough here, while a private room refuses a state that lacks "teleportMode".
    // The owner is taken over, but the 1 for syncItemsAndFlags is not.
    Deliver({ { "type", "UPDATE_ROOM_STATE" }, { "state", { { "ownerClientId", 12 }, { "syncItemsAndFlags", 1 } } } });
    const KelstoRoomState room = mClient->GetRoomState();
    EXPECT_EQ(room.ownerClientId, 12u);
    EXPECT_EQ(room.syncItemsAndFlags, 0);
    EXPECT_EQ(room.showLocationsMode, 0);
}

} // namespace

}  // namespace room_state_test
} // namespace qztest
