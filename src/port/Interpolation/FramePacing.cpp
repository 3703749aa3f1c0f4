/*
 * Turns one graphics task into frames on the window: SetTiming stores the task's timing, then
 * PresentFrame picks a single draw or a loop of blended ones. The loop plans each frame from the
 * draw durations and presentation time that DrawFrame and FinishFrame measured for earlier frames.
 * Two maps alternate between the drawing thread and the worker, so one is read while the other is
 * filled. SetTiming has to come before PresentFrame, which takes the mode, base time and frame
 * counter from the members it sets.
 */
#include "FramePacing.h"

#include "corran/Context.h"
#include "corran/window/MouseStateManager.h"
#include "corran/window/gui/Gui.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/interpreter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

// A macro rather than a constant because FinishFrame joins it to ":72" as adjacent string
// literals.
#define FRAME_PACING_SOURCE "src/port/Interpolation/FramePacing.cpp"

constexpr int64_t kNsPerSecond = 1'000'000'000;
// The console's retrace rate; the game frame divisor counts its retraces.
constexpr int32_t kRetracesPerSecond = 60;
constexpr int32_t kMinGameDivisor = 2;
constexpr int32_t kMaxGameDivisor = 15;
constexpr int32_t kMaxFrameLatency = 2;
// The microcode the game's display lists are written for.
constexpr int32_t kGameUcodeIndex = 2;

std::shared_ptr<Corran::Window> ContextWindow() {
    Corran::Context* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetWindow() : nullptr;
}

// Null when there is no context, no window, or a window of another type; callers check for it.
std::shared_ptr<Yarro::Yarro3dWindow> GameWindow() {
    return std::dynamic_pointer_cast<Yarro::Yarro3dWindow>(ContextWindow());
}

// The process-wide pacer once it exists.
std::atomic<FramePacer*> sProcessPacer = nullptr;

int32_t ToFps(uint32_t rate) {
    return static_cast<int32_t>(std::min<uint32_t>(rate, std::numeric_limits<int32_t>::max()));
}

} // namespace

// The base is the first usable of storedBase, lastSwap and now. A stored base may lie up to one
// game frame before or after now, while 0 counts as unknown. With divisor 3 the game frame is 3 ×
// 1,000,000,000 / 60 = 50,000,000 ns, so the deadline falls 46 ms after the base.
PacingGameFrame FramePacing_PlanGameFrame(int64_t now, int64_t storedBase, int64_t lastSwap, int32_t targetFps,
                                          int32_t gameDivisor) {
    PacingGameFrame frame {};
    frame.frameNs = kNsPerSecond / std::max(targetFps, 1);
    frame.gameFrameNs = std::max(gameDivisor, kMinGameDivisor) * kNsPerSecond / kRetracesPerSecond;
    int64_t base = storedBase;
    if (base == 0 || std::llabs(now - base) > frame.gameFrameNs) {
        base = lastSwap;
        if (base <= 0 || now - base >= frame.gameFrameNs) {
            base = now;
        }
    }
    frame.base = base;
    frame.end = base + frame.gameFrameNs;
    frame.deadline = frame.end - kPacingEndMarginNs;
    return frame;
}

// Divides in double, since nanosecond counts can exceed what a float holds exactly. A time 25 ms
// into a 50 ms game frame gives 0.5.
float FramePacing_FractionAt(const PacingGameFrame& frame, int64_t time) {
    const float fraction = static_cast<float>(static_cast<double>(time - frame.base) / frame.gameFrameNs);
    return std::clamp(fraction, 0.0f, 1.0f);
}

// With base 0, a 50 ms game frame, 60 fps, now at 5 ms, draws of 4 and 6 ms and the last
// presentation at 0, onScreen is max(5 + 4, 0 + 16.67) = 16.67 ms, nextOnScreen is 33.33 ms and
// the fraction is about 0.33. The frame is not the last, as 33.33 < 50 and 16.67 + 4 < 46.
PacingSubFrame FramePacing_PlanSubFrame(const PacingGameFrame& frame, int32_t index, int64_t now, int64_t lastDraw,
                                        int64_t previousDraw, int64_t lastPresent) {
    PacingSubFrame sub {};
    // The shorter of the two durations keeps one slow draw from pushing the estimate out; the
    // deadline test below uses the latest duration.
    const int64_t drawNs = std::min(lastDraw, previousDraw);
    sub.onScreen = std::max(now + drawNs, lastPresent + frame.frameNs);
    sub.nextOnScreen = sub.onScreen + std::max(frame.frameNs, drawNs);
    sub.last =
        index >= kPacingMaxSubFrames || sub.nextOnScreen >= frame.end || sub.onScreen + lastDraw > frame.deadline;
    sub.fraction = FramePacing_FractionAt(frame, sub.onScreen);
    return sub;
}

bool FramePacing_PreparedFractionFits(float prepared, float needed) {
    return std::fabs(prepared - needed) <= kPacingFractionTolerance;
}

FramePacer& FramePacer::GetInstance() {
    static FramePacer pacer(FramePacing_CreateGameHost(HostOs::SteadyClock()), FrameInterpolationReplay::GetInstance());
    // Published for FramePacing_Shutdown, which must find an existing pacer without creating one.
    sProcessPacer.store(&pacer);
    return pacer;
}

FramePacer::FramePacer(std::shared_ptr<FramePacerHost> host, FrameInterpolationReplay& replay)
    : mHost(std::move(host)), mReplay(replay), mWorker(replay),
      mAltAssets(CVarGetInteger("gSettings.Mods.AlternateAssets", 1) != 0) {}

void FramePacer::SetTiming(int64_t baseTime, uint32_t frameCounter, bool interpolate) {
    mBaseTime = baseTime;
    mFrameCounter = frameCounter;
    mInterpolate = interpolate;
}

// A request from the game wins over the cutscene slowdown. Without one, a slowdown of 1 gives 2 +
// 1 = 3 retraces, or 20 game frames per second.
int32_t FramePacer::GetGameFrameDivisor() {
    int32_t divisor = mHost->GetGameDivisor();
    if (divisor <= 0) {
        divisor = kMinGameDivisor + mHost->GetCutsceneSlowdown();
    }
    return std::clamp(divisor, kMinGameDivisor, kMaxGameDivisor);
}

// Matching the display wins over the other settings. With a setting of 120 on a 60 Hz display the
// result is 60 under vsync, but 120 when vsync is off and the window can disable it. The result is
// at least 1, so callers may divide by it.
int32_t FramePacer::GetTargetFps() {
    const std::shared_ptr<Corran::Window> window = ContextWindow();
    // Some displays (and virtual servers) report no rate: the console's rate stands in.
    uint32_t refreshRate = window != nullptr ? window->GetCurrentRefreshRate() : 0;
    if (refreshRate == 0) {
        refreshRate = kPacingFallbackRefreshRate;
    }
    if (CVarGetInteger("gSettings.MatchRefreshRate", 0) != 0) {
        return ToFps(refreshRate);
    }
    if (CVarGetInteger("gSettings.VsyncEnabled", 1) == 0 && window != nullptr && window->CanDisableVerticalSync()) {
        return std::max(CVarGetInteger("gSettings.InterpolationFPS", 30), 1);
    }
    const uint32_t wanted = static_cast<uint32_t>(CVarGetInteger("gSettings.InterpolationFPS", 60));
    return std::max(ToFps(std::min(wanted, refreshRate)), 1);
}

// The comparison is strict: at divisor 2 the game runs at 30, so a target of 30 needs no blended
// frames and 60 does.
bool FramePacer::IsInterpolating() {
    return GetTargetFps() > std::max(1, kRetracesPerSecond / GetGameFrameDivisor());
}

bool FramePacer::ShouldInterpolate(bool recording, int32_t divisor) {
    return recording && !mHost->IsGfxDebugging() && kRetracesPerSecond / std::max(divisor, 1) < GetTargetFps();
}

void FramePacer::PresentFrame(Gfx* displayList) {
    const std::shared_ptr<Yarro::Yarro3dWindow> window = GameWindow();
    if (window == nullptr) {
        return;
    }
    window->SetUcodeIndex(kGameUcodeIndex);
    if (mInterpolate) {
        const int32_t targetFps = GetTargetFps();
        window->SetTargetFps(targetFps);
        window->SetMaxFrameLatency(kMaxFrameLatency);
        DrawInterpolated(displayList, targetFps);
    } else {
        // Without blending the window is paced at the game's own rate, for example 60 / 3 = 20.
        window->SetTargetFps(std::max(1, kRetracesPerSecond / GetGameFrameDivisor()));
        window->SetMaxFrameLatency(kMaxFrameLatency);
        DrawSingle(displayList);
    }
}

void FramePacer::DrawSingle(Gfx* displayList) {
    const std::shared_ptr<Yarro::Yarro3dWindow> window = GameWindow();
    const std::shared_ptr<Yarro::Interpreter> interpreter =
        window != nullptr ? window->GetInterpreterWeak().lock() : nullptr;
    if (interpreter == nullptr) {
        return;
    }
    window->HandleEvents();
    interpreter->CurrentInterpIndex = 0;
    // Fraction 1 is the task's own tick, matching the empty map that draws the matrices as
    // recorded.
    mHost->SetNametagFraction(1.0f);
    if (window->StartFrame()) {
        DrawFrame(*interpreter, *window, displayList, mEmptyMap);
        FinishFrame(*interpreter);
    }
    SyncAlternateAssets();
}

// Returns at once if the counter has already left the value given to SetTiming, and otherwise
// gives up after 3 ms. The render service is drained before each 250 µs wait because the game
// thread may be blocked on a call that only runs there.
void FramePacer::WaitForNextGameFrame() {
    const int64_t start = mHost->NowNs();
    while (mHost->GetFrameCounter() == mFrameCounter && mHost->NowNs() - start < kPacingGameFrameWaitNs) {
        mHost->DrainRenderService();
        mHost->WaitFrames(mFrameCounter, kPacingGameFrameWaitStepUs);
    }
}

void FramePacer::DrawInterpolated(Gfx* displayList, int32_t targetFps) {
    const std::shared_ptr<Yarro::Yarro3dWindow> window = GameWindow();
    const std::shared_ptr<Yarro::Interpreter> interpreter =
        window != nullptr ? window->GetInterpreterWeak().lock() : nullptr;
    if (interpreter == nullptr) {
        // The game still has to hear that the task is over, even though nothing is drawn.
        mHost->SignalTaskDone();
        return;
    }
    window->HandleEvents();
    interpreter->CurrentInterpIndex = 0;
    WaitForNextGameFrame();

    const PacingGameFrame frame = FramePacing_PlanGameFrame(mHost->NowNs(), mBaseTime, mHost->GetLastSwapTime(),
                                                            targetFps, mHost->GetGameDivisor());
    // The fraction of the map the worker prepares for the coming frame; -1 for none.
    float prepared = -1.0f;
    for (int32_t index = 1;; index++) {
        const PacingSubFrame sub =
            FramePacing_PlanSubFrame(frame, index, mHost->NowNs(), mLastDrawNs, mPreviousDrawNs, mLastPresentTime);
        // Frame 1 draws from mMaps[0] while the worker fills mMaps[1]; frame 2 then draws from
        // mMaps[1], so the roles swap with each index.
        InterpolationResultMap& map = mMaps[(index - 1) % 2];
        float fraction = sub.fraction;
        // Wait even if the prepared map turns out not to fit: the worker writes to this same map,
        // which would otherwise be refilled or drawn while still changing.
        if (prepared >= 0.0f) {
            mWorker.WaitIdle();
        }
        if (prepared >= 0.0f && FramePacing_PreparedFractionFits(prepared, fraction)) {
            // Take over the map's fraction so that vertices and name tags are blended for the same
            // moment as the matrices.
            fraction = prepared;
        } else {
            // The first frame comes here with nothing prepared, so the replay cache is built on
            // this thread before the worker gets its first job.
            mReplay.ComputeInterpolation(fraction, &map);
        }
        prepared = -1.0f;
        if (!sub.last) {
            prepared = FramePacing_FractionAt(frame, sub.nextOnScreen);
            mWorker.Hand(prepared, &mMaps[index % 2]);
        }
        mReplay.InterpolateVertices(fraction);
        mHost->SetNametagFraction(fraction);
        DrawFrame(*interpreter, *window, displayList, map);
        // Every pass runs the same display list, so the game is told only after the last run has
        // finished with it.
        if (sub.last) {
            mHost->SignalTaskDone();
        }
        FinishFrame(*interpreter);
        if (sub.last) {
            break;
        }
    }
    // The last frame hands out no job, so the worker is idle here.
    SyncAlternateAssets();
}

void FramePacer::DrawFrame(Yarro::Interpreter& interpreter, Yarro::Yarro3dWindow& window, Gfx* displayList,
                           const InterpolationResultMap& map) {
    const int64_t start = mHost->NowNs();
    if (const std::shared_ptr<Corran::MouseStateManager> mouse = window.GetMouseStateManager()) {
        mouse->UpdateCursor();
    }
    const std::shared_ptr<Corran::Gui> gui = window.GetGui();
    if (gui != nullptr) {
        gui->StartFrame();
    }
    interpreter.StartFrame();
    interpreter.Run(displayList, &map);
    // The display list has still run in full; a black screen replaces its result before the GUI
    // ends its frame.
    if (mHost->IsScreenBlack()) {
        interpreter.GameFramebufferTexture = 0;
        if (Yarro::GfxRenderingAPI* api = interpreter.GetCurrentRenderingAPI()) {
            api->StartDrawToFramebuffer(0, 1.0f);
            api->ClearFramebuffer(true, false);
        }
    }
    if (gui != nullptr) {
        gui->EndFrame();
    }
    // Shift the old duration before overwriting it. The measured span leaves out FinishFrame, so
    // time spent in the interpreter's EndFrame does not count as drawing.
    mPreviousDrawNs = mLastDrawNs;
    mLastDrawNs = mHost->NowNs() - start;
}

void FramePacer::FinishFrame(Yarro::Interpreter& interpreter) {
    interpreter.EndFrame();
    // Taken after EndFrame returns; the next planned frame is placed at least one frameNs after
    // it.
    mLastPresentTime = mHost->NowNs();
    FrameDrawEndArgs args = { false };
    EventSystemCallEvent(PortEventIds::FrameDrawEnd, &args, FRAME_PACING_SOURCE, 72, FRAME_PACING_SOURCE ":72");
    interpreter.CurrentInterpIndex++;
}

// Acts only on a change of the setting. The constructor reads the same variable with the same
// default, so an unchanged setting clears no textures at startup.
void FramePacer::SyncAlternateAssets() {
    const bool on = CVarGetInteger("gSettings.Mods.AlternateAssets", 1) != 0;
    if (on == mAltAssets) {
        return;
    }
    mAltAssets = on;
    mHost->SetAltAssetsEnabled(on);
    mHost->ClearTextureCache();
}

void FramePacer::Shutdown() {
    mWorker.Stop();
}

void FramePacing_SetTiming(int64_t baseTime, uint32_t frameCounter, bool interpolate) {
    FramePacer::GetInstance().SetTiming(baseTime, frameCounter, interpolate);
}

void FramePacing_PresentFrame(Gfx* displayList) {
    FramePacer::GetInstance().PresentFrame(displayList);
}

int32_t FramePacing_GetGameFrameDivisor() {
    return FramePacer::GetInstance().GetGameFrameDivisor();
}

int32_t FramePacing_GetTargetFps() {
    return FramePacer::GetInstance().GetTargetFps();
}

bool FramePacing_IsInterpolating() {
    return FramePacer::GetInstance().IsInterpolating();
}

bool FramePacing_ShouldInterpolate(bool recording, int32_t divisor) {
    return FramePacer::GetInstance().ShouldInterpolate(recording, divisor);
}

void FramePacing_DrawSingle(Gfx* displayList) {
    FramePacer::GetInstance().DrawSingle(displayList);
}

void FramePacing_DrawInterpolated(Gfx* displayList, int32_t targetFps) {
    FramePacer::GetInstance().DrawInterpolated(displayList, targetFps);
}

void FramePacing_DrawFrame(Yarro::Interpreter& interpreter, Yarro::Yarro3dWindow& window, Gfx* displayList,
                           const InterpolationResultMap& map) {
    FramePacer::GetInstance().DrawFrame(interpreter, window, displayList, map);
}

void FramePacing_FinishFrame(Yarro::Interpreter& interpreter) {
    FramePacer::GetInstance().FinishFrame(interpreter);
}

void FramePacing_SyncAlternateAssets() {
    FramePacer::GetInstance().SyncAlternateAssets();
}

// Uses the stored pointer instead of GetInstance, so exiting a program that never presented
// anything does not construct a pacer.
void FramePacing_Shutdown() {
    if (FramePacer* pacer = sProcessPacer.load()) {
        pacer->Shutdown();
    }
}
