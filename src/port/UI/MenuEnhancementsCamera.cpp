// "Enhancements" > "Camera": inversion, free look and the follow camera.
#include "MenuBuilders.h"
#include "MenuEnhancements.h"
#include "MenuSettings.h"

namespace QuorvaneGui {

namespace {

// Builds the camera entry in a fixed order: the checkbox sidebar creates it, then sliders, a
// second checkbox table and a combobox are added under the same header and sidebar name. The first
// call therefore has to stay first. The checkboxes are split into two tables because the
// sensitivity sliders stand between them.
constexpr const char* kSidebar = "Camera";

// A row with a null key is a heading for the rows after it. Keys do not follow from labels: the
// first-person Y row has no FirstPerson part in its key, while the X row has one.
const CheckboxRow kInversionRows[] = {
    { 0, "Camera Settings", nullptr, "" },
    { 0, "Invert Camera X", "gEnhancements.Camera.InvertX",
      "Inverts horizontal camera. First-person has its own setting." },
    { 0, "Invert First-Person X", "gEnhancements.Camera.FirstPerson.InvertX",
      "Inverts horizontal camera in first-person, including Egg Aim." },
    { 0, "Invert First-Person Y", "gEnhancements.Camera.InvertY",
      "Inverts vertical camera in first-person, including Egg Aim." },
    { 1, "Free Look Camera", nullptr, "" },
    { 1, "Free Look (Right Stick)", "gEnhancements.Camera.FreeLook.Enabled",
      "Use the right stick to freely orbit the camera around Tolvar (yaw and pitch). The camera holds its angle "
      "until you use a C-button camera control, which returns to the normal camera. While enabled, the right stick "
      "no longer acts as the C-buttons." },
};

const CheckboxRow kFreeLookInvertRows[] = {
    { 1, "Free Look Invert X", "gEnhancements.Camera.FreeLook.InvertX", "Inverts the horizontal free look direction." },
    { 1, "Free Look Invert Y", "gEnhancements.Camera.FreeLook.InvertY", "Inverts the vertical free look direction." },
};

void AddFloatSlider(QuorvaneMenu& menu, const char* label, const char* key, UIWidgets::FloatSliderOptions options) {
    // The 1 matches the leading number of the free look rows, which keeps the sliders with them.
    WidgetPath path { kEnhancementsHeader, kSidebar, 1 };
    AddCVarWidget(menu, path, label, WidgetType::CVarSliderFloat, key, options, false);
}

// Yaw and pitch share these numbers, so both sliders behave alike and differ only in their
// tooltip.
UIWidgets::FloatSliderOptions Sensitivity(const char* tooltip) {
    return SettingsFloatSlider(0.25f, 3.0f, 1.0f, 0.1f, "%.1f", tooltip);
}

} // namespace

void AddEnhancementsCamera(QuorvaneMenu& menu) {
    AddCheckboxSidebar(menu, kEnhancementsHeader, kSidebar, 2, kInversionRows);

    AddFloatSlider(menu, "Free Look Yaw Sensitivity", "gEnhancements.Camera.FreeLook.YawSensitivity",
                   Sensitivity("Horizontal (left/right) free look speed."));
    AddFloatSlider(menu, "Free Look Pitch Sensitivity", "gEnhancements.Camera.FreeLook.PitchSensitivity",
                   Sensitivity("Vertical (up/down) free look speed."));
    AddCheckboxRows(menu, kEnhancementsHeader, kSidebar, kFreeLookInvertRows);

    AddFloatSlider(menu, "Free Look Smoothing", "gEnhancements.Camera.FreeLook.SmoothRate",
                   SettingsFloatSlider(8.0f, 60.0f, 40.0f, 1.0f, "%.0f",
                                       "How quickly the camera settles when sliding along geometry. Lower is "
                                       "smoother but floatier; higher is snappier but can hitch on walls."));

    UIWidgets::ComboboxOptions follow;
    follow.tooltip = "When the camera follows Tolvar and Ripsy. Hold R is the original behavior. Always follows "
                     "without holding R. Toggle turns following on or off each time you press R.";
    // The numbers are the values stored under the key, so a label can be reworded, but renumbering
    // would change what a saved choice means. The default 0 is "Hold R", the original behaviour.
    follow.comboMap = { { 0, "Hold R" }, { 1, "Always" }, { 2, "Toggle with R" } };
    follow.defaultIndex = 0;
    WidgetPath path { kEnhancementsHeader, kSidebar, 1 };
    AddCVarWidget(menu, path, "Follow Camera", WidgetType::CVarCombobox, "gEnhancements.Camera.Follow", follow, false);
}

} // namespace QuorvaneGui
