/*
 * Escapes names for display and pushes IDs hashed from a name's raw bytes, seeded with the ID
 * stack's current top.
 */
#include "OutsideNames.h"

#include "corran/utils/LogText.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace QuorvaneGui {

std::string ShownName(std::string_view name) {
    return Corran::EscapeForLog(name);
}

void PushNameId(std::string_view name) {
    const ImGuiID seed = ImGui::GetCurrentWindow()->IDStack.back();
    ImGui::PushOverrideID(ImHashData(name.data(), name.size(), seed));
}

} // namespace QuorvaneGui
