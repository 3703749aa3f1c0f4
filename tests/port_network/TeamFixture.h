#pragma once
// A client of the game's own in one room of our server with one teammate, "Bo" (id 5),
// on the same map: what the teammate sends arrives through the server and one frame
// dispatches it; what the client sends is read back from the server. The client's clock
// moves only when a case moves it, so no back-off or pace ends by itself however slowly
// a case runs. Teardown forgets what the team left in the game and in the co-op stores.
#include "CoopFixture.h"
#include "core2/actor/abilityprogress.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zv/playerquery.h"
#include "port/EngineVersion.h"
#include "port/GameStatus.h"
#include "port/Network/KelstoGame.h"
#include "port/Network/Kelsto/Packets/ProgressShared.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "support/FakeGameServices.h"
#include "support/ManualClock.h"

namespace qztest {

using namespace std::string_literals;
using nlohmann::json;

constexpr uint32_t kTeammate = 5;
// A map of level 3 (puzzle 3 is tracked on every map of level 4, which holds map 16).
constexpr int32_t kMap = 7;

class TeamTest : public CoopTest {
  protected:
    void SetUp() override {
        CoopTest::SetUp();
        UseServer("progress", ClientPort());
        CVarSetString("gRemote.Kelsto.TeamId", "default");
        CVarSetInteger("gRemote.Kelsto.Notifications", 1);
        ObjectSync_Init();
        PuzzleStep_Init();
        ScopedFlags_Init();
        PlinketSpawn_Init();
        mGame.map = kMap;
        Kelsto_Create(Clock());
        // An hour after the last case: what it was paced by or backed off from is over.
        ASSERT_TRUE(Clock()->Advance(kHourNs, 0));
        mClient = Kelsto_GetInstance();
        mClient->RegisterHooks();
        mClient->pendingTeleportTarget = 0;
        Connect();
        Share(1, 0);
        KelstoClientState& mate = mClient->clients[kTeammate];
        mate.clientId = kTeammate;
        mate.name = "Bo";
        mate.teamId = "default";
        mate.online = true;
        mate.isSaveLoaded = true;
        mate.map = kMap;
        mate.clientVersion = EngineVersion_Commit();
    }

    // The port the client connects to: the server's own, unless a case puts a link between.
    virtual uint16_t ClientPort() { return mServer.Port(); }

    void TearDown() override {
        mClient->Disable();
        Game_DrainGameThreadTasks();
        mClient->UnregisterHooks();
        // What the team left behind goes with the save it belonged to.
        MapLoadArgs load = { false, kMap, kMap, 0 };
        EventSystemCallEvent(PortEventIds::OnSaveLoad, &load, __FILE__, __LINE__, "TeamFixture.h");
        EventSystemCallEvent(PortEventIds::OnMapLoad, &load, __FILE__, __LINE__, "TeamFixture.h");
        ability_set_optional_event(3, 0, 0);
        flags_progress_clear_all();
        flags_global_clear_all();
        flags_level_clear();
        flags_map_clear();
        puzzlepiece_clear_all();
        for (const int32_t item : { 13, 24, 28, 31, 32, 33, 34, 35, 38 }) {
            gamestate_item_set_ex(item, 0, 0);
        }
        Rando_SetCurrentSlot(-1);
        CoopTest::TearDown();
    }

    void Connect() {
        const size_t answers = mLog.CountContaining(spdlog::level::debug, "\"type\":\"ALL_CLIENT_STATE\"");
        mClient->Enable();
        ASSERT_TRUE(WaitWithin(
            [&] { return mLog.CountContaining(spdlog::level::debug, "\"type\":\"ALL_CLIENT_STATE\"") > answers; }));
        // The room's sync asks for the team save; the team's empty one is applied first.
        ASSERT_TRUE(WaitWithin([&] {
            GameTurn();
            return Toasts("Save updated from team") >= 1;
        }));
    }

    void Share(uint8_t teleportMode, uint8_t consumables) {
        KelstoRoomState room;
        room.syncItemsAndFlags = 1;
        room.teleportMode = teleportMode;
        room.shareConsumables = consumables;
        mClient->SetRoomState(room);
    }

    // The packet from the teammate arrives and one frame dispatches it.
    void Deliver(json packet) {
        if (!packet.contains("clientId")) {
            packet["clientId"] = kTeammate;
        }
        mServer.SendRaw(packet.dump() + "\0"s);
        // Waiting for this packet itself: the room sends the client's own team states
        // back, and they may be queued just before it.
        ASSERT_TRUE(WaitWithin([&] { return IsQueued(*mClient, packet); }));
        GameTurn();
    }

    // Packets of the type the client sent, once its sending thread has had time to.
    size_t SentOfType(const std::string& type) {
        // A marker after them: once the server holds it, it holds what came before.
        const size_t markers = ReceivedOfType("MAP_LOAD").size();
        mClient->SendJsonToRemote({ { "type", "MAP_LOAD" }, { "map", kMap }, { "exit", 0 } });
        EXPECT_TRUE(WaitWithin([&] { return ReceivedOfType("MAP_LOAD").size() > markers; }));
        return ReceivedOfType(type).size();
    }

    size_t Errors(const std::string& text) { return mLog.CountContaining(spdlog::level::err, text); }

    static json Flag(const char* type, int32_t space, int64_t flag) {
        return { { "type", type }, { "flagSpace", space }, { "flag", flag } };
    }

    void PlayRandoFile() {
        mRecord = SaveBuffer {};
        mGame.records[0] = &mRecord;
        RandoRecord_SetFileType(mRecord, kRandoFileType);
        Rando_SetCurrentSlot(0);
    }

    // The process-wide client's clock, made with the client by the first case.
    static const std::shared_ptr<ManualClock>& Clock() {
        static const auto clock = std::make_shared<ManualClock>();
        return clock;
    }
    static constexpr int64_t kHourNs = 3'600'000'000'000;

    FakeGameServices mGame;
    SaveBuffer mRecord {};
    // The process-wide client, which the game's hooks reach.
    Kelsto* mClient = nullptr;
};

} // namespace qztest
