// The co-op client's received packets reach their handlers from the game's own frame:
// the game thread runs the connection's posted work at the start of a turn, and the
// frame event of the game's tick dispatches what the room sent.
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Game.h"
#include "port/Network/Kelsto.h"
#include "support/GameLoopHarness.h"
#include "support/KelstoTestServer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <string>

namespace coop_frame_test {

namespace {

using namespace std::string_literals;

TEST(CoopFrameTest, TheGamesFrameHandsTheRoomsPacketsToTheirHandlers) {
    qztest::KelstoTestServer server;
    ASSERT_TRUE(server.Start());
    qztest::GameLoopHarness game;
    game.Boot();
    CVarSetString("gRemote.Kelsto.Host", "127.0.0.1");
    CVarSetInteger("gRemote.Kelsto.Port", server.Port());
    CVarSetString("gRemote.Kelsto.RoomId", "frame");

    Kelsto client;
    client.Enable();
    ASSERT_TRUE(qztest::WaitWithin([&] { return server.OnlineClients("ZQVframe") == 1; }));
    KelstoRoomState room;
    room.syncItemsAndFlags = 1;
    client.SetRoomState(room);
    server.SendRaw("{\"type\":\"DISABLE_KELSTO\"}\0"s);

    // Turn by turn, as the game thread does: posted work first, then the frame.
    bool turned = true;
    const auto turn = [&] {
        game.OnGameThread(Game_DrainGameThreadTasks);
        turned = turned && game.RunTurns(1);
    };
    EXPECT_TRUE(qztest::WaitWithin([&] {
        turn();
        return !turned || !client.IsEnabled();
    }));
    EXPECT_TRUE(turned);
    EXPECT_FALSE(client.IsConnected());
    turn();
}

} // namespace

}  // namespace coop_frame_test
