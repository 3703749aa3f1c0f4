#pragma once
// The game window: joins a window back-end, a rendering API and the display-list
// interpreter into the framework's window.
#include "corran/window/Window.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corran {
class GuiWindow;
}

namespace Yarro {

class Interpreter;
class GfxDebugger;

class Yarro3dWindow : public Corran::Window {
  public:
    using Corran::Window::Window;

    // The game window over a GUI holding the given windows; installed in the framework
    // context by the caller.
    static std::shared_ptr<Yarro3dWindow> Create(std::vector<std::shared_ptr<Corran::GuiWindow>> guiWindows);

    // The frame rate the window back-end paces to.
    int32_t GetTargetFps();
    // Passed through the interpreter to the window back-end's swap pacing.
    virtual void SetTargetFps(int32_t fps);
    virtual void SetMaxFrameLatency(int32_t frames);
    // Selects the microcode (0-5) whose command table the interpreter starts with.
    virtual void SetUcodeIndex(int32_t index);
    virtual std::weak_ptr<Interpreter> GetInterpreterWeak();
    // The window's graphics debugger; empty before the window has initialised.
    virtual std::shared_ptr<GfxDebugger> GetGfxDebugger();
};

} // namespace Yarro
