// The watchdog's heartbeat as the watched loops call it, after the first beat has
// recorded the thread. Reports "allocs_per_beat", which should be 0; the goal is under
// 50 ns a beat.
#include "port/DevTools/ThreadWatchdog.h"
#include "port/DevTools/ThreadWatchdogReport.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t kSlot = 2;

void BM_Heartbeat(benchmark::State& state) {
    ThreadWatchdog_Reset();
    ThreadWatchdog_Heartbeat(kSlot);
    size_t allocations = 0;
    for (auto _ : state) {
        StartCountingAllocations();
        ThreadWatchdog_Heartbeat(kSlot);
        allocations += StopCountingAllocations();
    }
    state.counters["allocs_per_beat"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    ThreadWatchdog_Reset();
}
BENCHMARK(BM_Heartbeat);

} // namespace

BENCHMARK_MAIN();
