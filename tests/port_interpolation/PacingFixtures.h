#pragma once
// The frame pacer's surroundings for tests: a host whose clock moves only when the
// fakes say so, a recording interpreter whose draws and swaps take simulated time, a
// rendering API, a GUI and a game window, all logging what happens to one timeline.
#include "corran/window/MouseStateManager.h"
#include "corran/window/gui/Gui.h"
#include "port/Interpolation/FramePacing.h"
#include "support/HeadlessGameWindow.h"
#include "support/NullRenderingApi.h"
#include "yarro/interpreter.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qztest {

// Simulated time, and the log of what the pacer did, in order.
class Timeline {
  public:
    int64_t Now() const { return mNow.load(); }
    void Set(int64_t now) { mNow.store(now); }
    void Advance(int64_t ns) { mNow.fetch_add(ns); }
    // Moves to the first point of the grid phase + k × period strictly after now.
    void AdvanceToNextTick(int64_t period, int64_t phase = 0);

    void Log(const std::string& what);
    std::vector<std::string> Events() const;
    void ClearEvents();

  private:
    std::atomic<int64_t> mNow = 10'000'000'000;
    mutable std::mutex mMutex;
    std::vector<std::string> mEvents;
};

class FakePacerHost : public FramePacerHost {
  public:
    explicit FakePacerHost(Timeline& timeline) : mTimeline(timeline) {}

    int64_t NowNs() override { return mTimeline.Now(); }
    uint32_t GetFrameCounter() override { return frameCounter; }
    // Waiting takes the whole timeout; the counter moves after counterMovesAfterWaits waits.
    bool WaitFrames(uint32_t seen, int32_t timeoutUs) override;
    int32_t GetGameDivisor() override { return gameDivisor; }
    int32_t GetCutsceneSlowdown() override { return cutsceneSlowdown; }
    void DrainRenderService() override { drains++; }
    void SignalTaskDone() override { mTimeline.Log("done"); }
    int64_t GetLastSwapTime() override { return lastSwapTime; }
    bool IsScreenBlack() override { return black; }
    bool IsGfxDebugging() override { return debugging; }
    void SetNametagFraction(float fraction) override { nametagFractions.push_back(fraction); }
    void SetAltAssetsEnabled(bool on) override { altAssets.push_back(on); }
    void ClearTextureCache() override { textureCacheClears++; }

    uint32_t frameCounter = 0;
    int counterMovesAfterWaits = -1;
    int waits = 0;
    int drains = 0;
    int32_t gameDivisor = 2;
    int32_t cutsceneSlowdown = 0;
    int64_t lastSwapTime = 0;
    bool black = false;
    bool debugging = false;
    std::vector<float> nametagFractions;
    std::vector<bool> altAssets;
    int textureCacheClears = 0;

  private:
    Timeline& mTimeline;
};

// Logs framebuffer binds and clears; every other operation does nothing.
class RecordingApi : public NullRenderingApi {
  public:
    explicit RecordingApi(Timeline& timeline) : mTimeline(timeline) {}
    void StartDrawToFramebuffer(int fbId, float noiseScale) override;
    void ClearFramebuffer(bool color, bool depth) override;

  private:
    Timeline& mTimeline;
};

// One run of a display list as the interpreter saw it.
struct RunRecord {
    Gfx* commands;
    InterpolationResultMap map;
    uint32_t subFrame;
    int64_t at;
};

// Drawing takes drawNs; a swap waits for the next tick of a swap grid (period 0: no wait).
class RecordingInterpreter : public Yarro::Interpreter {
  public:
    explicit RecordingInterpreter(Timeline& timeline) : mTimeline(timeline), api(timeline) {}

    void StartFrame() override { mTimeline.Log("start"); }
    void Run(Gfx* commands, const Yarro::MtxReplacementMap* replacements) override;
    void EndFrame() override;
    Yarro::GfxRenderingAPI* GetCurrentRenderingAPI() override { return &api; }

    int64_t drawNs = 2'000'000;
    int64_t swapPeriodNs = 16'666'667;
    std::vector<RunRecord> runs;
    std::vector<int64_t> presents;

  private:
    Timeline& mTimeline;

  public:
    RecordingApi api;
};

class RecordingGui : public Corran::Gui {
  public:
    explicit RecordingGui(Timeline& timeline) : mTimeline(timeline) {}
    void StartFrame() override { mTimeline.Log("gui start"); }
    void EndFrame() override { mTimeline.Log("gui end"); }

  private:
    Timeline& mTimeline;
};

class CountingMouse : public Corran::MouseStateManager {
  public:
    void UpdateCursor() override { updates++; }
    int updates = 0;
};

// The game window with a recording interpreter; every other operation reads or writes
// a plain field.
class GameWindowFake : public HeadlessGameWindow {
  public:
    GameWindowFake(Timeline& timeline, std::shared_ptr<RecordingInterpreter> interpreter);

    void SetTargetFps(int32_t fps) override { targetFps.push_back(fps); }
    void SetMaxFrameLatency(int32_t frames) override { frameLatency.push_back(frames); }
    void SetUcodeIndex(int32_t index) override { ucode.push_back(index); }
    std::weak_ptr<Yarro::Interpreter> GetInterpreterWeak() override { return interpreter; }

    bool StartFrame() override { return mayDraw; }
    void HandleEvents() override { eventPumps++; }
    uint32_t GetCurrentRefreshRate() override { return refreshRate; }
    bool CanDisableVerticalSync() override { return canDisableVsync; }

    std::shared_ptr<RecordingInterpreter> interpreter;
    uint32_t refreshRate = 60;
    bool canDisableVsync = true;
    bool mayDraw = true;
    int eventPumps = 0;
    std::vector<int32_t> targetFps;
    std::vector<int32_t> frameLatency;
    std::vector<int32_t> ucode;
};

} // namespace qztest
