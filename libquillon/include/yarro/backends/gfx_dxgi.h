#pragma once
// The DXGI window back-end: a plain Win32 window with a flip-model DXGI swap chain,
// for the Direct3D 11 rendering API. It reads the mouse through raw input while the
// mouse is captured, follows the monitor the window is on and paces presentation
// like the SDL2 back-end. Failed system calls raise Corran::HResultException (after
// "Error: 0x%08X" on the error stream); a device that cannot be created at all ends
// the program after a message box. Main thread only.
#include "yarro/backends/com_ref.h"
#include "yarro/backends/d3d11_host/platform.h"
#include "yarro/backends/gfx_dxgi_rules.h"
#include "yarro/backends/gfx_pacing.h"
#include "yarro/backends/gfx_window_backend.h"

#include <functional>
#include <memory>
#include <vector>

namespace Yarro {

class GfxRenderingAPIDX11;

// Creates the Direct3D device for the rendering back-end; software asks for the
// software rasteriser. Answers whether a usable device exists.
using CreateDeviceFunction = std::function<bool(GfxRenderingAPIDX11* renderer, bool software)>;
// Called by the rendering back-end's owner before the swap chain's buffers change.
using BeforeResizeCallback = std::function<void()>;

class GfxWindowBackendDXGI : public GfxWindowBackend {
  public:
    // Paces frames and tells time on the system clock unless another clock is given.
    explicit GfxWindowBackendDXGI(std::shared_ptr<PacingClock> clock = nullptr);
    ~GfxWindowBackendDXGI() override;

    void Init(const char* title, const char* apiName, bool startFullscreen, uint32_t width, uint32_t height,
              int32_t posX, int32_t posY) override;
    void SetKeyboardCallbacks(KeyCallback onKeyDown, KeyCallback onKeyUp, AllKeysUpCallback onAllKeysUp) override;
    void SetFullscreenChangedCallback(FullscreenChangedCallback onFullscreenChanged) override;
    void SetFullscreen(bool fullscreen) override;
    void GetActiveWindowRefreshRate(uint32_t& refreshRate) override;
    void SetCursorVisibility(bool visible) override;
    void SetMousePos(int32_t x, int32_t y) override;
    void GetMousePos(int32_t& x, int32_t& y) override;
    // Captured: the raw motion gathered since the last call. Otherwise the cursor's
    // movement since the last call once the cursor has been inside the window.
    void GetMouseDelta(int32_t& x, int32_t& y) override;
    void GetMouseWheel(float& x, float& y) override;
    bool GetMouseState(uint32_t button) override;
    // Capturing confines the cursor to a 2 by 2 rectangle in the middle of the
    // window, hides it and reads motion from raw input.
    void SetMouseCapture(bool capture) override;
    bool IsMouseCaptured() override;
    void GetDimensions(uint32_t& width, uint32_t& height, int32_t& posX, int32_t& posY) override;
    void SetDimensions(uint32_t width, uint32_t height, int32_t posX, int32_t posY) override;
    // {0, 0, width, height} of the first monitor marked primary; zeros when none is.
    Corran::WindowRect GetPrimaryMonitorRect() override;
    void HandleEvents() override;
    bool StartFrame() override;
    void SwapBuffersBegin() override;
    void SwapBuffersEnd() override;
    // Seconds since Init.
    double GetTime() override;
    void SetTargetFps(int32_t fps) override;
    // Takes effect after the next presentation.
    void SetMaxFrameLatency(int32_t latency) override;
    // The system's name of the key; the text is overwritten by the next call.
    const char* GetKeyName(int32_t scancode) override;
    bool CanDisableVsync() override;
    void Destroy() override;

    // For the Direct3D 11 back-end: the factory, then the device through
    // createDevice (hardware first, then software). When neither works the program
    // ends after a message box.
    void CreateFactoryAndDevice(bool debug, int unused, GfxRenderingAPIDX11* renderer,
                                const CreateDeviceFunction& createDevice);
    void CreateSwapChain(IUnknown* device, BeforeResizeCallback beforeResize);
    IDXGISwapChain1* GetSwapChain() const { return mSwapChain.Get(); }
    HWND GetWindowHandle() const { return mHWnd; }
    IDXGIFactory2* GetFactory() const { return mFactory.Get(); }

    // Raises Corran::HResultException for a failed result (its code on stderr first).
    static void ThrowIfFailed(HRESULT result);
    // The same after a message box "<text>\n\nHRESULT: 0x%08X" owned by owner.
    static void ThrowIfFailedWithMessage(HRESULT result, HWND owner, const char* text);

    // The window procedure; the back-end is the window's user data.
    friend LRESULT gfx_dxgi_wnd_proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

  private:
    void SetFullscreenImpl(bool on, bool notify);
    void EnumerateMonitors();
    void UpdateCurrentMonitor();
    void ReadRefreshRate();
    void ApplyFrameLatency(uint32_t latency, bool wait);
    void WaitForLatencyObject();
    void OnRawInput(LPARAM lParam);
    void DrainRawInputBuffer();
    void StartCursorTracking();
    void ConfineCursor();
    void ShowCursorUntilVisible();
    void HideCursorUntilHidden();
    void SetButton(int32_t button, bool down);
    void MoveWindowToClientRect(int32_t x, int32_t y, int32_t width, int32_t height, UINT flags);

    std::shared_ptr<PacingClock> mClock;
    uint64_t mInitTime = 0;
    DxgiMonitor mCurrentMonitor {};
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<DxgiMonitor> mMonitors;
    int32_t mPosX = 0;
    int32_t mPosY = 0;
    double mRefreshRate = 0.0;
    AllKeysUpCallback mOnAllKeysUp;
    int32_t mRawMouseX = 0;
    int32_t mRawMouseY = 0;
    float mMouseWheelX = 0.0f;
    float mMouseWheelY = 0.0f;
    bool mMouseCaptured = false;
    bool mMouseInside = false;
    bool mFocused = false;
    bool mCursorTracking = false;
    HWND mHWnd = nullptr;
    HMODULE mDxgiModule = nullptr;
    FARPROC mCreateFactory1 = nullptr;
    FARPROC mCreateFactory2 = nullptr;
    bool mWasMaximized = false;
    bool mFlipDiscard = false;
    ComRef<IDXGIFactory2> mFactory;
    ComRef<IDXGISwapChain1> mSwapChain;
    HANDLE mWaitableObject = nullptr;
    ComRef<IUnknown> mDevice;
    BeforeResizeCallback mBeforeResize;
    uint32_t mRequestedLatency = 2;
    uint32_t mAppliedLatency = 0;
    bool mTearingSupported = false;
    bool mMouseButtons[5] = {};
    uint64_t mLastPresent = 0;
    RAWINPUTDEVICE mRawInputDevice {};
    POINT mLastCursor { 0, 0 };
};

LRESULT gfx_dxgi_wnd_proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace Yarro
