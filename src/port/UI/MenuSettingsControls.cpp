// The "Controls" and "Input Viewer" entries of "Settings": the controller
// configuration, control schemes, movement toggles and the input viewer's windows.
#include "MenuSettings.h"
#include "MenuSettingsActions.h"

#include <cstdint>
#include <unordered_map>

namespace QuorvaneGui {

namespace {

// The ids are what the key stores and what ControlSchemes_BuildMappings receives, so renumbering
// them would change the meaning of configurations already saved.
const std::unordered_map<int32_t, const char*> kControlSchemes = {
    { 0, "Retro" },
    { 1, "Modern" },
    { 2, "Pocket" },
};

// A window button that the search never lists.
WidgetInfo& AddWindowButton(QuorvaneMenu& menu, WidgetPath& path, const char* label, const char* consoleVariable,
                            const char* windowName, UIWidgets::WindowButtonOptions options) {
    // Built on AddSettingsEntry, so the button starts out usable during the race lockout. The
    // entry is returned by reference so that a caller can still change such a flag.
    WidgetInfo& info = AddSettingsEntry(menu, path, label, WidgetType::WindowButton, consoleVariable);
    info.windowName = windowName;
    info.excludeFromSearch = true;
    info.Options(options);
    return info;
}

} // namespace

// The number in the path picks the column: the bindings go into column 0 and the scheme with its
// toggles into column 1.
void AddSettingsControls(QuorvaneMenu& menu) {
    WidgetPath bindings { "Settings", "Controls", 0 };
    menu.AddWidget(bindings, "Controller Bindings", WidgetType::SeparatorText);
    // These options are built directly and not with SettingsButton, so no tooltip is set. In ImGui
    // a size of zero fits a button to its label.
    UIWidgets::ButtonOptions clear;
    clear.size = ImVec2(0.0f, 0.0f);
    // Added with AddWidget and not AddSettingsEntry, so the exemption from the race lockout is not
    // given to it here.
    menu.AddWidget(bindings, "Clear Devices", WidgetType::Button).Options(clear).SetCallback([](WidgetInfo&) {
        AskToClearDevices();
    });
    AddWindowButton(menu, bindings, "Popout Bindings Window", "gOpenWindows.ControllerConfiguration",
                    "Configure Controller", SettingsWindowButton("Enables the separate Bindings Window."));

    WidgetPath additional { "Settings", "Controls", 1 };
    menu.AddWidget(additional, "Additional Control Settings", WidgetType::SeparatorText);
    // The two functions depend on each other. The pre-draw step records the stored scheme before
    // the user can change it, and the callback compares the new pick with that record. Without the
    // pre-draw step the record would still be -1 at the first pick, and a cancel would write -1
    // into the key.
    AddSettingsEntry(menu, additional, "Control Scheme", WidgetType::CVarCombobox, "gSettings.Controls.Scheme")
        .Options(SettingsCombobox(
            kControlSchemes, 0,
            "Applies a preset gamepad layout (asks to confirm first).\nRetro: Traditional Q64 controls.\n"
            "Modern: twin-stick controls with the camera on the right stick.\nPocket: D-Pad friendly controls.\n\n"
            "Applying a scheme overwrites the gamepad bindings; you can still customize them afterwards in the "
            "bindings window."))
        .SetPreDrawFunction([](WidgetInfo&) { RememberAppliedControlScheme(); })
        .SetCallback([](WidgetInfo&) { AskToApplyControlScheme(); });
    // This toggle and the next have no callback: ticking them only changes their key.
    AddSettingsEntry(menu, additional, "Toggle Talon Trot", WidgetType::CVarCheckbox,
                     "gSettings.Controls.TalonTrotToggle")
        .Options(SettingsCheckbox("Talon Trot stays active without holding crouch. Enter the trot as usual, then "
                                  "release crouch and it sticks; tap crouch again to stop. When off, Talon Trot "
                                  "lasts only while you hold crouch."));
    AddSettingsEntry(menu, additional, "Pocket: Hold to Tip-toe", WidgetType::CVarCheckbox,
                     "gSettings.Controls.PocketTipToeHold")
        .Options(SettingsCheckbox("Pocket scheme only. The R2 button slows movement to a tip-toe walk.\n"
                                  "Off: tap R2 to toggle tip-toe on/off.\nOn: tip-toe only while R2 is held."));
}

void AddSettingsInputViewer(QuorvaneMenu& menu) {
    WidgetPath path { "Settings", "Input Viewer", 0 };
    menu.AddWidget(path, "Input Viewer", WidgetType::SeparatorText);
    // The viewer draws over the game only; its contents never go into the menu.
    AddWindowButton(menu, path, "Toggle Input Viewer", "gOpenWindows.InputViewer", "Input Viewer",
                    SettingsWindowButton("Toggles the Input Viewer.", false));
    menu.AddWidget(path, "Input Viewer Settings", WidgetType::SeparatorText);
    // The window's contents may be shown under this button, as embedWindow keeps its default of
    // true, unlike for the viewer itself.
    AddWindowButton(menu, path, "Popout Input Viewer Settings", "gOpenWindows.InputViewerSettings",
                    "Input Viewer Settings",
                    SettingsWindowButton("Enables the separate Input Viewer Settings Window."));
}

void AddSettingsRomhackMenu(QuorvaneMenu& menu) {
    WidgetPath path { "Settings", "Romhack Menu", 0 };
    // The flag is set on the returned entry, after AddSettingsEntry has made it usable during the
    // race lockout. This turns that exemption off again, so the assignment has to stay behind the
    // call.
    AddWindowButton(menu, path, "Popout Romhack Menu Window", "gOpenWindows.RomhackMenu", "Romhack Menu",
                    SettingsWindowButton("Enables the separate Romhack Menu Window."))
        .raceLockout = true;
}

void AddSettingsModMenu(QuorvaneMenu& menu) {
    WidgetPath path { "Settings", "Mod Menu", 0 };
    // Locked during a race in the same way as the Romhack Menu button. A new window button made
    // with AddWindowButton stays usable then unless its builder sets the flag too.
    AddWindowButton(menu, path, "Popout Mod Menu Window", "gOpenWindows.ModMenu", "Mod Menu",
                    SettingsWindowButton("Enables the separate Mod Menu Window."))
        .raceLockout = true;
}

} // namespace QuorvaneGui
