// The "Audio" entry of "Settings": the three volumes and the audio back-end.
#include "MenuSettings.h"

namespace QuorvaneGui {

void AddSettingsAudio(QuorvaneMenu& menu) {
    WidgetPath path { "Settings", "Audio", 0 };
    AddSettingsEntry(menu, path, "Master Volume", WidgetType::CVarSliderInt, "gSettings.Volume.Master")
        .Options(SettingsIntSlider(0, 100, 40, "%d%%", ""));
    AddSettingsEntry(menu, path, "Music Volume", WidgetType::CVarSliderInt, "gSettings.Volume.Music")
        .Options(SettingsIntSlider(0, 100, 100, "%d%%", ""));
    AddSettingsEntry(menu, path, "Sound Effects Volume", WidgetType::CVarSliderInt, "gSettings.Volume.SFX")
        .Options(SettingsIntSlider(0, 100, 100, "%d%%", ""));
    // Drawn by the menu from the back-ends the audio service offers.
    AddSettingsEntry(menu, path, "Audio API (Needs reload)", WidgetType::AudioBackend, nullptr);
}

} // namespace QuorvaneGui
