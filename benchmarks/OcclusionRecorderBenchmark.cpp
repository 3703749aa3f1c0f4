// The occlusion debugger's recorder on a busy map: with recording on, each cull command
// the game evaluates passes the cull hook to the recorder, which looks its record up
// under the lock and writes it. 400 commands of the three kinds are evaluated per
// frame, some forced; the frame's end clears the seen marks. Reports "us_per_command"
// (the goal is under 1 microsecond) over the hook, the event and the recorder.
#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/DevTools/OcclusionDebug.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/PortFeature.h"
#include "port/Patches/GeoCull.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kCommands = 400;
constexpr int32_t kGeometryAt = 16;

void BM_OcclusionRecorderPerCommand(benchmark::State& state) {
    const auto context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    context->InitEventSystem();
    context->InitConfiguration();
    context->InitConsoleVariables();
    PortEnhancements_RegisterEventNames();
    CVarSetInteger("gDeveloperTools.OcclusionDebug.Active", 1);
    PortFeature_RunStartup();

    // The first frame end takes the current map as the list's map.
    OcclusionDebug_OnFrame(nullptr);
    std::vector<uint8_t> model(kGeometryAt + kCommands * 24);
    std::memcpy(model.data() + 4, &kGeometryAt, sizeof kGeometryAt);
    const uint8_t volumes[] = { 3, 7, 9, 12 };
    for (int32_t n = 0; n < kCommands; n += 10) {
        OcclusionDebug_SetForced({ OCCLUSION_PART_OTHER, n * 24 }, true);
    }
    int64_t commands = 0;
    for (auto _ : state) {
        for (int32_t n = 0; n < kCommands; n++) {
            const uint8_t* node = model.data() + kGeometryAt + n * 24;
            const int32_t kind = n % 3;
            benchmark::DoNotOptimize(GeoCull_Check(kind, node, model.data(), n % 2 == 0,
                                                   kind == GEOCULL_KIND_VOLUMES ? volumes : nullptr,
                                                   kind == GEOCULL_KIND_VOLUMES ? 4 : 0, 500, 2000));
        }
        OcclusionDebug_OnFrame(nullptr);
        commands += kCommands;
    }
    if (OcclusionDebug_Snapshot().rows.size() != static_cast<size_t>(kCommands)) {
        state.SkipWithError("the recorder did not hear the cull commands");
    }
    // Seconds per command.
    state.counters["per_command"] =
        benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    CVarSetInteger("gDeveloperTools.OcclusionDebug.Active", 0);
    PortFeature_RunCommitted("gDeveloperTools.OcclusionDebug.Active");
    Corran::Context::DestroyInstance();
}
BENCHMARK(BM_OcclusionRecorderPerCommand);

} // namespace

BENCHMARK_MAIN();
