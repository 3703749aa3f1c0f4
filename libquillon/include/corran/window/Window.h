#pragma once
// The framework's window: the one object through which the rest of the system opens
// the game window, drives a frame, reads mouse and keyboard state and changes size,
// position and full screen. The base keeps what every window needs whatever the
// platform, and owns the window settings of the configuration ("Window.*" and
// "Shortcuts.*"). Keys are PC keyboard set-1 make codes, 0x100 added for keys with
// the extended (E0) prefix: F11 is 87, F2 is 60, Tab is 15, right Ctrl 0x11D.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corran {

class Config;
class Gui;
class MouseStateManager;

// Window back-end ids as saved in "Window.Backend.Id"; any other value names nothing.
enum class WindowBackend : int32_t {
    NONE = -1,
    DX11_DXGI = 1,
    OPENGL_SDL = 2,
    METAL = 3,
};

// The back-end's display name ("OpenGL", "DirectX 11", "Metal"); empty for any other.
const char* WindowBackendName(WindowBackend backend);

struct Coords {
    int32_t x;
    int32_t y;
};

struct CoordsF {
    float x;
    float y;
};

struct WindowRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

class Window {
  public:
    // Takes the configuration from the framework context.
    Window(std::shared_ptr<Gui> gui, std::shared_ptr<MouseStateManager> mouseStateManager);
    virtual ~Window();

    // Opens the window with the saved settings.
    virtual void Init() = 0;
    // Asks the window to close; IsRunning turns false.
    virtual void Close() = 0;
    virtual void RenderClearedFrame() = 0;
    // Per-frame renderer set-up before the display lists run.
    virtual void SetupFrame() = 0;
    // Finishes and presents the frame.
    virtual void EndFrame() = 0;
    // False: this frame is not drawn.
    virtual bool StartFrame() = 0;
    virtual void HandleEvents() = 0;
    virtual void SetCursorVisibility(bool visible) = 0;
    // Drawable size in pixels.
    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;
    // Aspect ratio of the current game render area.
    virtual float GetCurrentAspectRatio() = 0;
    virtual int32_t GetPosX() = 0;
    virtual int32_t GetPosY() = 0;
    virtual void SetMousePos(Coords pos) = 0;
    // Cursor position in the window.
    virtual Coords GetMousePos() = 0;
    // Relative motion since the last call.
    virtual Coords GetMouseDelta() = 0;
    // Wheel motion since the last call.
    virtual CoordsF GetMouseWheel() = 0;
    // Button 0 left, 1 middle, 2 right, 3 and 4 the side buttons.
    virtual bool GetMouseState(uint32_t button) = 0;
    virtual void SetMouseCapture(bool capture) = 0;
    virtual bool IsMouseCaptured() = 0;
    // Refresh rate of the window's display in Hz.
    virtual uint32_t GetCurrentRefreshRate() = 0;
    virtual bool IsBackendSdlOpenGl() = 0;
    virtual bool CanDisableVerticalSync() = 0;
    virtual void SetResolutionMultiplier(float multiplier) = 0;
    virtual void SetMsaaLevel(uint32_t value) = 0;
    virtual void SetFullscreen(bool isFullscreen) = 0;
    virtual bool IsFullscreen() = 0;
    // False once closing.
    virtual bool IsRunning() = 0;
    // A text naming the key of a scancode.
    virtual const char* GetKeyName(int32_t scancode) = 0;
    // Texture handle of the game's offscreen image.
    virtual uintptr_t GetGameFramebufferTexture() = 0;
    virtual void SetWindowGeometry(bool fullscreen, uint32_t width, uint32_t height, int32_t posX, int32_t posY) = 0;
    virtual void SetFullscreenKeepPosition(bool fullscreen, uint32_t width, uint32_t height) = 0;
    virtual void SetDimensions(uint32_t width, uint32_t height, int32_t posX, int32_t posY) = 0;
    virtual void SetSizeKeepPosition(uint32_t width, uint32_t height) = 0;
    virtual WindowRect GetPrimaryMonitorRect() = 0;
    // Empty in the base; a window over a back-end answers WindowBackendName of it.
    virtual std::string GetWindowBackendName();

    std::shared_ptr<Gui> GetGui();
    std::shared_ptr<MouseStateManager> GetMouseStateManager();
    std::shared_ptr<std::vector<WindowBackend>> GetAvailableWindowBackends();
    // Appends a back-end the concrete window can open; the first is the default.
    void AddAvailableWindowBackend(WindowBackend backend);
    // False for a negative id, else whether the id is in the available list.
    bool IsAvailableWindowBackend(int32_t backendId);
    WindowBackend GetWindowBackend();
    // Stores the choice and writes "Window.Backend.Id" and "Window.Backend.Name",
    // saving the configuration file at once.
    void SetWindowBackend(WindowBackend backend);
    // The saved "Window.Backend.Id" when it is available, else the first available
    // back-end, else NONE.
    WindowBackend GetSavedWindowBackend();
    // Writes the full-screen flag and the geometry of the current mode into the
    // configuration; the file is not saved. Nothing is written while the window
    // reads as 0 wide or 0 high (it never opened).
    void SaveWindowToConfig();
    void ToggleFullscreen();
    // GetWidth / GetHeight.
    float GetAspectRatio();
    void SetCursorAlwaysVisible(bool visible);

    // The last key pressed, -1 after a key release or when consumed. Written on the
    // main thread, read and reset by the game thread.
    int32_t GetLastScancode();
    void SetLastScancode(int32_t scancode);
    int32_t GetFullscreenScancode();
    void SetFullscreenScancode(int32_t scancode);
    int32_t GetMouseCaptureScancode();
    void SetMouseCaptureScancode(int32_t scancode);

  protected:
    std::shared_ptr<Gui> mGui;
    std::atomic<int32_t> mLastScancode = -1;
    WindowBackend mWindowBackend = WindowBackend::NONE;
    std::shared_ptr<MouseStateManager> mMouseStateManager;
    std::shared_ptr<std::vector<WindowBackend>> mAvailableWindowBackends;
    std::shared_ptr<Config> mConfig;
    int32_t mFullscreenScancode = 0;
    int32_t mMouseCaptureScancode = 0;
};

} // namespace Corran
