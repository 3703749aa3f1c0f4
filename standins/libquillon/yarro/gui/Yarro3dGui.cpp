/*
 * Hands its window list to the base class and ignores initialization and window events.
 */
#include "yarro/gui/Yarro3dGui.h"

namespace Yarro {

Yarro3dGui::Yarro3dGui(std::vector<std::shared_ptr<Corran::GuiWindow>> guiWindows) : Gui(std::move(guiWindows)) {}

void Yarro3dGui::Init(Corran::GuiWindowInitData) {}

void Yarro3dGui::HandleWindowEvent(Corran::WindowEvent) {}

} // namespace Yarro
