// "Enhancements" > "Cosmetics Editor", "Gameplay Timer" and "World Tracker": the
// entries that reach separate windows.
#include "MenuBuilders.h"
#include "MenuEnhancements.h"
#include "MenuSettings.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <imgui.h>

#include <algorithm>
#include <array>

namespace QuorvaneGui {

namespace {

constexpr const char* kTimerSidebar = "Gameplay Timer";
constexpr const char* kTimerModeKey = "gDisplayOverlay.Mode";
// The display overlay's modes; the index is the value of kTimerModeKey.
constexpr std::array<const char*, 3> kTimerModeNames = { "Display Off", "Real-Time", "In-Game Time" };

// The combo's name above it, and the combo half the column wide that writes the mode
// without committing it: the overlay reads the key itself. A stored mode without a name
// shows an empty preview.
void DrawTimerModeCombo(WidgetInfo& widget) {
    const int32_t mode = CVarGetInteger(kTimerModeKey, 0);
    const bool named = mode >= 0 && mode < static_cast<int32_t>(kTimerModeNames.size());
    DrawEntryName(widget);
    UIWidgets::PushStyleCombobox(UIWidgets::MenuThemeColor());
    ImGui::SetNextItemWidth(ComboWidthInColumn("In-Game Time"));
    if (ImGui::BeginCombo("##gameplayTimerMode", named ? kTimerModeNames[mode] : "")) {
        for (int32_t i = 0; i < static_cast<int32_t>(kTimerModeNames.size()); i++) {
            const bool selected = i == mode;
            if (ImGui::Selectable(kTimerModeNames[i], selected)) {
                CVarSetInteger(kTimerModeKey, i);
            }
            if (selected) {
                ImGui::SetItemDefaultFocus();
            }
        }
        ImGui::EndCombo();
    }
    UIWidgets::PopStyleCombobox();
}

void AddGameplayTimer(QuorvaneMenu& menu) {
    menu.AddSidebarEntry(kEnhancementsHeader, kTimerSidebar, 2);
    WidgetPath path { kEnhancementsHeader, kTimerSidebar, 0 };
    AddHeading(menu, path, "Gameplay Timer");
    menu.AddWidget(path, "Time Display", WidgetType::Custom).SetCustomFunction(DrawTimerModeCombo);

    UIWidgets::CheckboxOptions background;
    background.tooltip = "Hides the background of the Display Overlay window.";
    AddCVarWidget(menu, path, "Hide Window Background", WidgetType::CVarCheckbox, "gDisplayOverlay.Background",
                  background, true);

    AddCVarWidget(
        menu, path, "Timer Scale", WidgetType::CVarSliderFloat, "gDisplayOverlay.Scale",
        SettingsFloatSlider(1.0f, 5.0f, 1.0f, 0.1f, "%.1f", "Sets the size of the timer's text and window, from 1x to 5x."), true);
}

} // namespace

void AddEnhancementsWindows(QuorvaneMenu& menu) {
    menu.AddSidebarEntry(kEnhancementsHeader, "Cosmetics Editor", 1);
    WidgetPath cosmetics { kEnhancementsHeader, "Cosmetics Editor", 0 };
    AddWindowEntry(menu, cosmetics, "Popout Cosmetics Editor Window", "gOpenWindows.CosmeticsEditor",
                   "Cosmetics Editor", "Enables the separate Cosmetics Editor Window.", false);

    AddGameplayTimer(menu);

    menu.AddSidebarEntry(kEnhancementsHeader, "World Tracker", 1);
    WidgetPath tracker { kEnhancementsHeader, "World Tracker", 0 };
    AddWindowEntry(menu, tracker, "Popout Settings", "gOpenWindows.WorldTrackerSettings", "World Tracker Settings", "",
                   true);
}

} // namespace QuorvaneGui
