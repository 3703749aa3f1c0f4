#pragma once
// What the co-op tests share: a framework context with its console variables and event
// system and the port's event names, the log captured, our loopback room server, and
// waits for what the client's threads make true. The test's own thread plays the game
// thread: GameTurn runs the posted tasks and raises the frame event.
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Game.h"
#include "port/Network/Kelsto.h"
#include "port/UI/Notification.h"
#include "support/ContextFixture.h"
#include "support/KelstoTestServer.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/NewToasts.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qztest {

class CoopTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mContext.Get()->InitEventSystem());
        PortEnhancements_RegisterEventNames();
        ASSERT_TRUE(mServer.Start());
        mToastsBefore = NewestToastId();
    }

    void TearDown() override {
        // What the client posted runs before the next test's.
        Game_DrainGameThreadTasks();
    }

    // Points the console variables at our server, in a room of its own, or at a port that
    // leads to it.
    void UseServer(const std::string& room = "test-room", uint16_t port = 0) {
        CVarSetString("gRemote.Kelsto.Host", "127.0.0.1");
        CVarSetInteger("gRemote.Kelsto.Port", port != 0 ? port : mServer.Port());
        CVarSetString("gRemote.Kelsto.RoomId", room.c_str());
    }

    static void GameTurn() {
        Game_DrainGameThreadTasks();
        GameFrameUpdateArgs args = {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &args, __FILE__, __LINE__, "CoopFixture.h");
    }

    // True once the client's receive thread has queued this very packet for a frame.
    static bool IsQueued(Kelsto& client, const nlohmann::json& packet) {
        std::lock_guard<std::mutex> lock(client.incomingMutex);
        return std::find(client.incomingPackets.begin(), client.incomingPackets.end(), packet) !=
               client.incomingPackets.end();
    }

    // Packets of that type the server received, oldest first.
    std::vector<nlohmann::json> ReceivedOfType(const std::string& type) {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& packet : mServer.Received()) {
            if (packet.value("type", "") == type) {
                found.push_back(packet);
            }
        }
        return found;
    }

    // Toasts still queued whose message is text: those emitted since the test began, or
    // since the toast of id `after`. The queue keeps only the newest few, so a case counts
    // from a point after which it emits no more than those.
    size_t Toasts(const std::string& text) const { return Toasts(text, mToastsBefore); }
    static size_t Toasts(const std::string& text, int32_t after) {
        const std::vector<Notification::Options> all = ToastsAfter(after);
        return std::count_if(all.begin(), all.end(),
                             [&](const Notification::Options& toast) { return toast.message == text; });
    }

    ContextScope mContext;
    LogCapture mLog;
    // On a clock that moves only when a case moves it: no join deadline or stalled
    // reader's close comes by itself, however slowly a case runs.
    KelstoTestServer mServer { std::make_shared<ManualClock>() };
    int32_t mToastsBefore = -1;
};

} // namespace qztest
