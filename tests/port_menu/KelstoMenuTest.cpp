// The co-op menu and room window against a client connected to our loopback room
// server: when the client may be enabled, the connection presets, the player list of
// the public and of a private room, the owner's settings panel, and the version warning
// a player of another build gets.
#include "MenuFixture.h"

#include "port/EngineVersion.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Game.h"
#include "port/Network/Kelsto.h"
#include "port/UI/KelstoRoomWindow.h"
#include "port/UI/MenuNetworkKelsto.h"
#include "support/KelstoTestServer.h"
#include "support/WaitUntil.h"

#include "libquillon/bridge/eventbridge.h"

namespace qztest {
namespace kelsto_menu_test {

namespace {

// Checks the co-op menu both by calling its settings functions directly and by rendering its
// panels to text. The plain tests work on values alone. The KelstoMenuTest cases share one client
// and a loopback server: SetUp fills in host, port and name, Join supplies the room and turns
// frames until the server's answer has arrived, and only then is a panel rendered and searched.
// Client state moves forward only when GameTurn runs, so a test that skips Join sees no room.
TEST(KelstoMenuSettingsTest, EnableNeedsAHostARoomANameAndAPortFrom1025To65534AndSaysWhatItWaitsFor) {
    struct Case {
        const char* host;
        int32_t port;
        const char* room;
        const char* name;
        const char* waitsFor;
    };
    // The port rows sit on both edges of the range: 1024 and 65535 are refused, 1025 and 65534 are
    // accepted. Missing settings are listed in the order host, port, name, room, with commas
    // between them and "and" before the last, so two gaps read "a Name and a Room ID".
    const Case cases[] = {
        { "127.0.0.1", 43383, "abc", "Tamsin", "" },
        { "127.0.0.1", 43383, "abc", "", "Enable waits for a Name." },
        { "127.0.0.1", 1024, "abc", "Tamsin", "Enable waits for a Port from 1025 to 65534." },
        { "127.0.0.1", 65535, "abc", "Tamsin", "Enable waits for a Port from 1025 to 65534." },
        { "127.0.0.1", 1025, "abc", "Tamsin", "" },
        { "127.0.0.1", 65534, "abc", "Tamsin", "" },
        { "", 43383, "abc", "Tamsin", "Enable waits for a Host." },
        { "127.0.0.1", 43383, "", "Tamsin", "Enable waits for a Room ID." },
        { "127.0.0.1", 43383, "", "", "Enable waits for a Name and a Room ID." },
        { "", 0, "", "", "Enable waits for a Host, a Port from 1025 to 65534, a Name and a Room ID." },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KelstoMenu_EnableWaitsFor(c.host, c.port, c.room, c.name), c.waitsFor)
            << c.host << " " << c.port << " " << c.room << " " << c.name;
        // Ties the two functions together: the settings count as complete exactly when there is
        // nothing left to wait for.
        EXPECT_EQ(KelstoMenu_SettingsComplete(c.host, c.port, c.room, c.name), c.waitsFor[0] == '\0');
    }
}

// Adds a connected-client setup to the menu fixture. The client is reached through the global
// instance, so mClient is a borrowed pointer that this class does not delete.
class KelstoMenuTest : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The event system belongs to the context that the base SetUp has just bound, and it has
        // to be up before event names and the client's hooks are registered.
        ASSERT_TRUE(mShell.Context().Get()->InitEventSystem());
        PortEnhancements_RegisterEventNames();
        QuorvaneGui::SetupGuiElements();
        Kelsto_Create();
        mClient = Kelsto_GetInstance();
        mClient->RegisterHooks();
        ASSERT_TRUE(mServer.Start());
        CVarSetString("gRemote.Kelsto.Host", "127.0.0.1");
        // The port comes from the running server, so Start has to come before this line.
        CVarSetInteger("gRemote.Kelsto.Port", mServer.Port());
        CVarSetString("gRemote.Kelsto.Name", "Tamsin");
        CVarSetInteger("gRemote.Kelsto.LastClientId", 0);
    }

    void TearDown() override {
        mClient->Disable();
        // Runs whatever is still queued for the game thread while the menu exists; the base
        // TearDown destroys the GUI right after.
        Game_DrainGameThreadTasks();
        MenuFixture::TearDown();
    }

    // Plays one turn of the game loop by hand: queued tasks first, then the frame event that the
    // client's hooks listen on. No real loop runs in these tests, so a wait has to call this
    // itself.
    static void GameTurn() {
        Game_DrainGameThreadTasks();
        GameFrameUpdateArgs args = {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &args, __FILE__, __LINE__, "KelstoMenuTest.cpp");
    }

    // Joins the room and turns game frames until the room's client list is in.
    void Join(const std::string& room) {
        CVarSetString("gRemote.Kelsto.RoomId", room.c_str());
        mClient->Enable();
        // Being connected is not enough, because the player list and the room state can arrive
        // later. An owner id of 0 means that no owner is known yet, and the owner panel could not
        // be judged before it is set.
        ASSERT_TRUE(WaitWithin([&] {
            GameTurn();
            return mClient->IsConnected() && !mClient->GetPublishedClients().empty() &&
                   mClient->GetRoomState().ownerClientId != 0;
        }));
    }

    // Hands out the registered window under its own type, so that a test can call DrawElement
    // without opening it.
    std::shared_ptr<KelstoRoomWindow> RoomWindow() {
        return std::dynamic_pointer_cast<KelstoRoomWindow>(QuorvaneGui::kelstoRoomWindow);
    }

    KelstoTestServer mServer;
    Kelsto* mClient = nullptr;
};

TEST_F(KelstoMenuTest, TheGlobalRoomKeepsTheNameAndTheDefaultsForgetIt) {
    CVarSetString("gRemote.Kelsto.TeamId", "blue");
    KelstoMenu_UseGlobalRoom();
    // The host, port, team and room all change here, although SetUp and the line above the call
    // had set other values; the name is the one setting left alone.
    EXPECT_STREQ(CVarGetString("gRemote.Kelsto.RoomId", ""), "zqv-global");
    EXPECT_STREQ(CVarGetString("gRemote.Kelsto.Name", ""), "Tamsin");
    EXPECT_STREQ(CVarGetString("gRemote.Kelsto.TeamId", ""), "default");
    EXPECT_EQ(CVarGetInteger("gRemote.Kelsto.Port", 0), Kelsto::kDefaultPort);
    EXPECT_STREQ(CVarGetString("gRemote.Kelsto.Host", "x"), Kelsto::kDefaultHost);
    KelstoMenu_RestoreDefaults();
    EXPECT_STREQ(CVarGetString("gRemote.Kelsto.RoomId", "x"), "");
    EXPECT_STREQ(CVarGetString("gRemote.Kelsto.Name", "x"), "");
}

TEST_F(KelstoMenuTest, ThePublicRoomListsOnlyHowManyPlayAndHasNoOwnerPanel) {
    Join("zqv-global");
    // The whole text is compared, so a player's name or team showing up next to the count would
    // fail this.
    EXPECT_EQ(RenderedText([&] { RoomWindow()->DrawElement(); }), "Players Online: 1");
    EXPECT_EQ(RenderedText(KelstoMenu_DrawAdminPanel), "");
    const std::string panel = RenderedText(KelstoMenu_DrawConnectionPanel);
    EXPECT_NE(panel.find("Disable"), std::string::npos) << panel;
    EXPECT_EQ(panel.find("Request Team State"), std::string::npos) << panel;
    // The room window is shut, so the panel shows the list itself.
    EXPECT_NE(panel.find("Players Online: 1"), std::string::npos) << panel;
}

TEST_F(KelstoMenuTest, OnlyTheOwnerOfAPrivateRoomSeesItsSettings) {
    Join("abc");
    const std::string admin = RenderedText(KelstoMenu_DrawAdminPanel);
    EXPECT_NE(admin.find("Room Settings (Admin Only)"), std::string::npos) << admin;
    EXPECT_NE(admin.find("Show Locations For:"), std::string::npos) << admin;

    // Hands the room to the next id in the client's local state only. The connection and the room
    // stay as they were, so ownership alone decides whether the panel draws anything.
    KelstoRoomState room = mClient->GetRoomState();
    room.ownerClientId = mClient->clientId.load() + 1;
    mClient->SetRoomState(room);
    EXPECT_EQ(RenderedText(KelstoMenu_DrawAdminPanel), "");
}

TEST_F(KelstoMenuTest, APrivateRoomListsItsPlayersByTeam) {
    CVarSetString("gRemote.Kelsto.TeamId", "blue");
    Join("abc");
    const uint32_t own = mClient->clientId.load();
    // The peers are written straight into the client's map under ids following its own, so no
    // second connection is needed. PublishClients below has to run before the window is drawn.
    mClient->clients[own + 1] = { .clientId = own + 1, .name = "Brannoc", .clientVersion = EngineVersion_Commit(),
                                  .teamId = "blue", .online = true };
    // The percent signs would be taken as conversions if the name were ever used as a format
    // string.
    mClient->clients[own + 2] = { .clientId = own + 2, .name = "Orrin%s%n", .clientVersion = EngineVersion_Commit(),
                                  .teamId = "red", .online = false };
    mClient->clients[own + 3] = { .clientId = own + 3, .name = "Wyn\nforged\x1b[2J\xFF",
                                  .clientVersion = EngineVersion_Commit(), .teamId = "gre\ren", .online = true };
    mClient->clients[own + 4] = { .clientId = own + 4, .name = "Ode\t\a", .clientVersion = EngineVersion_Commit(),
                                  .teamId = "blue", .online = false };
    mClient->PublishClients();
    const std::string list = RenderedText([&] { RoomWindow()->DrawElement(); });
    EXPECT_NE(list.find("blue"), std::string::npos) << list;
    EXPECT_NE(list.find("red"), std::string::npos) << list;
    EXPECT_NE(list.find("Tamsin"), std::string::npos) << list;
    EXPECT_NE(list.find("Brannoc"), std::string::npos) << list;
    // A peer's name is drawn as it stands, on one line with its control bytes written out.
    EXPECT_NE(list.find("Orrin%s%n - offline"), std::string::npos) << list;
    EXPECT_NE(list.find("Wyn\\nforged\\x1B[2J\\xFF"), std::string::npos) << list;
    // A tab has a short escape and is written \t, while the bell character is written as two hex
    // digits, \x07.
    EXPECT_NE(list.find("Ode\\t\\x07 - offline"), std::string::npos) << list;
    EXPECT_NE(list.find("gre\\ren"), std::string::npos) << list;
}

TEST(KelstoRoomWarningTest, APlayerOfAnotherBuildIsWarnedWithBothVersions) {
    const std::string own = EngineVersion_Commit();
    EXPECT_TRUE(KelstoRoom_VersionWarning(own).empty());
    // Three lines in a fixed order: the headline, this build's version, then the peer's. An equal
    // version gives an empty list instead.
    EXPECT_EQ(KelstoRoom_VersionWarning("0000000"),
              (std::vector<std::string> { "Incompatible version! Will not work together!", "Yours: " + own,
                                          "Theirs: 0000000" }));
}

} // namespace

}  // namespace kelsto_menu_test
} // namespace qztest
