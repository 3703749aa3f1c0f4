#pragma once
// The platform layer under the game window: it owns the operating-system window,
// its event loop, keyboard and mouse input and full-screen switching, and paces and
// presents finished frames. Keys reach the callbacks as set-1 scancodes (see
// corran/window/Window.h); mouse buttons as 0 left, 1 middle, 2 right, 3 backward,
// 4 forward. The back-ends ignore the callbacks' results. Main thread only.
#include "corran/window/Window.h"

#include <cstdint>
#include <functional>

namespace Yarro {

using KeyCallback = std::function<bool(int32_t scancode)>;
using MouseButtonCallback = std::function<bool(int32_t button)>;
using FullscreenChangedCallback = std::function<void(bool fullscreen)>;
using AllKeysUpCallback = std::function<void()>;

class GfxWindowBackend {
  public:
    virtual ~GfxWindowBackend();

    // Opens the window titled "<title> (<apiName>)" and its render context.
    virtual void Init(const char* title, const char* apiName, bool startFullscreen, uint32_t width, uint32_t height,
                      int32_t posX, int32_t posY) = 0;
    // IsRunning turns false.
    virtual void Close();
    virtual void SetKeyboardCallbacks(KeyCallback onKeyDown, KeyCallback onKeyUp, AllKeysUpCallback onAllKeysUp) = 0;
    virtual void SetMouseCallbacks(MouseButtonCallback onMouseButtonDown, MouseButtonCallback onMouseButtonUp);
    virtual void SetFullscreenChangedCallback(FullscreenChangedCallback onFullscreenChanged) = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    // Refresh rate of the window's display in Hz.
    virtual void GetActiveWindowRefreshRate(uint32_t& refreshRate) = 0;
    virtual void SetCursorVisibility(bool visible) = 0;
    virtual void SetMousePos(int32_t x, int32_t y) = 0;
    virtual void GetMousePos(int32_t& x, int32_t& y) = 0;
    virtual void GetMouseDelta(int32_t& x, int32_t& y) = 0;
    // Wheel motion of the last wheel event; cleared by the read.
    virtual void GetMouseWheel(float& x, float& y) = 0;
    virtual bool GetMouseState(uint32_t button) = 0;
    virtual void SetMouseCapture(bool capture) = 0;
    virtual bool IsMouseCaptured() = 0;
    // Drawable size and window position.
    virtual void GetDimensions(uint32_t& width, uint32_t& height, int32_t& posX, int32_t& posY) = 0;
    virtual void SetDimensions(uint32_t width, uint32_t height, int32_t posX, int32_t posY) = 0;
    virtual Corran::WindowRect GetPrimaryMonitorRect() = 0;
    // Pumps and handles every pending event.
    virtual void HandleEvents() = 0;
    // False: this frame is not drawn.
    virtual bool StartFrame() = 0;
    // Paces to the target frame rate and presents the finished frame.
    virtual void SwapBuffersBegin() = 0;
    // Work after presenting.
    virtual void SwapBuffersEnd() = 0;
    // Seconds.
    virtual double GetTime() = 0;
    virtual int32_t GetTargetFps();
    virtual void SetTargetFps(int32_t fps) = 0;
    virtual void SetMaxFrameLatency(int32_t latency) = 0;
    // A text naming the key of a scancode.
    virtual const char* GetKeyName(int32_t scancode) = 0;
    virtual bool CanDisableVsync() = 0;
    virtual bool IsRunning();
    // Releases the platform window.
    virtual void Destroy() = 0;
    virtual bool IsFullscreen();

  protected:
    FullscreenChangedCallback mOnFullscreenChanged;
    KeyCallback mOnKeyDown;
    KeyCallback mOnKeyUp;
    MouseButtonCallback mOnMouseButtonDown;
    MouseButtonCallback mOnMouseButtonUp;
    uint32_t mTargetFps = 60;
    bool mFullscreen = false;
    bool mIsRunning = true;
    bool mVsyncEnabled = true;
};

} // namespace Yarro
