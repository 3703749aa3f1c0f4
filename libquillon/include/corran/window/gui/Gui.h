#pragma once
// The GUI shell that the window holds: menus, GUI windows and overlays drawn over
// the game.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corran {

class GameOverlay;
class GuiWindow;

// What a window back-end hands the GUI to bind it to its window.
struct GuiWindowInitData {
    // The SDL window or the native window handle.
    void* Window;
    // The OpenGL context or the device context.
    void* Context;
    // The rendering device, where the back-end has one.
    void* Device;
    // 1 DXGI, 2 SDL.
    uintptr_t Backend;
};

// One native window event offered to the GUI.
union WindowEvent {
    struct {
        // An SDL_Event.
        void* Event;
    } Sdl;
    struct {
        void* Handle;
        uint32_t Msg;
        uint64_t Param1;
        int64_t Param2;
    } Win32;
};

class Gui {
  public:
    explicit Gui(std::vector<std::shared_ptr<GuiWindow>> guiWindows = {});
    virtual ~Gui();

    // Begin and end one GUI frame; the end draws the GUI over the game view.
    virtual void StartFrame();
    virtual void EndFrame();

    // True when the menu window or the menu bar window exists and is visible.
    virtual bool IsMenuOrMenuBarVisible();
    // The GUI library's id of the "Main Game" window that shows the game picture; 0
    // while that window does not exist.
    virtual uint32_t GetGameWindowId();
    // The overlay that shows notifications over the game; null when there is none.
    virtual std::shared_ptr<GameOverlay> GetGameOverlay();
    // The end of the next GUI frame saves every console variable to the configuration.
    void SaveConsoleVariablesOnNextTick();
    // Loads the texture resource at path, coloured through the palette resource and
    // multiplied by tint, and registers it as the GUI texture name.
    void LoadTextureFromResource(const std::string& name, const std::string& path, const std::string& palettePath,
                                 const std::array<float, 4>& tint);
    // Shuts the GUI library's platform and renderer bindings down; the window calls it
    // before it closes.
    void ShutdownBackends();
};

} // namespace Corran
