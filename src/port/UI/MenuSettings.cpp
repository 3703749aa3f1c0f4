// The "Settings" header: its sidebar entries in order, each followed by its entries.
#include "MenuSettings.h"

namespace QuorvaneGui {

void QuorvaneMenu::AddMenuSettings() {
    AddHeader("Settings", "gSettings.Menu.SettingsSidebarSection");
    AddSidebarEntry("Settings", "General", 2);
    AddSettingsGeneral(*this);
    AddSidebarEntry("Settings", "Audio", 3);
    AddSettingsAudio(*this);
    AddSidebarEntry("Settings", "Graphics", 2);
    AddSettingsGraphics(*this);
    AddSidebarEntry("Settings", "Controls", 2);
    AddSettingsControls(*this);
    AddSidebarEntry("Settings", "Input Viewer", 2);
    AddSettingsInputViewer(*this);
    AddSidebarEntry("Settings", "Notifications", 3);
    AddSettingsNotifications(*this);
    AddSidebarEntry("Settings", "Romhack Menu", 1);
    AddSettingsRomhackMenu(*this);
    AddSidebarEntry("Settings", "Mod Menu", 1);
    AddSettingsModMenu(*this);
}

WidgetInfo& AddSettingsEntry(QuorvaneMenu& menu, WidgetPath& path, const char* label, WidgetType type,
                             const char* consoleVariable) {
    WidgetInfo& info = menu.AddWidget(path, label, type);
    info.cvar = consoleVariable;
    info.raceLockout = false;
    return info;
}

UIWidgets::CheckboxOptions SettingsCheckbox(const char* tooltip, bool defaultValue) {
    UIWidgets::CheckboxOptions options;
    options.tooltip = tooltip;
    options.defaultValue = defaultValue;
    return options;
}

UIWidgets::ComboboxOptions SettingsCombobox(const std::unordered_map<int32_t, const char*>& labels,
                                            int32_t defaultIndex, const char* tooltip) {
    UIWidgets::ComboboxOptions options;
    options.comboMap = labels;
    options.defaultIndex = defaultIndex;
    options.tooltip = tooltip;
    return options;
}

UIWidgets::ButtonOptions SettingsButton(const char* tooltip) {
    UIWidgets::ButtonOptions options;
    options.tooltip = tooltip;
    return options;
}

UIWidgets::IntSliderOptions SettingsIntSlider(int32_t min, int32_t max, int32_t defaultValue, const char* format,
                                              const char* tooltip) {
    UIWidgets::IntSliderOptions options;
    options.min = min;
    options.max = max;
    options.defaultValue = defaultValue;
    options.step = 1;
    options.format = format;
    options.tooltip = tooltip;
    return options;
}

UIWidgets::FloatSliderOptions SettingsFloatSlider(float min, float max, float defaultValue, float step,
                                                  const char* format, const char* tooltip) {
    UIWidgets::FloatSliderOptions options;
    options.min = min;
    options.max = max;
    options.defaultValue = defaultValue;
    options.step = step;
    options.format = format;
    options.tooltip = tooltip;
    return options;
}

UIWidgets::WindowButtonOptions SettingsWindowButton(const char* tooltip, bool embedWindow) {
    UIWidgets::WindowButtonOptions options;
    options.tooltip = tooltip;
    options.embedWindow = embedWindow;
    return options;
}

void AppendIfActive(QuorvaneMenu& menu, WidgetInfo& info, DisableOption reason) {
    if (menu.disabledMap.at(reason).active) {
        info.activeDisables.push_back(reason);
    }
}

} // namespace QuorvaneGui
