// Whether the GUI owns the gamepad, keyboard or mouse input at the moment; asked by the
// mappings before they read their device.
#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace Corran {

namespace {

bool IsBlockingGameInput() {
    const auto deck = GetContextControlDeck();
    return deck != nullptr && deck->IsBlockingGameInput();
}

std::shared_ptr<Gui> GetContextGui() {
    auto* context = Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    return window != nullptr ? window->GetGui() : nullptr;
}

// The id of the GUI window that shows the game picture; 0 while there is none.
ImGuiID GetGameWindowId() {
    const auto gui = GetContextGui();
    return gui != nullptr ? gui->GetGameWindowId() : 0;
}

} // namespace

bool ShouldGuiCaptureGamepadInput() {
    if (IsBlockingGameInput()) {
        return true;
    }
    const auto gui = GetContextGui();
    if (gui != nullptr && gui->IsMenuOrMenuBarVisible()) {
        const auto cvars = GetControllerConsoleVariables();
        return cvars != nullptr && cvars->GetInteger("gSettings.ControlNav", 0) != 0;
    }
    return false;
}

bool ShouldGuiCaptureKeyboardInput() {
    if (IsBlockingGameInput()) {
        return true;
    }
    const ImGuiContext* g = ImGui::GetCurrentContext();
    if (g == nullptr) {
        return false;
    }
    if (g->ActiveId != 0 && (g->ActiveIdWindow == nullptr || g->ActiveIdWindow->ID != GetGameWindowId())) {
        return true;
    }
    return ImGui::GetTopMostPopupModal() != nullptr;
}

bool ShouldGuiCaptureMouseInput() {
    const ImGuiContext* g = ImGui::GetCurrentContext();
    if (g == nullptr || g->HoveredWindow == nullptr) {
        return true;
    }
    if (IsBlockingGameInput()) {
        return true;
    }
    return g->HoveredWindow->ID != GetGameWindowId();
}

} // namespace Corran
