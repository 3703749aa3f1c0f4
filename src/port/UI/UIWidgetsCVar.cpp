// The widgets bound to console variables, the colour picker and the commit every
// bound widget makes after a change.
#include "UIWidgets.h"

#include "corran/Context.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Enhancements/PortFeature.h"
#include "port/Game.h"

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
    const bool edited = useAlpha ? ImGui::ColorEdit4(label, color, ImGuiColorEditFlags_NoInputs |
                                                                      ImGuiColorEditFlags_AlphaBar)
                                 : ImGui::ColorEdit3(label, color, ImGuiColorEditFlags_NoInputs);
    PopStyleCombobox();
    ImGui::AlignTextToFramePadding();

    ButtonOptions buttonOptions;
    buttonOptions.size = ImVec2(-1.0f, 0.0f);
    buttonOptions.padding = ImVec2(10.0f, 8.0f);
    buttonOptions.color = themeColor;
    if ((buttons & ColorPickerResetButton) != 0) {
        ImGui::SameLine();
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
        ImGui::SameLine();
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
        ImGui::SameLine();
        CVarCheckbox(("Rainbow##" + key + "Rainbow").c_str(), rainbowKey.c_str(),
                     PickerCheckbox("Cycles through colors on a timer\nOverwrites previously chosen color", themeColor));
    }
    ImGui::EndDisabled();
    if ((buttons & ColorPickerLockCheck) != 0) {
        ImGui::SameLine();
        CVarCheckbox(("Lock##" + key + "Locked").c_str(), lockedKey.c_str(),
                     PickerCheckbox("Prevents this color from being changed", themeColor));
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
