// The resolution editor's custom entries: the free aspect-ratio sliders and the
// editor's body with the pixel counts, integer scaling and repair switches.
#include "ResolutionEditor.h"
#include "ResolutionEditorState.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "port/UI/QuorvaneGui.h"
#include "port/UI/UIWidgets.h"
#include "yarro/interpreter.h"

#include <imgui.h>

#include <cfloat>

#include <string>

namespace QuorvaneGui {

namespace {

const ImVec4 kHintColor = ImVec4(0.0f, 0.85f, 0.85f, 1.0f);
const ImVec4 kWarningColor = ImVec4(0.85f, 0.85f, 0.0f, 1.0f);
const ImVec4 kScrollNoteColor = ImVec4(0.0f, 0.85f, 0.55f, 1.0f);

constexpr const char* kPixelPerfect = "gSettings.AdvancedResolution.PixelPerfectMode";
constexpr const char* kScaleFactor = "gSettings.AdvancedResolution.IntegerScale.Factor";
constexpr const char* kFitAutomatically = "gSettings.AdvancedResolution.IntegerScale.FitAutomatically";
constexpr const char* kNeverExceedBounds = "gSettings.AdvancedResolution.IntegerScale.NeverExceedBounds";
constexpr const char* kExceedBoundsBy = "gSettings.AdvancedResolution.IntegerScale.ExceedBoundsBy";
constexpr const char* kIgnoreAspectCorrection = "gSettings.AdvancedResolution.IgnoreAspectCorrection";

// The default must match the one the setting's checkbox uses. kNeverExceedBounds counts as on when
// unset, so its readers pass 1; the other keys here rely on 0.
bool IsOn(const char* key, int defaultValue = 0) {
    return CVarGetInteger(key, defaultValue) != 0;
}

// For changes made by code rather than by a checkbox or slider. It asks for a save on every call,
// so callers that run each frame must first check that the value differs.
void SetAndSave(const char* key, int32_t value) {
    CVarSetInteger(key, value);
    UIWidgets::RequestConfigurationSave();
}

UIWidgets::FloatSliderOptions AspectSlider(float max, bool disabled, int theme) {
    UIWidgets::FloatSliderOptions options;
    options.disabled = disabled;
    options.format = "%3f";
    options.step = 0.001f;
    options.min = 0.1f;
    options.max = max;
    options.defaultValue = 1.0f;
    options.clamp = true;
    options.alignment = UIWidgets::ComponentAlignment::Right;
    options.labelPosition = UIWidgets::LabelPosition::Near;
    options.color = theme;
    options.showButtons = true;
    return options;
}

UIWidgets::CheckboxOptions EditorCheckbox(const char* tooltip, bool disabled, int theme, bool defaultValue = false) {
    UIWidgets::CheckboxOptions options;
    options.tooltip = tooltip;
    options.disabled = disabled;
    options.color = theme;
    options.defaultValue = defaultValue;
    return options;
}

// A field's label on a line of its own, wrapped, above the field that then fills the
// column's width; the field's id.
std::string LabelAbove(const char* label) {
    // These calls act on the widget that follows. LabelAbove is used inside that widget's argument
    // list, so the text and the width are issued before the field itself. The tiny negative width
    // stretches the field to the right edge, and "##" hides the label while keeping it as the id.
    ImGui::TextWrapped("%s", label);
    ImGui::SetNextItemWidth(-FLT_MIN);
    return std::string("##") + label;
}

// Draws the fields on the working state and hands each edit to its handler at once. A handler runs
// only in the frame in which its field reports a change.
void DrawPixelCounts(ResolutionEditorState& state, int theme) {
    UIWidgets::PushStyleCombobox(theme);
    // ImGui asks for the labels one at a time by index, so the preset table is used without
    // building a separate list of strings.
    const auto label = [](void*, int item, const char** text) {
        *text = PixelCountPresets[static_cast<size_t>(item)].label;
        return true;
    };
    if (ImGui::Combo(LabelAbove("Pixel Count Presets").c_str(), &state.pixelCountItem, label, nullptr,
                     static_cast<int>(PixelCountPresets.size()))) {
        PickPixelCountPreset();
    }
    UIWidgets::PopStyleCombobox();

    if (state.showHorizontalField) {
        // The horizontal count is offered only while both parts of the ratio are positive; with
        // either at zero a hint and a button to resolve it take its place. The vertical field
        // below is shown in both cases.
        if (state.aspectRatioX > 0.0f && state.aspectRatioY > 0.0f) {
            UIWidgets::PushStyleInput(theme);
            // The buttons change the count by 8, or by 320 with Ctrl held; the vertical field uses
            // 8 and 240.
            if (ImGui::InputInt(LabelAbove("Horiz. Pixel Count").c_str(), &state.horizontalPixelCount, 8, 320)) {
                EditHorizontalPixelCount();
            }
            UIWidgets::PopStyleInput();
        } else {
            ImGui::TextColored(kHintColor, "\xef\x81\x99 \"Force aspect ratio\" required.");
            ImGui::SameLine();
            UIWidgets::ButtonOptions resolve;
            resolve.color = theme;
            if (UIWidgets::Button("Click to resolve", resolve)) {
                ResolveMissingAspectRatio();
            }
        }
    }
    UIWidgets::PushStyleInput(theme);
    if (ImGui::InputInt(LabelAbove("Vertical Pixel Count").c_str(), &state.verticalPixelCount, 8, 240)) {
        EditVerticalPixelCount();
    }
    UIWidgets::PopStyleInput();
}

void DrawIntegerScaling(const ResolutionEditorState& state, int theme) {
    UIWidgets::PushStyleHeader(theme);
    // The default counts only the first time the header is shown.
    const bool open =
        UIWidgets::WrappingHeader("Integer Scaling Settings", IsOn(kPixelPerfect));
    UIWidgets::PopStyleHeader();
    if (!open) {
        return;
    }
    // Read before the checkbox below is drawn, so switching Pixel Perfect Mode enables or disables
    // the dependent controls from the next frame on.
    const bool inactive = !IsOn(kPixelPerfect) || state.editorDisabled;
    UIWidgets::CVarCheckbox(
        "Pixel Perfect Mode", kPixelPerfect,
        EditorCheckbox("Don't scale image to fill window.", state.verticalToggleOff || state.editorDisabled, theme));
    // Pixel Perfect Mode depends on the fixed vertical resolution. When that is off the checkbox
    // is disabled and could no longer be cleared by hand, so a leftover value is cleared here;
    // testing it first keeps the save from repeating.
    if (state.verticalToggleOff && IsOn(kPixelPerfect)) {
        SetAndSave(kPixelPerfect, 0);
    }

    UIWidgets::IntSliderOptions factor;
    factor.tooltip = "Integer scales the image. Only available in Pixel Perfect Mode.";
    // With automatic fitting on, the factor is overwritten with the bound further down, so a
    // manual choice would not last.
    factor.disabled = inactive || IsOn(kFitAutomatically);
    factor.min = 1;
    factor.max = state.integerScaleMax;
    factor.defaultValue = 1;
    factor.step = 1;
    factor.format = "%d";
    factor.clamp = true;
    factor.labelPosition = UIWidgets::LabelPosition::Above;
    factor.color = theme;
    const std::string factorLabel = "Integer scale factor: " + std::to_string(state.integerScaleMax);
    UIWidgets::CVarSliderInt(factorLabel.c_str(), kScaleFactor, factor);
    // Warns only when the limit is in force and the chosen factor is above it. With a bound of 3,
    // a factor of 5 shows the warning and a factor of 3 does not.
    if (!inactive && IsOn(kNeverExceedBounds, 1) && state.integerScaleBound < CVarGetInteger(kScaleFactor, 1)) {
        ImGui::SameLine();
        ImGui::TextColored(kWarningColor, "\xef\x81\xb1 Window exceeded.");
    }

    UIWidgets::CVarCheckbox(
        "Automatically scale image to fit viewport", kFitAutomatically,
        EditorCheckbox("Automatically sets scale factor to fit window. Only available in Pixel Perfect Mode.", inactive,
                       theme));
    // Only a changed factor is written, so an open page does not save every frame.
    if (IsOn(kFitAutomatically) && CVarGetInteger(kScaleFactor, 1) != state.integerScaleBound) {
        // With a bound of 4 and a stored factor of 2 this writes 4 once; the next frame finds them
        // equal and writes nothing until the bound moves, for example after a resize.
        SetAndSave(kScaleFactor, state.integerScaleBound);
    }
}

void DrawAdditionalSettings(ResolutionEditorState& state, int theme) {
    UIWidgets::PushStyleHeader(theme);
    const bool open = UIWidgets::WrappingHeader("Additional Settings", false);
    UIWidgets::PopStyleHeader();
    if (!open) {
        return;
    }
    // Shown only while the correction is being ignored, and it disappears once the button has
    // cleared the variable.
    if (IsOn(kIgnoreAspectCorrection)) {
        ImGui::TextColored(kHintColor, "\xef\x81\x99 If the image is stretched and you don't know why, click this.");
        if (ImGui::Button("Click to reenable aspect correction.")) {
            SetAndSave(kIgnoreAspectCorrection, 0);
        }
        UIWidgets::Spacer(2.0f);
    }

    // The checkbox changes the working flag itself; the handler runs afterwards and therefore sees
    // the new value.
    if (UIWidgets::Checkbox("Show a horizontal resolution field, instead of aspect ratio.", &state.showHorizontalField,
                            EditorCheckbox("", false, theme))) {
        ToggleHorizontalField();
    }

    const bool pixelPerfectOff = !IsOn(kPixelPerfect);
    // The checkbox is drawn first and the second condition is tested only if it was clicked. A
    // click in either direction thus clears kExceedBoundsBy when that is on, so the extra step
    // does not outlive a change of the limit. The final true makes an unset variable show as
    // ticked, in line with the default of 1 used where it is read.
    if (UIWidgets::CVarCheckbox(
            "Prevent integer scaling from exceeding screen bounds.\n(Makes screen bounds take priority over specified "
            "factor.)",
            kNeverExceedBounds,
            EditorCheckbox("Prevents integer scaling factor from exceeding screen bounds.\n\nEnabled: Will clamp the "
                           "scaling factor and display a gentle warning in the resolution editor.\nDisabled: Will "
                           "allow scaling to exceed screen bounds, for users who want to crop overscan.\n\n "
                           "\xef\x81\x9a Please note that exceeding screen bounds may show a scroll bar on-screen.",
                           pixelPerfectOff || IsOn(kFitAutomatically) || state.editorDisabled, theme, true)) &&
        IsOn(kExceedBoundsBy)) {
        SetAndSave(kExceedBoundsBy, 0);
    }
    UIWidgets::CVarCheckbox("Allow integer scale factor to go +1 above maximum screen bounds.", kExceedBoundsBy,
                            EditorCheckbox("", pixelPerfectOff || state.editorDisabled, theme));

    // Either setting alone can let the image outgrow the screen: the limit switched off, or the
    // extra step allowed. The reset button is offered only for the extra step, since the limit has
    // its own checkbox above.
    if (!IsOn(kNeverExceedBounds, 1) || IsOn(kExceedBoundsBy)) {
        ImGui::TextColored(kScrollNoteColor,
                           " \xef\x81\x9a A scroll bar may become visible if screen bounds are exceeded.");
        if (IsOn(kExceedBoundsBy)) {
            UIWidgets::ButtonOptions reset;
            reset.color = theme;
            if (UIWidgets::Button("Click to reset a console variable that may be causing this.", reset)) {
                SetAndSave(kExceedBoundsBy, 0);
            }
        }
    } else {
        // A blank line stands in for the note, so the section's height changes less when the note
        // comes and goes.
        ImGui::TextUnformatted(" ");
    }
}

} // namespace

// Draws one of two things: the free sliders when the custom item is chosen and the horizontal
// field is off, or a readout of the current ratio when that field is on and an item other than 0
// is chosen. In the remaining cases it draws nothing.
void DrawAspectRatioCustom() {
    ResolutionEditorState& state = ResolutionState();
    const int theme = GetMenuThemeIndex();
    if (state.aspectRatioItem == kCustomAspectRatioItem && !state.showHorizontalField) {
        // Both sliders are drawn before either result is tested. Calling them inside one "or"
        // condition would skip the second slider in any frame where the first changed.
        const bool changedX =
            UIWidgets::SliderFloat("X", &state.aspectRatioX, AspectSlider(32.0f, state.editorDisabled, theme));
        const bool changedY =
            UIWidgets::SliderFloat("Y", &state.aspectRatioY, AspectSlider(24.0f, state.editorDisabled, theme));
        if (changedX || changedY) {
            // Both halves are marked even if one moved, so the pair is stored together and the
            // saved ratio matches what the sliders show.
            state.updateAspectRatioX = true;
            state.updateAspectRatioY = true;
        }
        return;
    }
    if (state.showHorizontalField && state.aspectRatioItem != 0) {
        UIWidgets::Spacer(2.0f);
        const auto interpreter = state.interpreter.lock();
        // The height is checked because it is the divisor, and the interpreter may be gone. At
        // 1920 by 1080 the text reads "Aspect ratio: 1.78:1".
        if (interpreter != nullptr && interpreter->CurDimensions.Height != 0) {
            ImGui::Text("Aspect ratio: %.2f:1", static_cast<float>(interpreter->CurDimensions.Width) /
                                                    static_cast<float>(interpreter->CurDimensions.Height));
        }
    }
}

void DrawResolutionEditor() {
    ResolutionEditorState& state = ResolutionState();
    const int theme = GetMenuThemeIndex();
    // The block covers only the fixed-resolution switch and the pixel counts. The two sections
    // after it pass editorDisabled to individual controls instead, so their headers still open and
    // the button that restores aspect correction still works.
    ImGui::BeginDisabled(state.editorDisabled);
    UIWidgets::CVarCheckbox(
        "Set fixed vertical resolution (disables resolution slider)",
        "gSettings.AdvancedResolution.VerticalResolutionToggle",
        EditorCheckbox("Override the resolution scale slider and use the settings below, irrespective of window size.",
                       false, theme));
    DrawPixelCounts(state, theme);
    ImGui::EndDisabled();
    DrawIntegerScaling(state, theme);
    DrawAdditionalSettings(state, theme);
    // Comes last so that edits made by the controls above are written in the same frame.
    StoreResolutionChanges();
}

} // namespace QuorvaneGui
