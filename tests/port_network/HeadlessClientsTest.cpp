// Two co-op clients as separate programs (kelsto-headless) in one room of our server:
// both connect and list each other, the owner's room settings reach the other, both
// live through the server's restart with one toast each way, and a packet held while
// the server stood still reaches the other client once; each sees one puppet of the
// other follow where the other player walks; a progress flag set and a puzzle piece
// collected by one appear on the other once, with the teammate's toast; a client that
// joins late takes the team's save, keeping its own earlier file beside it; and one
// changes rooms as the Network page does.
#include "HeadlessClient.h"
#include "support/KelstoTestServer.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qztest {
namespace headless_clients_test {

namespace {

// "disable", "room NAME" and "enable" do what the Network page's Disable, room field and
// Enable do: the client leaves its room, takes another name only while off (as the
// field, greyed out while co-op is on, does), and joins the room it names.
TEST(HeadlessClientsTest, DisableRoomAndEnableTakeTheClientToAnotherRoom) {
    KelstoTestServer server;
    ASSERT_TRUE(server.Start());
    HeadlessClient mover(server.Port(), "Ysolde", "first");
    HeadlessClient stayer(server.Port(), "Brannoc", "second");
    ASSERT_TRUE(mover.Started() && stayer.Started());
    ASSERT_TRUE(WaitWithin([&] { return server.OnlineClients("ZQVfirst") == 1 && server.OnlineClients("ZQVsecond") == 1; }));

    mover.Command("room third");
    ASSERT_TRUE(WaitWithin([&] { return mover.LinesWith("the room changes only while co-op is off") == 1; }))
        << mover.Output();
    mover.Command("disable");
    ASSERT_TRUE(WaitWithin([&] { return server.OnlineClients("ZQVfirst") == 0; })) << mover.Output();
    mover.Command("room");
    mover.Command("room second");
    mover.Command("enable");
    ASSERT_TRUE(WaitWithin([&] {
        return server.OnlineClients("ZQVsecond") == 2 && stayer.LinesWith(" name=Ysolde team=default online=1 ") >= 1;
    })) << mover.Output() << stayer.Output();
    EXPECT_EQ(mover.LinesWith("kelsto-headless: room needs a name"), 1u);
    EXPECT_EQ(server.OnlineClients("ZQVthird"), 0u);
    EXPECT_EQ(mover.Quit(), 0);
}

TEST(HeadlessClientsTest, TwoClientsListEachOtherAndTheOwnersRoomSettingsReachTheOther) {
    KelstoTestServer server;
    ASSERT_TRUE(server.Start());
    HeadlessClient owner(server.Port(), "Ysolde", "abc");
    ASSERT_TRUE(owner.Started());
    ASSERT_TRUE(WaitWithin([&] { return server.OnlineClients("ZQVabc") == 1; }));
    HeadlessClient guest(server.Port(), "Brannoc", "abc");
    ASSERT_TRUE(guest.Started());

    const std::string ownerSelf = "[Client] id=1 name=Ysolde team=default online=1 player=1 self=1";
    const std::string guestSeen = "[Client] id=2 name=Brannoc team=default online=1 player=2 self=0";
    const std::string ownerSeen = "[Client] id=1 name=Ysolde team=default online=1 player=1 self=0";
    const std::string guestSelf = "[Client] id=2 name=Brannoc team=default online=1 player=2 self=1";
    const std::string settings = "[Room] owner=1 pvp=1 showLocations=1 teleport=1 sync=1 share=0";
    const std::string connected = "[Toast] Brannoc Connected";
    // A list is read from the pipe in pieces, so every line looked for is waited for.
    ASSERT_TRUE(WaitWithin([&] {
        return owner.Lines(ownerSelf) >= 1 && owner.Lines(guestSeen) >= 1 && owner.LinesWith(connected) >= 1 &&
               guest.Lines(guestSelf) >= 1 && guest.Lines(ownerSeen) >= 1 && guest.Lines(settings) >= 1;
    })) << owner.Output() << guest.Output();
    EXPECT_EQ(owner.LinesWith(connected), 1u);

    owner.Command("set gRemote.Kelsto.RoomSettings.ShowLocationsMode 2");
    owner.Command("set gRemote.Kelsto.RoomSettings.TeleportMode 0");
    owner.Command("set gRemote.Kelsto.RoomSettings.ShareConsumables 1");
    owner.Command("send-room-state");
    const std::string changed = "[Room] owner=1 pvp=1 showLocations=2 teleport=0 sync=1 share=1";
    ASSERT_TRUE(WaitWithin([&] { return guest.Lines(changed) == 1 && owner.Lines(changed) == 1; }))
        << guest.Output();
    // The room id went out, but never into either log.
    EXPECT_EQ(owner.LinesWith("ZQVabc") + guest.LinesWith("ZQVabc"), 0u);
    EXPECT_GE(owner.LinesWith("\"roomId\":\"***\""), 1u);

    // A settings change by someone who does not own the room goes nowhere.
    guest.Command("set gRemote.Kelsto.RoomSettings.TeleportMode 2");
    guest.Command("send-room-state");
    guest.Command(R"(send {"type":"MAP_LOAD","marker":"after-settings"})");
    ASSERT_TRUE(WaitWithin([&] { return owner.LinesWith("after-settings") >= 1; }));
    EXPECT_EQ(owner.LinesWith("teleport=2"), 0u);
    EXPECT_EQ(guest.LinesWith("teleport=2"), 0u);

    EXPECT_EQ(owner.Quit(), 0);
    ASSERT_TRUE(WaitWithin([&] { return guest.LinesWith("[Toast] Ysolde Disconnected") == 1; })) << guest.Output();
    EXPECT_EQ(guest.Quit(), 0);
}

TEST(HeadlessClientsTest, TwoClientsLiveThroughARestartAndAHeldPacketArrivesOnce) {
    KelstoTestServer server;
    ASSERT_TRUE(server.Start());
    HeadlessClient first(server.Port(), "Ysolde");
    HeadlessClient second(server.Port(), "Brannoc");
    ASSERT_TRUE(first.Started() && second.Started());
    const std::string established = "[Network] Connection to server established!";
    ASSERT_TRUE(WaitWithin([&] { return first.Lines(established) == 1 && second.Lines(established) == 1; }));
    ASSERT_TRUE(WaitWithin([&] { return server.OnlineClients("ZQVpair") == 2; }));

    ASSERT_TRUE(server.Restart());
    const std::string lost = "[Toast] Lost connection to Kelsto, reconnecting";
    const std::string back = "[Toast] Reconnected to Kelsto";
    ASSERT_TRUE(WaitWithin([&] { return first.Lines(back) == 1 && second.Lines(back) == 1; }))
        << first.Output() << second.Output();
    ASSERT_TRUE(WaitWithin([&] { return server.OnlineClients("ZQVpair") == 2; }));

    // Written while the server reads nothing, passed on once it reads again.
    server.SetFault(KelstoTestServer::Fault::Stall);
    first.Command(R"(send {"type":"MAP_LOAD","map":145,"exit":0,"marker":"held-4711"})");
    ASSERT_TRUE(WaitWithin([&] { return first.LinesWith("held-4711") >= 2; })); // queued, then sent
    server.SetFault(KelstoTestServer::Fault::None);
    ASSERT_TRUE(WaitWithin([&] { return second.LinesWith("held-4711") >= 1; }));

    EXPECT_EQ(first.Quit(), 0);
    EXPECT_EQ(second.Quit(), 0);
    EXPECT_EQ(first.Lines(lost), 1u) << first.Output();
    EXPECT_EQ(second.Lines(lost), 1u);
    EXPECT_EQ(first.Lines(back), 1u);
    EXPECT_EQ(second.Lines(back), 1u);
    EXPECT_EQ(second.LinesWith("held-4711"), 1u);
    EXPECT_EQ(second.Lines(established), 2u);
}

TEST(HeadlessClientsTest, EachClientSeesOnePuppetOfTheOtherFollowItsPath) {
    KelstoTestServer server;
    ASSERT_TRUE(server.Start());
    // The first takes id 1, the second id 2.
    HeadlessClient first(server.Port(), "Ysolde", "walk");
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitWithin([&] { return server.OnlineClients("ZQVwalk") == 1; }));
    HeadlessClient second(server.Port(), "Brannoc", "walk");
    ASSERT_TRUE(second.Started());
    // Both stand on the same map, so each places the other's puppet.
    ASSERT_TRUE(WaitWithin([&] {
        return first.LinesWith("[Puppet] id=2 at (0.0, 0.0, 0.0)") >= 1 &&
               second.LinesWith("[Puppet] id=1 at (0.0, 0.0, 0.0)") >= 1;
    })) << first.Output() << second.Output();

    const std::vector<std::string> path = { "100 0 0", "100 50 -200", "-300.5 25 -200", "-300.5 25 400" };
    const std::vector<std::string> seen = { "(100.0, 0.0, 0.0)", "(100.0, 50.0, -200.0)", "(-300.5, 25.0, -200.0)",
                                            "(-300.5, 25.0, 400.0)" };
    for (size_t step = 0; step < path.size(); step++) {
        first.Command("move " + path[step]);
        second.Command("move " + path[path.size() - 1 - step]);
        ASSERT_TRUE(WaitWithin([&] {
            return second.Lines("[Puppet] id=1 at " + seen[step]) >= 1 &&
                   first.Lines("[Puppet] id=2 at " + seen[path.size() - 1 - step]) >= 1;
        })) << "step " << step << "\n" << first.Output() << second.Output();
    }
    // One puppet each, never the own player's.
    EXPECT_EQ(second.LinesWith("[Puppet] id=2"), 0u);
    EXPECT_EQ(first.LinesWith("[Puppet] id=1"), 0u);
    const std::string output = second.Output();
    size_t previous = 0;
    for (const std::string& at : seen) {
        const size_t found = output.find("[Puppet] id=1 at " + at, previous);
        ASSERT_NE(found, std::string::npos) << at;
        previous = found;
    }

    EXPECT_EQ(first.Quit(), 0);
    EXPECT_EQ(second.Quit(), 0);
}

TEST(HeadlessClientsTest, AFlagSetAndAPieceCollectedByOneAppearOnTheOtherOnce) {
    KelstoTestServer server;
    ASSERT_TRUE(server.Start());
    HeadlessClient first(server.Port(), "Ysolde", "share");
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitWithin([&] { return server.OnlineClients("ZQVshare") == 1; }));
    HeadlessClient second(server.Port(), "Brannoc", "share");
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(WaitWithin([&] {
        return first.LinesWith("[Client] id=2 name=Brannoc") >= 1 && second.LinesWith("[Client] id=1 name=Ysolde") >= 1;
    })) << first.Output() << second.Output();

    first.Command("flag 41");
    first.Command("collect 0 23");
    // A marker after both, so that a late second copy would have arrived before it.
    first.Command(R"(send {"type":"MAP_LOAD","marker":"after-progress"})");
    const std::string opened = "[Toast] Ysolde opened ";
    const std::string collected = "[Toast] Ysolde collected Plinket #3 in ";
    ASSERT_TRUE(WaitWithin([&] {
        return second.Lines("[Flag] 41") == 1 && second.Lines("[Piece] 23") == 1 &&
               second.LinesWith("after-progress") >= 1 && second.LinesWith(opened) >= 1 &&
               second.LinesWith(collected) >= 1;
    })) << second.Output();
    EXPECT_EQ(second.LinesWith(opened), 1u) << second.Output();
    EXPECT_EQ(second.LinesWith(collected), 1u) << second.Output();
    // The one who did it sees it once too, and no teammate's toast.
    EXPECT_EQ(first.Lines("[Flag] 41"), 1u);
    EXPECT_EQ(first.Lines("[Piece] 23"), 1u);
    EXPECT_EQ(first.LinesWith("[Toast] Brannoc opened ") + first.LinesWith("[Toast] Brannoc collected "), 0u);

    EXPECT_EQ(first.Quit(), 0);
    EXPECT_EQ(second.Quit(), 0);
    EXPECT_EQ(second.Lines("[Flag] 41"), 1u);
    EXPECT_EQ(second.Lines("[Piece] 23"), 1u);
}

// The second client is cut off and held out of the room while the first sets a flag;
// once back, it asks for the team's state and takes the flag from the team's queue.
TEST(HeadlessClientsTest, AFlagSetWhileOneWasCutOffArrivesAfterItsReconnection) {
    KelstoTestServer server;
    ASSERT_TRUE(server.Start());
    HeadlessClient first(server.Port(), "Ysolde", "away");
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitWithin([&] { return server.OnlineClients("ZQVaway") == 1; }));
    HeadlessClient second(server.Port(), "Brannoc", "away");
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(WaitWithin([&] {
        return first.LinesWith("[Client] id=2 name=Brannoc") >= 1 && second.LinesWith("[Room] owner=1 ") >= 1 &&
               second.Lines("[Toast] Save updated from team") == 1;
    })) << first.Output() << second.Output();

    server.SetFault(KelstoTestServer::Fault::HoldNew);
    server.CloseClient("ZQVaway", 2);
    const std::string lost = "[Toast] Lost connection to Kelsto, reconnecting";
    ASSERT_TRUE(WaitWithin([&] { return second.Lines(lost) == 1 && server.OnlineClients("ZQVaway") == 1; }))
        << second.Output();
    first.Command("flag 41");
    ASSERT_TRUE(WaitWithin([&] {
        const std::vector<nlohmann::json> received = server.Received();
        return std::any_of(received.begin(), received.end(),
                           [](const nlohmann::json& packet) { return packet.value("type", "") == "SET_FLAG"; });
    })) << first.Output();
    EXPECT_EQ(second.Lines("[Flag] 41"), 0u);

    server.SetFault(KelstoTestServer::Fault::None);
    ASSERT_TRUE(WaitWithin([&] {
        return second.Lines("[Toast] Reconnected to Kelsto") == 1 && second.Lines("[Flag] 41") == 1;
    })) << second.Output();
    EXPECT_EQ(second.Lines(lost), 1u);
    EXPECT_EQ(first.Quit(), 0);
    EXPECT_EQ(second.Quit(), 0);
}

// A colour changed in the cosmetics editor reaches the teammate's puppet of the player
// while both stay connected.
TEST(HeadlessClientsTest, AColourChangeReachesTheTeammatesPuppetWithoutAReconnection) {
    KelstoTestServer server;
    ASSERT_TRUE(server.Start());
    HeadlessClient first(server.Port(), "Ysolde", "colors");
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitWithin([&] { return server.OnlineClients("ZQVcolors") == 1; }));
    HeadlessClient second(server.Port(), "Brannoc", "colors");
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(WaitWithin([&] { return second.LinesWith("[Puppet] id=1 at ") >= 1; })) << second.Output();
    ASSERT_TRUE(WaitWithin([&] { return second.LinesWith("[Colors] id=1 0:") >= 1; })) << second.Output();

    first.Command("color gCosmetics.Tolvar.Fur 200 30 40");
    ASSERT_TRUE(WaitWithin([&] { return second.LinesWith("[Colors] id=1 1:200,30,40 ") == 1; })) << second.Output();
    first.Command("color gCosmetics.Tolvar.Skin 1 2 3");
    ASSERT_TRUE(WaitWithin([&] { return second.LinesWith(" 1:1,2,3") == 1; })) << second.Output();
    // Once per change: a frame without a change sends nothing.
    first.Command(R"(send {"type":"MAP_LOAD","marker":"after-colors"})");
    ASSERT_TRUE(WaitWithin([&] { return second.LinesWith("after-colors") >= 1; }));
    EXPECT_EQ(second.LinesWith("\"type\":\"UPDATE_CLIENT_STATE\""), 2u) << second.Output();
    EXPECT_EQ(second.LinesWith("[Toast] Reconnected to Kelsto") + first.LinesWith("[Toast] Reconnected to Kelsto"), 0u);
    EXPECT_EQ(first.Quit(), 0);
    EXPECT_EQ(second.Quit(), 0);
}

// The one line of its output that begins with prefix, the last one printed.
std::string LastLineWith(HeadlessClient& client, const std::string& prefix) {
    std::istringstream lines(client.Output());
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) == 0) {
            found = line;
        }
    }
    return found;
}

TEST(HeadlessClientsTest, ALateJoinerTakesTheTeamSaveAndKeepsItsOwnFileBesideIt) {
    KelstoTestServer server;
    ASSERT_TRUE(server.Start());
    TempDir firstHome;
    TempDir lateHome;
    // The late joiner's own earlier file, written as a test fixture.
    const std::filesystem::path saves = lateHome.Path() / "saves";
    std::filesystem::create_directories(saves);
    const std::string earlier = R"({"fixture":"the late joiner's own file"})";
    std::ofstream(saves / "file1.json") << earlier;

    HeadlessClient first(server.Port(), "Ysolde", "late", { "--home", firstHome.Path().string(), "--slot", "0" });
    ASSERT_TRUE(first.Started());
    // The room shares items and flags once its settings arrived.
    ASSERT_TRUE(WaitWithin([&] { return first.LinesWith("[Room] owner=1 ") == 1; })) << first.Output();
    first.Command("flag 41");
    first.Command("collect 0 23");
    first.Command("save");
    // The team's save is the one the server holds once the first has saved.
    ASSERT_TRUE(WaitWithin([&] {
        const std::vector<nlohmann::json> received = server.Received();
        return std::any_of(received.begin(), received.end(), [](const nlohmann::json& packet) {
            return packet.value("type", "") == "UPDATE_TEAM_STATE" && packet.contains("state") && !packet["state"].empty();
        });
    })) << first.Output();

    HeadlessClient late(server.Port(), "Brannoc", "late", { "--home", lateHome.Path().string(), "--slot", "0" });
    ASSERT_TRUE(late.Started());
    ASSERT_TRUE(WaitWithin([&] {
        return late.Lines("[Toast] Save updated from team") == 1 && late.Lines("[Flag] 41") == 1 &&
               late.Lines("[Piece] 23") == 1;
    })) << late.Output();

    first.Command("print-save");
    late.Command("print-save");
    ASSERT_TRUE(WaitWithin([&] { return first.LinesWith("[Save] ") == 1 && late.LinesWith("[Save] ") == 1; }));
    EXPECT_EQ(LastLineWith(late, "[Save] "), LastLineWith(first, "[Save] "));

    std::ifstream kept(saves / "file1_before_team.json");
    ASSERT_TRUE(kept.good()) << late.Output();
    const std::string keptText((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(keptText, earlier);
    EXPECT_EQ(late.Quit(), 0);
    EXPECT_EQ(first.Quit(), 0);
}

} // namespace

}  // namespace headless_clients_test
} // namespace qztest
