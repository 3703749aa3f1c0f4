// "Enhancements" > "Modes": the mirrored world.
#include "MenuBuilders.h"
#include "MenuEnhancements.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace QuorvaneGui {

namespace {

// The checkbox writes this key; the state key below is derived from it and should not be set on
// its own.
constexpr const char* kModeKey = "gEnhancements.Modes.MirroredWorld.Mode";
constexpr const char* kStateKey = "gEnhancements.Modes.MirroredWorld.State";

// Turning the mode off removes the state rather than storing 0.
void SyncMirroredState(WidgetInfo&) {
    // A mode that was never stored reads as 0 and so clears the state, while any other number
    // gives a state of 1.
    if (CVarGetInteger(kModeKey, 0) != 0) {
        CVarSetInteger(kStateKey, 1);
    } else {
        CVarClear(kStateKey);
    }
}

} // namespace

void AddEnhancementsModes(QuorvaneMenu& menu) {
    menu.AddSidebarEntry(kEnhancementsHeader, "Modes", 2);
    UIWidgets::CheckboxOptions options;
    options.tooltip = "Mirrors the world horizontally. Inverts left/right controls to match.";
    WidgetPath path { kEnhancementsHeader, "Modes", 0 };
    // Keeps the state in step with each change made through the checkbox.
    AddCVarWidget(menu, path, "Mirrored World", WidgetType::CVarCheckbox, kModeKey, options, true)
        .SetCallback(SyncMirroredState);
}

} // namespace QuorvaneGui
