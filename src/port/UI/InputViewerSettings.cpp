// The input viewer's settings window: scale, dragging, background, the button and
// stick layer modes and the stick-value text, each bound to its "gInputViewer."
// variable, plus the mode labels the comboboxes show.
#include "InputViewer.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <spdlog/spdlog.h>

namespace InputViewer {

namespace {

// One row of the button section. The "##" at the start of comboLabel makes ImGui show no text but
// still use the string as the widget's identifier, so each row needs a different one.
struct ButtonSetting {
    const char* label;
    const char* visibleKey;
    int32_t visibleDefault;
    const char* comboLabel;
    const char* modeKey;
};

// Listed in the order shown in the window, which is independent of the viewer's drawing order. The
// D-pad has a single row since its four layers read the same two variables.
constexpr ButtonSetting kButtonSettings[] = {
    { "Show A-Button Layers", "gInputViewer.ABtn", 1, "##ABtnOutline", "gInputViewer.ABtnOutlineMode" },
    { "Show B-Button Layers", "gInputViewer.BBtn", 1, "##BBtnOutline", "gInputViewer.BBtnOutlineMode" },
    { "Show C-Up Layers", "gInputViewer.CUp", 1, "##CUpOutline", "gInputViewer.CUpOutlineMode" },
    { "Show C-Right Layers", "gInputViewer.CRight", 1, "##CRightOutline", "gInputViewer.CRightOutlineMode" },
    { "Show C-Down Layers", "gInputViewer.CDown", 1, "##CDownOutline", "gInputViewer.CDownOutlineMode" },
    { "Show C-Left Layers", "gInputViewer.CLeft", 1, "##CLeftOutline", "gInputViewer.CLeftOutlineMode" },
    { "Show L-Button Layers", "gInputViewer.LBtn", 1, "##LBtnOutline", "gInputViewer.LBtnOutlineMode" },
    { "Show R-Button Layers", "gInputViewer.RBtn", 1, "##RBtnOutline", "gInputViewer.RBtnOutlineMode" },
    { "Show Z-Button Layers", "gInputViewer.ZBtn", 1, "##ZBtnOutline", "gInputViewer.ZBtnOutlineMode" },
    { "Show Start Button Layers", "gInputViewer.StartBtn", 1, "##StartBtnOutline", "gInputViewer.StartBtnOutlineMode" },
    { "Show D-Pad Layers", "gInputViewer.Dpad", 0, "##DpadOutline", "gInputViewer.DpadOutlineMode" },
    { "Show Modifier Button 1 Layers", "gInputViewer.Mod1", 0, "##Mmod1Outline", "gInputViewer.Mod1OutlineMode" },
    { "Show Modifier Button 2 Layers", "gInputViewer.Mod2", 0, "##Mod2Outline", "gInputViewer.Mod2OutlineMode" },
};

// The default given here must match the one passed wherever the same variable is read. Otherwise
// the box and the viewer disagree while the variable is unset.
UIWidgets::CheckboxOptions Check(int color, bool defaultValue, const char* tooltip = "") {
    UIWidgets::CheckboxOptions options;
    options.color = color;
    options.defaultValue = defaultValue;
    options.tooltip = tooltip;
    return options;
}

// The label maps are keyed from 0 without gaps, so the default index is also the mode number.
UIWidgets::ComboboxOptions Combo(int color, int32_t defaultIndex, const char* tooltip = "") {
    UIWidgets::ComboboxOptions options;
    options.color = color;
    options.defaultIndex = defaultIndex;
    options.tooltip = tooltip;
    return options;
}

// Whole pixels from 0 to max, so the slider offers no negative movement or offset.
UIWidgets::IntSliderOptions PixelSlider(int color, int32_t max, int32_t defaultValue, const char* tooltip = "") {
    UIWidgets::IntSliderOptions options;
    options.color = color;
    options.min = 0;
    options.max = max;
    options.defaultValue = defaultValue;
    options.step = 1;
    options.format = "%dpx";
    options.tooltip = tooltip;
    return options;
}

// The shared mode comes first, then one checkbox per button. A button's own mode box appears only
// while sharing is off and that button is shown.
void DrawButtons(int color) {
    UIWidgets::ComboboxOptions shared = Combo(color, 1,
                                              "Sets the desired visibility behavior for the button outline/background "
                                              "layers. Useful for custom input viewers.");
    // Read before the checkbox below is drawn, so a click there greys out or frees this box from
    // the next frame on.
    shared.disabled = CVarGetInteger("gInputViewer.UseGlobalButtonOutlineMode", 1) == 0;
    shared.disabledTooltip = "Disabled because Global Button Outline is off";
    UIWidgets::CVarCombobox("Button Outlines/Backgrounds", "gInputViewer.ButtonOutlineMode", SharedButtonModeLabels(),
                            shared);
    UIWidgets::CVarCheckbox("Use for all buttons", "gInputViewer.UseGlobalButtonOutlineMode", Check(color, true));
    UIWidgets::PaddedSeparator();
    // Read again after the checkbox, so that a change made there can already count for the rows
    // below in this frame.
    const bool useShared = CVarGetInteger("gInputViewer.UseGlobalButtonOutlineMode", 1) != 0;
    for (const ButtonSetting& button : kButtonSettings) {
        UIWidgets::CVarCheckbox(button.label, button.visibleKey, Check(color, button.visibleDefault != 0));
        // The visibility is read after its own checkbox for the same reason, with the default from
        // the same row, so an unset variable counts as the checkbox shows it.
        if (!useShared && CVarGetInteger(button.visibleKey, button.visibleDefault) != 0) {
            ImGui::Indent();
            UIWidgets::ComboboxOptions options = Combo(color, 1);
            // The row's checkbox already names the button, and the "##" label has no text to
            // place.
            options.labelPosition = UIWidgets::LabelPosition::None;
            UIWidgets::CVarCombobox(button.comboLabel, button.modeKey, ButtonModeLabels(), options);
            ImGui::Unindent();
        }
    }
    UIWidgets::PaddedSeparator();
}

// Both sticks share this layout of two mode boxes and a movement slider. The three defaults must
// equal those in the viewer's kMainStick and kRightStick.
void DrawStickSection(int color, const char* visibilityLabel, const char* visibilityKey, int32_t visibilityDefault,
                      const char* visibilityTooltip, const char* outlineLabel, const char* outlineKey,
                      int32_t outlineDefault, const char* outlineTooltip, const char* movementLabel,
                      const char* movementKey, int32_t movementDefault, const char* movementTooltip) {
    UIWidgets::CVarCombobox(visibilityLabel, visibilityKey, StickModeLabels(),
                            Combo(color, visibilityDefault, visibilityTooltip));
    UIWidgets::CVarCombobox(outlineLabel, outlineKey, StickModeLabels(), Combo(color, outlineDefault, outlineTooltip));
    // StickOffset multiplies this by the viewer's scale, so the maximum of 200 moves the picture
    // 400 screen pixels at scale 2 and full deflection.
    UIWidgets::CVarSliderInt(movementLabel, movementKey, PixelSlider(color, 200, movementDefault, movementTooltip));
    UIWidgets::PaddedSeparator();
}

// Everything past the first checkbox is left out while the text is off. The stored values remain
// and apply again when it is switched on.
void DrawAngleValues(int color) {
    UIWidgets::CVarCheckbox("Show Analog Stick Angle Values", "gInputViewer.AnalogAngles.Enabled",
                            Check(color, false, "Displays analog stick angle values in the input viewer"));
    if (CVarGetInteger("gInputViewer.AnalogAngles.Enabled", 0) == 0) {
        return;
    }
    // The two button flags are combined into one mask, used for each colour picker of this
    // section.
    constexpr uint8_t kResetAndRandom = UIWidgets::ColorPickerResetButton | UIWidgets::ColorPickerRandomButton;
    // The viewer reads this colour under the same key with ".Value" added and falls back to the
    // same white.
    UIWidgets::CVarColorPicker("Text Color", "gInputViewer.AnalogAngles.TextColor", { 255, 255, 255, 255 }, true,
                               kResetAndRandom, ThemeColorId::LightBlue);
    UIWidgets::FloatSliderOptions textScale;
    textScale.color = color;
    textScale.min = 0.1f;
    textScale.max = 5.0f;
    textScale.defaultValue = 1.0f;
    textScale.step = 0.01f;
    // Only the display is a percentage. The viewer multiplies the font size by the variable
    // directly, so 1.0 means normal size.
    textScale.isPercentage = true;
    textScale.format = "%.0f%%";
    UIWidgets::CVarSliderFloat("Angle Text Scale", "gInputViewer.AnalogAngles.Scale", textScale);
    // Shifts the text to the right only, by up to 400 pixels times the viewer's scale.
    UIWidgets::CVarSliderInt("Angle Text Offset", "gInputViewer.AnalogAngles.Offset", PixelSlider(color, 400, 0));
    UIWidgets::PaddedSeparator();
    // Switches on the viewer's first band. Unless its bounds are set otherwise, the text takes
    // this colour at stick distances from 8 up to, but not including, 27.
    UIWidgets::CVarCheckbox("Highlight ESS Position", "gInputViewer.AnalogAngles.Range1.Enabled",
                            Check(color, false,
                                  "Highlights the angle value text when the analog stick is in ESS position (on flat "
                                  "ground)"));
    if (CVarGetInteger("gInputViewer.AnalogAngles.Range1.Enabled", 0) != 0) {
        UIWidgets::CVarColorPicker("ESS Color", "gInputViewer.AnalogAngles.Range1.Color", { 255, 178, 0, 255 }, true,
                                   kResetAndRandom, ThemeColorId::LightBlue);
    }
    UIWidgets::PaddedSeparator();
    // Switches on the second band, by default from 27 up to, but not including, 62. If the bounds
    // are changed so that the two overlap, the first band's colour is used.
    UIWidgets::CVarCheckbox("Highlight Walking Speed Angles", "gInputViewer.AnalogAngles.Range2.Enabled",
                            Check(color, false,
                                  "Highlights the angle value text when the analog stick is at an angle that would "
                                  "produce a walking speed (on flat ground)\n\n"
                                  "Useful for holding a steady walk, which some movement tricks need, without "
                                  "breaking into a run."));
    if (CVarGetInteger("gInputViewer.AnalogAngles.Range2.Enabled", 0) != 0) {
        UIWidgets::CVarColorPicker("Walking Speed Color", "gInputViewer.AnalogAngles.Range2.Color", { 0, 255, 0, 255 },
                                   true, kResetAndRandom, ThemeColorId::LightBlue);
    }
}

} // namespace

// The keys are the mode numbers ButtonOutlineShown tests and are what the variable stores, so
// rewording a label is harmless but renumbering changes what stored settings mean. The map is
// built on the first call and shared afterwards.
const UIWidgets::ComboValueMap& SharedButtonModeLabels() {
    static const UIWidgets::ComboValueMap kLabels = { { 0, "Always Shown" },
                                                      { 1, "Shown Only While Not Pressed" },
                                                      { 2, "Shown Only While Pressed" },
                                                      { 3, "Always Hidden" } };
    return kLabels;
}

// Same modes as the shared list. The wording says "Outline" because the mode governs that layer
// only: the lit picture appears on a press in all four.
const UIWidgets::ComboValueMap& ButtonModeLabels() {
    static const UIWidgets::ComboValueMap kLabels = { { 0, "Outline Always Shown" },
                                                      { 1, "Outline Shown Only While Not Pressed" },
                                                      { 2, "Outline Shown Only While Pressed" },
                                                      { 3, "Outline Always Hidden" } };
    return kLabels;
}

// The numbering differs from the button modes: here 1 means in use and 2 means never, as
// StickLayerShown reads them.
const UIWidgets::ComboValueMap& StickModeLabels() {
    static const UIWidgets::ComboValueMap kLabels = { { 0, "Always" }, { 1, "While In Use" }, { 2, "Never" } };
    return kLabels;
}

SettingsWindow::~SettingsWindow() {
    SPDLOG_TRACE("destruct input viewer settings window");
}

// Begins no window itself and calls nothing in the viewer. The two windows are linked only through
// the console variables, which the viewer reads again on each draw.
void SettingsWindow::DrawElement() {
    const int color = UIWidgets::MenuThemeColor();
    UIWidgets::FloatSliderOptions scale;
    scale.color = color;
    // The lower end stays above zero, so the slider cannot make the overlay vanish.
    scale.min = 0.1f;
    scale.max = 5.0f;
    scale.defaultValue = 1.0f;
    scale.step = 0.01f;
    scale.format = "%.2f";
    scale.tooltip = "Sets the on screen size of the input viewer";
    UIWidgets::CVarSliderFloat("Input Viewer Scale", "gInputViewer.Scale", scale);
    UIWidgets::CVarCheckbox("Enable Dragging", "gInputViewer.EnableDragging", Check(color, true));
    UIWidgets::PaddedSeparator();
    UIWidgets::CVarCheckbox("Show Background Layer", "gInputViewer.ShowBackground", Check(color, true));
    UIWidgets::PaddedSeparator();

    // The style covers the four section headers and must be popped after the last of them. A
    // section's widgets are drawn only while its header call returns true.
    UIWidgets::PushStyleHeader(color);
    if (UIWidgets::WrappingHeader("Buttons", false)) {
        DrawButtons(color);
    }
    if (UIWidgets::WrappingHeader("Analog Stick", false)) {
        DrawStickSection(color, "Analog Stick Visibility", "gInputViewer.AnalogStick.VisibilityMode", 0,
                         "Determines the conditions under which the moving layer of the analog stick texture is "
                         "visible.",
                         "Analog Stick Outline and Background Visibility", "gInputViewer.AnalogStick.OutlineMode", 0,
                         "Determines the conditions under which the analog stick outline/background texture is "
                         "visible.",
                         "Analog Stick Movement", "gInputViewer.AnalogStick.Movement", 12,
                         "Sets the distance to move the analog stick in the input viewer. Useful for custom input "
                         "viewers.");
    }
    if (UIWidgets::WrappingHeader("Additional (\"Right\") Stick", false)) {
        // Both modes start at 2, "Never", so a player has to change them here before the second
        // stick shows up in the overlay.
        DrawStickSection(color, "Right Stick Visibility", "gInputViewer.RightStick.VisibilityMode", 2,
                         "Determines the conditions under which the moving layer of the right stick texture is "
                         "visible.",
                         "Right Stick Outline and Background Visibility", "gInputViewer.RightStick.OutlineMode", 2,
                         "Determines the conditions under which the right stick outline/background texture is "
                         "visible.",
                         "Right Stick Movement", "gInputViewer.RightStick.Movement", 7,
                         "Sets the distance to move the right stick in the input viewer. Useful for custom input "
                         "viewers.");
    }
    if (UIWidgets::WrappingHeader("Analog Angle Values", false)) {
        DrawAngleValues(color);
    }
    UIWidgets::PopStyleHeader();
}

} // namespace InputViewer
