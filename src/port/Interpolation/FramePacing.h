#pragma once
// Frame pacing: presents one graphics task of the game on the game window, drawn once
// or as a series of interpolated frames spread over the game frame. Each interpolated
// frame is blended for the time at which it is expected on screen; none is started
// when it would end within 4 ms of the game frame's end, and at most 32 are drawn. The
// next frame's replacement map is prepared by a worker thread while the current one is
// drawn; the game is told its task is done just before the last frame's swap.
//
// The pacer runs on the main thread; IsInterpolating, GetTargetFps and
// GetGameFrameDivisor may be asked from the game thread too. The plain FramePacing_
// calls act on the process-wide pacer.
#include "FrameInterpolationReplay.h"
#include "FramePacingWorker.h"
#include "OS/OSClock.h"
#include "yarro/Gfx.h"

#include <cstdint>
#include <memory>

namespace Yarro {
class Interpreter;
class Yarro3dWindow;
} // namespace Yarro

// At most this many frames are drawn for one game frame.
constexpr int32_t kPacingMaxSubFrames = 32;
// No frame may end later than this before the game frame ends.
constexpr int64_t kPacingEndMarginNs = 4'000'000;
// How long the presenter waits for the game to start its next frame, and in which steps.
constexpr int64_t kPacingGameFrameWaitNs = 3'000'000;
constexpr int32_t kPacingGameFrameWaitStepUs = 250;
// A prepared map is used when its fraction is this close to the needed one.
constexpr float kPacingFractionTolerance = 0.03f;
// The refresh rate assumed when the display reports none (0).
constexpr int32_t kPacingFallbackRefreshRate = 60;

// What the pacer reaches beyond the game window: its clock, the game's frame counter and
// divisor, the retrace and task-done calls of the game host, and the services it feeds.
class FramePacerHost {
  public:
    virtual ~FramePacerHost() = default;

    // Monotonic nanoseconds, the clock of the retrace times.
    virtual int64_t NowNs() = 0;
    // The paced-frame counter and the wait for it to move past seen.
    virtual uint32_t GetFrameCounter() = 0;
    virtual bool WaitFrames(uint32_t seen, int32_t timeoutUs) = 0;
    // Retraces per game frame as the game asked (0 or less when it did not) and the
    // cutscene slowdown (extra retraces).
    virtual int32_t GetGameDivisor() = 0;
    virtual int32_t GetCutsceneSlowdown() = 0;
    // Runs the call the game thread waits on, if any.
    virtual void DrainRenderService() = 0;
    // Tells the game that the task being presented is done.
    virtual void SignalTaskDone() = 0;
    // When the shown frame buffer last changed (0 before it did), and whether the
    // screen is black.
    virtual int64_t GetLastSwapTime() = 0;
    virtual bool IsScreenBlack() = 0;
    virtual bool IsGfxDebugging() = 0;
    virtual void SetNametagFraction(float fraction) = 0;
    virtual void SetAltAssetsEnabled(bool on) = 0;
    virtual void ClearTextureCache() = 0;
};

// The host of the running program on the given clock.
std::shared_ptr<FramePacerHost> FramePacing_CreateGameHost(std::shared_ptr<HostOs::Clock> clock);

// The time frame of one game frame's interpolated frames.
struct PacingGameFrame {
    // Nanoseconds per drawn frame (K) and per game frame (N).
    int64_t frameNs;
    int64_t gameFrameNs;
    // When the game frame starts (fraction 0) and ends (fraction 1); the deadline by
    // which a frame must be finished.
    int64_t base;
    int64_t end;
    int64_t deadline;
};

// Plans the game frame: storedBase is the task's base time (0 when unknown), lastSwap
// when the shown frame buffer last changed; either is used only when it lies within a
// game frame of now. A target below 1 counts as 1.
PacingGameFrame FramePacing_PlanGameFrame(int64_t now, int64_t storedBase, int64_t lastSwap, int32_t targetFps,
                                          int32_t gameDivisor);

// One frame of the schedule.
struct PacingSubFrame {
    // The earliest time this frame and the one after it can be on screen.
    int64_t onScreen;
    int64_t nextOnScreen;
    // Where onScreen lies in the game frame, 0 to 1.
    float fraction;
    bool last;
};

// Plans frame index (1, 2, ...) from the time now, the last two draw durations and the
// last presentation time.
PacingSubFrame FramePacing_PlanSubFrame(const PacingGameFrame& frame, int32_t index, int64_t now, int64_t lastDraw,
                                        int64_t previousDraw, int64_t lastPresent);
// Where time lies in the game frame, clamped to 0..1.
float FramePacing_FractionAt(const PacingGameFrame& frame, int64_t time);
// Whether a map prepared for fraction prepared may be drawn for needed.
bool FramePacing_PreparedFractionFits(float prepared, float needed);

class FramePacer {
  public:
    // The pacer of the running program; its worker is joined by FramePacing_Shutdown or
    // at exit.
    static FramePacer& GetInstance();

    FramePacer(std::shared_ptr<FramePacerHost> host, FrameInterpolationReplay& replay);
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    void SetTiming(int64_t baseTime, uint32_t frameCounter, bool interpolate);
    // Presents the display list of a graphics task.
    void PresentFrame(Gfx* displayList);
    int32_t GetGameFrameDivisor();
    int32_t GetTargetFps();
    bool IsInterpolating();
    bool ShouldInterpolate(bool recording, int32_t divisor);
    void DrawSingle(Gfx* displayList);
    void DrawInterpolated(Gfx* displayList, int32_t targetFps);
    void DrawFrame(Yarro::Interpreter& interpreter, Yarro::Yarro3dWindow& window, Gfx* displayList,
                   const InterpolationResultMap& map);
    void FinishFrame(Yarro::Interpreter& interpreter);
    void SyncAlternateAssets();
    // Stops the worker thread and joins it.
    void Shutdown();

  private:
    void WaitForNextGameFrame();

    std::shared_ptr<FramePacerHost> mHost;
    FrameInterpolationReplay& mReplay;
    FramePacingWorker mWorker;
    int64_t mBaseTime = 0;
    uint32_t mFrameCounter = 0;
    bool mInterpolate = false;
    int64_t mLastDrawNs = 0;
    int64_t mPreviousDrawNs = 0;
    int64_t mLastPresentTime = 0;
    bool mAltAssets;
    // Two maps for interpolated frames, used in turn, and one that stays empty.
    InterpolationResultMap mMaps[2];
    InterpolationResultMap mEmptyMap;
};

// The plain calls act on the process-wide pacer.
void FramePacing_SetTiming(int64_t baseTime, uint32_t frameCounter, bool interpolate);
void FramePacing_PresentFrame(Gfx* displayList);
int32_t FramePacing_GetGameFrameDivisor();
int32_t FramePacing_GetTargetFps();
bool FramePacing_IsInterpolating();
bool FramePacing_ShouldInterpolate(bool recording, int32_t divisor);
void FramePacing_DrawSingle(Gfx* displayList);
void FramePacing_DrawInterpolated(Gfx* displayList, int32_t targetFps);
void FramePacing_DrawFrame(Yarro::Interpreter& interpreter, Yarro::Yarro3dWindow& window, Gfx* displayList,
                           const InterpolationResultMap& map);
void FramePacing_FinishFrame(Yarro::Interpreter& interpreter);
void FramePacing_SyncAlternateAssets();
// Joins the worker thread; part of the program's exit.
void FramePacing_Shutdown();
