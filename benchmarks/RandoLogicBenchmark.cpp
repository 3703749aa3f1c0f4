// The randomizer logic's walk of the four built worlds from their entries with every
// ability learned and every transformation paid, read from the game's own state, and
// one pass over every rule of the table: what a fill attempt repeats many times.
#include "core2/actor/abilityprogress.h"
#include "core2/state/flags_bitfield.h"
#include "port/Rando/RandoLogicReach.h"
#include "port/Rando/RandoRegion.h"

#include <benchmark/benchmark.h>

namespace {

void BuildEverything() {
    for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
        unit.build();
    }
    ability_learn_all();
    for (int32_t flag = 144; flag <= 148; flag++) {
        flags_progress_set(flag, 1);
    }
}

void BM_ReachFromEveryEntry(benchmark::State& state) {
    BuildEverything();
    const int32_t entries[] = { 1, 5, 21, 41 };
    for (auto _ : state) {
        RandoLogic_ReachFrom(entries);
    }
}
BENCHMARK(BM_ReachFromEveryEntry);

void BM_EveryRuleOnce(benchmark::State& state) {
    BuildEverything();
    for (auto _ : state) {
        int open = 0;
        for (const auto& [id, region] : Rando_RegionTable()) {
            for (const auto& [check, rule] : region.locations) {
                open += rule.rule() ? 1 : 0;
            }
            for (const auto& [target, rule] : region.exits) {
                open += rule.rule() ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(open);
    }
}
BENCHMARK(BM_EveryRuleOnce);

} // namespace

BENCHMARK_MAIN();
