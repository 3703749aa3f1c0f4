// One frame of the check tracker's window listing a run of all 1,207 checks, every
// world open and the totals shown (the rows' readable names are cached after the first
// frame), and the totals alone over the same run.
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

void BM_CheckTrackerFrame(benchmark::State& state) {
    FullRun run;
    Rando::CheckTracker::CheckTrackerWindow tracker("gOpenWindows.CheckTracker", "Check Tracker");
    for (auto _ : state) {
        ImGui::NewFrame();
        tracker.Draw();
        ImGui::Render();
        benchmark::DoNotOptimize(ImGui::GetDrawData());
    }
}
BENCHMARK(BM_CheckTrackerFrame)->Unit(benchmark::kMicrosecond);

void BM_CheckTrackerTotals(benchmark::State& state) {
    FullRun run;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckTracker_Count(CheckTracker_Entries()));
    }
}
BENCHMARK(BM_CheckTrackerTotals)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
