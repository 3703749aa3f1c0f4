// The entries of the port menu's "Mod Menu" and "Romhack Menu" pages: drawn by the mod
// windows, registered with the menu so that its search finds them.
#include "ModMenuWindow.h"

#include "QuorvaneGui.h"
#include "QuorvaneMenu.h"
#include "port/Romhack/ModMenu.h"

#include <algorithm>

namespace {

// The theme colour is read here, when the options are built. The widgets are built once and kept,
// so a later theme change does not pass through this function again.
UIWidgets::CheckboxOptions PageCheckbox(const char* tooltip) {
    UIWidgets::CheckboxOptions options;
    options.tooltip = tooltip;
    options.defaultValue = true;
    options.padding = ImVec2(10.0f, 8.0f);
    options.color = QuorvaneGui::GetMenuThemeIndex();
    return options;
}

// Pressing the widget's button only opens the modal. Extraction starts from the callback of
// "Select ROM", while "Cancel" has no callback and so changes nothing.
void ConfirmRomhackExtraction(WidgetInfo&) {
    QuorvaneGui::ShowModal("Generate Romhack from ROM",
                           "Select a romhack ROM to extract as a mod overlay. Kindrel will generate a slim mod "
                           "v2k in your mods/~romhacks/ folder alongside the existing qz.v2k. When extraction "
                           "finishes, Quorvane asks whether to restart now to load the mod, or to load it at the "
                           "next launch.",
                           "Select ROM", "Cancel", [] { StartInlineRomExtraction(false); }, nullptr);
}

WidgetInfo MakeEnableMods() {
    WidgetInfo widget;
    widget.name = "Enable Mods";
    widget.type = WidgetType::CVarCheckbox;
    widget.cvar = "gSettings.Mods.AlternateAssets";
    UIWidgets::CheckboxOptions options = PageCheckbox(
        "Toggle mods. For graphics mods, this means toggling between default and mod graphics.");
    widget.Options(options);
    // ModMenuEditing is read when this function runs, not when the widget is built, so the one
    // stored widget follows each change between editing and not editing.
    widget.SetPreDrawFunction([](WidgetInfo& info) {
        info.options->disabled = ModMenuEditing;
        info.options->disabledTooltip = "Temporarily disabled while editing mods list.";
    });
    return widget;
}

WidgetInfo MakeModsTabHotkey() {
    WidgetInfo widget;
    widget.name = "Mods Tab Hotkey";
    widget.type = WidgetType::CVarCheckbox;
    widget.cvar = "gSettings.Mods.AlternateAssetsHotkey";
    widget.Options(PageCheckbox("Allows pressing the Tab key to toggle mods"));
    return widget;
}

WidgetInfo MakeGenerateRomhack() {
    WidgetInfo widget;
    widget.name = "Generate Romhack from ROM";
    widget.type = WidgetType::Button;
    UIWidgets::ButtonOptions options;
    options.tooltip = "Pick a romhack ROM and extract it as a slim mod overlay into the mods/~romhacks/ folder. "
                      "When it is done, Quorvane asks whether to restart now to load the mod, or to load it at the "
                      "next launch.";
    options.padding = ImVec2(10.0f, 8.0f);
    options.color = ThemeColorId::Gray;
    widget.Options(options);
    widget.SetCallback(ConfirmRomhackExtraction);
    return widget;
}

} // namespace

// Built on the first call and then kept for the life of the program. Callers must get this same
// object, not a copy: registration stores its address and later recognises the entry by it.
WidgetInfo& ModMenu_EnableModsWidget() {
    static WidgetInfo widget = MakeEnableMods();
    return widget;
}

WidgetInfo& ModMenu_ModsTabHotkeyWidget() {
    static WidgetInfo widget = MakeModsTabHotkey();
    return widget;
}

WidgetInfo& ModMenu_GenerateRomhackWidget() {
    static WidgetInfo widget = MakeGenerateRomhack();
    return widget;
}

// May be called again: the first call adds three entries, and a second one finds the three
// pointers already there and adds none.
void RegisterModMenuWidgets() {
    const struct {
        WidgetInfo* widget;
        const char* sidebar;
        const char* keywords;
    } entries[] = {
        { &ModMenu_EnableModsWidget(), "Mod Menu", "alternate assets" },
        { &ModMenu_ModsTabHotkeyWidget(), "Mod Menu", "alternate assets tab hotkey" },
        { &ModMenu_GenerateRomhackWidget(), "Romhack Menu", "generate romhack rom extract overlay" },
    };
    for (const auto& entry : entries) {
        // A menu built again (a new GUI) finds the entries already there.
        const auto& registered = ModuleEntries();
        // Entries are compared by the widget's address, so a changed name, sidebar or keyword list
        // does not make a second entry.
        if (std::none_of(registered.begin(), registered.end(),
                         [&](const ModuleEntry& known) { return known.widget == entry.widget; })) {
            // Adding may move the stored entries, which is harmless here because the search above
            // has ended and the next turn starts a new one.
            ModuleEntries().push_back({ entry.widget, "Settings", entry.sidebar, "Top", entry.keywords });
        }
    }
}
