// The widgets bound to console variables, the colour picker and the commit every
// bound widget makes after a change.
#include "UIWidgets.h"

#include "corran/Context.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Enhancements/PortFeature.h"
#include "port/Game.h"

#include <imgui_internal.h>

#include <algorithm>
#include <random>

namespace UIWidgets {

void RequestConfigurationSave() {
    auto* context = Corran::Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    const auto gui = window != nullptr ? window->GetGui() : nullptr;
    if (gui != nullptr) {
        gui->SaveConsoleVariablesOnNextTick();
    }
}

namespace {

uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::clamp(channel * 255.0f, 0.0f, 255.0f));
}

CheckboxOptions PickerCheckbox(const char* tooltip, int themeColor) {
    CheckboxOptions options;
    options.tooltip = tooltip;
    options.padding = ImVec2(10.0f, 8.0f);
    options.color = themeColor;
    options.defaultValue = false;
    options.labelPosition = LabelPosition::Near;
    options.alignment = ComponentAlignment::Left;
    return options;
}

// The picker's width and the parts it shows: the library's twelve frames across with
// the previews of the current and the original colour beside it where the window holds
// them, else as much of the window's width as it has, without the previews. Its
// popup scrolls what the window's height does not hold.
std::pair<float, ImGuiColorEditFlags> PickerFit() {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float frame = ImGui::GetFrameHeight();
    const float room = ImGui::GetMainViewport()->WorkSize.x -
                       2.0f * (style.WindowPadding.x + style.DisplaySafeAreaPadding.x) - style.ScrollbarSize;
    const float previews = style.ItemInnerSpacing.x + 3.0f * frame;
    if (12.0f * frame + previews <= room) {
        return { 12.0f * frame, 0 };
    }
    return { std::max(std::min(12.0f * frame, room), frame), ImGuiColorEditFlags_NoSidePreview };
}

// The colour's swatch, its name after it and, once the swatch is clicked, a picker in
// a popup that stands inside the window: what the library's ColorEdit draws with
// NoInputs, but a picker that never outgrows the window.
bool ColorSwatch(const char* label, float color[4], bool useAlpha) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGui::PushID(label);
    const ImGuiColorEditFlags alpha = useAlpha ? ImGuiColorEditFlags_AlphaBar | ImGuiColorEditFlags_AlphaPreviewHalf
                                               : ImGuiColorEditFlags_NoAlpha;
    const ImVec4 shown(color[0], color[1], color[2], useAlpha ? color[3] : 1.0f);
    if (ImGui::ColorButton("##ColorButton", shown, alpha)) {
        // The picker shows the colour it opened with as the original.
        g.ColorPickerRef = shown;
        ImGui::OpenPopup("picker");
    }
    const ImVec2 view = ImGui::GetMainViewport()->WorkSize;
    const ImVec2 margin(2.0f * g.Style.DisplaySafeAreaPadding.x, 2.0f * g.Style.DisplaySafeAreaPadding.y);
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(view.x - margin.x, view.y - margin.y));
    bool edited = false;
    const char* labelEnd = ImGui::FindRenderedTextEnd(label);
    if (ImGui::BeginPopup("picker")) {
        if (labelEnd != label) {
            ImGui::TextUnformatted(label, labelEnd);
            ImGui::Spacing();
        }
        const auto [width, parts] = PickerFit();
        ImGui::SetNextItemWidth(width);
        edited = ImGui::ColorPicker4("##picker", color, parts | alpha | ImGuiColorEditFlags_NoLabel,
                                     &g.ColorPickerRef.x);
        ImGui::EndPopup();
    }
    ImGui::PopID();
    // The name beside the swatch, wrapped in what the swatch leaves of the line; below it
    // where that holds not even its longest word.
    if (labelEnd != label) {
        const float room = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x - ImGui::GetItemRectMax().x -
                           g.Style.ItemInnerSpacing.x;
        if (room >= LongestWordWidth(label, labelEnd)) {
            ImGui::SameLine(0.0f, g.Style.ItemInnerSpacing.x);
        }
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(label, labelEnd);
        ImGui::PopTextWrapPos();
    }
    return edited;
}

} // namespace

void CommitCVar(const char* consoleVariable) {
    RequestConfigurationSave();
    Game_PostToGameThread([name = std::string(consoleVariable)] { PortFeature_RunCommitted(name.c_str()); });
}

bool CVarCheckbox(const char* label, const char* consoleVariable, const CheckboxOptions& options) {
    bool value = CVarGetInteger(consoleVariable, options.defaultValue ? 1 : 0) != 0;
    if (!Checkbox(label, &value, options)) {
        return false;
    }
    CVarSetInteger(consoleVariable, value ? 1 : 0);
    CommitCVar(consoleVariable);
    return true;
}

bool CVarSliderInt(const char* label, const char* consoleVariable, const IntSliderOptions& options) {
    int32_t value = CVarGetInteger(consoleVariable, options.defaultValue);
    if (!SliderInt(label, &value, options)) {
        return false;
    }
    CVarSetInteger(consoleVariable, value);
    CommitCVar(consoleVariable);
    return true;
}

bool CVarSliderFloat(const char* label, const char* consoleVariable, const FloatSliderOptions& options) {
    float value = CVarGetFloat(consoleVariable, options.defaultValue);
    if (!SliderFloat(label, &value, options)) {
        return false;
    }
    CVarSetFloat(consoleVariable, value);
    CommitCVar(consoleVariable);
    return true;
}

bool CVarCombobox(const char* label, const char* consoleVariable, const ComboValueMap& comboMap,
                  const ComboboxOptions& options) {
    int32_t value = CVarGetInteger(consoleVariable, options.defaultIndex);
    // A stored value the list doesn't know shows as the default, which is what its readers fall back to;
    // the stored value is only replaced when the user picks an entry.
    if (!comboMap.contains(value)) {
        value = options.defaultIndex;
    }
    if (!Combobox(label, &value, options, comboMap)) {
        return false;
    }
    CVarSetInteger(consoleVariable, value);
    CommitCVar(consoleVariable);
    return true;
}

ImVec4 RandomColor() {
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<int> channel(0, 254);
    const float red = static_cast<float>(channel(generator)) / 255.0f;
    const float green = static_cast<float>(channel(generator)) / 255.0f;
    const float blue = static_cast<float>(channel(generator)) / 255.0f;
    return ImVec4(red, green, blue, 0.0f);
}

bool CVarColorPicker(const char* label, const char* base, ColorRGBA defaultColor, bool useAlpha, uint8_t buttons,
                     int themeColor) {
    const std::string key = base;
    const std::string valueKey = key + ".Value";
    const std::string rainbowKey = key + ".Rainbow";
    const std::string lockedKey = key + ".Locked";
    const ColorRGBA stored = CVarGetColor(valueKey.c_str(), defaultColor);
    float color[4] = { stored.r / 255.0f, stored.g / 255.0f, stored.b / 255.0f, stored.a / 255.0f };
    const bool locked = CVarGetInteger(lockedKey.c_str(), 0) != 0;

    ImGui::BeginDisabled(locked);
    PushStyleCombobox(ThemeColorId::DarkGray);
    const bool edited = ColorSwatch(label, color, useAlpha);
    PopStyleCombobox();
    ImGui::AlignTextToFramePadding();

    // Each button is as wide as its text and keeps the swatch's line where it fits
    // there: one filling the rest of the line would push the next out of the column.
    ButtonOptions buttonOptions;
    buttonOptions.size = ImVec2(0.0f, 0.0f);
    buttonOptions.padding = ImVec2(10.0f, 8.0f);
    buttonOptions.color = themeColor;
    if ((buttons & ColorPickerResetButton) != 0) {
        SameLineIfFits(ButtonWidth("Reset", buttonOptions.padding));
        buttonOptions.tooltip = "Resets this color to its default value";
        if (Button(("Reset##" + key + ".Reset").c_str(), buttonOptions)) {
            for (const char* part : { ".R", ".G", ".B", ".A", ".Type" }) {
                CVarClear((key + part).c_str());
            }
            CVarClearBlock(valueKey.c_str());
            RequestConfigurationSave();
        }
    }
    if ((buttons & ColorPickerRandomButton) != 0) {
        SameLineIfFits(ButtonWidth("Random", buttonOptions.padding));
        buttonOptions.tooltip = "Generates a random color value to use";
        if (Button(("Random##" + key + ".Random").c_str(), buttonOptions)) {
            const ImVec4 random = RandomColor();
            const ColorRGBA current = CVarGetColor(valueKey.c_str(), defaultColor);
            CVarSetColor(valueKey.c_str(), { ToByte(random.x), ToByte(random.y), ToByte(random.z), current.a });
            CVarSetInteger(rainbowKey.c_str(), 0);
            CommitCVar(rainbowKey.c_str());
        }
    }
    if ((buttons & ColorPickerRainbowCheck) != 0) {
        const CheckboxOptions rainbow =
            PickerCheckbox("Cycles through the colors on a timer, replacing the color chosen before.", themeColor);
        SameLineIfFits(CheckboxWidth("Rainbow", rainbow));
        CVarCheckbox(("Rainbow##" + key + "Rainbow").c_str(), rainbowKey.c_str(), rainbow);
    }
    ImGui::EndDisabled();
    if ((buttons & ColorPickerLockCheck) != 0) {
        const CheckboxOptions lock = PickerCheckbox("Prevents this color from being changed", themeColor);
        SameLineIfFits(CheckboxWidth("Lock", lock));
        CVarCheckbox(("Lock##" + key + "Locked").c_str(), lockedKey.c_str(), lock);
    }
    if (!edited) {
        return false;
    }
    const auto truncate = [](float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f); };
    CVarSetColor(valueKey.c_str(), { truncate(color[0]), truncate(color[1]), truncate(color[2]), truncate(color[3]) });
    CommitCVar(valueKey.c_str());
    return true;
}

} // namespace UIWidgets
