#pragma once
// Selectable rows and combobox previews that show their text whole. Dear ImGui ends
// a label's visible part at "##" (what follows only makes the ID), and a file, mod,
// device or log line may hold one: these draw every byte of the text and take their
// ID from the ID stack alone, so a caller listing rows pushes an ID for each.
#include <imgui.h>

#include <string_view>

namespace Corran {

// A selectable row showing text whole, laid out as ImGui::Selectable lays out a
// label of that text; true on the frame it is clicked.
bool SelectableVerbatim(std::string_view text, bool selected = false, ImGuiSelectableFlags flags = 0);

// ImGui::BeginCombo with id as its label, its closed box showing preview whole;
// true while the list is open (then ImGui::EndCombo ends it).
bool BeginComboVerbatim(const char* id, std::string_view preview, ImGuiComboFlags flags = 0);

} // namespace Corran
