#pragma once
// The "Settings" header of the port menu, one builder per sidebar entry, and the
// helpers they share. AddMenuSettings runs them in the order of the sidebar.
#include "port/UI/QuorvaneMenu.h"

#include <cstdint>
#include <unordered_map>

namespace QuorvaneGui {

void AddSettingsGeneral(QuorvaneMenu& menu);
void AddSettingsAudio(QuorvaneMenu& menu);
void AddSettingsGraphics(QuorvaneMenu& menu);
void AddSettingsControls(QuorvaneMenu& menu);
void AddSettingsInputViewer(QuorvaneMenu& menu);
void AddSettingsNotifications(QuorvaneMenu& menu);
void AddSettingsRomhackMenu(QuorvaneMenu& menu);
void AddSettingsModMenu(QuorvaneMenu& menu);

// An entry bound to a console variable that stays usable during the race lockout.
WidgetInfo& AddSettingsEntry(QuorvaneMenu& menu, WidgetPath& path, const char* label, WidgetType type,
                             const char* consoleVariable);
// Option records with the fields the entries of this header set; the others keep
// the defaults of their kind.
UIWidgets::CheckboxOptions SettingsCheckbox(const char* tooltip, bool defaultValue = false);
UIWidgets::ComboboxOptions SettingsCombobox(const std::unordered_map<int32_t, const char*>& labels,
                                            int32_t defaultIndex, const char* tooltip);
UIWidgets::ButtonOptions SettingsButton(const char* tooltip);
UIWidgets::IntSliderOptions SettingsIntSlider(int32_t min, int32_t max, int32_t defaultValue, const char* format,
                                              const char* tooltip);
UIWidgets::FloatSliderOptions SettingsFloatSlider(float min, float max, float defaultValue, float step,
                                                  const char* format, const char* tooltip);
// A window button whose window's contents the menu may show under it.
UIWidgets::WindowButtonOptions SettingsWindowButton(const char* tooltip, bool embedWindow = true);

// Appends the reason to the entry's disables when it is active this frame.
void AppendIfActive(QuorvaneMenu& menu, WidgetInfo& info, DisableOption reason);

} // namespace QuorvaneGui

// Draws "Reset All Options": a first press arms it, a second press while the pointer
// stays on it clears every family of settings; leaving the button disarms it.
void DrawResetAllOptionsButton(WidgetInfo& info);
