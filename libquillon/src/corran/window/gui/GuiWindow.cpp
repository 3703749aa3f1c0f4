#include "corran/window/gui/GuiWindow.h"

#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"

#include <imgui_internal.h>

#include <optional>

namespace Corran {

namespace {

const ImVec2 kNoInitialSize = { -1.0f, -1.0f };

std::shared_ptr<ConsoleVariable> ContextConsoleVariables() {
    auto* context = Context::GetInstance();
    return context != nullptr ? context->GetConsoleVariables() : nullptr;
}

// Windows may be built before the shell exists; their save request then has nowhere
// to go and the next change asks again.
void RequestSave() {
    auto* context = Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    const auto gui = window != nullptr ? window->GetGui() : nullptr;
    if (gui != nullptr) {
        gui->SaveConsoleVariablesOnNextTick();
    }
}

// Where the GUI library puts a window that its layout does not know.
const ImVec2 kFirstPlace = { 60.0f, 60.0f };

struct Placement {
    ImVec2 position;
    ImVec2 size;
};

// Where the window stands before this frame moves it: its place in the last frame, the
// one the layout saved, or the first place at its initial size; nothing for a window
// new to the layout that sizes itself to its content.
std::optional<Placement> CurrentPlacement(const std::string& name, ImVec2 initialSize) {
    if (const ImGuiWindow* window = ImGui::FindWindowByName(name.c_str()); window != nullptr) {
        return Placement { window->Pos, window->SizeFull };
    }
    if (const ImGuiWindowSettings* saved = ImGui::FindWindowSettings(ImHashStr(name.c_str())); saved != nullptr) {
        const ImVec2 size(saved->Size.x, saved->Size.y);
        return Placement { ImVec2(saved->Pos.x, saved->Pos.y), size.x > 0 && size.y > 0 ? size : initialSize };
    }
    if (initialSize.x != kNoInitialSize.x || initialSize.y != kNoInitialSize.y) {
        return Placement { kFirstPlace, initialSize };
    }
    return std::nullopt;
}

// Keeps the window whole inside the program's window from its first frame: a size
// larger than the screen shrinks to it (the content then scrolls) and a window past an
// edge moves back. A size or position that fits is left as it is, and an empty screen
// (a minimised program) changes nothing, so the layout keeps what the user gave it.
void KeepOnScreen(const std::string& name, ImVec2 initialSize) {
    const ImGuiViewport* screen = ImGui::GetMainViewport();
    if (screen->WorkSize.x <= 0.0f || screen->WorkSize.y <= 0.0f) {
        return;
    }
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), screen->WorkSize);
    const std::optional<Placement> placement = CurrentPlacement(name, initialSize);
    if (!placement.has_value()) {
        return;
    }
    const ImVec2 size = ImMin(placement->size, screen->WorkSize);
    const ImVec2 farthest(screen->WorkPos.x + screen->WorkSize.x - size.x,
                          screen->WorkPos.y + screen->WorkSize.y - size.y);
    const ImVec2 position = ImClamp(placement->position, screen->WorkPos, farthest);
    if (position.x != placement->position.x || position.y != placement->position.y) {
        ImGui::SetNextWindowPos(position);
    }
}

} // namespace

GuiWindow::GuiWindow(const std::string& consoleVariable, const std::string& name)
    : GuiWindow(consoleVariable, false, name, kNoInitialSize, 0) {}

GuiWindow::GuiWindow(const std::string& consoleVariable, const std::string& name, ImVec2 initialSize)
    : GuiWindow(consoleVariable, false, name, initialSize, 0) {}

GuiWindow::GuiWindow(const std::string& consoleVariable, const std::string& name, ImVec2 initialSize,
                     ImGuiWindowFlags windowFlags)
    : GuiWindow(consoleVariable, false, name, initialSize, windowFlags) {}

GuiWindow::GuiWindow(const std::string& consoleVariable, bool isVisible, const std::string& name)
    : GuiWindow(consoleVariable, isVisible, name, kNoInitialSize, 0) {}

GuiWindow::GuiWindow(const std::string& consoleVariable, bool isVisible, const std::string& name,
                     ImVec2 initialSize, ImGuiWindowFlags windowFlags)
    : GuiElement(isVisible), mName(name), mConsoleVariable(consoleVariable), mInitialSize(initialSize),
      mWindowFlags(windowFlags) {
    if (mConsoleVariable.empty()) {
        return;
    }
    if (const auto cvars = ContextConsoleVariables(); cvars != nullptr) {
        mIsVisible = cvars->GetInteger(mConsoleVariable.c_str(), isVisible ? 1 : 0) != 0;
    }
    SyncVisibilityConsoleVariable();
}

void GuiWindow::Draw() {
    if (!mIsVisible) {
        return;
    }
    if (mInitialSize.x != kNoInitialSize.x || mInitialSize.y != kNoInitialSize.y) {
        ImGui::SetNextWindowSize(mInitialSize, ImGuiCond_FirstUseEver);
    }
    KeepOnScreen(mName, mInitialSize);
    if (ImGui::Begin(mName.c_str(), &mIsVisible, mWindowFlags)) {
        DrawElement();
    }
    ImGui::End();
    SyncVisibilityConsoleVariable();
}

void GuiWindow::SetVisible(bool visible) {
    mIsVisible = visible;
    SyncVisibilityConsoleVariable();
}

std::string GuiWindow::GetName() {
    return mName;
}

void GuiWindow::SyncVisibilityConsoleVariable() {
    if (mConsoleVariable.empty()) {
        return;
    }
    const auto cvars = ContextConsoleVariables();
    if (cvars == nullptr) {
        return;
    }
    const char* name = mConsoleVariable.c_str();
    const int32_t old = cvars->GetInteger(name, 0);
    if (mIsVisible) {
        cvars->SetInteger(name, 1);
    } else {
        cvars->ClearVariable(name);
    }
    if (old != (mIsVisible ? 1 : 0)) {
        RequestSave();
    }
}

} // namespace Corran
