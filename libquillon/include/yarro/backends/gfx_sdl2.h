#pragma once
// The SDL2 window back-end: an SDL window with an OpenGL context, for the OpenGL
// rendering API. Failures to open the window are reported (log and error box) and
// leave the back-end closed: IsRunning answers false and every other operation is
// harmless.
#include "yarro/backends/gfx_pacing.h"
#include "yarro/backends/gfx_window_backend.h"

#include <SDL2/SDL_rect.h>

struct SDL_Window;
union SDL_Event;

namespace Yarro {

class GfxWindowBackendSDL2 : public GfxWindowBackend {
  public:
    // Paces frames on the system clock unless another clock is given.
    explicit GfxWindowBackendSDL2(std::shared_ptr<PacingClock> clock = nullptr);
    ~GfxWindowBackendSDL2() override;

    void Init(const char* title, const char* apiName, bool startFullscreen, uint32_t width, uint32_t height,
              int32_t posX, int32_t posY) override;
    void SetKeyboardCallbacks(KeyCallback onKeyDown, KeyCallback onKeyUp, AllKeysUpCallback onAllKeysUp) override;
    void SetFullscreenChangedCallback(FullscreenChangedCallback onFullscreenChanged) override;
    void SetFullscreen(bool fullscreen) override;
    // The display's refresh rate, 60 when SDL does not know it.
    void GetActiveWindowRefreshRate(uint32_t& refreshRate) override;
    void SetCursorVisibility(bool visible) override;
    void SetMousePos(int32_t x, int32_t y) override;
    void GetMousePos(int32_t& x, int32_t& y) override;
    void GetMouseDelta(int32_t& x, int32_t& y) override;
    void GetMouseWheel(float& x, float& y) override;
    bool GetMouseState(uint32_t button) override;
    // Capturing switches SDL's relative mouse mode on and confines the mouse to a
    // 2 by 2 rectangle in the middle of the window.
    void SetMouseCapture(bool capture) override;
    bool IsMouseCaptured() override;
    void GetDimensions(uint32_t& width, uint32_t& height, int32_t& posX, int32_t& posY) override;
    void SetDimensions(uint32_t width, uint32_t height, int32_t posX, int32_t posY) override;
    // {0, 0, width, height} of the desktop mode of the window's display (display 0
    // without a window); all zeros when it cannot be read.
    Corran::WindowRect GetPrimaryMonitorRect() override;
    // Handles every pending event but the controller added and removed events,
    // which stay queued for the GUI's device handler.
    void HandleEvents() override;
    bool StartFrame() override;
    void SwapBuffersBegin() override;
    void SwapBuffersEnd() override;
    double GetTime() override;
    void SetTargetFps(int32_t fps) override;
    void SetMaxFrameLatency(int32_t latency) override;
    // SDL's name of the first SDL key that translates to the scancode; an empty
    // text when none does.
    const char* GetKeyName(int32_t scancode) override;
    bool CanDisableVsync() override;
    void Destroy() override;

    // The set-1 scancode of an SDL scancode; 0 for keys without one.
    static int32_t TranslateScancode(int32_t sdlScancode);
    // Whether SDL's video driver is one that shows nothing ("offscreen", "dummy")
    // without being named in the requested driver list (SDL_VIDEODRIVER, comma
    // separated): SDL falls back to them when there is no display.
    static bool IsUnrequestedHeadlessDriver(const char* driver, const char* requestedDrivers);

  private:
    void HandleSingleEvent(SDL_Event& event);
    void SetFullscreenImpl(bool on, bool notify);
    void ReadDrawableSize();
    // Logs and shows why the window could not be opened, releases what was made and
    // stops the back-end.
    void FailInit(const char* title, const char* what);

    SDL_Window* mWnd = nullptr;
    SDL_Rect mMouseRect = { 0, 0, 0, 0 };
    void* mGlContext = nullptr;
    void* mNativeWindow = nullptr;
    float mMouseWheelX = 0.0f;
    float mMouseWheelY = 0.0f;
    int32_t mWidth = 640;
    int32_t mHeight = 480;
    AllKeysUpCallback mOnAllKeysUp;
    FramePacer mPacer;
};

} // namespace Yarro
