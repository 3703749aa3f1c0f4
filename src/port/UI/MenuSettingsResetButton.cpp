// "Reset All Options": two presses in a row, without leaving the button, clear every
// family of settings the port keeps.
#include "MenuSettings.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <imgui.h>

namespace {

// The families of console variables a reset removes, in removal order: every family
// a menu or a window opened from one keeps its options in (the input viewer's, the
// timer overlay's, the trackers' and randomizer's, the presets' list).
constexpr const char* kResetFamilies[] = {
    "gSettings",    "gEnhancements",   "gAudioEditor",   "gCosmetics",         "gCheats",
    "gRemote",      "gDeveloperTools", "gRandoSettings", "gRandoEnhancements", "gGameplayStats",
    "gTimeDisplay", "gTrackers",       "gOpenWindows",   "gInputViewer",       "gDisplayOverlay",
    "gRando",       "gGeneral",
};

// Set by a first press; the next press resets.
bool sResetArmed = false;

} // namespace

void DrawResetAllOptionsButton(WidgetInfo&) {
    const bool armedAtStart = sResetArmed;
    UIWidgets::ButtonOptions options;
    options.size = ImVec2(-1.0f, 0.0f);
    options.padding = ImVec2(10.0f, 8.0f);
    options.color = UIWidgets::MenuThemeColor();
    if (UIWidgets::Button("Reset All Options", options)) {
        if (sResetArmed) {
            sResetArmed = false;
            for (const char* family : kResetFamilies) {
                CVarClearBlock(family);
            }
        } else {
            sResetArmed = true;
        }
    }
    if (!ImGui::IsItemHovered()) {
        sResetArmed = false;
        return;
    }
    if (!armedAtStart) {
        UIWidgets::WrappedTooltip("Resets all menu options to their default state. Press twice to activate.");
        return;
    }
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.9f, 0.0f, 0.0f, 1.0f));
    UIWidgets::WrappedTooltip("PRESSED ONCE. PRESS AGAIN TO RESET EVERYTHING. THIS IS UNRECOVERABLE WITHOUT PRESETS.");
    ImGui::PopStyleColor();
}
