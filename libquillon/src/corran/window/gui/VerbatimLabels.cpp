#include "corran/window/gui/VerbatimLabels.h"

#include <imgui_internal.h>

namespace Corran {

namespace {

// Draws text from position, clipped to the box, and puts it in the GUI's log (when one
// is open) as the library does with the labels it draws.
void DrawTextIn(ImDrawList* drawList, ImVec2 position, const ImRect& box, std::string_view text) {
    const char* end = text.data() + text.size();
    drawList->PushClipRect(box.Min, box.Max, true);
    drawList->AddText(ImGui::GetFont(), ImGui::GetFontSize(), position, ImGui::GetColorU32(ImGuiCol_Text), text.data(),
                      end);
    drawList->PopClipRect();
    if (GImGui->LogEnabled) {
        ImGui::LogRenderedText(&position, text.data(), end);
    }
}

} // namespace

bool SelectableVerbatim(std::string_view text, bool selected, ImGuiSelectableFlags flags) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImVec2 textPosition = window->DC.CursorPos;
    textPosition.y += window->DC.CurrLineTextBaseOffset;
    const ImVec2 textSize = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    // The row takes the text's width in the layout and the whole line to be clicked,
    // as a labelled one does.
    const bool clicked = ImGui::Selectable("##verbatim", selected, flags | ImGuiSelectableFlags_SpanAvailWidth,
                                           ImVec2(textSize.x, 0.0f));
    if (ImGui::IsItemVisible()) {
        DrawTextIn(window->DrawList, textPosition, ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()), text);
    }
    return clicked;
}

bool BeginComboVerbatim(const char* id, std::string_view preview, ImGuiComboFlags flags) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) {
        return false;
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 topLeft = window->DC.CursorPos;
    const float width = ImGui::CalcItemWidth();
    const bool open = ImGui::BeginCombo(id, "", flags);
    if ((flags & ImGuiComboFlags_NoPreview) == 0) {
        // Where the library draws its preview: inside the frame's padding, left of the arrow.
        const float arrow = (flags & ImGuiComboFlags_NoArrowButton) != 0 ? 0.0f : ImGui::GetFrameHeight();
        const ImRect box(topLeft, ImVec2(topLeft.x + width - arrow, topLeft.y + ImGui::GetFrameHeight()));
        DrawTextIn(window->DrawList, ImVec2(topLeft.x + style.FramePadding.x, topLeft.y + style.FramePadding.y), box,
                   preview);
    }
    return open;
}

} // namespace Corran
