// The whole playthrough (tests/game_worlds/Playthrough.h) headless, from a fresh home to
// its save and quit: game ticks per second over the run, with the run's ticks and the
// process's peak resident memory (MiB) as counters. The harness boots once per process,
// so the run is measured once.
#include "game_worlds/Playthrough.h"

#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

namespace {

void BM_Playthrough(benchmark::State& state) {
    for (auto _ : state) {
        qztest::TempDir home;
        const auto start = std::chrono::steady_clock::now();
        const playthrough::Played played = playthrough::PlayAndSave(home.Path());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!played.finished) {
            state.SkipWithError("the playthrough did not finish");
            break;
        }
        state.counters["ticks"] = played.turns;
        state.counters["ticks_per_s"] = played.turns / seconds;
    }
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mib"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_Playthrough)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
