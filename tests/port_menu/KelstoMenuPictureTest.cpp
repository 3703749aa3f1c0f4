// The co-op connection panel and the owner's settings on the game window's own GUI,
// for a client connected to our loopback room server. The frame is kept as
// "kelsto-menu-picture.png" in the build folder.
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Game.h"
#include "port/Network/Kelsto.h"
#include "port/UI/MenuNetworkKelsto.h"
#include "support/ContextFixture.h"
#include "support/GuiScreenshot.h"
#include "support/KelstoTestServer.h"
#include "support/WaitUntil.h"

#include "corran/window/gui/GuiWindow.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "support/ProjectPaths.h"

#include <gtest/gtest.h>

namespace kelsto_menu_picture_test {

namespace {

// A window holding the two co-op panels, as the menu's columns hold them.
class CoopPanels : public Corran::GuiWindow {
  public:
    CoopPanels() : Corran::GuiWindow("gOpenWindows.CoopPanelsProbe", "Co-op Panels", ImVec2(560, 600)) {}

  protected:
    void DrawElement() override {
        KelstoMenu_DrawConnectionPanel();
        KelstoMenu_DrawAdminPanel();
    }
    void InitElement() override {}
    void UpdateElement() override {}
};

TEST(KelstoMenuPictureTest, AConnectedOwnerSeesItsRoomAndItsSettings) {
    qztest::ContextScope context;
    ASSERT_TRUE(context.Get()->InitEventSystem());
    PortEnhancements_RegisterEventNames();
    qztest::KelstoTestServer server;
    ASSERT_TRUE(server.Start());
    auto panels = std::make_shared<CoopPanels>();
    qztest::GuiScreenshotWindow window(context, { qztest::BuildPath("src/y3d.v2k"), qztest::BuildPath("src/quorvane.v2k") },
                                       { panels }, 640, 720);
    ASSERT_TRUE(window.IsOpen()) << "no display; run the tests under xvfb-run";
    panels->Show();

    Kelsto_Create();
    Kelsto* client = Kelsto_GetInstance();
    client->RegisterHooks();
    CVarSetString("gRemote.Kelsto.Host", "127.0.0.1");
    CVarSetInteger("gRemote.Kelsto.Port", server.Port());
    CVarSetString("gRemote.Kelsto.RoomId", "abc");
    CVarSetString("gRemote.Kelsto.Name", "Tamsin");
    client->Enable();
    ASSERT_TRUE(qztest::WaitWithin([&] {
        Game_DrainGameThreadTasks();
        GameFrameUpdateArgs args = {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &args, __FILE__, __LINE__, "KelstoMenuPictureTest.cpp");
        return !client->GetPublishedClients().empty() && client->GetRoomState().ownerClientId != 0;
    }));

    window.Frame();
    const qztest::Screenshot shot = window.Frame();
    EXPECT_TRUE(shot.Save(qztest::BuildPath("kelsto-menu-picture.png")));
    // The connect button reads "Disable" on red, in the middle of the panel's width.
    const std::vector<int> button = shot.Rgb(330.0f, 345.0f);
    EXPECT_GT(button[0], 100) << button[0] << " " << button[1] << " " << button[2];
    EXPECT_LT(button[1], 60);
    client->Disable();
    Game_DrainGameThreadTasks();
}

} // namespace

}  // namespace kelsto_menu_picture_test
