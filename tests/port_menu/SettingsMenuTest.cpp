// The "Settings" header as its builder files it: sidebar entries, every entry's label,
// kind, key, default and lockout, the option details and the checks run before drawing.
#include "MenuHeaderProbe.h"
#include "support/ContextFixture.h"

#include "corran/config/ConsoleVariable.h"
#include "port/UI/QuorvaneMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace settings_menu_test {

namespace {

// A fresh menu with the header built and every disabling reason inactive.
class SettingsMenuTest : public qztest::ContextTest {
  protected:
    void SetUp() override {
        // The loop fills the map from 0 up to and including KelstoConnected. A reason numbered
        // above that gets no entry here, and SetActive, which looks up with at(), would throw for
        // it.
        for (int reason = 0; reason <= static_cast<int>(DisableOption::KelstoConnected); reason++) {
            mMenu.disabledMap[static_cast<DisableOption>(reason)] = disabledInfo {};
        }
        mMenu.AddMenuSettings();
    }

    // Searches the columns from left to right and returns the first entry with that exact label.
    // The result refers to the entry inside mMenu, so changes made by a callback or a pre-draw
    // check stay visible to later lookups. An unknown sidebar or label throws std::out_of_range,
    // which fails the test instead of giving back a wrong entry.
    WidgetInfo& Find(const std::string& sidebar, const std::string& label) {
        for (auto& column : mMenu.headers.at("Settings").sidebars.at(sidebar).columnWidgets) {
            for (WidgetInfo& info : column) {
                if (info.name == label) {
                    return info;
                }
            }
        }
        throw std::out_of_range(label);
    }

    // Only changes the flag. An entry reacts once its preDrawFunction runs again, so tests set the
    // reasons first and then run the check.
    void SetActive(DisableOption reason, bool active) { mMenu.disabledMap.at(reason).active = active; }

    QuorvaneGui::QuorvaneMenu mMenu { "gOpenWindows.Menu", "Port Menu" };
};

using qztest::DefaultOf;

// One expected entry. A null key means that the entry has no variable, and an empty defaultValue
// that DefaultOf finds none, which is not the same as a default of 0. Window buttons show the
// difference: they have a key but no default.
struct Row {
    const char* sidebar;
    int column;
    const char* label;
    WidgetType type;
    const char* key;
    std::optional<double> defaultValue;
    bool raceLockout;
};

using T = WidgetType;
// Names for the table's last column, so that a row does not end in a bare true or false.
constexpr bool kLocked = true;
constexpr bool kExempt = false;

// The order of the rows is part of the check: sidebars in their order, then columns, then entries
// from top to bottom. A new setting needs its row at the matching place, since a row in the wrong
// place shifts the comparison of those after it.
const std::vector<Row> kSettingsTable = {
    { "General", 0, "Menu Settings", T::SeparatorText, nullptr, {}, kLocked },
    { "General", 0, "Menu Theme", T::CVarCombobox, "gSettings.Menu.Theme", 5, kExempt },
    { "General", 0, "Menu Controller Navigation", T::CVarCheckbox, "gSettings.ControlNav", 0, kExempt },
    { "General", 0, "Menu Background Opacity", T::CVarSliderFloat, "gSettings.Menu.BackgroundOpacity", 0.85, kExempt },
    { "General", 0, "General Settings", T::SeparatorText, nullptr, {}, kLocked },
    { "General", 0, "Reset All Options", T::Custom, nullptr, {}, kLocked },
    { "General", 0, "Cursor Always Visible", T::CVarCheckbox, "gSettings.CursorVisibility", 0, kExempt },
    { "General", 0, "Search In Sidebar", T::CVarCheckbox, "gSettings.Menu.SidebarSearch", 0, kExempt },
    { "General", 0, "Search Input Autofocus", T::CVarCheckbox, "gSettings.Menu.SearchAutofocus", 0, kExempt },
    { "General", 0, "Open App Files Folder", T::Button, nullptr, {}, kExempt },
    { "General", 0, "Boot", T::SeparatorText, nullptr, {}, kLocked },
    { "General", 0, "Boot Sequence", T::CVarCombobox, "gSettings.BootSequence", 0, kExempt },
    { "General", 1, "Save Conversion", T::SeparatorText, nullptr, {}, kLocked },
    { "General", 1, "Save Slot", T::CVarCombobox, "gSettings.SaveConvertSlot", 0, kExempt },
    { "General", 1, "Import Save File", T::Button, nullptr, {}, kExempt },
    { "General", 1, "Export Save File", T::Button, nullptr, {}, kExempt },
    { "General", 1, "Languages", T::SeparatorText, nullptr, {}, kLocked },
    { "General", 1, "Dialog Language", T::CVarCombobox, "gSettings.DialogLanguage", 0, kExempt },
    { "General", 1, "Add Language Pack from ROM", T::Button, nullptr, {}, kExempt },
    { "General", 1, "Accessibility", T::SeparatorText, nullptr, {}, kLocked },
    { "General", 1, "Disable Screen Shake", T::CVarCheckbox, "gSettings.A11yDisableScreenShake", 0, kExempt },
    { "General", 1, "EXPERIMENTAL", T::SeparatorText, nullptr, {}, kLocked },
    { "General", 1, "ImGui Menu Scaling", T::CVarCombobox, "gSettings.ImGuiScale", 1, kExempt },
    { "Audio", 0, "Master Volume", T::CVarSliderInt, "gSettings.Volume.Master", 40, kExempt },
    { "Audio", 0, "Music Volume", T::CVarSliderInt, "gSettings.Volume.Music", 100, kExempt },
    { "Audio", 0, "Sound Effects Volume", T::CVarSliderInt, "gSettings.Volume.SFX", 100, kExempt },
    { "Audio", 0, "Audio API (Needs reload)", T::AudioBackend, nullptr, {}, kExempt },
    { "Graphics", 0, "Graphics Options", T::SeparatorText, nullptr, {}, kLocked },
    { "Graphics", 0, "Toggle Fullscreen", T::Button, nullptr, {}, kExempt },
    { "Graphics", 0, "Internal Resolution", T::CVarSliderFloat, "gSettings.InternalResolution", 1.0, kExempt },
    { "Graphics", 0, "Anti-aliasing (MSAA)", T::CVarSliderInt, "gSettings.MSAAValue", 1, kExempt },
    { "Graphics", 0, "Current FPS", T::CVarSliderInt, "gSettings.InterpolationFPS", 30, kExempt },
    { "Graphics", 0, "Match Refresh Rate", T::CVarCheckbox, "gSettings.MatchRefreshRate", 0, kExempt },
    { "Graphics", 0, "Renderer API (Needs reload)", T::VideoBackend, nullptr, {}, kExempt },
    { "Graphics", 0, "Enable Vsync", T::CVarCheckbox, "gSettings.VsyncEnabled", 1, kExempt },
    { "Graphics", 0, "Windowed Fullscreen", T::CVarCheckbox, "gSettings.SdlWindowedFullscreen", 0, kExempt },
    { "Graphics", 0, "Allow Multiple Windows", T::CVarCheckbox, "gSettings.EnableMultiViewports", 1, kExempt },
    { "Graphics", 0, "Enable Mipmaps", T::CVarCheckbox, "gSettings.Mipmaps", 1, kExempt },
    { "Graphics", 0, "Texture Filter", T::CVarCombobox, "gSettings.TextureFilter", 0, kExempt },
    { "Graphics", 1, "Advanced Graphics Options", T::SeparatorText, nullptr, {}, kLocked },
    { "Controls", 0, "Controller Bindings", T::SeparatorText, nullptr, {}, kLocked },
    { "Controls", 0, "Clear Devices", T::Button, nullptr, {}, kLocked },
    { "Controls", 0, "Popout Bindings Window", T::WindowButton, "gOpenWindows.ControllerConfiguration", {}, kExempt },
    { "Controls", 1, "Additional Control Settings", T::SeparatorText, nullptr, {}, kLocked },
    { "Controls", 1, "Control Scheme", T::CVarCombobox, "gSettings.Controls.Scheme", 0, kExempt },
    { "Controls", 1, "Toggle Talon Trot", T::CVarCheckbox, "gSettings.Controls.TalonTrotToggle", 0, kExempt },
    { "Controls", 1, "Pocket: Hold to Tip-toe", T::CVarCheckbox, "gSettings.Controls.PocketTipToeHold", 0, kExempt },
    { "Input Viewer", 0, "Input Viewer", T::SeparatorText, nullptr, {}, kLocked },
    { "Input Viewer", 0, "Toggle Input Viewer", T::WindowButton, "gOpenWindows.InputViewer", {}, kExempt },
    { "Input Viewer", 0, "Input Viewer Settings", T::SeparatorText, nullptr, {}, kLocked },
    { "Input Viewer",
      0,
      "Popout Input Viewer Settings",
      T::WindowButton,
      "gOpenWindows.InputViewerSettings",
      {},
      kExempt },
    { "Notifications", 0, "Position", T::CVarCombobox, "gSettings.Notifications.Position", 3, kExempt },
    { "Notifications", 0, "Duration (seconds):", T::CVarSliderFloat, "gSettings.Notifications.Duration", 10.0,
      kExempt },
    { "Notifications", 0, "Background Opacity", T::CVarSliderFloat, "gSettings.Notifications.BgOpacity", 0.5, kExempt },
    { "Notifications", 0, "Size:", T::CVarSliderFloat, "gSettings.Notifications.Size", 1.8, kExempt },
    { "Notifications", 0, "Test Notification", T::Button, nullptr, {}, kExempt },
    { "Romhack Menu", 0, "Popout Romhack Menu Window", T::WindowButton, "gOpenWindows.RomhackMenu", {}, kLocked },
    { "Mod Menu", 0, "Popout Mod Menu Window", T::WindowButton, "gOpenWindows.ModMenu", {}, kLocked },
};

TEST_F(SettingsMenuTest, TheSidebarEntriesFollowInOrderWithTheirColumnCounts) {
    EXPECT_EQ(mMenu.headerOrder, std::vector<std::string> { "Settings" });
    const MenuHeader& header = mMenu.headers.at("Settings");
    EXPECT_STREQ(header.sidebarCvar, "gSettings.Menu.SettingsSidebarSection");
    const std::vector<std::string> order = { "General",      "Audio",         "Graphics",     "Controls",
                                             "Input Viewer", "Notifications", "Romhack Menu", "Mod Menu" };
    EXPECT_EQ(header.sidebarOrder, order);
    // These are the columns laid out, not the columns in use. "Audio" has 3 and "Notifications"
    // has 3, yet the table below the header files their entries in column 0 alone, so the number
    // cannot be worked out from the entries.
    const std::vector<uint32_t> columns = { 2, 3, 2, 2, 2, 3, 1, 1 };
    for (size_t i = 0; i < order.size(); i++) {
        EXPECT_EQ(header.sidebars.at(order[i]).columnCount, columns[i]) << order[i];
    }
}

TEST_F(SettingsMenuTest, EveryEntryMatchesTheTableInPlaceKindKeyDefaultAndLockout) {
    // Walk the registry in filing order and the table alongside it.
    std::vector<std::pair<std::string, const WidgetInfo*>> filed;
    // The list built here keeps pointers into this header, so nothing may add or remove entries of
    // mMenu until the comparison is done.
    const MenuHeader& header = mMenu.headers.at("Settings");
    for (const std::string& sidebar : header.sidebarOrder) {
        const auto& columns = header.sidebars.at(sidebar).columnWidgets;
        // Empty columns add nothing to the list but still count, so an entry in the second column
        // of "General" is recorded as "General/1" whatever the first one holds.
        for (size_t column = 0; column < columns.size(); column++) {
            for (const WidgetInfo& info : columns[column]) {
                filed.emplace_back(sidebar + "/" + std::to_string(column), &info);
            }
        }
    }
    // An assertion and not an expectation, because the loop below uses one index for both lists
    // and would run past the end of the shorter one.
    ASSERT_EQ(filed.size(), kSettingsTable.size());
    for (size_t i = 0; i < kSettingsTable.size(); i++) {
        const Row& row = kSettingsTable[i];
        const auto& [place, info] = filed[i];
        // Adds the row's label to each failure message inside the loop, since the checks
        // themselves do not say which entry they are about.
        SCOPED_TRACE(row.label);
        EXPECT_EQ(place, std::string(row.sidebar) + "/" + std::to_string(row.column));
        EXPECT_EQ(info->name, row.label);
        EXPECT_EQ(info->type, row.type);
        // Compares the text of the keys and accepts two null pointers as equal, which covers
        // separators and plain buttons. A null against a real key fails.
        EXPECT_STREQ(info->cvar, row.key);
        const std::optional<double> defaultValue = DefaultOf(*info);
        // Stops unless both sides have a default or both lack one. After that, testing one of them
        // is enough to read both.
        ASSERT_EQ(defaultValue.has_value(), row.defaultValue.has_value());
        if (defaultValue) {
            // Defaults held as float do not equal the table's doubles exactly: 0.85 as a float is
            // about 0.8500000238. The difference of some 2.4e-8 is well inside the tolerance,
            // while a default that is off by 0.01 is not.
            EXPECT_NEAR(*defaultValue, *row.defaultValue, 1e-6);
        }
        EXPECT_EQ(info->raceLockout, row.raceLockout);
    }
}

TEST_F(SettingsMenuTest, SliderRangesStepsAndFormats) {
    struct FloatCase {
        const char* sidebar;
        const char* label;
        float min, max, step;
        const char* format;
        bool isPercentage, showButtons;
    };
    const FloatCase floats[] = {
        { "General", "Menu Background Opacity", 0.0f, 1.0f, 0.01f, "%.0f%%", true, true },
        { "Graphics", "Internal Resolution", 0.5f, 2.0f, 0.01f, "%.0f%%", true, false },
        { "Notifications", "Duration (seconds):", 3.0f, 30.0f, 0.1f, "%.1f", false, true },
        { "Notifications", "Background Opacity", 0.0f, 1.0f, 0.01f, "%.0f%%", true, true },
        { "Notifications", "Size:", 1.0f, 5.0f, 0.1f, "%.1f", false, true },
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.label);
        // The cast is not checked at run time, so each label in the table must belong to a float
        // slider. The table test above checks the kinds of the same entries; a label of another
        // kind here would read the wrong options type.
        const auto& options = *static_cast<UIWidgets::FloatSliderOptions*>(Find(c.sidebar, c.label).options.get());
        EXPECT_FLOAT_EQ(options.min, c.min);
        EXPECT_FLOAT_EQ(options.max, c.max);
        EXPECT_FLOAT_EQ(options.step, c.step);
        EXPECT_STREQ(options.format, c.format);
        EXPECT_EQ(options.isPercentage, c.isPercentage);
        EXPECT_EQ(options.showButtons, c.showButtons);
    }
    struct IntCase {
        const char* sidebar;
        const char* label;
        int32_t min, max;
        const char* format;
    };
    const IntCase ints[] = {
        { "Audio", "Master Volume", 0, 100, "%d%%" },
        { "Audio", "Music Volume", 0, 100, "%d%%" },
        { "Audio", "Sound Effects Volume", 0, 100, "%d%%" },
        { "Graphics", "Anti-aliasing (MSAA)", 1, 8, "%d" },
        { "Graphics", "Current FPS", 30, 360, "Original (%d)" },
    };
    // The frame rate row expects the "Original (%d)" text because the menu is built with nothing
    // stored for it, and its default of 30 is the original rate.
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.label);
        const auto& options = *static_cast<UIWidgets::IntSliderOptions*>(Find(c.sidebar, c.label).options.get());
        EXPECT_EQ(options.min, c.min);
        EXPECT_EQ(options.max, c.max);
        // The step is the same for all the integer sliders listed, so it is checked here and has
        // no column in the table.
        EXPECT_EQ(options.step, 1);
        EXPECT_STREQ(options.format, c.format);
    }
}

TEST_F(SettingsMenuTest, ComboboxesListTheirChoicesAndPlaceTheirLabels) {
    // farRight stands for two options at once: the box aligned to the right and the label placed
    // at the far side. The checks below compare both with the one flag, so false means that
    // neither is set.
    struct Case {
        const char* sidebar;
        const char* label;
        std::vector<std::pair<int32_t, std::string>> choices;
        bool farRight;
    };
    const Case cases[] = {
        { "General", "Boot Sequence", { { 0, "Default" }, { 1, "Authentic" }, { 2, "File Select" } }, true },
        { "General", "Save Slot", { { 0, "All games" }, { 1, "Game 1" }, { 2, "Game 2" }, { 3, "Game 3" } }, false },
        { "General",
          "ImGui Menu Scaling",
          { { 0, "Small" }, { 1, "Normal" }, { 2, "Large" }, { 3, "X-Large" } },
          true },
        { "Graphics", "Texture Filter", { { 0, "Three-Point" }, { 1, "Linear" }, { 2, "None" } }, false },
        { "Controls", "Control Scheme", { { 0, "Retro" }, { 1, "Modern" }, { 2, "Pocket" } }, false },
        { "Notifications",
          "Position",
          { { 0, "Top Left" }, { 1, "Top Right" }, { 2, "Bottom Left" }, { 3, "Bottom Right" }, { 4, "Hidden" } },
          false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto& options = *static_cast<UIWidgets::ComboboxOptions*>(Find(c.sidebar, c.label).options.get());
        // Equal sizes together with a lookup of each expected id prove that the map holds these
        // choices and no others. The size alone would miss a renumbered choice, and the lookups
        // alone would miss an extra one.
        ASSERT_EQ(options.comboMap.size(), c.choices.size());
        for (const auto& [id, text] : c.choices) {
            // The expected text is a std::string, so this compares characters and not addresses.
            EXPECT_EQ(options.comboMap.at(id), text);
        }
        EXPECT_EQ(options.alignment == UIWidgets::ComponentAlignment::Right, c.farRight);
        EXPECT_EQ(options.labelPosition == UIWidgets::LabelPosition::Far, c.farRight);
    }
    const auto& themes = *static_cast<UIWidgets::ComboboxOptions*>(Find("General", "Menu Theme").options.get());
    // The themes are checked by their number, one gap and one name, not one by one. Adding or
    // dropping a theme therefore has to change this number.
    EXPECT_EQ(themes.comboMap.size(), 14u);
    EXPECT_FALSE(themes.comboMap.contains(ThemeColorId::SkyBlue)) << "a stored 6 shows an empty preview";
    EXPECT_STREQ(themes.comboMap.at(ThemeColorId::DarkGray), "Dark Gray");
}

TEST_F(SettingsMenuTest, WindowButtonsNameTheirWindowsAndStayOutOfTheSearch) {
    // windowName is the name the button looks its window up by, and it can differ from the label:
    // "Popout Bindings Window" leads to "Configure Controller". It must match the name that window
    // is registered under.
    struct Case {
        const char* sidebar;
        const char* label;
        const char* windowName;
        bool embedWindow;
    };
    const Case cases[] = {
        { "Controls", "Popout Bindings Window", "Configure Controller", true },
        { "Input Viewer", "Toggle Input Viewer", "Input Viewer", false },
        { "Input Viewer", "Popout Input Viewer Settings", "Input Viewer Settings", true },
        { "Romhack Menu", "Popout Romhack Menu Window", "Romhack Menu", true },
        { "Mod Menu", "Popout Mod Menu Window", "Mod Menu", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const WidgetInfo& info = Find(c.sidebar, c.label);
        EXPECT_STREQ(info.windowName, c.windowName);
        EXPECT_TRUE(info.excludeFromSearch);
        // Of these buttons, the one for the input viewer itself is the single one that does not
        // embed its window in the menu page; its settings window does.
        EXPECT_EQ(static_cast<UIWidgets::WindowButtonOptions*>(info.options.get())->embedWindow, c.embedWindow);
    }
}

TEST_F(SettingsMenuTest, PreDrawChecksCollectTheActiveReasons) {
    // Runs an entry's check by hand, without drawing a frame. The list is cleared first so that
    // reasons from an earlier call on the same entry do not add up, and it is returned as a copy,
    // which a later call cannot change.
    const auto reasonsOf = [](WidgetInfo& info) {
        info.activeDisables.clear();
        info.preDrawFunction(info);
        return info.activeDisables;
    };
    using D = DisableOption;
    WidgetInfo& resolution = Find("Graphics", "Internal Resolution");
    // Reasons switched on in this test stay on to its end. Each later entry must therefore pick
    // its own reasons out of a growing set: the frame rate slider, for example, reports one reason
    // while four are active.
    SetActive(D::LowResModeEnabled, true);
    SetActive(D::AdvancedResolutionEnabled, true);
    EXPECT_EQ(reasonsOf(resolution), std::vector<D> { D::LowResModeEnabled })
        << "with the vertical toggle off only the low-resolution mode disables the slider";
    // The low-resolution mode is still active here but no longer listed. Once the advanced
    // resolution and its vertical toggle are both on, that pair is reported in its place; the
    // advanced resolution alone, as in the step before, is not enough.
    SetActive(D::VerticalResolutionToggleEnabled, true);
    EXPECT_EQ(reasonsOf(resolution),
              (std::vector<D> { D::AdvancedResolutionEnabled, D::VerticalResolutionToggleEnabled }));

    SetActive(D::MatchRefreshRateEnabled, true);
    EXPECT_EQ(reasonsOf(Find("Graphics", "Current FPS")), std::vector<D> { D::MatchRefreshRateEnabled });
    SetActive(D::BootToDebugWarpScreenEnabled, true);
    EXPECT_EQ(reasonsOf(Find("General", "Boot Sequence")), std::vector<D> { D::BootToDebugWarpScreenEnabled });
    SetActive(D::SingleLanguage, true);
    SetActive(D::CharacterParade, true);
    // Vectors compare element by element, so the order in which the check adds its reasons matters
    // too: first the single language, then the parade.
    EXPECT_EQ(reasonsOf(Find("General", "Dialog Language")),
              (std::vector<D> { D::SingleLanguage, D::CharacterParade }));
}

TEST_F(SettingsMenuTest, MissingFeaturesHideTheirCheckboxes) {
    const std::pair<const char*, DisableOption> cases[] = {
        { "Enable Vsync", DisableOption::VSyncUnsupported },
        { "Windowed Fullscreen", DisableOption::WindowedFullscreenUnsupported },
        { "Allow Multiple Windows", DisableOption::MultiViewportsUnsupported },
    };
    // Each checkbox is checked with its reason off and then on. The first run shows that the entry
    // is not hidden from the start, so the change can only come from the reason.
    for (const auto& [label, reason] : cases) {
        WidgetInfo& info = Find("Graphics", label);
        info.preDrawFunction(info);
        EXPECT_FALSE(info.hidden) << label;
        SetActive(reason, true);
        // The list of reasons is not cleared between the two runs, so its being empty at the end
        // covers both of them.
        info.preDrawFunction(info);
        EXPECT_TRUE(info.hidden) << label;
        EXPECT_TRUE(info.activeDisables.empty()) << label << " is left out, not greyed";
    }
}

TEST_F(SettingsMenuTest, TheFrameRateFormatNamesTheOriginalRate) {
    WidgetInfo& fps = Find("Graphics", "Current FPS");
    // Fetches the pointer from the options at each call, because the callback may point the format
    // at another text. The copy into a std::string makes the comparisons below go by content.
    const auto format = [&fps] {
        return std::string(static_cast<UIWidgets::IntSliderOptions*>(fps.options.get())->format);
    };
    // The callback takes the rate from the stored variable and not from an argument, so the value
    // must be written before the call. Here 60 gives the plain "%d".
    mContext.CVars()->SetInteger("gSettings.InterpolationFPS", 60);
    fps.callback(fps);
    EXPECT_EQ(format(), "%d");
    // Going back to 30 shows that the text is chosen anew at each change and that the plain format
    // does not stick.
    mContext.CVars()->SetInteger("gSettings.InterpolationFPS", 30);
    fps.callback(fps);
    EXPECT_EQ(format(), "Original (%d)");
}

// Here no callback runs: the format must already be right when the header is built. The fixture's
// own menu was built in SetUp, before 60 was stored, so the test stores the value first and then
// builds a second menu.
TEST_F(SettingsMenuTest, AStoredFrameRateOtherThanTheOriginalIsShownPlainFromTheStart) {
    mContext.CVars()->SetInteger("gSettings.InterpolationFPS", 60);
    QuorvaneGui::QuorvaneMenu menu("gOpenWindows.Menu", "Port Menu");
    menu.AddMenuSettings();
    // Find searches the fixture's menu, so the entry is reached by its place here. Index 4 of the
    // first column follows the separator, the fullscreen button, the internal resolution and the
    // anti-aliasing. The name is asserted next, so an entry added above it stops the test before
    // the cast.
    const WidgetInfo& fps = menu.headers.at("Settings").sidebars.at("Graphics").columnWidgets[0][4];
    ASSERT_EQ(fps.name, "Current FPS");
    EXPECT_STREQ(static_cast<UIWidgets::IntSliderOptions*>(fps.options.get())->format, "%d");
}

} // namespace

}  // namespace settings_menu_test
