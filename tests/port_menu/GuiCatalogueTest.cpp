// The catalogue of port windows: what a first start shows, the developer windows as
// their own classes, a refused duplicate name and a missing framework window, and the
// controller editor's setting written when shutdown releases the windows.
#include "MenuFixture.h"

#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/window/gui/GuiWindow.h"
#include "libquillon/qln/ControlDeck.h"
#include "port/DevTools/GameplayTools.h"
#include "port/DevTools/SaveEditor.h"
#include "support/LogCapture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace gui_catalogue_test {

namespace {

// A window of a name the set-up also uses, registered before it runs.
class EarlierWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

  protected:
    // The overrides do nothing, since the tests need only a window that occupies a name and can be
    // recognised by its pointer.
    void DrawElement() override {}
    void InitElement() override {}
    void UpdateElement() override {}
};

// Installs the menu first and then the windows. Both need a shell that has already been bound.
void SetUpAll() {
    QuorvaneGui::SetupMenu();
    QuorvaneGui::SetupGuiElements();
}

TEST(GuiCatalogue, AFirstStartShowsOnlyNotificationsCrosshairAndTheModalWindow) {
    qztest::HeadlessShell shell;
    shell.Bind();
    SetUpAll();
    const std::set<std::string> shown = { "Notifications Window", "Crosshair", "Modal Window" };
    for (const char* name : qztest::kPortWindows) {
        // Comparing visibility with membership of the set covers both cases in one check: the
        // three listed windows must be visible and the rest must be hidden.
        EXPECT_EQ(shell.Gui().GetGuiWindow(name)->IsVisible(), shown.count(name) == 1) << name;
    }
    for (const char* key : { "gOpenWindows.Notifications", "gOpenWindows.Crosshair", "gOpenWindows.ModalWindow" }) {
        EXPECT_EQ(CVarGetInteger(key, 0), 1) << key;
    }
    EXPECT_EQ(CVarGetInteger("gOpenWindows.SaveEditor", -1), -1) << "a hidden window's key stays absent";
    // The cast gives null if another class was registered under the name, so this checks the type
    // as well as the presence.
    EXPECT_NE(std::dynamic_pointer_cast<GameplayToolsWindow>(shell.Gui().GetGuiWindow("Gameplay Tools")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<SaveEditorWindow>(shell.Gui().GetGuiWindow("Save Editor")), nullptr);
    // The window handles live in a namespace and outlast the test, while the shell is a local.
    // Releasing them here lets the windows go while the shell still exists.
    QuorvaneGui::Destroy();
}

TEST(GuiCatalogue, EveryDeveloperWindowDrawsWhenOpened) {
    qztest::HeadlessShell shell;
    shell.Bind();
    SetUpAll();
    for (const char* name : { "Gameplay Tools", "Save Editor", "Event Debugger", "Occlusion Debugger", "Stats" }) {
        shell.Gui().GetGuiWindow(name)->Show();
    }
    // Two frames are needed, because ImGui sets WasActive at the start of a frame from what was
    // drawn in the one before.
    shell.Steps(2);
    for (const char* name : { "Gameplay Tools", "Save Editor", "Event Debugger", "Occlusion Debugger" }) {
        const ImGuiWindow* drawn = ImGui::FindWindowByName(name);
        ASSERT_NE(drawn, nullptr) << name;
        EXPECT_TRUE(drawn->WasActive) << name;
    }
    QuorvaneGui::Destroy();
}

TEST(GuiCatalogue, ADuplicateNameIsRefusedAndAMissingStatsWindowLogged) {
    qztest::HeadlessShell shell;
    auto earlierEditor = std::make_shared<EarlierWindow>("gOpenWindows.Other", "Save Editor");
    // A window named "Stats" that is not the framework's keeps the real one out.
    auto fakeStats = std::make_shared<EarlierWindow>("gOpenWindows.FakeStats", "Stats");
    // The two windows are handed over at Bind so that their names are taken by the time the set-up
    // tries to register its own.
    shell.Bind({ earlierEditor, fakeStats });
    // The errors are logged during the set-up, so the capture has to be in place before it.
    qztest::LogCapture log;
    SetUpAll();
    EXPECT_TRUE(log.Has(spdlog::level::err, "ImGui::AddGuiWindow: Attempting to add duplicate window name Save Editor"))
        << log.Text();
    EXPECT_TRUE(log.Has(spdlog::level::err, "Could not find stats window")) << log.Text();
    EXPECT_EQ(shell.Gui().GetGuiWindow("Save Editor"), earlierEditor);
    // The handle stays null although a window called "Stats" exists, because that window is not of
    // the framework's class. The console handle is filled as usual, so one failed lookup does not
    // affect the other.
    EXPECT_EQ(QuorvaneGui::statsWindow, nullptr);
    EXPECT_NE(QuorvaneGui::consoleWindow, nullptr);
    EXPECT_NE(shell.Gui().GetGuiWindow("Gameplay Tools"), nullptr) << "the set-up goes on";
    QuorvaneGui::Destroy();
}

TEST(GuiCatalogue, ShutdownRewritesTheIgnoredControllersSetting) {
    qztest::HeadlessShell shell;
    shell.Context().Get()->InitControlDeck(std::make_shared<QLN::ControlDeck>());
    uint8_t presence = 0;
    shell.Context().Get()->GetControlDeck()->Init(&presence);
    shell.Bind();
    SetUpAll();
    // Written after the set-up, so the 7 stands in the configuration right up to shutdown and only
    // Destroy can have removed it.
    shell.Context().Config()->SetBlock("CVars", { { "gSettings", { { "IgnoredControllers", { 7 } } } } });
    QuorvaneGui::Destroy();
    // The JSON is fetched after Destroy, since the key is rewritten only while the windows are
    // being released.
    const nlohmann::json root = shell.Context().Config()->GetJsonRoot();
    EXPECT_FALSE(root["CVars"]["gSettings"].contains("IgnoredControllers"))
        << "port 1 ignores no gamepad, so the key goes: " << root.dump();
    // SDL's subsystems belong to the process, so the controller one is shut down here and not left
    // running for later tests.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace

}  // namespace gui_catalogue_test
