/*
 * Answers the window's virtual calls with empty bodies and fixed values, so that code holding a
 * Yarro3dWindow can run in a test with nothing drawn and no events read. The values describe one
 * still window, and no setter changes them.
 */
#pragma once
// A game window without a screen: a running 640x480 window at the origin that does
// nothing when asked. Tests derive from it and override what they watch.
#include "yarro/Yarro3dWindow.h"

namespace qztest {

class HeadlessGameWindow : public Yarro::Yarro3dWindow {
  public:
    using Yarro::Yarro3dWindow::Yarro3dWindow;

    void Init() override {}
    void Close() override {}
    void RenderClearedFrame() override {}
    void SetupFrame() override {}
    void EndFrame() override {}
    // True lets a caller go on with the frame; the other frame calls then pass without effect.
    bool StartFrame() override { return true; }
    void HandleEvents() override {}
    void SetCursorVisibility(bool) override {}
    uint32_t GetWidth() override { return 640; }
    uint32_t GetHeight() override { return 480; }
    // Not worked out from GetWidth and GetHeight, so a test that overrides the size has to
    // override this as well.
    float GetCurrentAspectRatio() override { return 640.0f / 480.0f; }
    int32_t GetPosX() override { return 0; }
    int32_t GetPosY() override { return 0; }
    void SetMousePos(Corran::Coords) override {}
    Corran::Coords GetMousePos() override { return { 0, 0 }; }
    Corran::Coords GetMouseDelta() override { return { 0, 0 }; }
    Corran::CoordsF GetMouseWheel() override { return { 0.0f, 0.0f }; }
    bool GetMouseState(uint32_t) override { return false; }
    void SetMouseCapture(bool) override {}
    bool IsMouseCaptured() override { return false; }
    uint32_t GetCurrentRefreshRate() override { return 60; }
    bool IsBackendSdlOpenGl() override { return true; }
    bool CanDisableVerticalSync() override { return true; }
    void SetResolutionMultiplier(float) override {}
    void SetMsaaLevel(uint32_t) override {}
    // The request is not remembered: IsFullscreen still answers false after SetFullscreen(true),
    // just as IsMouseCaptured does after SetMouseCapture(true).
    void SetFullscreen(bool) override {}
    bool IsFullscreen() override { return false; }
    bool IsRunning() override { return true; }
    const char* GetKeyName(int32_t) override { return ""; }
    uintptr_t GetGameFramebufferTexture() override { return 0; }
    void SetWindowGeometry(bool, uint32_t, uint32_t, int32_t, int32_t) override {}
    void SetFullscreenKeepPosition(bool, uint32_t, uint32_t) override {}
    void SetDimensions(uint32_t, uint32_t, int32_t, int32_t) override {}
    void SetSizeKeepPosition(uint32_t, uint32_t) override {}
    // Larger than the window, so the 640x480 at the origin lies wholly on the monitor.
    Corran::WindowRect GetPrimaryMonitorRect() override { return { 0, 0, 1920, 1080 }; }
};

} // namespace qztest
