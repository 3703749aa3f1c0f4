// The check tracker's settings window: the overlay's toggle, the embedded list while
// the overlay is closed, the list settings, the window's looks and the colours.
#include "port/Rando/CheckTracker.h"

#include "port/Rando/CheckTrackerColors.h"
#include "port/Rando/CheckTrackerState.h"
#include "port/UI/QuorvaneGui.h"
#include "port/UI/UIWidgets.h"

#include "corran/window/gui/ImGuiCompat.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <array>
#include <string>

namespace Rando::CheckTracker {

namespace {

// The icon font's refresh glyph.
constexpr const char* kIconRefresh = "\xef\x80\xa1";

struct ListSetting {
    const char* label;
    const char* key;
};

constexpr std::array<ListSetting, 7> kListSettings = { {
    { "Only Show Current Level", "gRando.CheckTracker.ShowCurrentLevel" },
    { "Dim Out of Logic Checks", "gRando.CheckTracker.ShowLogic" },
    { "Hide Completed Worlds", "gRando.CheckTracker.HideCompletedWorld" },
    { "Hide Collected Checks", "gRando.CheckTracker.HideCollected" },
    { "Hide Skipped Checks", "gRando.CheckTracker.HideSkipped" },
    { "Display Total Collected Checks", "gRando.CheckTracker.ShowCollectedChecks" },
    { "Display Total World Checks", "gRando.CheckTracker.ShowWorldChecks" },
} };

bool IsOn(const char* key) {
    return CVarGetInteger(key, 0) != 0;
}

UIWidgets::CheckboxOptions ThemedCheckbox(bool disabled = false) {
    UIWidgets::CheckboxOptions options;
    options.color = UIWidgets::MenuThemeColor();
    options.disabled = disabled;
    return options;
}

UIWidgets::FloatSliderOptions Slider(const char* format, float min, float max, float step, float defaultValue,
                                     bool disabled) {
    UIWidgets::FloatSliderOptions options;
    options.format = format;
    options.min = min;
    options.max = max;
    options.step = step;
    options.defaultValue = defaultValue;
    options.disabled = disabled;
    options.color = UIWidgets::MenuThemeColor();
    return options;
}

void DrawToggleButton() {
    TrackerState& state = Tracker();
    UIWidgets::WindowButtonOptions options;
    options.color = state.poppedOut ? ThemeColorId::Red : ThemeColorId::Green;
    const char* label = state.poppedOut ? "Return Check Tracker" : "Popout Check Tracker";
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
                            ThemedCheckbox(!total));
    const bool separate = total && IsOn("gRando.CheckTracker.SeparateCollectedChecks");
    bool changed = UIWidgets::CVarSliderFloat("  ", "gRando.CheckTracker.CollectedChecksOpacity",
                                              Slider("Opacity: %.1f", 0.0f, 1.0f, 0.01f, 0.5f, !separate));
    changed |= UIWidgets::CVarSliderFloat("    ", "gRando.CheckTracker.CollectedChecksScale",
                                          Slider("Scale: %.1f", 0.7f, 2.5f, 0.1f, 1.0f, !separate));
    UIWidgets::CVarCheckbox("Toggle Floating Window", "gRando.CheckTracker.Floating", ThemedCheckbox());

    UIWidgets::ButtonOptions expand;
    expand.color = UIWidgets::MenuThemeColor();
    if (UIWidgets::Button("Expand/Collapse All Levels", expand)) {
        Tracker().expandAll = !Tracker().expandAll;
    }
    changed |= UIWidgets::CVarSliderFloat("", "gRando.CheckTracker.Opacity",
                                          Slider("Opacity: %.1f", 0.0f, 1.0f, 0.01f, 0.5f, false));
    changed |= UIWidgets::CVarSliderFloat(" ", "gRando.CheckTracker.Scale",
                                          Slider("Scale: %.1f", 0.7f, 2.5f, 0.1f, 1.0f, false));
    if (changed) {
        RefreshWindow();
    }

    for (size_t i = 0; i < kCheckTrackerColors.size(); i++) {
        const CheckTrackerColorRow& row = kCheckTrackerColors[i];
        const std::string id = "##" + std::to_string(i);
        UIWidgets::CVarColorPicker(id.c_str(), row.base, row.defaultColor, true, UIWidgets::ColorPickerResetButton,
                                   UIWidgets::MenuThemeColor());
        ImGui::SameLine();
        UIWidgets::ButtonOptions reset;
        reset.size = ImVec2(0.0f, 0.0f);
        reset.color = UIWidgets::MenuThemeColor();
        if (UIWidgets::Button((std::string(kIconRefresh) + id).c_str(), reset)) {
            CVarSetColor((std::string(row.base) + ".Value").c_str(), row.defaultColor);
            UIWidgets::RequestConfigurationSave();
        }
        ImGui::SameLine();
        ImGui::Text("%s Color", row.label);
    }
}

} // namespace

TrackerState& Tracker() {
    static TrackerState state;
    return state;
}

void SettingsWindow::DrawElement() {
    TrackerState& state = Tracker();
    state.windowFlags = ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (IsOn("gRando.CheckTracker.Floating")) {
        state.windowFlags |= ImGuiWindowFlags_NoTitleBar;
    }
    DrawToggleButton();
    if (!ImGui::BeginTable("SettingsTable", 2)) {
        return;
    }
    ImGui::TableSetupColumn("col1", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("col2", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableNextColumn();
    ImGui::SeparatorText("Check Tracker");
    if (state.poppedOut) {
        ImGui::TextColored(UIWidgets::ThemeColors().at(UIWidgets::MenuThemeColor()), "Tracker popped out");
    } else {
        ImGui::BeginChild("EmbeddedCheckTrackerChild");
        DrawCheckList();
        ImGui::EndChild();
    }
    ImGui::TableNextColumn();
    ImGui::SeparatorText("Window Settings");
    ImGui::BeginChild("WindowSettingsChild");
    DrawWindowSettings();
    ImGui::EndChild();
    ImGui::EndTable();
}

} // namespace Rando::CheckTracker
