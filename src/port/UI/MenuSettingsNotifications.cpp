// The "Notifications" entry of "Settings": where, how long, how opaque and how large
// notifications are, and a button that shows one.
#include "MenuSettings.h"
#include "MenuSettingsActions.h"

#include "port/UI/Notification.h"

#include <cstdint>
#include <unordered_map>

namespace QuorvaneGui {

namespace {

// The keys are the integers kept under "gSettings.Notifications.Position", so renumbering an entry
// changes what a stored choice means. Hiding notifications is one more position (4), not a switch
// of its own.
const std::unordered_map<int32_t, const char*> kNotificationPositions = {
    { 0, "Top Left" }, { 1, "Top Right" }, { 2, "Bottom Left" }, { 3, "Bottom Right" }, { 4, "Hidden" },
};

} // namespace

// Designated initializers must follow the order in which the notification's fields are declared; a
// field left out takes its default.
void EmitTestNotification() {
    Notification::Emit({ .itemIcon = "textures/icons/quest_item",
                         .prefix = "This",
                         .prefixColor = ImVec4(0.5f, 0.5f, 1.0f, 1.0f),
                         .message = "is a",
                         .messageColor = ImVec4(0.7f, 0.7f, 0.7f, 1.0f),
                         .suffix = "test.",
                         .suffixColor = ImVec4(1.0f, 0.5f, 0.5f, 1.0f),
                         .remainingTime = 0.0f });
}

void AddSettingsNotifications(QuorvaneMenu& menu) {
    WidgetPath path { "Settings", "Notifications", 0 };
    AddSettingsEntry(menu, path, "Position", WidgetType::CVarCombobox, "gSettings.Notifications.Position")
        .Options(SettingsCombobox(kNotificationPositions, 3, "Which corner of the screen notifications appear in."));
    AddSettingsEntry(menu, path, "Duration (seconds):", WidgetType::CVarSliderFloat, "gSettings.Notifications.Duration")
        .Options(SettingsFloatSlider(3.0f, 30.0f, 10.0f, 0.1f, "%.1f", "How long notifications are displayed for."));
    // Held in a local because isPercentage has to be set before Options takes its copy of the
    // record. The stored value stays between 0 and 1; printed as it is, the default 0.5 would read
    // "0%" in this format.
    UIWidgets::FloatSliderOptions opacity =
        SettingsFloatSlider(0.0f, 1.0f, 0.5f, 0.01f, "%.0f%%", "How opaque the background of notifications is.");
    opacity.isPercentage = true;
    AddSettingsEntry(menu, path, "Background Opacity", WidgetType::CVarSliderFloat, "gSettings.Notifications.BgOpacity")
        .Options(opacity);
    AddSettingsEntry(menu, path, "Size:", WidgetType::CVarSliderFloat, "gSettings.Notifications.Size")
        .Options(SettingsFloatSlider(1.0f, 5.0f, 1.8f, 0.1f, "%.1f", "How large notifications are."));
    // With a null key nothing is stored: the press acts through the callback alone, which needs
    // neither the entry nor any captured state.
    AddSettingsEntry(menu, path, "Test Notification", WidgetType::Button, nullptr)
        .Options(SettingsButton("Displays a test notification."))
        .SetCallback([](WidgetInfo&) { EmitTestNotification(); });
}

} // namespace QuorvaneGui
