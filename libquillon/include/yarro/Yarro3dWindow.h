#pragma once
// The game window: joins a window back-end, a rendering API and the display-list
// interpreter into the framework's window.
#include "corran/window/Window.h"

#include <cstdint>

namespace Yarro {

class Yarro3dWindow : public Corran::Window {
  public:
    using Corran::Window::Window;

    // The frame rate the window back-end paces to.
    int32_t GetTargetFps();
};

} // namespace Yarro
