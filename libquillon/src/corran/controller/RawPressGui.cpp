/*
 * Reads ImGui's internal hover and popup state, changing none of it, to tell whether the mouse
 * rests on the bare area of the topmost open popup.
 */
#include "corran/controller/RawPressGui.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace Corran {

bool IsMouseOverRawPressPopup() {
    const ImGuiContext* g = ImGui::GetCurrentContext();
    if (g == nullptr) {
        return false;
    }
    const bool anyItemHovered = g->HoveredId != 0 || g->HoveredIdPreviousFrame != 0;
    if (anyItemHovered || g->OpenPopupStack.Size == 0) {
        return false;
    }
    const ImGuiWindow* topmostPopup = g->OpenPopupStack.back().Window;
    return topmostPopup != nullptr && g->HoveredWindow == topmostPopup;
}

} // namespace Corran
