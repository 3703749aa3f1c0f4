// Consumable retention on a map load: each of 500 consumable props asks whether its
// key is among a full save record's 2048 entries, none of which it is (every look-up
// reads all entries). Goal: the 500 look-ups in under 1 ms.
#include "port/Enhancements/Retention/ConsumableRetention.h"
#include "port/Enhancements/Retention/Retention.h"
#include "port/Rando/RandoState.h"

#include "core2/gc/fileselect.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t kPropsOnMap = 500;

void BM_MapLoadConsumableLookups(benchmark::State& state) {
    // The game file in play is record 0.
    fileselect_state_set(0);
    Rando_SetCurrentSlot(0);
    for (int32_t i = 0; i < RETENTION_CONSUMABLE_CAPACITY; i++) {
        ConsumableRetention_SetCollected(ConsumableRetention_MakeKey(i, i / 7, -i, 0));
    }
    int64_t found = 0;
    for (auto _ : state) {
        for (int32_t prop = 0; prop < kPropsOnMap; prop++) {
            found += ConsumableRetention_IsCollected(ConsumableRetention_MakeKey(prop, 9000, prop, 0)) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["entries"] = RETENTION_CONSUMABLE_CAPACITY;
}
BENCHMARK(BM_MapLoadConsumableLookups)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
