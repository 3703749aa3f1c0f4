// The check tracker's settings window: the overlay's toggle, the embedded list while
// the overlay is closed, the list settings, the window's looks and the colours, side by
// side where the page is wide and one above the other where it is narrow.
#include "port/Rando/CheckTracker.h"

#include "port/Rando/CheckTrackerColors.h"
#include "port/Rando/CheckTrackerState.h"
#include "port/UI/QuorvaneGui.h"
#include "port/UI/UIWidgets.h"

#include "corran/window/gui/ImGuiCompat.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <algorithm>
#include <array>
#include <string>

namespace Rando::CheckTracker {

namespace {

// The tracker and its settings stand side by side where the page is this many font
// sizes wide, and the settings above the tracker where it is narrower.
constexpr float kSideBySideEms = 35.0f;
// The least lines the embedded list shows.
constexpr float kListLines = 10.0f;

// One checkbox of the list settings: the text beside the box and the console variable it switches.
// Both point at string literals, so a row owns nothing.
struct ListSetting {
    const char* label;
    const char* key;
};

// Drawn in this order, and none of these boxes is ever greyed. The size must match the rows: an
// eighth row does not compile, while a missing one leaves null pointers that the drawing loop
// would still pass on.
constexpr std::array<ListSetting, 7> kListSettings = { {
    { "Only Show Current Level", "gRando.CheckTracker.ShowCurrentLevel" },
    { "Dim Out of Logic Checks", "gRando.CheckTracker.ShowLogic" },
    { "Hide Completed Worlds", "gRando.CheckTracker.HideCompletedWorld" },
    { "Hide Collected Checks", "gRando.CheckTracker.HideCollected" },
    { "Hide Skipped Checks", "gRando.CheckTracker.HideSkipped" },
    { "Display Total Collected Checks", "gRando.CheckTracker.ShowCollectedChecks" },
    { "Display Total World Checks", "gRando.CheckTracker.ShowWorldChecks" },
} };

// A variable that was never set reads as 0, so these settings are off until ticked.
bool IsOn(const char* key) {
    return CVarGetInteger(key, 0) != 0;
}

// What a greyed setting waits for.
constexpr const char* kWaitsForTotal = "Tick \"Display Total Collected Checks\" first.";
constexpr const char* kWaitsForSeparate =
    "Tick \"Display Total Collected Checks\" and \"Separate Total Collected Checks\" first.";

// The defaults describe a box that can be used at once. Pass a reason together with disabled, as
// it becomes the tooltip of the greyed box.
UIWidgets::CheckboxOptions ThemedCheckbox(bool disabled = false, const char* waitsFor = "") {
    UIWidgets::CheckboxOptions options;
    options.color = UIWidgets::MenuThemeColor();
    options.disabled = disabled;
    options.disabledTooltip = waitsFor;
    return options;
}

// The default value has to stay the same as the fallback RefreshWindow uses for that variable, or
// an untouched slider and the window it controls would disagree.
UIWidgets::FloatSliderOptions Slider(const char* format, float min, float max, float step, float defaultValue,
                                     bool disabled, const char* waitsFor = "") {
    UIWidgets::FloatSliderOptions options;
    options.format = format;
    options.min = min;
    options.max = max;
    options.step = step;
    options.defaultValue = defaultValue;
    options.disabled = disabled;
    options.disabledTooltip = waitsFor;
    options.color = UIWidgets::MenuThemeColor();
    return options;
}

void DrawToggleButton() {
    TrackerState& state = Tracker();
    UIWidgets::WindowButtonOptions options;
    options.color = state.poppedOut ? ThemeColorId::Red : ThemeColorId::Green;
    const char* label = state.poppedOut ? "Return Check Tracker" : "Popout Check Tracker";
    // poppedOut is the runtime copy of this window variable. It flips with the press, so the
    // label, the colour and the embedded list follow without waiting for RefreshWindow to read the
    // variable again.
    if (UIWidgets::WindowButton(label, "gOpenWindows.CheckTracker", QuorvaneGui::checkTrackerWindow, options)) {
        state.poppedOut = !state.poppedOut;
    }
}

void DrawWindowSettings() {
    for (const ListSetting& setting : kListSettings) {
        UIWidgets::CVarCheckbox(setting.label, setting.key, ThemedCheckbox());
    }
    const bool total = IsOn("gRando.CheckTracker.ShowCollectedChecks");
    UIWidgets::CVarCheckbox("Separate Total Collected Checks", "gRando.CheckTracker.SeparateCollectedChecks",
                            ThemedCheckbox(!total, kWaitsForTotal));
    // Both boxes must be on. A Separate setting left ticked while the total is off counts as off
    // here, which is the condition under which the overlay draws the total window too.
    const bool separate = total && IsOn("gRando.CheckTracker.SeparateCollectedChecks");
    bool changed = UIWidgets::CVarSliderFloat("Total Window Opacity", "gRando.CheckTracker.CollectedChecksOpacity",
                                              Slider("%.1f", 0.0f, 1.0f, 0.01f, 0.5f, !separate, kWaitsForSeparate));
    // The |= form still calls the slider when changed is already true. A short-circuiting || would
    // leave the later sliders undrawn in the frame an earlier one moves.
    changed |= UIWidgets::CVarSliderFloat("Total Window Scale", "gRando.CheckTracker.CollectedChecksScale",
                                          Slider("%.1f", 0.7f, 2.5f, 0.1f, 1.0f, !separate, kWaitsForSeparate));
    // This box does not feed changed, because DrawElement reads the variable afresh on each draw.
    UIWidgets::CVarCheckbox("Toggle Floating Window", "gRando.CheckTracker.Floating", ThemedCheckbox());

    UIWidgets::ButtonOptions expand;
    expand.color = UIWidgets::MenuThemeColor();
    if (UIWidgets::Button("Expand/Collapse All Levels", expand)) {
        // Only the wish is flipped here. DrawCheckList notices the difference from
        // appliedExpandAll and opens or closes the headers.
        Tracker().expandAll = !Tracker().expandAll;
    }
    changed |= UIWidgets::CVarSliderFloat("Tracker Opacity", "gRando.CheckTracker.Opacity",
                                          Slider("%.1f", 0.0f, 1.0f, 0.01f, 0.5f, false));
    changed |= UIWidgets::CVarSliderFloat("Tracker Scale", "gRando.CheckTracker.Scale",
                                          Slider("%.1f", 0.7f, 2.5f, 0.1f, 1.0f, false));
    if (changed) {
        // The windows draw from the copies in TrackerState, so a moved slider shows only after
        // they are read again.
        RefreshWindow();
    }

    for (const CheckTrackerColorRow& row : kCheckTrackerColors) {
        UIWidgets::CVarColorPicker((std::string(row.label) + " Color").c_str(), row.base, row.defaultColor, true,
                                   UIWidgets::ColorPickerResetButton, UIWidgets::MenuThemeColor());
    }
}

void DrawEmbeddedList(const TrackerState& state) {
    ImGui::SeparatorText("Check Tracker");
    if (state.poppedOut) {
        ImGui::TextColored(UIWidgets::ThemeColors().at(UIWidgets::MenuThemeColor()), "Tracker popped out");
        return;
    }
    // Below a page taller than the window, the rest of the view would leave it no room.
    const float least = kListLines * ImGui::GetTextLineHeightWithSpacing();
    // Takes the height that is left, but no less than ten lines. With 17 pixel lines the least is
    // 170: 100 pixels left give 170, and 400 left give 400.
    ImGui::BeginChild("EmbeddedCheckTrackerChild", ImVec2(0.0f, std::max(ImGui::GetContentRegionAvail().y, least)));
    DrawCheckList();
    ImGui::EndChild();
}

} // namespace

// One instance, built on the first call and kept until the program ends, so references to it stay
// valid. It has no lock.
TrackerState& Tracker() {
    static TrackerState state;
    return state;
}

void SettingsWindow::DrawElement() {
    TrackerState& state = Tracker();
    // Built anew on each draw, so that unticking the floating setting brings the title bar back
    // instead of leaving its flag set.
    state.windowFlags = ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (IsOn("gRando.CheckTracker.Floating")) {
        state.windowFlags |= ImGuiWindowFlags_NoTitleBar;
    }
    DrawToggleButton();
    // Measured in font sizes so that the switch follows the text size: with a 16 pixel font the
    // page needs 35 * 16 = 560 pixels for two columns.
    if (ImGui::GetContentRegionAvail().x < kSideBySideEms * ImGui::GetFontSize()) {
        ImGui::SeparatorText("Window Settings");
        DrawWindowSettings();
        DrawEmbeddedList(state);
        return;
    }
    // ImGui wants EndTable only after a BeginTable that returned true, hence the bare return.
    if (!ImGui::BeginTable("SettingsTable", 2)) {
        return;
    }
    ImGui::TableSetupColumn("col1", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("col2", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableNextColumn();
    DrawEmbeddedList(state);
    ImGui::TableNextColumn();
    ImGui::SeparatorText("Window Settings");
    // A child of its own lets the settings scroll apart from the list in the other column.
    ImGui::BeginChild("WindowSettingsChild");
    DrawWindowSettings();
    ImGui::EndChild();
    ImGui::EndTable();
}

} // namespace Rando::CheckTracker
