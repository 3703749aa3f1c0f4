#pragma once
// A game window without a screen: it runs until closed and counts what the engine
// asks of it. Any thread may read the counters and close it.
#include "corran/utils/StopRequest.h"
#include "corran/window/gui/Gui.h"
#include "support/HeadlessGameWindow.h"
#include "yarro/YarroMouseStateManager.h"

#include <atomic>
#include <memory>

namespace qztest {

class TestGameWindow : public HeadlessGameWindow {
  public:
    TestGameWindow()
        : HeadlessGameWindow(std::make_shared<Corran::Gui>(), std::make_shared<Yarro::YarroMouseStateManager>()) {}

    void Init() override { inits++; }
    void Close() override { running = false; }
    void RenderClearedFrame() override { clearedFrames++; }
    void SetupFrame() override { setups++; }
    void EndFrame() override { presents++; }
    bool StartFrame() override { return startFrameAnswer; }
    void HandleEvents() override { eventTurns++; }
    // Until closed, or until a stop is requested (a termination signal), as the real window.
    bool IsRunning() override { return running && !Corran::IsStopRequested(); }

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
