#pragma once
// The port's themed widgets: every menu entry and port window draws its controls
// through these, so all share one look (a theme colour from a fixed table, rounded
// frames, fixed paddings, labels near, far, above or not drawn, tooltips wrapped to fit
// the window). Main thread, inside a GUI frame; every function leaves the GUI
// library's style, id and disabled stacks as it found them.
#include "corran/color.h"

#include <imgui.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corran {
class GuiWindow;
}

enum ThemeColorId : int {
    Red,
    DarkRed,
    Orange,
    Green,
    DarkGreen,
    LightBlue,
    SkyBlue,
    Blue,
    DarkBlue,
    Indigo,
    Violet,
    Purple,
    Brown,
    Gray,
    DarkGray,
    Pink,
    Yellow,
    Cyan,
    Black,
    LightGray,
    White,
    NoColor,
};

namespace UIWidgets {

// The theme colours by id; the style functions throw std::out_of_range for an id
// outside the table.
const std::unordered_map<int, ImVec4>& ThemeColors();
// The colour id itself when the table holds it, else the fallback.
int ThemeColorOr(int32_t colorId, int fallback);
// The menu's theme colour ("gSettings.Menu.Theme"); a value outside the table falls
// back to LightBlue.
int MenuThemeColor();

enum LabelPosition : int { Near, Far, Above, None };
enum ComponentAlignment : int { Left, Right };

struct WidgetOptions {
    const char* tooltip = "";
    bool disabled = false;
    const char* disabledTooltip = "";
};

struct CheckboxOptions : WidgetOptions {
    bool defaultValue = false;
    ComponentAlignment alignment = ComponentAlignment::Left;
    LabelPosition labelPosition = LabelPosition::Near;
    ImVec2 padding = ImVec2(10.0f, 8.0f);
    int color = ThemeColorId::LightBlue;
};

// The entries of a combobox: each value at most once with its text (which outlives the
// map), listed in the order the entries were added. An unordered map given instead is
// taken in the order of its values.
class ComboValueMap {
  public:
    using Entry = std::pair<int32_t, const char*>;
    using const_iterator = std::vector<Entry>::const_iterator;

    ComboValueMap() = default;
    // A value given twice keeps its first text.
    ComboValueMap(std::initializer_list<Entry> entries);
    ComboValueMap(const std::unordered_map<int32_t, const char*>& entries);

    // The value's text; a new value is added at the end with no text.
    const char*& operator[](int32_t value);
    // Throws std::out_of_range for a value the map does not hold.
    const char* at(int32_t value) const;
    const_iterator find(int32_t value) const;
    bool contains(int32_t value) const { return find(value) != end(); }
    size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    void clear() { mEntries.clear(); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }

  private:
    std::vector<Entry> mEntries;
};

struct ComboboxOptions : WidgetOptions {
    ComboValueMap comboMap;
    int32_t defaultIndex = 0;
    ComponentAlignment alignment = ComponentAlignment::Left;
    LabelPosition labelPosition = LabelPosition::Above;
    ImGuiComboFlags comboFlags = 0;
    int color = ThemeColorId::LightBlue;
};

struct IntSliderOptions : WidgetOptions {
    bool showButtons = true;
    const char* format = "%d";
    int32_t step = 1;
    int32_t min = 1;
    int32_t max = 10;
    int32_t defaultValue = 1;
    bool clamp = true;
    ComponentAlignment alignment = ComponentAlignment::Left;
    LabelPosition labelPosition = LabelPosition::Above;
    int color = ThemeColorId::Gray;
    ImGuiSliderFlags flags = 0;
    ImVec2 size = ImVec2(0.0f, 0.0f);
};

struct FloatSliderOptions : WidgetOptions {
    bool showButtons = true;
    const char* format = "%f";
    float step = 0.01f;
    float min = 0.01f;
    float max = 10.0f;
    float defaultValue = 1.0f;
    bool clamp = true;
    bool isPercentage = false;
    ComponentAlignment alignment = ComponentAlignment::Left;
    LabelPosition labelPosition = LabelPosition::Above;
    int color = ThemeColorId::Gray;
    ImGuiSliderFlags flags = 0;
    ImVec2 size = ImVec2(0.0f, 0.0f);
};

struct ButtonOptions : WidgetOptions {
    ImVec2 size = ImVec2(-1.0f, 0.0f);
    ImVec2 padding = ImVec2(10.0f, 8.0f);
    int color = ThemeColorId::Gray;
};

struct WindowButtonOptions : WidgetOptions {
    ImVec2 size = ImVec2(0.0f, 0.0f);
    ImVec2 padding = ImVec2(10.0f, 8.0f);
    int color = ThemeColorId::Gray;
    bool showButton = true;
    bool embedWindow = true;
};

struct ColorPickerOptions : WidgetOptions {
    ImVec2 size = ImVec2(-1.0f, 0.0f);
    ImVec2 padding = ImVec2(10.0f, 8.0f);
    int color = ThemeColorId::Gray;
    ColorRGBA defaultColor = { 255, 255, 255, 255 };
    bool useAlpha = false;
    bool showReset = false;
    bool showRandom = false;
    bool showRainbow = false;
    bool showLock = false;
};

struct TextOptions : WidgetOptions {
    int color = ThemeColorId::NoColor;
};

struct InputOptions : WidgetOptions {
    ComponentAlignment alignment = ComponentAlignment::Left;
    LabelPosition labelPosition = LabelPosition::Above;
    int color = ThemeColorId::Gray;
    ImVec2 size = ImVec2(0.0f, 0.0f);
    std::string placeholder;
    bool isSecret = false;
    ImGuiInputTextFlags flags = 0;
    bool hasError = false;
    const char* errorText = "";
};

// Colour picker buttons, or-ed into the flags of CVarColorPicker.
enum ColorPickerButton : uint8_t {
    ColorPickerResetButton = 1,
    ColorPickerRandomButton = 2,
    ColorPickerRainbowCheck = 4,
    ColorPickerLockCheck = 8,
};

// Style functions: each push has its pop (the checkbox pops inside itself).
void PushStyleButton(int colorId, ImVec2 padding = ImVec2(10.0f, 8.0f));
void PushStyleMenuButton(ImVec4 color, ImVec2 padding = ImVec2(10.0f, 8.0f));
void PopStyleButton();
void PushStyleCheckbox(int colorId, ImVec2 padding = ImVec2(10.0f, 8.0f));
void PushStyleCombobox(int colorId);
void PopStyleCombobox();
void PushStyleHeader(int colorId);
void PopStyleHeader();
void PushStyleInput(int colorId);
void PopStyleInput();
void PushStyleSlider(int colorId);
void PopStyleSlider();
void PushStyleTabs(int colorId);
void PopStyleTabs();

// Every widget answers true when the user changed the value or pressed the button.
bool Button(const char* label, const ButtonOptions& options = {});
// Toggles the window's visibility; the label shows an open or closed mark from the
// visibility console variable.
bool WindowButton(const char* label, const char* consoleVariable, std::shared_ptr<Corran::GuiWindow> window,
                  const WindowButtonOptions& options = {});
// The library's button in the style's colours, but one narrower than its label's line
// (a column too narrow, or a width asked) wraps the label's words over as many lines as
// it needs; one word keeps its line. A size of 0 across takes at most the rest of the
// line where that holds the label's longest word.
bool WrappingButton(const char* label, ImVec2 size);
bool StateButton(const char* id, const char* label, ImVec2 size, const ButtonOptions& options,
                 ImGuiButtonFlags flags = 0);
bool Checkbox(const char* label, bool* value, const CheckboxOptions& options = {});
// The width of a checkbox with its label on one line beside it.
float CheckboxWidth(const char* label, const CheckboxOptions& options = {});
// Lists the map's entries longer than one character in map order; true when the user
// chose one (the current one too), whose value is then stored. A value the map lacks
// shows an empty preview and is left as it is.
bool Combobox(const char* label, int32_t* value, const ComboboxOptions& options, const ComboValueMap& comboMap);
// The same over a list whose positions are the values.
bool ComboboxMap(const char* label, int32_t* value, const ComboboxOptions& options,
                 const std::vector<const char*>& comboList);
bool SliderInt(const char* label, int32_t* value, const IntSliderOptions& options = {});
bool SliderFloat(const char* label, float* value, const FloatSliderOptions& options = {});
bool InputString(const char* label, std::string* value, const InputOptions& options = {});
// A collapsing header whose label wraps in the column where one line does not hold
// it; answers whether it is open (at first as defaultOpen says).
bool WrappingHeader(const char* label, bool defaultOpen);
// Tabs that keep their names whole: a button for each name, the chosen one in the
// colour, as many on a line as the window holds, then a separator. Answers the index
// chosen now (the one given when none was pressed).
int TabRow(const char* id, std::span<const char* const> names, int chosen, int colorId);

// Keeps the next item, that wide, on the last item's line when it fits beside it in the
// window; it starts a line of its own otherwise.
void SameLineIfFits(float width);
// The same for a button of that label padded as the style's frames are.
void SameLineIfItFits(const char* buttonLabel);
// The width of the text's longest word (up to end, or its whole).
float LongestWordWidth(const char* text, const char* end = nullptr);
// A button's width for its label and padding.
float ButtonWidth(const char* label, ImVec2 padding);
// A tooltip at the pointer: its text one paragraph wrapped to fit beside, above or below
// the pointer inside the window.
void WrappedTooltip(const std::string& text);
void Tooltip(const char* text);
void WidgetTooltip(const char* tooltip, bool disabled, const char* disabledTooltip, bool hasError,
                   const char* errorText);

void Spacer(float height = 0.0f);
void PaddedSeparator(bool padTop = true, bool padBottom = true, float extraTop = 0.0f, float extraBottom = 0.0f);
void RenderText(ImVec2 position, const char* text, const char* textEnd, bool hideAfterHashes);
// Red from the low byte, then green, blue and alpha.
ImVec4 ColorFromU32(uint32_t color);
// The frame height for the arrow (none with ImGuiComboFlags_NoArrowButton), the text's
// width up to a "##" and the frame padding on both sides.
float CalcComboWidth(const char* longestText, ImGuiComboFlags flags);
// Bounds the value and rounds it to the decimals the step has.
void ClampAndRoundFloat(float* value, float min, float max, float step);

// Widgets bound to console variables: a change writes the variable and commits it.
bool CVarCheckbox(const char* label, const char* consoleVariable, const CheckboxOptions& options = {});
bool CVarSliderInt(const char* label, const char* consoleVariable, const IntSliderOptions& options = {});
bool CVarSliderFloat(const char* label, const char* consoleVariable, const FloatSliderOptions& options = {});
bool CVarCombobox(const char* label, const char* consoleVariable, const ComboValueMap& comboMap,
                  const ComboboxOptions& options = {});
// The colour under base + ".Value", with its ".Rainbow" and ".Locked" flags; buttons
// are ColorPickerButton flags.
bool CVarColorPicker(const char* label, const char* base, ColorRGBA defaultColor, bool useAlpha, uint8_t buttons,
                     int themeColor);
// Red, green and blue from 0 to 254/255; alpha 0.
ImVec4 RandomColor();
// Asks for a configuration save at the end of the GUI frame and runs the init
// functions filed under the variable, in filing order, on the game thread.
void CommitCVar(const char* consoleVariable);
// Asks for a configuration save at the end of the GUI frame; no init function runs.
void RequestConfigurationSave();

} // namespace UIWidgets
