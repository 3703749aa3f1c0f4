#pragma once
// The window service the context holds; the game window implements it.

namespace Corran {

class Window {
  public:
    virtual ~Window() = default;
    // Opens the window with the saved "Window.*" settings.
    virtual void Init() = 0;
    // Writes the full-screen flag and the current size (and position when windowed)
    // into the configuration without saving the file.
    virtual void SaveWindowToConfig() = 0;
};

} // namespace Corran
