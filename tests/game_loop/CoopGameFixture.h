#pragma once
// A co-op client in a room of our loopback server over a game that stands on one map:
// the seams answer the game mode and the current map, the test's thread plays the game
// thread (GameTurn: the posted tasks, then the frame event), and other players can be
// seated in the client's table without a connection of their own. The client is the
// process-wide one; each case runs in a process of its own.
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/EngineVersion.h"
#include "port/Game.h"
#include "port/Network/Kelsto.h"
#include "support/ContextFixture.h"
#include "support/GameLoopHarness.h"
#include "support/KelstoTestServer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace qztest {

class CoopGameTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mContext.Get()->InitEventSystem());
        PortEnhancements_RegisterEventNames();
        Seams().gameMode = 0;
        Seams().currentMap = 2;
        ASSERT_TRUE(mServer.Start());
        CVarSetString("gRemote.Kelsto.Host", "127.0.0.1");
        CVarSetInteger("gRemote.Kelsto.Port", mServer.Port());
        CVarSetString("gRemote.Kelsto.RoomId", "hooks");
        mClient.RegisterHooks();
        mClient.Enable();
        ASSERT_TRUE(WaitWithin([&] {
            GameTurn();
            return mClient.IsSyncingItemsAndFlags() && Kelsto_RegisteredHookCount() == 36 &&
                   mClient.clientId.load() != 0;
        }));
    }

    void TearDown() override {
        mClient.Disable();
        Game_DrainGameThreadTasks();
    }

    static void GameTurn() {
        Game_DrainGameThreadTasks();
        GameFrameUpdateArgs args = {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &args, __FILE__, __LINE__, "CoopGameFixture.h");
    }

    // Another player of the room, online with a save loaded, on map.
    void Seat(uint32_t id, int32_t map) {
        KelstoClientState& state = mClient.clients[id];
        state.clientId = id;
        state.clientVersion = EngineVersion_Commit();
        state.name = "Peer" + std::to_string(id);
        state.online = true;
        state.isSaveLoaded = true;
        state.map = map;
        mClient.SyncPuppetsWithClients();
        mClient.RefreshPuppet(id);
    }

    // Sends a marker after what the client queued and waits until the server has it, so
    // that everything queued before has arrived; then the packets of those types that
    // arrived since the last call, oldest first.
    std::vector<nlohmann::json> Arrived(const std::vector<std::string>& types) {
        const int marker = ++mMarkers;
        mClient.SendJsonToRemote({ { "type", "PLAYER_SFX" }, { "marker", marker } });
        std::vector<nlohmann::json> all;
        EXPECT_TRUE(WaitWithin([&] {
            all = mServer.Received();
            for (const nlohmann::json& packet : all) {
                if (packet.value("marker", 0) == marker) {
                    return true;
                }
            }
            return false;
        }));
        std::vector<nlohmann::json> found;
        for (size_t i = mSeen; i < all.size(); i++) {
            for (const std::string& type : types) {
                if (all[i].value("type", "") == type) {
                    found.push_back(all[i]);
                }
            }
        }
        mSeen = all.size();
        return found;
    }

    // Queues packets as the transport does and lets a frame dispatch them.
    void FromRoom(const std::vector<nlohmann::json>& packets) {
        {
            std::lock_guard<std::mutex> lock(mClient.incomingMutex);
            mClient.incomingPackets.insert(mClient.incomingPackets.end(), packets.begin(), packets.end());
        }
        GameTurn();
    }

    ContextScope mContext;
    KelstoTestServer mServer;
    // The process-wide client, made in SetUp.
    Kelsto& mClient = *[] {
        Kelsto_Create();
        return Kelsto_GetInstance();
    }();
    int mMarkers = 0;
    size_t mSeen = 0;
};

} // namespace qztest
