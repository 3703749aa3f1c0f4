// The GUI shell: its registry and drawing order, the built-in windows, the menu
// keys, the reset shortcut and the mouse routing while the game holds the mouse.
#include "GuiTestWindows.h"

#include "support/HeadlessGui.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/debug/Console.h"
#include "corran/window/gui/ImGuiCompat.h"

#include <SDL2/SDL_scancode.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

namespace gui_shell_test {

namespace {

using qztest::RecordingWindow;

// Drives a headless shell frame by frame with simulated keys, gamepad and mouse, and checks the
// result through the registry, the console variables and ImGui's own state. Tests bind the shell
// first, with any windows of their own, then install a menu if they need one. Input is set before
// a Step, and its effect is read after it.
class GuiShellTest : public testing::Test {
  protected:
    std::shared_ptr<Corran::ConsoleVariable> CVars() { return mShell.Context().CVars(); }

    // A menu window, shown or hidden by the shell's keys.
    std::shared_ptr<RecordingWindow> InstallMenu() {
        auto menu = std::make_shared<RecordingWindow>("gOpenWindows.Menu", "Menu");
        mShell.Gui().SetMenu(menu);
        return menu;
    }

    qztest::HeadlessShell mShell;
};

TEST_F(GuiShellTest, RegistersTheBuiltInWindowsHiddenUnlessThePortGivesItsOwn) {
    auto ownStats = std::make_shared<RecordingWindow>("gOpenWindows.Stats", "Stats");
    mShell.Bind({ ownStats });
    // The test's own window is handed over in Bind and keeps the name, so the built-in one must
    // not replace it.
    EXPECT_EQ(mShell.Gui().GetGuiWindow("Stats"), ownStats);
    const auto handler = mShell.Gui().GetGuiWindow("SDLAddRemoveDeviceEventHandler");
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(handler->IsVisible());
    EXPECT_EQ(mShell.Gui().GetGuiWindow("NoSuchWindow"), nullptr);
    EXPECT_NE(mShell.Gui().GetGameOverlay(), nullptr);

    mShell.Gui().ClearGuiWindows();
    EXPECT_EQ(mShell.Gui().GetGuiWindow("Stats"), nullptr);
    // A frame after clearing shows that drawing copes with an empty registry.
    mShell.Step();
}

TEST_F(GuiShellTest, UpdatesTheMenuFirstThenEveryWindowInByteOrderOfItsName) {
    auto order = std::make_shared<std::vector<std::string>>();
    std::vector<std::shared_ptr<Corran::GuiWindow>> windows;
    for (const char* name : { "b", "Stats", "a", "B" }) {
        auto window = std::make_shared<RecordingWindow>("", name);
        window->order = order;
        windows.push_back(window);
    }
    mShell.Bind(windows);
    auto menu = InstallMenu();
    menu->order = order;
    mShell.Step();
    // Capitals come before small letters in byte order: B is 66, S is 83, a is 97 and b is 98. By
    // name the menu would fall between B and Stats, so its first place comes from being updated
    // separately.
    EXPECT_EQ(*order, (std::vector<std::string> { "Menu", "B", "Stats", "a", "b" }));
}

TEST_F(GuiShellTest, EscapeTogglesTheMenuAndF1WithoutAMenuBarDoesNothing) {
    mShell.Bind();
    // No menu installed: nothing to toggle, nothing breaks.
    mShell.Press(SDL_SCANCODE_ESCAPE);
    mShell.Step();
    EXPECT_FALSE(mShell.Gui().IsMenuOrMenuBarVisible());

    auto menu = InstallMenu();
    mShell.Press(SDL_SCANCODE_F1);
    mShell.Step();
    EXPECT_FALSE(menu->IsVisible());

    mShell.Press(SDL_SCANCODE_ESCAPE);
    mShell.Step();
    EXPECT_TRUE(menu->IsVisible());
    EXPECT_TRUE(mShell.Gui().IsMenuOrMenuBarVisible());
    EXPECT_EQ(CVars()->GetInteger("gOpenWindows.Menu", 0), 1);
    // The mouse is released while the menu shows.
    EXPECT_FALSE(mShell.Window().captured);

    // Held down, the key does not repeat the toggle.
    mShell.Step();
    EXPECT_TRUE(menu->IsVisible());
    mShell.Press(SDL_SCANCODE_ESCAPE);
    mShell.Step();
    EXPECT_FALSE(menu->IsVisible());
}

TEST_F(GuiShellTest, TheGamepadBackButtonTogglesTheMenuOnlyWithGamepadNavigationOn) {
    mShell.Bind();
    auto menu = InstallMenu();
    // The order of the two passes matters. With navigation off the menu has to stay hidden, so
    // that the single toggle of the second pass leaves it visible.
    for (const int controlNav : { 0, 1 }) {
        SCOPED_TRACE(controlNav);
        CVars()->SetInteger("gSettings.ControlNav", controlNav);
        ImGuiCompat::SetGamepadBackDown(true);
        mShell.Step();
        // The release gets a frame of its own, and the check comes after both frames, so a toggle
        // on press and another on release would cancel out and fail.
        ImGuiCompat::SetGamepadBackDown(false);
        mShell.Step();
        EXPECT_EQ(menu->IsVisible(), controlNav == 1);
        EXPECT_EQ(mShell.Gui().IsGamepadNavigationEnabled(), controlNav == 1);
    }
    mShell.Gui().DisableGamepadNavigation();
    EXPECT_FALSE(mShell.Gui().IsGamepadNavigationEnabled());
    // The variable is still 1 here, so the update turns navigation back on after it was disabled
    // directly.
    mShell.Gui().UpdateGamepadNavigation();
    EXPECT_TRUE(mShell.Gui().IsGamepadNavigationEnabled());
}

TEST_F(GuiShellTest, CtrlRRunsTheResetCommand) {
    // The console has to exist before the command can be added to it.
    mShell.Context().Get()->InitConsole();
    int resets = 0;
    // The command captures the local counter by reference, so it must not run after this test
    // returns. The comma expression counts the call and returns 0.
    mShell.Context().Get()->GetConsole()->AddCommand(
        "reset", { [&](auto, const auto&, std::string*) { return ++resets, 0; }, "", {} });
    mShell.Bind();

    mShell.Press(SDL_SCANCODE_R);
    mShell.Step();
    EXPECT_EQ(resets, 0) << "R alone is no shortcut";
    // A frame without a new press separates plain R from the shortcut, so the second press is not
    // taken for the first one still held.
    mShell.Step();
    mShell.Press(SDL_SCANCODE_R, true);
    mShell.Step();
    EXPECT_EQ(resets, 1);
}

TEST_F(GuiShellTest, WhileTheGameHoldsTheMouseNoGuiWindowTakesIt) {
    auto tool = std::make_shared<RecordingWindow>("", true, "Tool");
    mShell.Bind({ tool });
    // A new window shows from its second frame on.
    mShell.Steps(2);
    ImGuiWindow* window = ImGui::FindWindowByName("Tool");
    ASSERT_NE(window, nullptr);

    // The pointer stays at this spot for the rest of the test, so the captured flag alone decides
    // whether the window is hovered.
    ImGui::GetIO().MousePos = window->Rect().GetCenter();
    mShell.Step();
    EXPECT_EQ(ImGui::GetCurrentContext()->HoveredWindow, window);

    mShell.Window().captured = true;
    mShell.Step();
    EXPECT_EQ(ImGui::GetCurrentContext()->HoveredWindow, nullptr);

    mShell.Window().captured = false;
    mShell.Step();
    EXPECT_EQ(ImGui::GetCurrentContext()->HoveredWindow, window);
}

// This Gui is never initialised or given to a window, so each call has to return without touching
// a frame or backend. The window id is then 0.
TEST_F(GuiShellTest, FramesWithoutAContextDoNothing) {
    Corran::Gui gui;
    gui.StartFrame();
    gui.EndFrame();
    gui.ShutdownBackends();
    EXPECT_EQ(gui.GetGameWindowId(), 0u);
}

} // namespace

}  // namespace gui_shell_test
