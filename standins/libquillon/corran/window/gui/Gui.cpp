/*
 * A GUI without output: frames, texture loads, variable saves and backend shutdown do nothing, and
 * no menu is reported visible.
 */
#include "corran/window/gui/Gui.h"

namespace Corran {

// The window list is dropped, so this object doesn't keep those windows alive.
Gui::Gui(std::vector<std::shared_ptr<GuiWindow>>) {}

Gui::~Gui() = default;

void Gui::StartFrame() {}

void Gui::EndFrame() {}

bool Gui::IsMenuOrMenuBarVisible() {
    return false;
}

uint32_t Gui::GetGameWindowId() {
    return 0;
}

std::shared_ptr<GameOverlay> Gui::GetGameOverlay() {
    return nullptr;
}

void Gui::SaveConsoleVariablesOnNextTick() {}

void Gui::LoadTextureFromResource(const std::string&, const std::string&, const std::string&,
                                  const std::array<float, 4>&) {}

void Gui::ShutdownBackends() {}

} // namespace Corran
