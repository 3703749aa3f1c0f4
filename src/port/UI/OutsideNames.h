#pragma once
// Names from outside (mod, overlay and preset file names, ROM names, peers' names)
// drawn by the GUI: shown in their log form, on one line with control bytes and bytes
// that are no UTF-8 written out, and scoped by an ID made of the name's bytes alone,
// which no "##" or "###" inside the name steers.
#include <string>
#include <string_view>

namespace QuorvaneGui {

// The name as the screen shows it.
std::string ShownName(std::string_view name);

// Pushes the ID of the name onto the GUI's ID stack; ImGui::PopID ends it.
void PushNameId(std::string_view name);

} // namespace QuorvaneGui
