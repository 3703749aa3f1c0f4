/*
 * Answers window queries with constants: no input, a mouse at rest and a clock standing at zero.
 * Setters are not remembered, so a getter called after one still gives its fixed value.
 */
#pragma once
// A window back-end with no window: a running 640x480 window at the origin whose every
// operation does nothing and answers neutrally. The partner of NullRenderingApi.
#include "yarro/backends/gfx_window_backend.h"

namespace qztest {

class NullWindowBackend : public Yarro::GfxWindowBackend {
  public:
    void Init(const char*, const char*, bool, uint32_t, uint32_t, int32_t, int32_t) override {}
    void SetKeyboardCallbacks(Yarro::KeyCallback, Yarro::KeyCallback, Yarro::AllKeysUpCallback) override {}
    void SetFullscreenChangedCallback(Yarro::FullscreenChangedCallback) override {}
    void SetFullscreen(bool) override {}
    // Getters with reference parameters write each of them, so a caller may pass uninitialised
    // variables.
    void GetActiveWindowRefreshRate(uint32_t& refreshRate) override { refreshRate = 60; }
    void SetCursorVisibility(bool) override {}
    void SetMousePos(int32_t, int32_t) override {}
    void GetMousePos(int32_t& x, int32_t& y) override { x = y = 0; }
    void GetMouseDelta(int32_t& x, int32_t& y) override { x = y = 0; }
    void GetMouseWheel(float& x, float& y) override { x = y = 0.0f; }
    bool GetMouseState(uint32_t) override { return false; }
    void SetMouseCapture(bool) override {}
    // Stays false even after SetMouseCapture(true).
    bool IsMouseCaptured() override { return false; }
    // The size is 640x480 even after SetDimensions or SetFullscreen.
    void GetDimensions(uint32_t& width, uint32_t& height, int32_t& posX, int32_t& posY) override {
        width = 640;
        height = 480;
        posX = posY = 0;
    }
    void SetDimensions(uint32_t, uint32_t, int32_t, int32_t) override {}
    Corran::WindowRect GetPrimaryMonitorRect() override { return { 0, 0, 1920, 1080 }; }
    void HandleEvents() override {}
    bool StartFrame() override { return true; }
    void SwapBuffersBegin() override {}
    void SwapBuffersEnd() override {}
    // Two readings differ by 0, so code that waits for time to pass or divides by it needs an
    // override.
    double GetTime() override { return 0.0; }
    void SetTargetFps(int32_t) override {}
    void SetMaxFrameLatency(int32_t) override {}
    // An empty string rather than null, so the result can be read as a C string.
    const char* GetKeyName(int32_t) override { return ""; }
    bool CanDisableVsync() override { return true; }
    void Destroy() override {}
};

} // namespace qztest
