// The port's GUI set-up: every port window created, registered and held; the windows
// shown at every start; the style; the menu's start-up state and reason table; the
// release at shutdown.
#include "MenuFixture.h"

#include "corran/window/gui/GuiWindow.h"
#include "port/Controller/Mapper/MapperWindow.h"
#include "port/UI/Crosshair.h"
#include "port/UI/Notification.h"
#include "port/UI/QuorvaneModalWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace gui_setup_test {

namespace {

// SetUp only binds the shell. Each test runs the GUI set-up itself, which leaves room to write
// console variables that are read at that point.
class GuiSetupTest : public testing::Test {
  protected:
    void SetUp() override { mShell.Bind(); }

    // This also runs after tests that have already called Destroy, so Destroy has to cope with a
    // second call when nothing is left to release.
    void TearDown() override { QuorvaneGui::Destroy(); }

    void SetUpAll() {
        QuorvaneGui::SetupMenu();
        QuorvaneGui::SetupGuiElements();
    }

    qztest::HeadlessShell mShell;
};

TEST_F(GuiSetupTest, EveryPortWindowIsRegisteredAndTheMenuOnlyInstalled) {
    SetUpAll();
    for (const char* name : qztest::kPortWindows) {
        EXPECT_NE(mShell.Gui().GetGuiWindow(name), nullptr) << name;
    }
    // The menu is handed to the GUI through its own slot and is not among the named windows, so a
    // lookup by name finds nothing.
    EXPECT_EQ(mShell.Gui().GetGuiWindow("Port Menu"), nullptr);
    EXPECT_EQ(mShell.Gui().GetMenu(), QuorvaneGui::portMenu);
    EXPECT_EQ(mShell.Gui().GetGuiWindow("Crosshair"), QuorvaneGui::crosshairWindow);
    EXPECT_EQ(mShell.Gui().GetGuiWindow("Kelsto Room"), QuorvaneGui::kelstoRoomWindow);
    EXPECT_NE(QuorvaneGui::statsWindow, nullptr);
    EXPECT_NE(QuorvaneGui::consoleWindow, nullptr);
}

TEST_F(GuiSetupTest, TheCrosshairNotificationsAndModalWindowOpenAtEveryStart) {
    // The stored 0 asks for a hidden crosshair. The set-up overrules it and writes 1 back, unlike
    // the save editor, whose variable decides.
    mShell.Context().CVars()->SetInteger("gOpenWindows.Crosshair", 0);
    SetUpAll();
    EXPECT_EQ(CVarGetInteger("gOpenWindows.Crosshair", -1), 1);
    EXPECT_TRUE(QuorvaneGui::crosshairWindow->IsVisible());
    EXPECT_TRUE(QuorvaneGui::notificationWindow->IsVisible());
    EXPECT_TRUE(QuorvaneGui::modalWindow->IsVisible());
    EXPECT_FALSE(QuorvaneGui::saveEditorWindow->IsVisible());
    EXPECT_FALSE(QuorvaneGui::portMenu->IsVisible());
}

TEST_F(GuiSetupTest, OtherWindowsOpenAsTheirVariablesSay) {
    // The variable must be in place before the set-up, which reads it when the window is created.
    mShell.Context().CVars()->SetInteger("gOpenWindows.SaveEditor", 1);
    SetUpAll();
    EXPECT_TRUE(QuorvaneGui::saveEditorWindow->IsVisible());
    EXPECT_FALSE(QuorvaneGui::gameplayToolsWindow->IsVisible());
}

// The catalogue's size is the first-use size, unless the window sets its own: the
// world tracker's 485 x 500 wins over the catalogue's 375 x 460.
TEST_F(GuiSetupTest, WindowsWithAnInitialSizeOpenAtItTheFirstTime) {
    SetUpAll();
    QuorvaneGui::worldTrackerWindow->Show();
    QuorvaneGui::inputViewerSettingsWindow->Show();
    // ImGui creates a window record when the window is first drawn, so the lookups below would
    // return null without this frame.
    mShell.Step();
    const ImGuiWindow* tracker = ImGui::FindWindowByName("World Tracker");
    ASSERT_NE(tracker, nullptr);
    EXPECT_FLOAT_EQ(tracker->Size.x, 485.0f);
    EXPECT_FLOAT_EQ(tracker->Size.y, 500.0f);
    const ImGuiWindow* settings = ImGui::FindWindowByName("Input Viewer Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->Size.x, 500.0f);
    EXPECT_FLOAT_EQ(settings->Size.y, 525.0f);
}

TEST_F(GuiSetupTest, TheStyleGetsRoomierFramesAndADarkMenuBar) {
    SetUpAll();
    const ImGuiStyle& style = ImGui::GetStyle();
    EXPECT_EQ(style.FramePadding.x, 4.0f);
    EXPECT_EQ(style.FramePadding.y, 6.0f);
    EXPECT_EQ(style.ItemSpacing.x, 8.0f);
    EXPECT_EQ(style.ItemSpacing.y, 6.0f);
    EXPECT_FLOAT_EQ(style.Colors[ImGuiCol_MenuBarBg].x, 0.15f);
    EXPECT_FLOAT_EQ(style.Colors[ImGuiCol_MenuBarBg].w, 1.0f);
}

TEST_F(GuiSetupTest, DestroyEmptiesEveryHandleAndTheRegistry) {
    SetUpAll();
    // Null handles alone would not prove that the window is gone, since the registry also holds
    // it. The weak pointer expires only when the last owner has let go.
    std::weak_ptr<Corran::GuiWindow> modMenu = QuorvaneGui::modMenuWindow;
    QuorvaneGui::Destroy();
    EXPECT_EQ(QuorvaneGui::portMenu, nullptr);
    EXPECT_EQ(QuorvaneGui::modalWindow, nullptr);
    EXPECT_EQ(QuorvaneGui::modMenuWindow, nullptr);
    EXPECT_EQ(QuorvaneGui::romhackMenuWindow, nullptr);
    EXPECT_EQ(QuorvaneGui::crosshairWindow, nullptr);
    EXPECT_EQ(QuorvaneGui::gamepadMapperWindow, nullptr);
    EXPECT_EQ(QuorvaneGui::statsWindow, nullptr);
    EXPECT_TRUE(modMenu.expired());
    EXPECT_EQ(mShell.Gui().GetGuiWindow("Crosshair"), nullptr);
}

// Answers the open popup of that title with its first button.
void PressFirstButton(qztest::HeadlessShell& shell, const char* title) {
    // The popup opens in one frame and has its final size in the next, and the click position
    // below depends on that size.
    shell.Steps(2);
    ImGuiWindow* popup = ImGui::FindWindowByName(title);
    // A fatal assertion in a helper returns from the helper only. The calling test carries on, and
    // its own count checks then fail as well.
    ASSERT_NE(popup, nullptr) << title;
    ASSERT_TRUE(popup->Active) << title;
    const ImGuiStyle& style = ImGui::GetStyle();
    // The first button sits at the lower left, so the point is taken from that corner, just inside
    // the padding. For a popup at (100, 100) that is 120 high with padding 8, the click lands at
    // (114, 204).
    shell.Click(ImVec2(popup->Pos.x + style.WindowPadding.x + 6.0f,
                       popup->Pos.y + popup->Size.y - style.WindowPadding.y - 8.0f));
}

TEST_F(GuiSetupTest, ModalsAreShownOneAfterTheOtherInCallOrder) {
    SetUpAll();
    ASSERT_EQ(QuorvaneGui::GetModalPopupCount(), 0u);
    std::vector<std::string> answers;
    QuorvaneGui::ShowModal(
        "First", "one", "OK", "", [&] { answers.push_back("first"); }, nullptr);
    QuorvaneGui::ShowModal(
        "Second", "two", "Yes", "No", [&] { answers.push_back("second"); }, nullptr);
    // Both requests are counted before a frame has been drawn, so ShowModal only queues them.
    EXPECT_EQ(QuorvaneGui::GetModalPopupCount(), 2u);

    PressFirstButton(mShell, "First");
    // An answer removes only the popup it belongs to; the second one waits and becomes visible in
    // the frames that follow.
    EXPECT_EQ(QuorvaneGui::GetModalPopupCount(), 1u);
    PressFirstButton(mShell, "Second");
    EXPECT_EQ(QuorvaneGui::GetModalPopupCount(), 0u);
    EXPECT_EQ(answers, (std::vector<std::string> { "first", "second" }));
}

TEST_F(GuiSetupTest, TheThemeIndexFollowsTheMenusVariable) {
    SetUpAll();
    EXPECT_EQ(QuorvaneGui::GetMenuThemeIndex(), ThemeColorId::LightBlue);
    CVarSetInteger("gSettings.Menu.Theme", ThemeColorId::Orange);
    // The index changes when a frame is drawn, not when the variable is set.
    mShell.Step();
    EXPECT_EQ(QuorvaneGui::GetMenuThemeIndex(), ThemeColorId::Orange);
}

TEST_F(GuiSetupTest, TheMenuReadsItsPoppedGeometryAtStart) {
    mShell.Context().CVars()->SetFloat("gSettings.Menu.PoppedWidth", 1000.0f);
    mShell.Context().CVars()->SetInteger("gSettings.Menu.Popout", 1);
    QuorvaneGui::SetupMenu();
    EXPECT_FLOAT_EQ(QuorvaneGui::portMenu->poppedSize.x, 1000.0f);
    // No height was stored, so 800 is the default, while the width of 1000 comes from the
    // variable.
    EXPECT_FLOAT_EQ(QuorvaneGui::portMenu->poppedSize.y, 800.0f);
    EXPECT_TRUE(QuorvaneGui::portMenu->popped);
}

TEST_F(GuiSetupTest, TheReasonTableHoldsTwentyReasonsWithTheirTexts) {
    QuorvaneGui::SetupMenu();
    const auto& reasons = QuorvaneGui::portMenu->disabledMap;
    ASSERT_EQ(reasons.size(), 20u);
    EXPECT_STREQ(reasons.at(DisableOption::LowResModeEnabled).reason, "Q64 Mode Enabled");
    EXPECT_STREQ(reasons.at(DisableOption::BootToDebugWarpScreenEnabled).reason,
                 "\"Boot To Debug Warp Screen\" Enabled (see Dev Tools -> General)");
    // The set-up fills in the texts and conditions but evaluates nothing, so every reason starts
    // as inactive.
    for (const auto& [option, info] : reasons) {
        EXPECT_FALSE(info.active) << static_cast<int>(option) << ": false until the first drawn frame";
    }
}

// One row of the parameterised test. activeWhenSet is false for reasons that hold while a feature
// is off, such as debug mode being disabled.
struct ReasonCase {
    DisableOption option;
    const char* consoleVariable;
    bool activeWhenSet;
};

class ReasonConditionTest : public GuiSetupTest, public testing::WithParamInterface<ReasonCase> {};

TEST_P(ReasonConditionTest, AReasonFollowsItsVariable) {
    QuorvaneGui::SetupMenu();
    auto& info = QuorvaneGui::portMenu->disabledMap.at(GetParam().option);
    CVarSetInteger(GetParam().consoleVariable, 1);
    // The condition is called directly, without a frame, and its result is compared rather than
    // the stored active flag. Both 1 and 0 are written out, so the test does not depend on the
    // variable's default.
    EXPECT_EQ(info.evaluation(info), GetParam().activeWhenSet);
    CVarSetInteger(GetParam().consoleVariable, 0);
    EXPECT_EQ(info.evaluation(info), !GetParam().activeWhenSet);
}

// AdvancedResolution.Enabled is listed twice with opposite expectations: for either value exactly
// one of the two reasons holds.
INSTANTIATE_TEST_SUITE_P(
    Variables, ReasonConditionTest,
    testing::Values(
        ReasonCase { DisableOption::MatchRefreshRateEnabled, "gSettings.MatchRefreshRate", true },
        ReasonCase { DisableOption::AdvancedResolutionEnabled, "gSettings.AdvancedResolution.Enabled", true },
        ReasonCase { DisableOption::AdvancedResolutionDisabled, "gSettings.AdvancedResolution.Enabled", false },
        ReasonCase { DisableOption::VerticalResolutionToggleOff,
                     "gSettings.AdvancedResolution.VerticalResolutionToggle", false },
        ReasonCase { DisableOption::LowResModeEnabled, "gSettings.LowResMode", true },
        ReasonCase { DisableOption::DebugModeDisabled, "gDeveloperTools.DebugEnabled", false },
        ReasonCase { DisableOption::RandomizerActive, "gRandoSettings.Enable", true }));

TEST_F(GuiSetupTest, SomeReasonsAlwaysHoldAndTheBackEndOnesFollowTheWindow) {
    QuorvaneGui::SetupMenu();
    auto& reasons = QuorvaneGui::portMenu->disabledMap;
    // Evaluates the condition anew at each call, so a change of back end or variable counts
    // immediately, with no frame drawn in between.
    const auto active = [&](DisableOption option) {
        auto& info = reasons.at(option);
        return info.evaluation(info);
    };
    EXPECT_TRUE(active(DisableOption::SaveNotLoaded));
    EXPECT_TRUE(active(DisableOption::FrameAdvanceDisabled));
    EXPECT_EQ(active(DisableOption::MultiViewportsUnsupported), !mShell.Gui().SupportsViewports());
    EXPECT_FALSE(active(DisableOption::VSyncUnsupported));

    // The back end is switched after SetupMenu, which shows that the conditions ask the window at
    // each evaluation and do not remember what it was at the start.
    mShell.Window().SetWindowBackend(Corran::WindowBackend::DX11_DXGI);
    EXPECT_TRUE(active(DisableOption::DirectX));
    EXPECT_TRUE(active(DisableOption::WindowedFullscreenUnsupported));
    EXPECT_FALSE(active(DisableOption::NotDirectX));

    mShell.Window().SetWindowBackend(Corran::WindowBackend::OPENGL_SDL);
    EXPECT_FALSE(active(DisableOption::DirectX));
    EXPECT_FALSE(active(DisableOption::WindowedFullscreenUnsupported));
    EXPECT_TRUE(active(DisableOption::NotDirectX));

    // Debug mode alone does not raise the reason; it holds once the warp screen variable is set as
    // well.
    CVarSetInteger("gDeveloperTools.DebugEnabled", 1);
    EXPECT_FALSE(active(DisableOption::BootToDebugWarpScreenEnabled));
    CVarSetInteger("gDeveloperTools.BootToDebugWarpScreen", 1);
    EXPECT_TRUE(active(DisableOption::BootToDebugWarpScreenEnabled));
}

TEST_F(GuiSetupTest, WithSidebarSearchOnTheSearchEntryStandsFirstInSettings) {
    CVarSetInteger("gSettings.Menu.SidebarSearch", 1);
    // A settings header of our own, before the builders run.
    auto menu = std::make_shared<QuorvaneGui::QuorvaneMenu>("gOpenWindows.Menu", "Port Menu");
    // The header and its entry are added before SetMenu, so they already exist when the menu
    // starts up and puts the search entry in front of them.
    menu->AddHeader("Settings", "gSettings.Menu.SettingsSidebarSection");
    menu->AddSidebarEntry("Settings", "General", 1);
    QuorvaneGui::portMenu = menu;
    mShell.Gui().SetMenu(menu);
    const MenuHeader& settings = menu->headers.at("Settings");
    // Fatal, because the two lines below index the order directly.
    ASSERT_GE(settings.sidebarOrder.size(), 2u);
    EXPECT_EQ(settings.sidebarOrder[0], "Search");
    EXPECT_EQ(settings.sidebarOrder[1], "General");
}

TEST_F(GuiSetupTest, SearchInSidebarSetFromTheConsoleMovesTheSearchAtTheNextFrame) {
    SetUpAll();
    const MenuHeader& settings = QuorvaneGui::portMenu->headers.at("Settings");
    ASSERT_FALSE(settings.sidebars.contains("Search"));
    CVarSetInteger("gSettings.Menu.SidebarSearch", 1);
    mShell.Step();
    EXPECT_EQ(settings.sidebarOrder.front(), "Search");
    EXPECT_EQ(std::count(settings.sidebarOrder.begin(), settings.sidebarOrder.end(), "Search"), 1);
    // A second frame with the variable unchanged must not insert the entry again.
    mShell.Step();
    EXPECT_EQ(std::count(settings.sidebarOrder.begin(), settings.sidebarOrder.end(), "Search"), 1);
    CVarSetInteger("gSettings.Menu.SidebarSearch", 0);
    mShell.Step();
    // Removal has to reach both the sidebar map and the separate order list; a name left in either
    // would make the two disagree.
    EXPECT_FALSE(settings.sidebars.contains("Search"));
    EXPECT_EQ(std::count(settings.sidebarOrder.begin(), settings.sidebarOrder.end(), "Search"), 0);
}

TEST_F(GuiSetupTest, AThemeOutsideTheColourTableReadsAsTheDefault) {
    // The whole set-up is repeated for each value, because the theme is read both at the start and
    // again when a frame is drawn.
    for (const int32_t theme : { 30, 999, 22, -1 }) {
        mShell.Context().CVars()->SetInteger("gSettings.Menu.Theme", theme);
        SetUpAll();
        EXPECT_EQ(QuorvaneGui::GetMenuThemeIndex(), ThemeColorId::LightBlue) << theme;
        // The menu is opened so that the frame actually draws it with the bad theme value in
        // place.
        QuorvaneGui::portMenu->Show();
        mShell.Step();
        EXPECT_EQ(QuorvaneGui::GetMenuThemeIndex(), ThemeColorId::LightBlue) << theme;
        // Releases this round's windows before the next set-up registers the same names again.
        QuorvaneGui::Destroy();
    }
}

} // namespace

}  // namespace gui_setup_test
