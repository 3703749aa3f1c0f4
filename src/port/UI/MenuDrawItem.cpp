// Drawing one menu entry by its kind: its disabled state and tooltip, the theme
// colour, the widget, the change callback and the post-draw function. Malformed
// entries are logged and skipped; the rest of the menu goes on.
#include "Menu.h"

#include "corran/Context.h"
#include "corran/audio/Audio.h"
#include "corran/config/Config.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"
#include "corran/window/gui/ImGuiCompat.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/UI/GuiAction.h"

#include <spdlog/spdlog.h>

#include <variant>

namespace Corran {

namespace {

// Draws one menu entry per call. PrepareDisabledState runs first, because it decides whether the
// entry is shown and fills the options that the widget then reads. A switch on the entry's type
// picks the widget, with small helpers fetching the value pointer and setting the theme colour. A
// changed value then leads to the callback, and the post-draw function comes last. Disabled
// tooltips live in a member map keyed by the address of the options, since the text must outlast
// the call that builds it. Entries for windows and backends go through their own methods, which
// tolerate a missing context.
constexpr const char* kDisabledHeading = "This setting is disabled because: \n";

// Every record of the drawer names the drawer, wherever in it the record is made.
template <typename... Args> void LogError(int line, spdlog::format_string_t<Args...> format, Args&&... args) {
    // The caller passes its own line number, because __LINE__ written here would give this line
    // for each record.
    spdlog::default_logger_raw()->log(spdlog::source_loc { __FILE__, line, "Corran::Menu::MenuDrawItem" },
                                      spdlog::level::err, format, std::forward<Args>(args)...);
}

// The value pointer of a plain kind: the alternative the kind needs (else the
// variant's access error), or null after logging what is missing.
template <typename T> T* ValuePointer(const WidgetInfo& widget, const char* missingMessage) {
    // A variant that holds another pointer type throws here, before anything of the widget is
    // drawn; the catch in MenuDrawItem logs it under the entry's name.
    T* value = std::get<T*>(widget.valuePointer);
    if (value == nullptr) {
        // The message is passed as an argument and not as the format, so braces in it are not read
        // as placeholders. The logged line is this one for each kind, so only the message tells
        // which kind failed.
        LogError(__LINE__, "{}", missingMessage);
    }
    return value;
}

// The cast is unchecked: Options must be the type that the entry's options were created with,
// which the case in MenuDrawItem has to match. The theme colour is written on each draw, so a new
// theme shows at the next one, and a colour set earlier on these options is replaced.
template <typename Options> Options& OptionsOf(WidgetInfo& widget, int32_t themeIndex) {
    auto& options = static_cast<Options&>(*widget.options);
    options.color = themeIndex;
    return options;
}

// The lambda holds the widget by reference, so the entry must still exist when RunGuiAction calls
// it.
void RunCallback(WidgetInfo& widget) {
    if (widget.callback) {
        QuorvaneGui::RunGuiAction(widget.name, [&widget] { widget.callback(widget); });
    }
}

// Text and headings keep their own colour id; NoColor leaves the default text colour.
bool PushTextColor(const WidgetInfo& widget) {
    // A true result obliges the caller to pop one style colour after drawing; popping after false
    // would remove a colour that someone else pushed.
    const int color = static_cast<const UIWidgets::TextOptions&>(*widget.options).color;
    if (color == ThemeColorId::NoColor) {
        return false;
    }
    ImGui::PushStyleColor(ImGuiCol_Text, UIWidgets::ThemeColors().at(color));
    return true;
}

// Gives null both when there is no context and when the context has no window, so callers need
// only one check.
std::shared_ptr<Window> ContextWindow() {
    auto* context = Context::GetInstance();
    return context != nullptr ? context->GetWindow() : nullptr;
}

} // namespace

// Returns false when the entry is hidden, and otherwise leaves the options ready for drawing. Two
// sources can disable an entry, the reasons its pre-draw function lists and the race lockout, and
// both add to one tooltip: the heading, then "\n- " and the text for each reason.
bool Menu::PrepareDisabledState(WidgetInfo& widget) {
    UIWidgets::WidgetOptions& options = *widget.options;
    std::string tooltip = kDisabledHeading;
    bool marked = false;
    if (widget.preDrawFunction) {
        // The pre-draw function judges the entry afresh on each draw. Without this reset, a hidden
        // flag or a reason from an earlier frame would stay after its cause had gone.
        widget.hidden = false;
        options.disabled = false;
        options.disabledTooltip = "";
        widget.activeDisables.clear();
        widget.preDrawFunction(widget);
        if (widget.hidden) {
            return false;
        }
        for (const DisableOption reason : widget.activeDisables) {
            tooltip += "\n- ";
            // Each listed reason needs an entry in disabledMap, as at() throws for an unknown key.
            tooltip += disabledMap.at(reason).reason;
        }
        marked = !widget.activeDisables.empty();
    }
    // This check stands outside the pre-draw block, so the lockout also reaches entries that have
    // no pre-draw function.
    if (widget.raceLockout && mRaceLockout) {
        tooltip += "\n- Race Lockout Active";
        marked = true;
    }
    std::string& stored = mDisabledTooltips[&options];
    if (marked) {
        // The text is moved into the map before its pointer is taken; the local string ends with
        // this call, while the options go on using the pointer during drawing.
        stored = std::move(tooltip);
        options.disabled = true;
        options.disabledTooltip = stored.c_str();
    } else if (options.disabledTooltip == stored.c_str()) {
        // A mark this drawer made in an earlier frame whose reason has gone.
        options.disabled = false;
        options.disabledTooltip = "";
    }
    return true;
}

// Returns true only if the widget reported a change in this call. A hidden entry, a null value
// pointer or a wrong variant type returns false early, and then neither the callback nor the
// post-draw function runs.
bool Menu::MenuDrawItem(WidgetInfo& widget, int32_t themeIndex) {
    bool changed = false;
    try {
        if (!PrepareDisabledState(widget)) {
            return false;
        }
        // Taken after the pre-draw function has run, so a name changed there is the one drawn.
        const char* name = widget.name.c_str();
        // A text keeps the line of the entry before it where it fits there whole.
        if (widget.sameLine && widget.type == WidgetType::Text) {
            UIWidgets::SameLineIfFits(ImGui::CalcTextSize(name).x);
        } else if (widget.sameLine) {
            ImGui::SameLine();
        }
        // Only the cases that assign changed can lead to the callback. The colour picker, search,
        // separators, texts, window and backend entries and custom entries leave it false.
        switch (widget.type) {
            case WidgetType::Checkbox: {
                bool* value = ValuePointer<bool>(widget, "Checkbox Widget requires a value pointer, currently nullptr");
                if (value == nullptr) {
                    return false;
                }
                auto& options = OptionsOf<UIWidgets::CheckboxOptions>(widget, themeIndex);
                changed = UIWidgets::Checkbox(name, value, options);
                break;
            }
            case WidgetType::Combobox: {
                int32_t* value =
                    ValuePointer<int32_t>(widget, "Combobox Widget requires a value pointer, currently nullptr");
                if (value == nullptr) {
                    return false;
                }
                auto& options = OptionsOf<UIWidgets::ComboboxOptions>(widget, themeIndex);
                changed = UIWidgets::Combobox(name, value, options, options.comboMap);
                break;
            }
            case WidgetType::SliderInt: {
                int32_t* value =
                    ValuePointer<int32_t>(widget, "int32 Slider Widget requires a value pointer, currently nullptr");
                if (value == nullptr) {
                    return false;
                }
                changed = UIWidgets::SliderInt(name, value, OptionsOf<UIWidgets::IntSliderOptions>(widget, themeIndex));
                break;
            }
            case WidgetType::SliderFloat: {
                float* value =
                    ValuePointer<float>(widget, "float Slider Widget requires a value pointer, currently nullptr");
                if (value == nullptr) {
                    return false;
                }
                changed =
                    UIWidgets::SliderFloat(name, value, OptionsOf<UIWidgets::FloatSliderOptions>(widget, themeIndex));
                break;
            }
            case WidgetType::CVarCheckbox:
                changed = UIWidgets::CVarCheckbox(name, widget.cvar,
                                                  OptionsOf<UIWidgets::CheckboxOptions>(widget, themeIndex));
                break;
            case WidgetType::CVarCombobox: {
                auto& options = OptionsOf<UIWidgets::ComboboxOptions>(widget, themeIndex);
                changed = UIWidgets::CVarCombobox(name, widget.cvar, options.comboMap, options);
                break;
            }
            case WidgetType::CVarSliderInt:
                changed = UIWidgets::CVarSliderInt(name, widget.cvar,
                                                   OptionsOf<UIWidgets::IntSliderOptions>(widget, themeIndex));
                break;
            case WidgetType::CVarSliderFloat:
                changed = UIWidgets::CVarSliderFloat(name, widget.cvar,
                                                     OptionsOf<UIWidgets::FloatSliderOptions>(widget, themeIndex));
                break;
            case WidgetType::Button:
                changed = UIWidgets::Button(name, OptionsOf<UIWidgets::ButtonOptions>(widget, themeIndex));
                break;
            case WidgetType::CVarColorPicker: {
                const auto& options = static_cast<const UIWidgets::ColorPickerOptions&>(*widget.options);
                // Each option that is switched on adds its flag to one byte; with showReset and
                // showLock alone, the result is the reset flag combined with the lock flag.
                const uint8_t buttons = (options.showReset ? UIWidgets::ColorPickerResetButton : 0) |
                                        (options.showRandom ? UIWidgets::ColorPickerRandomButton : 0) |
                                        (options.showRainbow ? UIWidgets::ColorPickerRainbowCheck : 0) |
                                        (options.showLock ? UIWidgets::ColorPickerLockCheck : 0);
                // The picker gets the colour stored in its own options; the theme index is not
                // applied to this kind.
                UIWidgets::CVarColorPicker(name, widget.cvar, options.defaultColor, options.useAlpha, buttons,
                                           options.color);
                break;
            }
            case WidgetType::Search:
                DrawSidebarSearch(themeIndex);
                break;
            case WidgetType::Separator:
                ImGui::Separator();
                break;
            case WidgetType::SeparatorText: {
                const bool pushed = PushTextColor(widget);
                ImGui::SeparatorText(name);
                if (pushed) {
                    ImGui::PopStyleColor();
                }
                break;
            }
            case WidgetType::Text: {
                const bool pushed = PushTextColor(widget);
                // Lowers the text to the baseline of framed widgets, so it lines up with a button
                // or box on the same line.
                ImGui::AlignTextToFramePadding();
                // The name goes through "%s" because TextWrapped takes a format, and a percent
                // sign in a name would otherwise be read as one.
                ImGui::TextWrapped("%s", name);
                if (pushed) {
                    ImGui::PopStyleColor();
                }
                break;
            }
            case WidgetType::WindowButton:
                DrawWindowEntry(widget, themeIndex);
                break;
            case WidgetType::AudioBackend:
                DrawAudioBackendCombo(themeIndex);
                break;
            case WidgetType::VideoBackend:
                DrawVideoBackendCombo(themeIndex);
                break;
            case WidgetType::Custom:
                if (widget.customFunction) {
                    widget.customFunction(widget);
                }
                break;
            default:
                break;
        }
    } catch (const std::bad_variant_access& error) {
        // Only a wrong variant type is handled here. The callback and the post-draw function run
        // after the try block, so an exception from them is not caught by this handler.
        LogError(__LINE__, "Failed to draw menu item \"{}\" due to: {}", widget.name, error.what());
        return false;
    }
    if (changed) {
        // Comes after the widget has written the new value, so the callback reads the new one.
        RunCallback(widget);
    }
    // Runs on each draw that gets this far, whether or not the value changed.
    if (widget.postDrawFunction) {
        widget.postDrawFunction(widget);
    }
    return changed;
}

// Draws the button that opens a registered window, the window's contents inside the menu, or both,
// as showButton and embedWindow tell.
void Menu::DrawWindowEntry(WidgetInfo& widget, int32_t themeIndex) {
    if (widget.windowName == nullptr || widget.windowName[0] == '\0') {
        LogError(__LINE__, "Error drawing window contents for {}: windowName not defined", widget.name);
        return;
    }
    const auto window = ContextWindow();
    const auto gui = window != nullptr ? window->GetGui() : nullptr;
    const auto guiWindow = gui != nullptr ? gui->GetGuiWindow(widget.windowName) : nullptr;
    // A missing context, window or GUI ends here too, with the same message as an unknown window
    // name.
    if (guiWindow == nullptr) {
        LogError(__LINE__, "Error drawing window contents: windowName {} does not exist", widget.windowName);
        return;
    }
    auto& options = OptionsOf<UIWidgets::WindowButtonOptions>(widget, themeIndex);
    if (options.showButton) {
        UIWidgets::WindowButton(widget.name.c_str(), widget.cvar, guiWindow, options);
    }
    // Embedding applies only while the window is not visible on its own, so its contents are not
    // drawn twice. The test follows the button and so sees a change of visibility the button has
    // made at once.
    if (!guiWindow->IsVisible() && options.embedWindow) {
        guiWindow->DrawElement();
    }
}

void Menu::DrawAudioBackendCombo(int32_t themeIndex) {
    UIWidgets::ComboboxOptions options;
    options.color = themeIndex;
    options.tooltip = "Sets the audio API used by the game. Requires a relaunch to take effect.";
    // With no list, or with a single backend in it, there is nothing to choose, so the box is
    // disabled and shows the reason.
    options.disabled = availableAudioBackends == nullptr || availableAudioBackends->size() < 2;
    options.disabledTooltip = "Only one audio API is available on this platform.";
    auto* context = Context::GetInstance();
    const auto audio = context != nullptr ? context->GetAudio() : nullptr;
    int32_t value = audio != nullptr ? static_cast<int32_t>(audio->GetCurrentAudioBackend()) : -1;
    // The combobox stands first in the condition so that it is drawn even without audio. In that
    // case value starts at -1 and a choice is dropped.
    if (UIWidgets::Combobox("Audio API", &value, options, audioBackendNames) && audio != nullptr) {
        audio->SetCurrentAudioBackend(static_cast<AudioBackend>(value));
    }
}

void Menu::DrawVideoBackendCombo(int32_t themeIndex) {
    UIWidgets::ComboboxOptions options;
    options.color = themeIndex;
    options.tooltip = "Sets the renderer API used by the game.";
    options.disabled = availableWindowBackends == nullptr || availableWindowBackends->size() < 2;
    options.disabledTooltip = "Only one renderer API is available on this platform.";
    // The box edits the member directly, so configuredWindowBackend already holds the new choice
    // when the code below saves it.
    if (!UIWidgets::Combobox("Renderer API (Needs reload)", &configuredWindowBackend, options, windowBackendNames)) {
        return;
    }
    auto* context = Context::GetInstance();
    const auto config = context != nullptr ? context->GetConfig() : nullptr;
    if (config != nullptr) {
        // Held until the end of this block, so the id and the name are set and saved under one
        // lock, which is released before the refresh.
        const auto lock = config->Lock();
        config->SetInt("Window.Backend.Id", configuredWindowBackend);
        // The saved name comes from WindowBackendNames, a different map from the
        // windowBackendNames that labels the box; a selectable id needs an entry in both.
        config->SetString("Window.Backend.Name", WindowBackendNames.at(configuredWindowBackend));
        config->Save();
    }
    RefreshWindowBackends();
}

} // namespace Corran
