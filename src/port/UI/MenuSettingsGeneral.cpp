// The "General" entry of "Settings": the menu's look, boot, save conversion, the
// dialog language, accessibility and the GUI scale.
#include "MenuSettings.h"
#include "MenuSettingsActions.h"

#include <cstdint>
#include <unordered_map>

namespace QuorvaneGui {

namespace {

// Id 6 and the ids past 14 of the colour table are not offered.
const std::unordered_map<int32_t, const char*> kMenuThemes = {
    { 0, "Red" },        { 1, "Dark Red" }, { 2, "Orange" },    { 3, "Green" },      { 4, "Dark Green" },
    { 5, "Light Blue" }, { 7, "Blue" },     { 8, "Dark Blue" }, { 9, "Indigo" },     { 10, "Violet" },
    { 11, "Purple" },    { 12, "Brown" },   { 13, "Gray" },     { 14, "Dark Gray" },
};
// The ids are the stored values of "gSettings.BootSequence". The entry's default index 0 makes an
// unset key show "Default".
const std::unordered_map<int32_t, const char*> kBootSequences = {
    { 0, "Default" },
    { 1, "Authentic" },
    { 2, "File Select" },
};
// Id 0 stands for every game and ids 1 to 3 for a single one, so code that reads the slot has to
// treat 0 apart and not as the first game.
const std::unordered_map<int32_t, const char*> kSaveSlots = {
    { 0, "All games" },
    { 1, "Game 1" },
    { 2, "Game 2" },
    { 3, "Game 3" },
};
// The entry starts at index 1, so an unset key shows "Normal" and not the first label.
const std::unordered_map<int32_t, const char*> kGuiScales = {
    { 0, "Small" },
    { 1, "Normal" },
    { 2, "Large" },
    { 3, "X-Large" },
};

// A combobox with its label on the far side and the box on the right.
UIWidgets::ComboboxOptions FarCombobox(const std::unordered_map<int32_t, const char*>& labels, int32_t defaultIndex,
                                       const char* tooltip) {
    // Starts from the shared record and changes only the layout, so labels, default and tooltip
    // are set in the same way as for the other comboboxes.
    UIWidgets::ComboboxOptions options = SettingsCombobox(labels, defaultIndex, tooltip);
    options.alignment = UIWidgets::ComponentAlignment::Right;
    options.labelPosition = UIWidgets::LabelPosition::Far;
    return options;
}

// Entries are added from top to bottom, and each separator heads the entries added after it.
// Moving a call therefore can put an entry under another heading.
void AddFirstColumn(QuorvaneMenu& menu) {
    WidgetPath path { "Settings", "General", 0 };
    menu.AddWidget(path, "Menu Settings", WidgetType::SeparatorText);
    // The default is given as a ThemeColorId, so the ids in kMenuThemes have to be values of that
    // enumeration. A label under another number would select a different colour.
    AddSettingsEntry(menu, path, "Menu Theme", WidgetType::CVarCombobox, "gSettings.Menu.Theme")
        .Options(SettingsCombobox(kMenuThemes, ThemeColorId::LightBlue, "Changes the Theme of the Menu Widgets."));
    AddSettingsEntry(menu, path, "Menu Controller Navigation", WidgetType::CVarCheckbox, "gSettings.ControlNav")
        .Options(SettingsCheckbox("Allows controller navigation of the port menu (Settings, Enhancements,...). "
                                  "CAUTION: This will disable game inputs while the menu is visible.\n\n"
                                  "D-pad to move between items, A to select, B to move up in scope."));
    // The key holds a fraction from 0 to 1, not a percentage. The format alone would print the
    // default 0.85 as "1%"; isPercentage is what makes it read as 85%. The helper has no parameter
    // for that flag, so the record is completed here before it is passed on.
    UIWidgets::FloatSliderOptions opacity =
        SettingsFloatSlider(0.0f, 1.0f, 0.85f, 0.01f, "%.0f%%", "Sets the opacity of the background of the port menu.");
    opacity.isPercentage = true;
    AddSettingsEntry(menu, path, "Menu Background Opacity", WidgetType::CVarSliderFloat,
                     "gSettings.Menu.BackgroundOpacity")
        .Options(opacity);

    menu.AddWidget(path, "General Settings", WidgetType::SeparatorText);
    // A custom entry draws itself through the given function. It takes no option record or
    // callback here, and the two-press logic lives in that function.
    menu.AddWidget(path, "Reset All Options", WidgetType::Custom).SetCustomFunction(DrawResetAllOptionsButton);
    // The checkbox stores the key and the callback then passes the new value to the window, so the
    // change shows without a restart.
    AddSettingsEntry(menu, path, "Cursor Always Visible", WidgetType::CVarCheckbox, "gSettings.CursorVisibility")
        .Options(SettingsCheckbox("Makes the cursor always visible, even in full screen."))
        .SetCallback([](WidgetInfo&) { ApplyCursorVisibility(); });
    // The callback adds or removes the sidebar entry while the menu exists. Without it the key
    // would change but the sidebar would stay as it was.
    AddSettingsEntry(menu, path, "Search In Sidebar", WidgetType::CVarCheckbox, "gSettings.Menu.SidebarSearch")
        .Options(SettingsCheckbox("Displays the Search menu as a sidebar entry in Settings instead of in the header."))
        .SetCallback([](WidgetInfo&) { ApplySidebarSearch(); });
    AddSettingsEntry(menu, path, "Search Input Autofocus", WidgetType::CVarCheckbox, "gSettings.Menu.SearchAutofocus")
        .Options(
            SettingsCheckbox("Search input box gets autofocus when visible. Does not affect using other widgets."));
    // A plain button has no value to store, hence the null console variable; its whole effect is
    // in the callback.
    AddSettingsEntry(menu, path, "Open App Files Folder", WidgetType::Button, nullptr)
        .Options(SettingsButton("Opens the folder that contains the save and mods folders, etc."))
        .SetCallback([](WidgetInfo&) { OpenAppFilesFolder(); });

    menu.AddWidget(path, "Boot", WidgetType::SeparatorText);
    // The check is repeated before drawing, so the reason comes and goes with the debug warp
    // setting. The lambda keeps a reference to the menu, which therefore has to outlive the entry.
    AddSettingsEntry(menu, path, "Boot Sequence", WidgetType::CVarCombobox, "gSettings.BootSequence")
        .Options(FarCombobox(kBootSequences, 0,
                             "Configure what happens when starting or resetting the game.\n\n"
                             "Default: Replace the Q64 branding with QLN branding\n"
                             "Authentic: Keep the authentic Q64 branding\n"
                             "File Select: Skip to file select menu"))
        .SetPreDrawFunction(
            [&menu](WidgetInfo& info) { AppendIfActive(menu, info, DisableOption::BootToDebugWarpScreenEnabled); });
}

// Fills column 1 of the same sidebar entry. The path's first two names have to match those of the
// first column, or the entries would land elsewhere.
void AddSecondColumn(QuorvaneMenu& menu) {
    WidgetPath path { "Settings", "General", 1 };
    menu.AddWidget(path, "Save Conversion", WidgetType::SeparatorText);
    // Has no callback: a change of slot only writes the key, and nothing is imported or exported
    // until one of the buttons below is pressed.
    AddSettingsEntry(menu, path, "Save Slot", WidgetType::CVarCombobox, "gSettings.SaveConvertSlot")
        .Options(SettingsCombobox(kSaveSlots, 0,
                                  "Which game the Import and Export buttons act on. \"All games\" covers every slot."));
    // Importing replaces existing saves, so the button leads to a question first. The export
    // button below calls ExportSave directly.
    AddSettingsEntry(menu, path, "Import Save File", WidgetType::Button, nullptr)
        .Options(SettingsButton("Import a save from another platform into the game you're playing. Works for the base "
                                "game and romhacks, using whichever you currently have loaded.\n\n"
                                "This overwrites your existing saves. Stop 'n' Jubb items aren't carried over."))
        .SetCallback([](WidgetInfo&) { AskToImportSave(); });
    AddSettingsEntry(menu, path, "Export Save File", WidgetType::Button, nullptr)
        .Options(
            SettingsButton("Export the save for the game you're playing to a Tolvar: Recompiled file. Use the slot "
                           "above to pick a single game, or All for every slot.\n\n"
                           "Stop 'n' Jubb items aren't carried over."))
        .SetCallback([](WidgetInfo&) { ExportSave(); });

    menu.AddWidget(path, "Languages", WidgetType::SeparatorText);
    // The choices start empty because the languages are not fixed when the menu is built.
    // ListDialogLanguages fills them before each draw, so a language that becomes available later
    // appears without rebuilding the entry.
    AddSettingsEntry(menu, path, "Dialog Language", WidgetType::CVarCombobox, "gSettings.DialogLanguage")
        .Options(FarCombobox({}, 0,
                             "Select the in-game dialog language. Add more languages with the \"Add Language "
                             "Pack from ROM\" button."))
        .SetPreDrawFunction([&menu](WidgetInfo& info) {
            // The list is refreshed first, then both reasons are tested separately. If there is a
            // single language and the character parade is active, both are appended.
            ListDialogLanguages(info);
            AppendIfActive(menu, info, DisableOption::SingleLanguage);
            AppendIfActive(menu, info, DisableOption::CharacterParade);
        })
        .SetCallback([](WidgetInfo&) { ApplyDialogLanguage(); });
    // Keeps the tooltip of the shared button record but replaces its size, as for "Clear Devices".
    UIWidgets::ButtonOptions languagePack =
        SettingsButton("Pick a Tolvar-Ripsy ROM and extract only its dialog into a slim language pack.");
    languagePack.size = ImVec2(0.0f, 0.0f);
    AddSettingsEntry(menu, path, "Add Language Pack from ROM", WidgetType::Button, nullptr)
        .Options(languagePack)
        .SetCallback([](WidgetInfo&) { AskToAddLanguagePack(); });

    menu.AddWidget(path, "Accessibility", WidgetType::SeparatorText);
    // Only the key is written; there is no callback, so whatever shakes the camera has to read the
    // key itself.
    AddSettingsEntry(menu, path, "Disable Screen Shake", WidgetType::CVarCheckbox, "gSettings.A11yDisableScreenShake")
        .Options(SettingsCheckbox("Stops the camera shaking on impacts such as Beak Buster landings, boulders and boss "
                                  "attacks. Controller rumble is unaffected."));

    // The heading is coloured through its own option record, which affects this separator and not
    // the entries below it.
    UIWidgets::TextOptions experimental;
    experimental.color = ThemeColorId::Orange;
    menu.AddWidget(path, "EXPERIMENTAL", WidgetType::SeparatorText).Options(experimental);
    // The scale is applied from the callback as soon as another size is picked. The default 1 has
    // to remain an id of kGuiScales.
    AddSettingsEntry(menu, path, "ImGui Menu Scaling", WidgetType::CVarCombobox, "gSettings.ImGuiScale")
        .Options(FarCombobox(kGuiScales, 1, "Changes the scaling of the ImGui menu elements."))
        .SetCallback([](WidgetInfo&) { ApplyGuiScale(); });
}

} // namespace

void AddSettingsGeneral(QuorvaneMenu& menu) {
    AddFirstColumn(menu);
    AddSecondColumn(menu);
}

} // namespace QuorvaneGui
