// The whole playthrough (tests/game_worlds/Playthrough.h) headless, from a fresh home to
// its save and quit: game ticks per second over the run, with the run's ticks and the
// process's peak resident memory (MiB) as counters. The harness boots once per process,
// so each repetition runs in a child of its own (ChildRuns.h), and the run closes with
// the figures over the repetitions.
#include "game_worlds/Playthrough.h"
#include "support/TempDir.h"
#include "worlds/ChildRuns.h"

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
        benchworld::Report("ticks", played.turns);
        benchworld::Report("ticks_per_s", played.turns / seconds);
        benchworld::Report("seconds", seconds);
    }
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    const double peak = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["peak_rss_mib"] = peak;
    benchworld::Report("peak_rss_mib", peak);
}

} // namespace

int main(int argc, char** argv) {
    return benchworld::RunEachInAChild(argc, argv, { { "BM_Playthrough", BM_Playthrough, [](auto* benchmark) {
                                                          benchmark->Unit(benchmark::kMillisecond)
                                                              ->Iterations(1)
                                                              ->UseRealTime();
                                                      } } });
}
