// One frame of the check tracker's window listing a run of all 1,207 checks, every
// world open and the totals shown (the rows' readable names are cached after the first
// frame): with the totals in the list, in a window of their own, and on the frame right
// after a check is collected; and the totals alone over the same run.
#include "port/Rando/CheckTracker.h"
#include "port/Rando/CheckTrackerList.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoPublished.h"
#include "port/Rando/RandoState.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "support/ContextFixture.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <vector>

namespace {

// Every check in the run, a third obtained and a third skipped, and a GUI context
// that draws without a renderer.
struct FullRun {
    FullRun() {
        std::vector<RandoCheckState>& run = Rando_RunState();
        run.clear();
        for (int32_t id = 1; id < kRandoCheckCount; id++) {
            RandoCheckState state {};
            state.name = Rando_GetCheck(id).name;
            state.checkId = id;
            state.itemId = Rando_GetItemForObject(Rando_GetCheck(id).objectId);
            state.sourceCheckId = id;
            state.sourceSubId = Rando_GetCheck(id).subId;
            state.shuffled = true;
            state.obtained = id % 3 == 0;
            state.skipped = id % 3 == 1;
            run.push_back(state);
        }
        Rando_PublishRunState();
        CVarSetInteger("gOpenWindows.CheckTracker", 1);
        CVarSetInteger("gRando.CheckTracker.ShowCollectedChecks", 1);
        CVarSetInteger("gRando.CheckTracker.ShowWorldChecks", 1);
        gui = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1280.0f, 720.0f);
        io.DeltaTime = 1.0f / 60.0f;
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        Rando::CheckTracker::RefreshWindow();
    }
    ~FullRun() {
        ImGui::DestroyContext(gui);
        Rando_RunState().clear();
        Rando_PublishRunState();
    }

    qztest::ContextScope context;
    ImGuiContext* gui = nullptr;
};

void DrawFrame(Rando::CheckTracker::CheckTrackerWindow& tracker) {
    ImGui::NewFrame();
    tracker.Draw();
    ImGui::Render();
    benchmark::DoNotOptimize(ImGui::GetDrawData());
}

void BM_CheckTrackerFrame(benchmark::State& state) {
    FullRun run;
    Rando::CheckTracker::CheckTrackerWindow tracker("gOpenWindows.CheckTracker", "Check Tracker");
    for (auto _ : state) {
        DrawFrame(tracker);
    }
}
BENCHMARK(BM_CheckTrackerFrame)->Unit(benchmark::kMicrosecond);

void BM_CheckTrackerFrameSeparateTotals(benchmark::State& state) {
    FullRun run;
    CVarSetInteger("gRando.CheckTracker.SeparateCollectedChecks", 1);
    Rando::CheckTracker::CheckTrackerWindow tracker("gOpenWindows.CheckTracker", "Check Tracker");
    for (auto _ : state) {
        DrawFrame(tracker);
    }
    CVarClear("gRando.CheckTracker.SeparateCollectedChecks");
}
BENCHMARK(BM_CheckTrackerFrameSeparateTotals)->Unit(benchmark::kMicrosecond);

// Each frame follows the game thread's publication of one more (or one fewer) check
// collected; the publication itself is the game thread's and not timed.
void BM_CheckTrackerFrameAfterCollect(benchmark::State& state) {
    FullRun run;
    CVarSetInteger("gRando.CheckTracker.SeparateCollectedChecks", state.range(0));
    Rando::CheckTracker::CheckTrackerWindow tracker("gOpenWindows.CheckTracker", "Check Tracker");
    DrawFrame(tracker);
    std::vector<RandoCheckState>& entries = Rando_RunState();
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RandoCheckState& collected = entries[next];
        collected.obtained = !collected.obtained;
        next = (next + 1) % entries.size();
        Rando_PublishRunState();
        state.ResumeTiming();
        DrawFrame(tracker);
    }
    CVarClear("gRando.CheckTracker.SeparateCollectedChecks");
}
BENCHMARK(BM_CheckTrackerFrameAfterCollect)->ArgName("separate")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CheckTrackerTotals(benchmark::State& state) {
    FullRun run;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckTracker_Count(CheckTracker_Entries()));
    }
}
BENCHMARK(BM_CheckTrackerTotals)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
