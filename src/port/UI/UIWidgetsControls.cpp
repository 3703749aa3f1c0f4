// The themed controls over plain values: buttons, checkbox, comboboxes, sliders and
// the text input.
#include "UIWidgets.h"

#include "OutsideNames.h"

#include "corran/window/gui/GuiWindow.h"
#include "corran/window/gui/VerbatimLabels.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <stdexcept>

namespace UIWidgets {

namespace {

// WindowButton puts one of these two before its label: the first while the console variable is
// non-zero, the second while it is zero or unset.
constexpr const char* kIconWindowOpen = "\xef\x8b\x93";
constexpr const char* kIconWindowClosed = "\xef\x85\x8c";
const ImVec2 kButtonPadding = { 10.0f, 8.0f };
// TabRow uses this both to measure a tab and to draw it, so the fit test and the drawn width
// agree.
const ImVec2 kTabPadding = { 10.0f, 6.0f };

// A label on lines of its own, wrapped at the column's end.
void LabelAbove(const char* label, const char* end = nullptr) {
    // A wrap position of 0 wraps at the end of the window's content region.
    ImGui::PushTextWrapPos(0.0f);
    // With end null the whole string is drawn, including a "##" suffix. A caller whose label may
    // carry one passes the end of the visible part, as InputString does.
    ImGui::TextUnformatted(label, end);
    ImGui::PopTextWrapPos();
}

// A label placed before the control: above it, or beside it at the right where the
// column holds both (above it where not).
void DrawLeadingLabel(const char* label, ComponentAlignment alignment, LabelPosition position, float controlWidth) {
    // Measured before anything is drawn, because the offset for a Far label below counts from the
    // start of the line and not from the end of the label.
    const float available = ImGui::GetContentRegionAvail().x;
    // A label 80 wide, a spacing of 8 and a control of 200 need 288: they share a line in a column
    // of 300, while in one of 280 the label goes above.
    const bool fitsBeside =
        ImGui::CalcTextSize(label).x + ImGui::GetStyle().ItemSpacing.x + controlWidth <= available;
    // Right alignment puts the label first for every position but None; left alignment does so
    // only for Above. DrawTrailingLabel takes left-aligned Near and Far, so a control that calls
    // both draws its label at most once.
    if (alignment == ComponentAlignment::Right && position != LabelPosition::None) {
        if (position == LabelPosition::Above || !fitsBeside) {
            LabelAbove(label);
            // The cursor is now on the line under the label. Moving it by what the control leaves
            // free makes the control end at the column's right edge: 300 available and 200 wide
            // gives a shift of 100.
            ImGui::SetCursorPosX(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - controlWidth);
            return;
        }
        ImGui::Text("%s", label);
        if (position == LabelPosition::Near) {
            ImGui::SameLine();
        } else {
            ImGui::SameLine(available - controlWidth);
        }
    } else if (alignment == ComponentAlignment::Left && position == LabelPosition::Above) {
        LabelAbove(label);
    }
}

// A label after the control, Near directly beside it, Far at farX.
void DrawTrailingLabel(const char* label, ComponentAlignment alignment, LabelPosition position, float farX) {
    // A right-aligned control had its label drawn by DrawLeadingLabel before it.
    if (alignment != ComponentAlignment::Left) {
        return;
    }
    if (position == LabelPosition::Near) {
        ImGui::SameLine();
        ImGui::Text("%s", label);
    } else if (position == LabelPosition::Far) {
        ImGui::SameLine(farX);
        ImGui::Text("%s", label);
    }
}

// Every labelled control is one group under its own id, disabled as asked.
void BeginLabelledWidget(const char* id, const WidgetOptions& options) {
    // The ID goes on first and comes off last, so equal inner IDs, such as the "-" and "+" buttons
    // of two sliders, stay apart. Each call needs one EndLabelledWidget with the same options,
    // which closes the scopes in reverse.
    ImGui::PushID(id);
    ImGui::BeginGroup();
    ImGui::BeginDisabled(options.disabled);
}

void EndLabelledWidget(const WidgetOptions& options, bool hasError = false, const char* errorText = "") {
    ImGui::EndDisabled();
    ImGui::EndGroup();
    // Must follow EndGroup directly: the group is then the last item, so the tooltip belongs to
    // label and control together. The disabled scope is already closed, so the tooltip is not
    // dimmed with the control.
    WidgetTooltip(options.tooltip, options.disabled, options.disabledTooltip, hasError, errorText);
    ImGui::PopID();
}

float AvailableOr(ImVec2 size) {
    // Only a size of zero on both axes means "take the column's width". Any other size gives its x
    // as it stands, so (200, 0) gives 200.
    return size.x == 0.0f && size.y == 0.0f ? ImGui::GetContentRegionAvail().x : size.x;
}

// The first of the longest texts of the map.
const char* LongestText(const ComboValueMap& entries) {
    // Starting from an empty string means the result is never null, even for an empty map or one
    // with only null texts. Length is counted in bytes, and the strict comparison keeps the first
    // of equals.
    const char* longest = "";
    size_t longestLength = 0;
    for (const auto& [key, text] : entries) {
        if (text != nullptr && std::strlen(text) > longestLength) {
            longest = text;
            longestLength = std::strlen(text);
        }
    }
    return longest;
}

} // namespace

// Gives the narrowest wrap width that still keeps whole words, which callers compare with the room
// they have. Only the plain space separates words; empty text gives 0, and a null end means up to
// the terminator.
float LongestWordWidth(const char* text, const char* end) {
    if (end == nullptr) {
        end = text + std::strlen(text);
    }
    float widest = 0.0f;
    for (const char* word = text; word < end;) {
        const char* wordEnd = std::find(word, end, ' ');
        widest = std::max(widest, ImGui::CalcTextSize(word, wordEnd).x);
        // With no space left, find returns end and the loop stops after this word. Two spaces in a
        // row give an empty word of width 0, which cannot win.
        word = wordEnd == end ? end : wordEnd + 1;
    }
    return widest;
}

// Draws the library's own button while the label fits on one line, and otherwise a taller frame
// with the label wrapped in it. It reads the frame padding from the current style, so the caller
// pushes its style first, as Button does.
bool WrappingButton(const char* label, ImVec2 size) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const char* end = ImGui::FindRenderedTextEnd(label);
    const float padded = ImGui::CalcTextSize(label, end).x + 2.0f * style.FramePadding.x;
    // CalcItemSize takes a positive width as given, counts a negative one back from the right edge
    // and replaces 0 with the padded label width.
    float width = ImGui::CalcItemSize(size, padded, 0.0f).x;
    // A button as wide as its label takes no more than the rest of its line, where that
    // holds its longest word (one set beside another that leaves less keeps its width).
    const float available = ImGui::GetContentRegionAvail().x;
    // With padding 10, a label of 180 and a longest word of 60, the button wants 200. If 150 is
    // left it shrinks to 150 and wraps in 130; if 70 is left, less than the 80 its longest word
    // needs, it stays 200.
    if (size.x == 0.0f && available >= LongestWordWidth(label, end) + 2.0f * style.FramePadding.x) {
        width = std::min(width, available);
    }
    // One word is never broken into letters: it keeps its line, clipped by the frame.
    const bool oneWord = std::find(label, end, ' ') == end;
    // The half pixel absorbs float rounding, so a label that fits exactly is not wrapped.
    if (padded <= width + 0.5f || oneWord) {
        return ImGui::Button(label, size);
    }
    // Kept at 1 or more because the library reads a wrap width of zero or less as no wrapping.
    const float room = std::max(width - 2.0f * style.FramePadding.x, 1.0f);
    const ImVec2 text = ImGui::CalcTextSize(label, end, false, room);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    // The requested height is only a minimum. Two lines of 16 with a vertical padding of 8 need
    // 48, which wins over a size.y of 30.
    const ImVec2 max(min.x + width, min.y + std::max(size.y, text.y + 2.0f * style.FramePadding.y));
    // Takes its ID from the same label as the plain button above, so the button keeps its identity
    // when a resize moves it from one branch to the other. It draws nothing itself, and the state
    // queries that follow refer to it, so no item may come between.
    const bool pressed = ImGui::InvisibleButton(label, ImVec2(max.x - min.x, max.y - min.y));
    const ImGuiCol fill = ImGui::IsItemActive()    ? ImGuiCol_ButtonActive
                          : ImGui::IsItemHovered() ? ImGuiCol_ButtonHovered
                                                   : ImGuiCol_Button;
    ImGui::RenderFrame(min, max, ImGui::GetColorU32(fill), true, style.FrameRounding);
    // The text block is centred by its widest line; inside the block the lines start at the same
    // left edge.
    ImGui::RenderTextWrapped(ImVec2(min.x + (width - text.x) / 2.0f, min.y + style.FramePadding.y), label, end, room);
    return pressed;
}

bool Button(const char* label, const ButtonOptions& options) {
    ImGui::BeginDisabled(options.disabled);
    PushStyleButton(options.color, options.padding);
    const bool pressed = WrappingButton(label, options.size);
    PopStyleButton();
    ImGui::EndDisabled();
    // Comes after the style and the disabled scope are undone, so neither affects the tooltip, and
    // before any other item, so the button is still the last one.
    WidgetTooltip(options.tooltip, options.disabled, options.disabledTooltip, false, "");
    return pressed;
}

bool WindowButton(const char* label, const char* consoleVariable, std::shared_ptr<Corran::GuiWindow> window,
                  const WindowButtonOptions& options) {
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0.0f, 0.0f));
    // The icon is read before the press is handled, so a toggle that changes the variable shows in
    // the icon from the next call on.
    const std::string shown =
        std::string(CVarGetInteger(consoleVariable, 0) != 0 ? kIconWindowOpen : kIconWindowClosed) + " " + label;
    ButtonOptions button;
    button.tooltip = options.tooltip;
    button.disabled = options.disabled;
    button.disabledTooltip = options.disabledTooltip;
    button.size = options.size;
    button.padding = options.padding;
    button.color = options.color;
    const bool pressed = Button(shown.c_str(), button);
    // A press is reported to the caller even when there is no window to toggle.
    if (pressed && window != nullptr) {
        window->ToggleVisibility();
    }
    ImGui::PopStyleVar();
    return pressed;
}

// A button whose ID is separate from its text, so the text may change between frames, even during
// a press, without the button losing its state. Of the options only the colour is used; the size
// comes as its own argument.
bool StateButton(const char* id, const char* label, ImVec2 size, const ButtonOptions& options,
                 ImGuiButtonFlags flags) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) {
        return false;
    }
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiStyle& style = g.Style;
    const ImGuiID itemId = window->GetID(id);
    const ImVec2 position = window->DC.CursorPos;
    const ImRect box(position, ImVec2(position.x + size.x, position.y + size.y));
    // Reserves the space before the visibility test, so the layout stays the same when the button
    // is scrolled out of view. A button lower than a normal frame passes -1, which leaves the
    // line's text baseline alone.
    ImGui::ItemSize(size, size.y >= ImGui::GetFrameHeight() ? style.FramePadding.y : -1.0f);
    if (!ImGui::ItemAdd(box, itemId)) {
        return false;
    }
    // Honours a repeat mode the caller has pushed for its items: a held button then fires again
    // and again.
    if ((g.CurrentItemFlags & ImGuiItemFlags_ButtonRepeat) != 0) {
        flags |= ImGuiButtonFlags_Repeat;
    }
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(box, itemId, &hovered, &held, flags);
    PushStyleButton(options.color, kButtonPadding);
    // The active colour needs both flags: dragging off a held button shows it as normal again,
    // which tells the user that letting go there will not press it.
    const ImU32 color = ImGui::GetColorU32(held && hovered ? ImGuiCol_ButtonActive
                                           : hovered       ? ImGuiCol_ButtonHovered
                                                           : ImGuiCol_Button);
    ImGui::RenderNavHighlight(box, itemId);
    ImGui::RenderFrame(box.Min, box.Max, color, true, g.Style.FrameRounding);
    // Read after PushStyleButton, so this is the pushed padding and not the caller's.
    const ImVec2 padding = g.Style.FramePadding;
    const ImVec2 textSize = ImGui::CalcTextSize(label, nullptr, true);
    // The text gets only a fraction of the padding, so that small buttons still have room for it.
    // A padding of 10 by 8 leaves 3.5 at the left, 2.5 at the right, 2.8 at the top and 2 at the
    // bottom. The last argument clips it to the button.
    ImGui::RenderTextClipped(ImVec2(box.Min.x + padding.x * 0.35f, box.Min.y + padding.y * 0.35f),
                             ImVec2(box.Max.x - padding.x * 0.25f, box.Max.y - padding.y * 0.25f), label, nullptr,
                             &textSize, g.Style.ButtonTextAlign, &box);
    PopStyleButton();
    return pressed;
}

// Box and label form one clickable rectangle, laid out first and then drawn by hand. Returns true
// only in the frame of the click, with *value already flipped.
bool Checkbox(const char* label, bool* value, const CheckboxOptions& options) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Returns before anything is pushed, so the style and disabled stacks stay balanced.
    if (window->SkipItems) {
        return false;
    }
    ImGui::BeginDisabled(options.disabled);
    // The "##" prefix hides the text but still gives the checkbox an ID. The visible label is then
    // empty: no width, one line high.
    const std::string shownLabel = options.labelPosition == LabelPosition::None ? "##" + std::string(label) : label;
    PushStyleCheckbox(options.color, options.padding);
    ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiStyle& style = g.Style;
    const ImGuiID id = window->GetID(shownLabel.c_str());
    // The style reference already shows the pushed padding here, so a font of 16 with a vertical
    // padding of 8 gives a box of 32.
    const float side = ImGui::GetFrameHeight();
    ImVec2 start = window->DC.CursorPos;
    const float available = ImGui::GetContentRegionAvail().x;
    const bool above = options.labelPosition == LabelPosition::Above;
    // The label wraps in what the box leaves of the column; where that holds not even
    // its longest word (a box set beside a full-width item), it keeps one line.
    const char* labelEnd = ImGui::FindRenderedTextEnd(shownLabel.c_str());
    // For a box of 32 and an inner spacing of 4, a column of 200 leaves the label 160. A label
    // above the box has the full 200.
    float labelRoom = available - (above ? 0.0f : side + style.ItemInnerSpacing.x * 2.0f);
    if (labelRoom < LongestWordWidth(shownLabel.c_str(), labelEnd)) {
        // A wrap width no text reaches keeps the label on one line, both in the measuring here and
        // in the drawing below.
        labelRoom = FLT_MAX;
    }
    const ImVec2 labelSize = ImGui::CalcTextSize(shownLabel.c_str(), labelEnd, false, labelRoom);
    const bool right = options.alignment == ComponentAlignment::Right;
    // Far spans the whole column, so the gap between box and label is clickable too. The other
    // positions are only as wide as what they show.
    float width = options.labelPosition == LabelPosition::Far ? available
                  : above                                      ? labelSize.x
                                                               : labelSize.x + side + style.ItemInnerSpacing.x * 2.0f;
    // Moves the rectangle to the column's right end. Far already fills the column and needs no
    // move.
    if (right && options.labelPosition != LabelPosition::Far) {
        start.x += available - width;
    }
    // One line of 16 with a padding of 8 gives 32, the height of the box; a label wrapped to two
    // lines gives 48, and the clickable area grows with it.
    const float height = style.FramePadding.y * 2.0f + labelSize.y + (above ? side : 0.0f);
    const ImRect box(start, ImVec2(start.x + std::max(width, side), start.y + std::max(height, side)));
    ImGui::ItemSize(box, style.FramePadding.y);
    bool pressed = false;
    if (ImGui::ItemAdd(box, id)) {
        bool hovered = false;
        bool held = false;
        pressed = ImGui::ButtonBehavior(box, id, &hovered, &held);
        if (pressed) {
            *value = !*value;
            // Lets callers see the change through the library's IsItemEdited as well.
            ImGui::MarkItemEdited(id);
        }
        ImVec2 boxPosition = start;
        if (above) {
            boxPosition.y = start.y + style.ItemInnerSpacing.y * 2.0f + labelSize.y;
        }
        if (right) {
            // Applies to a label above as well as beside: the box always ends at the rectangle's
            // right edge when aligned right.
            boxPosition.x = box.Max.x - side;
        }
        // The padding puts the first line of the label level with the middle of the box. A label
        // above starts at the very top instead.
        ImVec2 labelPosition = ImVec2(start.x, start.y + style.FramePadding.y);
        if (above) {
            labelPosition.y = start.y;
        } else if (right) {
            labelPosition.x = start.x;
        } else if (options.labelPosition == LabelPosition::Far) {
            // Makes the label end at the column's edge: in a column of 300, a label of 80 starts
            // at 220.
            labelPosition.x = start.x + available - labelSize.x;
        } else {
            labelPosition.x = start.x + side + style.ItemInnerSpacing.x * 2.0f;
        }
        const ImRect check(boxPosition, ImVec2(boxPosition.x + side, boxPosition.y + side));
        ImGui::RenderNavHighlight(check, id);
        ImGui::RenderFrame(check.Min, check.Max,
                           ImGui::GetColorU32(held && hovered ? ImGuiCol_FrameBgActive
                                              : hovered       ? ImGuiCol_FrameBgHovered
                                                              : ImGuiCol_FrameBg),
                           true, style.FrameRounding);
        const ImU32 mark = ImGui::GetColorU32(ImGuiCol_CheckMark);
        // A caller can mark the item as mixed, for a value that is neither on nor off as a whole.
        // It then shows a filled square whatever *value holds; a box of 32 gets a margin of 8 and
        // a square of 16.
        if ((g.CurrentItemFlags & ImGuiItemFlags_MixedValue) != 0) {
            const float pad = std::max(1.0f, std::trunc(side / 3.6f));
            window->DrawList->AddRectFilled(ImVec2(check.Min.x + pad, check.Min.y + pad),
                                            ImVec2(check.Max.x - pad, check.Max.y - pad), mark, style.FrameRounding);
        } else if (*value) {
            // *value was flipped above, so the tick shows the new state in the frame of the click.
            // A box of 32 gets a margin of 5 and a tick of 22.
            const float pad = std::max(1.0f, std::trunc(side / 6.0f));
            ImGui::RenderCheckMark(window->DrawList, ImVec2(check.Min.x + pad, check.Min.y + pad), mark,
                                   side - pad * 2.0f);
        }
        ImGui::RenderTextWrapped(labelPosition, shownLabel.c_str(), labelEnd, labelRoom);
    }
    // These counts must match what PushStyleCheckbox pushes; a change there needs the same change
    // here, or the style stacks go out of balance.
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(5);
    ImGui::EndDisabled();
    WidgetTooltip(options.tooltip, options.disabled, options.disabledTooltip, false, "");
    return pressed;
}

// Tells the width before the checkbox is drawn, so a caller can decide whether it fits on the
// line. It must stay in step with the Near width in Checkbox: font 16, padding 8, spacing 4 and a
// label of 60 give 32 + 8 + 60 = 100.
float CheckboxWidth(const char* label, const CheckboxOptions& options) {
    // The box is a frame high in the checkbox's padding.
    const float side = ImGui::GetFontSize() + 2.0f * options.padding.y;
    return side + 2.0f * ImGui::GetStyle().ItemInnerSpacing.x + ImGui::CalcTextSize(label, nullptr, true).x;
}

// Keeps the order in which the entries are written, which is the order the list shows. Of entries
// with the same value the first wins.
ComboValueMap::ComboValueMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) {
        if (!contains(entry.first)) {
            mEntries.push_back(entry);
        }
    }
}

ComboValueMap::ComboValueMap(const std::unordered_map<int32_t, const char*>& entries)
    : mEntries(entries.begin(), entries.end()) {
    // A hash map has no useful order, so the entries are sorted by value to give the list a fixed
    // one.
    std::ranges::sort(mEntries, {}, &Entry::first);
}

const char*& ComboValueMap::operator[](int32_t value) {
    const auto found = std::ranges::find(mEntries, value, &Entry::first);
    if (found != mEntries.end()) {
        return found->second;
    }
    // As with the standard maps, looking up an unknown value adds it, here with a null text at the
    // end. Combobox leaves such an entry out of its list until a text is assigned. Use the
    // reference at once, since a later insertion may move the entries.
    return mEntries.emplace_back(value, nullptr).second;
}

const char* ComboValueMap::at(int32_t value) const {
    const auto found = find(value);
    if (found == end()) {
        // For callers that require the value to be present; find reports a missing one through
        // end() instead.
        throw std::out_of_range("ComboValueMap::at: no entry of value " + std::to_string(value));
    }
    return found->second;
}

ComboValueMap::const_iterator ComboValueMap::find(int32_t value) const {
    // Searches from front to back, since the entries keep their display order and need not be
    // sorted.
    return std::ranges::find(mEntries, value, &Entry::first);
}

// Shows the text of *value and lets the user pick another entry. A value missing from the map
// gives an empty preview and stays as it is until an entry is picked.
bool Combobox(const char* label, int32_t* value, const ComboboxOptions& options, const ComboValueMap& comboMap) {
    bool changed = false;
    BeginLabelledWidget(label, options);
    PushStyleCombobox(options.color);
    // Entries may be names from outside (language packs): shown escaped, known by their
    // values.
    const auto current = comboMap.find(*value);
    const std::string preview =
        current != comboMap.end() && current->second != nullptr ? QuorvaneGui::ShownName(current->second) : "";
    // As wide as the longest entry needs, within the column.
    const float width = std::min(CalcComboWidth(LongestText(comboMap), options.comboFlags),
                                 std::max(ImGui::GetContentRegionAvail().x, ImGui::GetFrameHeight()));
    ImGui::AlignTextToFramePadding();
    DrawLeadingLabel(label, options.alignment, options.labelPosition, width);
    ImGui::SetNextItemWidth(width);
    // The label is hidden here because DrawLeadingLabel and DrawTrailingLabel draw it.
    if (Corran::BeginComboVerbatim(("##" + std::string(label)).c_str(), preview, options.comboFlags)) {
        // Pushed only once the popup is open and popped before it closes, so the wider spacing
        // affects the list and nothing around it.
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(10.0f, 10.0f));
        for (const auto& [key, text] : comboMap) {
            // Entries with no text, or with less than two bytes of it, cannot be picked, though
            // their value may still be the current one.
            if (text == nullptr || std::strlen(text) < 2) {
                continue;
            }
            // The value serves as the ID, so two entries with the same text stay separate.
            ImGui::PushID(key);
            const bool chosen = Corran::SelectableVerbatim(QuorvaneGui::ShownName(text), key == *value);
            ImGui::PopID();
            if (chosen) {
                *value = key;
                // Picking the entry that is already current also counts as a change.
                changed = true;
            }
        }
        ImGui::PopStyleVar();
        ImGui::EndCombo();
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    DrawTrailingLabel(label, options.alignment, options.labelPosition,
                      ImGui::GetContentRegionAvail().x -
                          (2.0f * style.FramePadding.x + ImGui::CalcTextSize(preview.c_str()).x));
    PopStyleCombobox();
    EndLabelledWidget(options);
    return changed;
}

// The value is the index into the list. A null or very short text keeps its index although it is
// not listed: of "Low", "" and "High" the user can pick 0 or 2.
bool ComboboxMap(const char* label, int32_t* value, const ComboboxOptions& options,
                 const std::vector<const char*>& comboList) {
    ComboValueMap entries;
    for (size_t i = 0; i < comboList.size(); i++) {
        entries[static_cast<int32_t>(i)] = comboList[i];
    }
    return Combobox(label, value, options, entries);
}

// The value can change in three places: the minus button, the slider and the plus button. Each
// sets changed, and the result tells the caller whether to store the value.
bool SliderInt(const char* label, int32_t* value, const IntSliderOptions& options) {
    bool changed = false;
    const std::string id = "##" + std::string(label);
    BeginLabelledWidget(id.c_str(), options);
    PushStyleSlider(options.color);
    const ImGuiStyle& style = ImGui::GetStyle();
    float width = AvailableOr(options.size);
    // A label beside the slider takes its share of the width; one above, or none, leaves the
    // slider the full width.
    if (options.labelPosition == LabelPosition::Near || options.labelPosition == LabelPosition::Far) {
        width -= ImGui::CalcTextSize(label).x + style.FramePadding.x;
    }
    ImGui::AlignTextToFramePadding();
    DrawLeadingLabel(label, options.alignment, options.labelPosition, width);
    ButtonOptions stepButton;
    stepButton.size = ImVec2(0.0f, 0.0f);
    stepButton.color = options.color;
    if (options.showButtons) {
        // The button is called first in the condition, so it is drawn even at the minimum, where a
        // press does nothing.
        if (Button("-", stepButton) && *value > options.min) {
            *value -= options.step;
            // The test above lets a last partial step through: with a minimum of 0 and a step of
            // 5, a value of 3 becomes -2, which clamp turns into 0. Without clamp it stays -2.
            if (options.clamp && *value < options.min) {
                *value = options.min;
            }
            changed = true;
        }
        ImGui::SameLine(0.0f, 3.0f);
        // Takes off both buttons and their gaps in advance, though the plus button is drawn later.
        // With a padding of 10 and a "+" of 8 that is 2 * (20 + 8 + 3) = 62.
        width -= 2.0f * (2.0f * style.FramePadding.x + ImGui::CalcTextSize("+").x + 3.0f);
    }
    ImGui::SetNextItemWidth(width);
    if (ImGui::SliderScalar(id.c_str(), ImGuiDataType_S32, value, &options.min, &options.max, options.format,
                            options.flags)) {
        // The library lets the user type a number into a slider, and that number may lie outside
        // the range unless the flags forbid it.
        if (options.clamp) {
            *value = std::clamp(*value, options.min, options.max);
        }
        changed = true;
    }
    if (options.showButtons) {
        ImGui::SameLine(0.0f, 3.0f);
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
        if (Button("+", stepButton) && *value < options.max) {
            *value += options.step;
            // Mirrors the minus button: with a maximum of 10 and a step of 5, a value of 8 becomes
            // 13 and is clamped to 10.
            if (options.clamp && *value > options.max) {
                *value = options.max;
            }
            changed = true;
        }
    }
    DrawTrailingLabel(label, options.alignment, options.labelPosition,
                      ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(label).x + style.ItemSpacing.x);
    PopStyleSlider();
    EndLabelledWidget(options);
    return changed;
}

bool SliderFloat(const char* label, float* value, const FloatSliderOptions& options) {
    bool changed = false;
    const std::string id = "##" + std::string(label);
    // Scales only what the slider shows. A stored 0.5 appears as 50 for a percentage, while min,
    // max and step stay in stored units, so a step of 0.05 moves the display by 5.
    const float scale = options.isPercentage ? 100.0f : 1.0f;
    // Buttons and slider all write through here, so the clamping is the same whichever way the
    // value changes. It takes an unscaled value.
    const auto store = [&](float newValue) {
        *value = newValue;
        if (options.clamp) {
            ClampAndRoundFloat(value, options.min, options.max, options.step);
        }
        changed = true;
    };
    BeginLabelledWidget(id.c_str(), options);
    PushStyleSlider(options.color);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float labelWidth = ImGui::CalcTextSize(label).x;
    float width = AvailableOr(options.size);
    if (options.labelPosition == LabelPosition::Near || options.labelPosition == LabelPosition::Far) {
        width -= labelWidth + style.FramePadding.x;
    }
    ImGui::AlignTextToFramePadding();
    if (options.alignment == ComponentAlignment::Right) {
        ImGui::Text("%s", label);
        if (options.labelPosition == LabelPosition::Above) {
            ImGui::SetCursorPosX(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - width);
        } else {
            width -= style.ItemSpacing.x + labelWidth;
            if (options.labelPosition == LabelPosition::Near) {
                ImGui::SameLine();
            } else {
                ImGui::SameLine(ImGui::GetContentRegionAvail().x - width);
            }
        }
    } else if (options.labelPosition == LabelPosition::Above) {
        LabelAbove(label);
    }
    ButtonOptions stepButton;
    stepButton.size = ImVec2(0.0f, 0.0f);
    stepButton.color = options.color;
    if (options.showButtons) {
        if (Button("-", stepButton) && *value > options.min) {
            store(*value - options.step);
        }
        ImGui::SameLine(0.0f, 3.0f);
        width -= 2.0f * (2.0f * style.FramePadding.x + ImGui::CalcTextSize("+").x + 3.0f);
    }
    ImGui::SetNextItemWidth(width);
    // The slider edits this scaled copy. *value changes only when the slider reports an edit, so
    // drawing alone never adds rounding errors to it.
    float shown = *value * scale;
    const float shownMin = options.min * scale;
    const float shownMax = options.max * scale;
    if (ImGui::SliderScalar(id.c_str(), ImGuiDataType_Float, &shown, &shownMin, &shownMax, options.format,
                            options.flags)) {
        // Back to stored units: a slider moved to 75 on a percentage stores 0.75.
        store(shown / scale);
    }
    if (options.showButtons) {
        ImGui::SameLine(0.0f, 3.0f);
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
        if (Button("+", stepButton) && *value < options.max) {
            store(*value + options.step);
        }
    }
    if (options.alignment == ComponentAlignment::Left) {
        if (options.labelPosition == LabelPosition::Near) {
            ImGui::SameLine();
            ImGui::Text("%s", label);
        } else if (options.labelPosition == LabelPosition::Far || options.labelPosition == LabelPosition::None) {
            ImGui::SameLine(ImGui::GetContentRegionAvail().x - labelWidth - style.ItemSpacing.x);
            ImGui::Text("%s", label);
        }
    }
    PopStyleSlider();
    EndLabelledWidget(options);
    return changed;
}

// A collapsing header whose label may take several lines. It only returns whether it is open: the
// caller draws the contents, and there is nothing to pop afterwards.
bool WrappingHeader(const char* label, bool defaultOpen) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) {
        return false;
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImGuiID id = window->GetID(label);
    ImGuiStorage* storage = window->DC.StateStorage;
    // The state lives in the window's storage under the header's ID. Until the first click nothing
    // is stored, so defaultOpen keeps deciding.
    bool open = storage->GetInt(id, defaultOpen ? 1 : 0) != 0;
    const char* end = ImGui::FindRenderedTextEnd(label);
    // The arrow is as wide as the font is high, as the library's headers draw it.
    const float arrow = ImGui::GetFontSize() + style.ItemInnerSpacing.x;
    const float width = ImGui::GetContentRegionAvail().x;
    // A width of 300 less an arrow part of 20 and a padding of 10 on both sides leaves 260 for the
    // text. The lower limit of 1 keeps wrapping on in a very narrow column.
    const float room = std::max(width - arrow - 2.0f * style.FramePadding.x, 1.0f);
    const ImVec2 text = ImGui::CalcTextSize(label, end, false, room);
    const ImVec2 min = window->DC.CursorPos;
    const ImRect box(min, ImVec2(min.x + width, min.y + text.y + 2.0f * style.FramePadding.y));
    ImGui::ItemSize(box, style.FramePadding.y);
    if (!ImGui::ItemAdd(box, id)) {
        // A header scrolled out of view still reports its state, so its contents keep their place
        // and the scroll height does not jump.
        return open;
    }
    bool hovered = false;
    bool held = false;
    if (ImGui::ButtonBehavior(box, id, &hovered, &held)) {
        open = !open;
        // The flipped state is stored for later frames and also used for the arrow and the result
        // in this one.
        storage->SetInt(id, open ? 1 : 0);
    }
    const ImGuiCol fill = held && hovered ? ImGuiCol_HeaderActive : hovered ? ImGuiCol_HeaderHovered : ImGuiCol_Header;
    ImGui::RenderFrame(box.Min, box.Max, ImGui::GetColorU32(fill), true, style.FrameRounding);
    ImGui::RenderArrow(window->DrawList, ImVec2(min.x + style.FramePadding.x, min.y + style.FramePadding.y),
                       ImGui::GetColorU32(ImGuiCol_Text), open ? ImGuiDir_Down : ImGuiDir_Right, 1.0f);
    ImGui::RenderTextWrapped(ImVec2(min.x + style.FramePadding.x + arrow, min.y + style.FramePadding.y), label, end,
                             room);
    return open;
}

// Draws the names as a row of buttons that breaks into more lines where needed. It keeps no state:
// the caller passes the chosen index and stores the returned one, which is the same unless a tab
// was pressed.
int TabRow(const char* id, std::span<const char* const> names, int chosen, int colorId) {
    int now = chosen;
    ImGui::PushID(id);
    for (size_t i = 0; i < names.size(); i++) {
        ButtonOptions tab;
        tab.size = ImVec2(0.0f, 0.0f);
        tab.padding = kTabPadding;
        // Compares with the index passed in, so a newly pressed tab gets its colour on the next
        // call. An index outside the list highlights none and is returned unchanged.
        tab.color = static_cast<int>(i) == chosen ? colorId : ThemeColorId::DarkGray;
        if (i > 0) {
            // Not for the first tab, which would otherwise join the line of whatever was drawn
            // before the row.
            SameLineIfFits(ButtonWidth(names[i], tab.padding));
        }
        if (Button(names[i], tab)) {
            now = static_cast<int>(i);
        }
    }
    ImGui::PopID();
    ImGui::Separator();
    return now;
}

namespace {

// Lets the library's text field write into a std::string of any length. The library calls it when
// it applies edited text, with the new length.
int InputStringResizeCallback(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        // BufTextLen leaves out the terminator, which std::string adds itself. This also keeps
        // size() equal to the text's length, which the test for the placeholder in InputString
        // depends on.
        text->resize(static_cast<size_t>(data->BufTextLen));
        // Resizing may move the string's memory, so the library must be given the new address
        // before it copies the text.
        data->Buf = text->data();
    }
    return 0;
}

} // namespace

bool InputString(const char* label, std::string* value, const InputOptions& options) {
    BeginLabelledWidget(label, options);
    PushStyleInput(options.color);
    if (options.hasError) {
        // Popped under the same condition after the field; the two tests must stay alike, or the
        // colour stack goes out of balance.
        ImGui::PushStyleColor(ImGuiCol_Border, ThemeColors().at(ThemeColorId::Red));
    }
    const char* labelEnd = ImGui::FindRenderedTextEnd(label);
    const bool above = labelEnd != label && options.labelPosition == LabelPosition::Above;
    float width = AvailableOr(options.size);
    // The library draws a label right of its field: one drawn above is hidden there, and
    // the field leaves room for one drawn beside it.
    if (labelEnd != label && !above) {
        width -= ImGui::CalcTextSize(label, labelEnd).x + ImGui::GetStyle().ItemInnerSpacing.x;
    }
    // Above, the label was measured to its visible end and is drawn separately, so the field gets
    // only the hidden form as its ID.
    const std::string id = above ? "##" + std::string(label) : label;
    if (above) {
        if (options.alignment == ComponentAlignment::Left) {
            LabelAbove(label, labelEnd);
        } else {
            // The offset of SameLine counts from the left of the group, so the label ends level
            // with the field's right edge: a field of 300 and a label of 80 start the text at 220.
            ImGui::NewLine();
            ImGui::SameLine(width - ImGui::CalcTextSize(label, labelEnd).x);
            ImGui::TextUnformatted(label, labelEnd);
        }
    }
    ImGui::SetNextItemWidth(width);
    // The resize flag is added whatever the caller's flags are, because the callback is what lets
    // the string grow.
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackResize | options.flags;
    if (options.isSecret) {
        flags |= ImGuiInputTextFlags_Password;
    }
    const bool changed =
        ImGui::InputText(id.c_str(), value->data(), value->capacity() + 1, flags, InputStringResizeCallback, value);
    // The hint is drawn over the field after it, so it never becomes part of the text. It shows as
    // long as the string is empty, even while the field has the focus.
    if (value->empty() && !options.placeholder.empty()) {
        ImGui::SameLine(17.0f);
        ImGui::TextColored(ImVec4(1.0f, 1.0f, 1.0f, 0.4f), "%s", options.placeholder.c_str());
    }
    if (options.hasError) {
        ImGui::PopStyleColor();
    }
    PopStyleInput();
    // Passes the error on, so the tooltip can show its text beside the red border.
    EndLabelledWidget(options, options.hasError, options.errorText);
    return changed;
}

} // namespace UIWidgets
