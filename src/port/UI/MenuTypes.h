#pragma once
// The records of the port menu's registry: an entry (WidgetInfo), where it is
// filed (header, sidebar entry, column) and the reasons that can disable it.
// Builders fill them once when the menu initialises; the menu draws them every
// frame. Main thread only.
#include "port/UI/UIWidgets.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

// The kind of a menu entry; it decides the options record and how it is drawn.
enum class WidgetType : int {
    Checkbox = 0,
    Combobox = 1,
    SliderInt = 2,
    SliderFloat = 3,
    CVarCheckbox = 4,
    CVarCombobox = 5,
    CVarSliderInt = 6,
    CVarSliderFloat = 7,
    Button = 8,
    CVarColorPicker = 11,
    ColorPicker = 12,
    Search = 13,
    Separator = 14,
    SeparatorText = 15,
    Text = 16,
    WindowButton = 17,
    AudioBackend = 18,
    VideoBackend = 19,
    Custom = 20,
};

// Why an entry may be disabled; each key has a reason text and a condition the
// menu evaluates once per drawn frame.
enum class DisableOption : int {
    VSyncUnsupported = 0,
    WindowedFullscreenUnsupported = 1,
    MultiViewportsUnsupported = 2,
    NotDirectX = 3,
    DirectX = 4,
    MatchRefreshRateEnabled = 5,
    AdvancedResolutionEnabled = 6,
    VerticalResolutionToggleEnabled = 7,
    LowResModeEnabled = 8,
    SaveNotLoaded = 9,
    DebugModeDisabled = 10,
    FrameAdvanceDisabled = 11,
    AdvancedResolutionDisabled = 12,
    VerticalResolutionToggleOff = 13,
    BootToDebugWarpScreenEnabled = 14,
    SingleLanguage = 15,
    CharacterParade = 16,
    RomhackActive = 17,
    RandomizerActive = 18,
    KelstoConnected = 19,
};

struct WidgetInfo;
using WidgetFunc = std::function<void(WidgetInfo&)>;

// One option record of any kind, for WidgetInfo::Options.
using OptionsVariant =
    std::variant<UIWidgets::ButtonOptions, UIWidgets::CheckboxOptions, UIWidgets::ComboboxOptions,
                 UIWidgets::FloatSliderOptions, UIWidgets::IntSliderOptions, UIWidgets::TextOptions,
                 UIWidgets::WidgetOptions, UIWidgets::WindowButtonOptions, UIWidgets::ColorPickerOptions>;

// One entry of the menu.
struct WidgetInfo {
    // Label, GUI id and the first text the search matches.
    std::string name;
    // Key of the bound console variable, or null.
    const char* cvar = nullptr;
    WidgetType type = WidgetType::Checkbox;
    // The options record of the kind; the menu writes the theme colour and the
    // disabled state into it before each draw.
    std::shared_ptr<UIWidgets::WidgetOptions> options;
    // The value the plain kinds edit: bool* for Checkbox, int32_t* for Combobox
    // and SliderInt, float* for SliderFloat.
    std::variant<bool*, int32_t*, float*> valuePointer = static_cast<bool*>(nullptr);
    // After the user changed the value or pressed the button.
    WidgetFunc callback;
    // Before every draw; may set hidden or append to activeDisables.
    WidgetFunc preDrawFunction;
    WidgetFunc postDrawFunction;
    // Draws a Custom entry.
    WidgetFunc customFunction;
    std::vector<DisableOption> activeDisables;
    // For WindowButton: the name the window is registered under.
    const char* windowName = "";
    bool hidden = false;
    bool sameLine = false;
    // Disabled while "gSettings.DisableChanges" is on; builders clear it on
    // entries that stay usable.
    bool raceLockout = true;
    bool excludeFromSearch = false;

    // Replaces the options with a copy of the record; it must be the options type
    // of the entry's kind, or std::bad_variant_access is thrown.
    WidgetInfo& Options(OptionsVariant newOptions);
    WidgetInfo& SetCallback(WidgetFunc newCallback);
    WidgetInfo& SetPreDrawFunction(WidgetFunc newPreDrawFunction);
    WidgetInfo& SetCustomFunction(WidgetFunc newCustomFunction);
};

// Where AddWidget files an entry.
struct WidgetPath {
    std::string header;
    std::string sidebar;
    uint8_t column = 0;
};

// One entry of a header's sidebar: its widgets by column. columnWidgets may hold
// more columns than columnCount; every one is drawn.
struct SidebarEntry {
    uint32_t columnCount = 1;
    std::vector<std::vector<WidgetInfo>> columnWidgets;
};

// One header (tab) of the menu.
struct MenuHeader {
    std::string name;
    // String console variable that remembers the selected sidebar entry by name.
    const char* sidebarCvar = nullptr;
    std::unordered_map<std::string, SidebarEntry> sidebars;
    std::vector<std::string> sidebarOrder;
};

// One reason of the disabled table; active is recomputed every drawn frame.
struct disabledInfo {
    std::function<bool(disabledInfo&)> evaluation;
    const char* reason = "";
    bool active = false;
};

// A search-only entry: a widget another window draws, made findable by the menu
// search. The widget belongs to the feature and lives as long as the process.
struct ModuleEntry {
    WidgetInfo* widget = nullptr;
    std::string header;
    std::string sidebar;
    std::string groupLabel;
    std::string searchText;
};
