#pragma once
// The game window: joins a window back-end, a rendering API and the display-list
// interpreter into the framework's window. Init chooses the back-end pair from the
// saved setting ("Window.Backend.Id"): Direct3D 11 on a DXGI window where Windows
// offers it, else OpenGL on an SDL2 window; the only pair offered on other systems
// is OpenGL, so a saved Direct3D choice falls back to it. Keys and mouse buttons of
// the window go to the control deck; releasing the fullscreen or the mouse-capture
// key toggles fullscreen or mouse capture. Main thread only.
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
class GfxRenderingAPI;
class GfxWindowBackend;

class Yarro3dWindow : public Corran::Window {
  public:
    // Creates the interpreter and makes it the process-wide one.
    Yarro3dWindow(std::shared_ptr<Corran::Gui> gui, std::shared_ptr<Corran::MouseStateManager> mouseStateManager);
    ~Yarro3dWindow() override;

    // The game window over a GUI holding the given windows; installed in the framework
    // context by the caller.
    static std::shared_ptr<Yarro3dWindow> Create(std::vector<std::shared_ptr<Corran::GuiWindow>> guiWindows);

    void Init() override;
    void Close() override;
    void RenderClearedFrame() override;
    void SetupFrame() override;
    void EndFrame() override;
    bool StartFrame() override;
    void HandleEvents() override;
    void SetCursorVisibility(bool visible) override;
    uint32_t GetWidth() override;
    uint32_t GetHeight() override;
    float GetCurrentAspectRatio() override;
    int32_t GetPosX() override;
    int32_t GetPosY() override;
    void SetMousePos(Corran::Coords pos) override;
    Corran::Coords GetMousePos() override;
    Corran::Coords GetMouseDelta() override;
    Corran::CoordsF GetMouseWheel() override;
    bool GetMouseState(uint32_t button) override;
    void SetMouseCapture(bool capture) override;
    bool IsMouseCaptured() override;
    uint32_t GetCurrentRefreshRate() override;
    bool IsBackendSdlOpenGl() override;
    bool CanDisableVerticalSync() override;
    void SetResolutionMultiplier(float multiplier) override;
    void SetMsaaLevel(uint32_t value) override;
    // Records the geometry being left, then switches.
    void SetFullscreen(bool isFullscreen) override;
    bool IsFullscreen() override;
    // False once closing, and when the window could not be opened.
    bool IsRunning() override;
    const char* GetKeyName(int32_t scancode) override;
    uintptr_t GetGameFramebufferTexture() override;
    // Writes the size (and the position when windowed) of the mode asked for, switches
    // and resizes, then records the geometry.
    void SetWindowGeometry(bool fullscreen, uint32_t width, uint32_t height, int32_t posX, int32_t posY) override;
    void SetFullscreenKeepPosition(bool fullscreen, uint32_t width, uint32_t height) override;
    void SetDimensions(uint32_t width, uint32_t height, int32_t posX, int32_t posY) override;
    void SetSizeKeepPosition(uint32_t width, uint32_t height) override;
    Corran::WindowRect GetPrimaryMonitorRect() override;
    std::string GetWindowBackendName() override;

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
    // Depth read-back at a window position: Prepare queues it for the next frame.
    uint16_t GetPixelDepth(float x, float y);
    void GetPixelDepthPrepare(float x, float y);
    // Every shader is generated again for the new filter.
    void SetTextureFilter(int32_t filter);

  protected:
    // Makes the back-end pair of the chosen id; an id this window cannot open leaves
    // both null.
    virtual void CreateBackends(Corran::WindowBackend backend);

    std::unique_ptr<GfxRenderingAPI> mRenderingApi;
    std::unique_ptr<GfxWindowBackend> mWindowBackend;

  private:
    void InitWindowManager();
    void InstallCallbacks();

    std::shared_ptr<Interpreter> mInterpreter;
    std::shared_ptr<GfxDebugger> mGfxDebugger;
};

} // namespace Yarro
