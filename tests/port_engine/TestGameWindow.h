#pragma once
// A game window without a screen: it runs until closed and counts what the engine
// asks of it. Any thread may read the counters and close it.
#include "corran/window/gui/Gui.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/YarroMouseStateManager.h"

#include <atomic>
#include <memory>

namespace qztest {

class TestGameWindow : public Yarro::Yarro3dWindow {
  public:
    TestGameWindow()
        : Yarro::Yarro3dWindow(std::make_shared<Corran::Gui>(), std::make_shared<Yarro::YarroMouseStateManager>()) {}

    void Init() override { inits++; }
    void Close() override { running = false; }
    void RenderClearedFrame() override { clearedFrames++; }
    void SetupFrame() override { setups++; }
    void EndFrame() override { presents++; }
    bool StartFrame() override { return startFrameAnswer; }
    void HandleEvents() override { eventTurns++; }
    void SetCursorVisibility(bool) override {}
    uint32_t GetWidth() override { return 640; }
    uint32_t GetHeight() override { return 480; }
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
    void SetFullscreen(bool) override {}
    bool IsFullscreen() override { return false; }
    bool IsRunning() override { return running; }
    const char* GetKeyName(int32_t) override { return ""; }
    uintptr_t GetGameFramebufferTexture() override { return 0; }
    void SetWindowGeometry(bool, uint32_t, uint32_t, int32_t, int32_t) override {}
    void SetFullscreenKeepPosition(bool, uint32_t, uint32_t) override {}
    void SetDimensions(uint32_t, uint32_t, int32_t, int32_t) override {}
    void SetSizeKeepPosition(uint32_t, uint32_t) override {}
    Corran::WindowRect GetPrimaryMonitorRect() override { return { 0, 0, 1920, 1080 }; }

    void SetTargetFps(int32_t fps) override { targetFps = fps; }
    void SetMaxFrameLatency(int32_t frames) override { maxFrameLatency = frames; }
    void SetUcodeIndex(int32_t index) override { ucodeIndex = index; }

    std::atomic<bool> running { true };
    std::atomic<bool> startFrameAnswer { true };
    std::atomic<int> inits { 0 };
    std::atomic<int> eventTurns { 0 };
    std::atomic<int> clearedFrames { 0 };
    std::atomic<int> setups { 0 };
    std::atomic<int> presents { 0 };
    std::atomic<int32_t> targetFps { 0 };
    std::atomic<int32_t> maxFrameLatency { 0 };
    std::atomic<int32_t> ucodeIndex { -1 };
};

} // namespace qztest
