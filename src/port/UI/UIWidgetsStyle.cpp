// The theme colours, the style pushes of the themed widgets, tooltips and the small
// text and layout helpers.
#include "UIWidgets.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace UIWidgets {

namespace {

// Dresses the themed widgets by pushing colours and variables onto the ImGui style stacks, and
// holds the tooltip, layout and number helpers drawn around them. A theme id is looked up in one
// shared table, and the pushes derive their idle, hovered and active shades from that colour by
// changing its alpha alone. Each push must be matched by a pop that takes off the same number of
// entries, so a line added to a push needs its pop's count raised too. The width helpers read the
// style in force when they are called, so they belong after the push whose padding they measure.
const ImVec4 kBlack = { 0.0f, 0.0f, 0.0f, 1.0f };
const ImVec4 kWhite = { 1.0f, 1.0f, 1.0f, 1.0f };

ImVec4 WithAlpha(ImVec4 color, float alpha) {
    return ImVec4(color.x, color.y, color.z, alpha);
}

// Replaces the table's own alpha, so NoColor asked for at alpha 1 comes out as opaque black. An id
// the table lacks makes at() throw std::out_of_range; ids from settings should pass through
// ThemeColorOr first.
ImVec4 Theme(int colorId, float alpha) {
    return WithAlpha(ThemeColors().at(colorId), alpha);
}

// Pushes three variables, which the pops of the callers count. The thick border is drawn in the
// faint ImGuiCol_Border colour those callers push.
void PushFrameStyle(ImVec2 padding) {
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 3.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, padding);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 5.0f);
}

// Pushes four variables for the widgets that open a popup; PopStyleCombobox and PopStyleTabs take
// off these four.
void PushPopupStyle() {
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 3.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupRounding, 3.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10.0f, 6.0f));
}

// The alpha of the colour passed in is dropped: the button is solid when idle and lets more of the
// background through when hovered (0.8) and pressed (0.6).
void PushButtonColors(ImVec4 color) {
    ImGui::PushStyleColor(ImGuiCol_Button, WithAlpha(color, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, WithAlpha(color, 0.8f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, WithAlpha(color, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_Border, WithAlpha(kBlack, 0.3f));
}

} // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid and other static initialisers may use it.
const std::unordered_map<int, ImVec4>& ThemeColors() {
    static const std::unordered_map<int, ImVec4> colors = {
        { ThemeColorId::Red, { 0.55f, 0.0f, 0.0f, 1.0f } },     { ThemeColorId::DarkRed, { 0.3f, 0.0f, 0.0f, 1.0f } },
        { ThemeColorId::Orange, { 0.85f, 0.55f, 0.0f, 1.0f } }, { ThemeColorId::Green, { 0.0f, 0.55f, 0.0f, 1.0f } },
        { ThemeColorId::DarkGreen, { 0.0f, 0.3f, 0.0f, 1.0f } }, { ThemeColorId::LightBlue, { 0.0f, 0.24f, 0.8f, 1.0f } },
        { ThemeColorId::SkyBlue, { 0.0f, 0.75f, 1.0f, 1.0f } },  { ThemeColorId::Blue, { 0.08f, 0.03f, 0.65f, 1.0f } },
        { ThemeColorId::DarkBlue, { 0.03f, 0.0f, 0.5f, 1.0f } }, { ThemeColorId::Indigo, { 0.35f, 0.0f, 0.87f, 1.0f } },
        { ThemeColorId::Violet, { 0.5f, 0.0f, 0.9f, 1.0f } },   { ThemeColorId::Purple, { 0.31f, 0.0f, 0.67f, 1.0f } },
        { ThemeColorId::Brown, { 0.37f, 0.18f, 0.0f, 1.0f } },  { ThemeColorId::Gray, { 0.45f, 0.45f, 0.45f, 1.0f } },
        { ThemeColorId::DarkGray, { 0.15f, 0.15f, 0.15f, 1.0f } }, { ThemeColorId::Pink, { 0.87f, 0.3f, 0.87f, 1.0f } },
        { ThemeColorId::Yellow, { 0.95f, 0.95f, 0.0f, 1.0f } }, { ThemeColorId::Cyan, { 0.0f, 0.9f, 0.9f, 1.0f } },
        { ThemeColorId::Black, { 0.0f, 0.0f, 0.0f, 1.0f } },    { ThemeColorId::LightGray, { 0.75f, 0.75f, 0.75f, 1.0f } },
        { ThemeColorId::White, { 1.0f, 1.0f, 1.0f, 1.0f } },    { ThemeColorId::NoColor, { 0.0f, 0.0f, 0.0f, 0.0f } },
    };
    return colors;
}

// Turns an arbitrary number into an id that at() accepts, provided the fallback is itself in the
// table.
int ThemeColorOr(int32_t colorId, int fallback) {
    return ThemeColors().contains(colorId) ? colorId : fallback;
}

// A stored value that is not a theme id gives LightBlue, so the result can go straight to the
// style pushes.
int MenuThemeColor() {
    return ThemeColorOr(CVarGetInteger("gSettings.Menu.Theme", ThemeColorId::LightBlue), ThemeColorId::LightBlue);
}

void PushStyleButton(int colorId, ImVec2 padding) {
    PushStyleMenuButton(ThemeColors().at(colorId), padding);
}

// Takes a colour rather than an id, for colours outside the table. It pushes four colours and
// three variables, the counts PopStyleButton removes, and PushStyleButton ends here too.
void PushStyleMenuButton(ImVec4 color, ImVec2 padding) {
    PushButtonColors(color);
    PushFrameStyle(padding);
}

void PopStyleButton() {
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(4);
}

// Leaves five colours and three variables on the stacks. The check mark is translucent white
// whatever the theme, so it shows on the coloured frame.
void PushStyleCheckbox(int colorId, ImVec2 padding) {
    ImGui::PushStyleColor(ImGuiCol_FrameBg, Theme(colorId, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, Theme(colorId, 0.8f));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, Theme(colorId, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_Border, WithAlpha(kBlack, 0.3f));
    ImGui::PushStyleColor(ImGuiCol_CheckMark, WithAlpha(kWhite, 0.7f));
    PushFrameStyle(padding);
}

// Nine colours in three groups: the frame is the closed box, the button its arrow, and the header
// the highlighted rows of the open list. The popup reads the style while it is open, so the pop
// must come after its rows are drawn.
void PushStyleCombobox(int colorId) {
    ImGui::PushStyleColor(ImGuiCol_FrameBg, Theme(colorId, 0.8f));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, Theme(colorId, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, Theme(colorId, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_Button, Theme(colorId, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Theme(colorId, 0.8f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, Theme(colorId, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Header, Theme(colorId, 0.5f));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, Theme(colorId, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, Theme(colorId, 0.6f));
    PushPopupStyle();
}

void PopStyleCombobox() {
    ImGui::PopStyleVar(4);
    ImGui::PopStyleColor(9);
}

void PushStyleHeader(int colorId) {
    ImGui::PushStyleColor(ImGuiCol_Header, Theme(colorId, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, Theme(colorId, 0.8f));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, Theme(colorId, 0.6f));
}

void PopStyleHeader() {
    ImGui::PopStyleColor(3);
}

// Buttons are coloured along with the frame because ImGui's numeric inputs draw step buttons
// beside the field. That makes seven colours and three variables.
void PushStyleInput(int colorId) {
    ImGui::PushStyleColor(ImGuiCol_Button, Theme(colorId, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Theme(colorId, 0.8f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, Theme(colorId, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, Theme(colorId, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, Theme(colorId, 0.8f));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, Theme(colorId, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_Border, WithAlpha(kBlack, 0.3f));
    PushFrameStyle(ImVec2(10.0f, 6.0f));
}

void PopStyleInput() {
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(7);
}

// The frame keeps one solid colour in all states, so only the white grab reacts, going from alpha
// 0.4 to 0.5 while dragged.
void PushStyleSlider(int colorId) {
    ImGui::PushStyleColor(ImGuiCol_FrameBg, Theme(colorId, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, Theme(colorId, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, Theme(colorId, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Border, Theme(colorId, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_SliderGrab, WithAlpha(kWhite, 0.4f));
    ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, WithAlpha(kWhite, 0.5f));
    ImGui::PushStyleVar(ImGuiStyleVar_GrabRounding, 3.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 3.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10.0f, 8.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
}

void PopStyleSlider() {
    ImGui::PopStyleVar(4);
    ImGui::PopStyleColor(6);
}

// This GUI release calls the selected tab's colour TabActive.
void PushStyleTabs(int colorId) {
    ImGui::PushStyleColor(ImGuiCol_Tab, Theme(colorId, 0.8f));
    ImGui::PushStyleColor(ImGuiCol_TabHovered, Theme(colorId, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_TabActive, Theme(colorId, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_Header, Theme(colorId, 0.5f));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, Theme(colorId, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, Theme(colorId, 0.6f));
    PushPopupStyle();
}

// Colours and variables sit on separate stacks, so popping the colours first is as good as the
// reverse order used by the other pops.
void PopStyleTabs() {
    ImGui::PopStyleColor(6);
    ImGui::PopStyleVar(4);
}

// Text after "##" is left out of the measure, as a button does not show it. With a 60 pixel label
// and a padding of 10 the width is 80.
float ButtonWidth(const char* label, ImVec2 padding) {
    return ImGui::CalcTextSize(label, nullptr, true).x + 2.0f * padding.x;
}

// Call it after one item and before the next, as it measures from the last item's right edge. With
// a right limit of 400, a last item ending at 300 and a spacing of 8, a width of 90 ends at 398
// and stays on the line, while 100 would end at 408 and starts a new one.
void SameLineIfFits(float width) {
    // The content region is relative to the window, whereas item rectangles are in screen
    // coordinates, so the window position is added.
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    if (ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + width <= right) {
        ImGui::SameLine();
    }
}

void SameLineIfItFits(const char* buttonLabel) {
    SameLineIfFits(ButtonWidth(buttonLabel, ImGui::GetStyle().FramePadding));
}

void WrappedTooltip(const std::string& text) {
    // The GUI opens a tooltip beside the pointer where that side holds it, else above
    // or below it, and cuts one that fits nowhere rather than cover the pointer. The
    // text is one paragraph wrapped to a line of at most kTooltipEms font sizes, or
    // narrower to fit beside the pointer, or as wide as the window to fit above or
    // below it; one the window cannot hold so stands at the window's top left as wide as
    // the window, in a font as much smaller (down to half) as it needs.
    constexpr float kTooltipEms = 30.0f;
    constexpr float kLeastScale = 0.5f;
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiStyle& style = g.Style;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 pointer = g.IO.MousePos;
    const float cursor = 24.0f * style.MouseCursorScale;
    // What the tooltip needs beyond its text: padding on both sides and the safe area margin on
    // one. The margin of the other side is subtracted separately where the whole viewport is used.
    const ImVec2 frame(2.0f * style.WindowPadding.x + style.DisplaySafeAreaPadding.x,
                       2.0f * style.WindowPadding.y + style.DisplaySafeAreaPadding.y);
    const ImVec2 low = viewport->Pos;
    const ImVec2 high(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y);
    // The roomier side of the pointer counts. With a viewport from 0 to 1280, the pointer at 1000,
    // a cursor scale of 1 and a frame of 19, the right offers 256 and the left 984, so 965 is left
    // for text.
    const float beside = std::max(high.x - (pointer.x + cursor), pointer.x - 16.0f - low.x) - frame.x;
    const float across = viewport->Size.x - frame.x - style.DisplaySafeAreaPadding.x;
    const float aboveOrBelow = std::max(high.y - (pointer.y + cursor), pointer.y - 8.0f - low.y) - frame.y;
    const float tallest = viewport->Size.y - frame.y - style.DisplaySafeAreaPadding.y;
    const float natural = std::min(ImGui::CalcTextSize(text.c_str()).x, kTooltipEms * g.FontSize);
    const auto height = [&](float width) { return ImGui::CalcTextSize(text.c_str(), nullptr, false, width).y; };
    // The floor of 1 matters because CalcTextSize does not wrap at a width of zero or less and
    // would then report the height of unwrapped text.
    float width = std::max(std::min(natural, beside), 1.0f);
    bool placed = height(width) <= tallest;
    if (!placed) {
        // Beside the pointer the text would be too tall, so it gets the wider line and must now
        // fit the height above or below the pointer.
        width = std::max(std::min(natural, across), 1.0f);
        placed = height(width) <= aboveOrBelow;
    }
    float scale = 1.0f;
    if (!placed) {
        // The last resort gives up the 30 em limit and uses the full width, since fewer lines let
        // the font stay larger.
        width = std::max(across, 1.0f);
        // A font scale times smaller wraps as the font does in a line 1 / scale as wide.
        while (scale > kLeastScale && scale * height(width / scale) > tallest) {
            scale -= 0.05f;
        }
        // Applies to the next window begun, so it must precede BeginTooltip; a position set here
        // also overrides the placement by the pointer.
        ImGui::SetNextWindowPos(ImVec2(low.x + style.DisplaySafeAreaPadding.x, low.y + style.DisplaySafeAreaPadding.y));
    }
    ImGui::BeginTooltip();
    // The library keeps one tooltip window for every tooltip, and its font scale too.
    ImGui::SetWindowFontScale(scale);
    // The wrap position is local to the window, hence the cursor's offset is added to the width.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    // Prints percent signs and "##" as they stand, which agrees with the measuring above.
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    // Must run before EndTooltip, while the tooltip is still the current window; afterwards it
    // would set the scale of the window underneath.
    ImGui::SetWindowFontScale(1.0f);
    ImGui::EndTooltip();
}

// Refers to the item submitted last. The text becomes a std::string, so it must not be null.
void Tooltip(const char* text) {
    if (ImGui::IsItemHovered()) {
        WrappedTooltip(text);
    }
}

// An error text wins over the disabled text, which wins over the plain one. A null or empty text
// falls through to the next, so a disabled widget without a reason still shows its usual tooltip,
// and nothing opens if all are empty.
void WidgetTooltip(const char* tooltip, bool disabled, const char* disabledTooltip, bool hasError,
                   const char* errorText) {
    // Without the flag ImGui reports a disabled item as not hovered, and the reason for its being
    // disabled would not appear.
    if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        return;
    }
    const char* text = tooltip != nullptr ? tooltip : "";
    if (disabled && disabledTooltip != nullptr && disabledTooltip[0] != '\0') {
        text = disabledTooltip;
    }
    if (hasError && errorText != nullptr && errorText[0] != '\0') {
        text = errorText;
    }
    if (text[0] != '\0') {
        WrappedTooltip(text);
    }
}

void Spacer(float height) {
    ImGui::Dummy(ImVec2(0.0f, height));
}

// The extra heights count only when their flag is set.
void PaddedSeparator(bool padTop, bool padBottom, float extraTop, float extraBottom) {
    if (padTop) {
        Spacer(extraTop);
    }
    ImGui::Separator();
    if (padBottom) {
        Spacer(extraBottom);
    }
}

// Draws at a screen position without submitting an item, so the layout cursor does not move. A
// null textEnd means up to the terminator.
void RenderText(ImVec2 position, const char* text, const char* textEnd, bool hideAfterHashes) {
    ImGui::RenderText(position, text, textEnd, hideAfterHashes);
}

// Red is in the lowest byte and alpha in the highest: 0x80FF0000 gives blue 1 and alpha 128 / 255,
// about 0.5.
ImVec4 ColorFromU32(uint32_t color) {
    return ImVec4(static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                  static_cast<float>((color >> 16) & 0xFF) / 255.0f, static_cast<float>((color >> 24) & 0xFF) / 255.0f);
}

float CalcComboWidth(const char* longestText, ImGuiComboFlags flags) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The arrow button is a square as wide as the frame is high. With a text of 100, a frame
    // height of 25 and a padding of 10 the combo is 145 wide.
    const float arrow = (flags & ImGuiComboFlags_NoArrowButton) != 0 ? 0.0f : ImGui::GetFrameHeight();
    return arrow + ImGui::CalcTextSize(longestText, nullptr, true).x + style.FramePadding.x * 2.0f;
}

// Keeps as many decimals as the step calls for. A step of 0.01 gives a multiplier of 100, so
// 0.12345 becomes 12.345, then 12, then 0.12.
void ClampAndRoundFloat(float* value, float min, float max, float step) {
    int multiplier = step >= 1.0f ? 1 : 10;
    // The comparison is strict, so a step equal to a threshold gains no digit from it: 0.1 keeps
    // the multiplier 10 and 0.05 raises it to 100.
    for (const float threshold : { 0.1f, 0.01f, 0.001f, 0.0001f, 0.00001f }) {
        if (step < threshold) {
            multiplier *= 10;
        }
    }
    // A value outside the range becomes the bound exactly, without rounding.
    if (*value < min) {
        *value = min;
    } else if (*value > max) {
        *value = max;
    } else {
        const float m = static_cast<float>(multiplier);
        *value = std::trunc(std::round(*value * m)) / m;
    }
}

} // namespace UIWidgets
