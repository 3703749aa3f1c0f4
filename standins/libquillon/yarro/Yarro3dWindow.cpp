/*
 * A window class whose factory yields no window and whose setters store nothing.
 */
#include "yarro/Yarro3dWindow.h"

#include "yarro/debug/GfxDebugger.h"
#include "yarro/interpreter.h"

namespace Yarro {

std::shared_ptr<Yarro3dWindow> Yarro3dWindow::Create(std::vector<std::shared_ptr<Corran::GuiWindow>>) {
    return nullptr;
}

// Remains 60 even after SetTargetFps is given another rate.
int32_t Yarro3dWindow::GetTargetFps() {
    return 60;
}

void Yarro3dWindow::SetTargetFps(int32_t) {}

void Yarro3dWindow::SetMaxFrameLatency(int32_t) {}

void Yarro3dWindow::SetUcodeIndex(int32_t) {}

// An empty weak pointer: lock() on it gives null, which callers must test.
std::weak_ptr<Interpreter> Yarro3dWindow::GetInterpreterWeak() {
    return {};
}

std::shared_ptr<GfxDebugger> Yarro3dWindow::GetGfxDebugger() {
    return {};
}

} // namespace Yarro
