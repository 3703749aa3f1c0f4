// A whole glitchless generation with every shuffle on for a fresh file (goal: under
// 200 ms), the search over every order of spending pieces and tokens that it ends with,
// and the live reachability the tracker and the custom objects refresh after every
// collection (goal: under 1 ms).
#include "port/Rando/Logic/RandoFill.h"
#include "port/Rando/Logic/RandoGenerate.h"
#include "port/Rando/Logic/RandoPayingOrders.h"
#include "port/Rando/Logic/RandoSimulatedGame.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoRegion.h"
#include "port/Rando/RandoState.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "support/ContextFixture.h"
#include "support/FakeGameServices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FreshFile {
    FreshFile() {
        for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
            unit.build();
        }
        game.records[0] = record.get();
        Rando_SetCurrentSlot(0);
        CVarSetInteger("gRandoSettings.ManualInput", 1);
        CVarSetString("gRandoSettings.InputSeed", "12345");
        for (const RandoOption& option : Rando_OptionTable()) {
            CVarSetInteger(option.cvar, option.id >= RO_SHUFFLE_EMPTY_HONEYCOMBS ? 1 : 0);
        }
        RandoLogic_SetGeneratingSeed(true);
    }
    ~FreshFile() {
        RandoLogic_SetGeneratingSeed(false);
        Rando_SetCurrentSlot(-1);
    }

    qztest::ContextScope context;
    qztest::FakeGameServices game;
    std::unique_ptr<SaveBuffer> record = std::make_unique<SaveBuffer>();
};

void BM_GenerateSeed(benchmark::State& state) {
    FreshFile file;
    for (auto _ : state) {
        *file.record = {};
        Rando_ResetSlotRecord(file.record.get());
        benchmark::DoNotOptimize(Rando::Logic::GenerateShufflePool(file.record.get()));
    }
}
BENCHMARK(BM_GenerateSeed)->Unit(benchmark::kMillisecond);

// The thread's CPU time in milliseconds: on a shared machine the wall clock also counts
// the time other programs held the core.
double ThreadCpuMilliseconds() {
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Two hundred seeds, each generated once per iteration: the time per seed, its median
// and its worst (wall clock and the thread's CPU time), with the finishing sweep and
// any retries it asks for.
void BM_GenerateManySeeds(benchmark::State& state) {
    FreshFile file;
    constexpr int kSeeds = 200;
    std::vector<double> milliseconds;
    std::vector<double> cpuMilliseconds;
    for (auto _ : state) {
        for (int n = 1; n <= kSeeds; n++) {
            const std::string seed = "rv" + std::to_string(n);
            CVarSetString("gRandoSettings.InputSeed", seed.c_str());
            *file.record = {};
            Rando_ResetSlotRecord(file.record.get());
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuMilliseconds();
            benchmark::DoNotOptimize(Rando::Logic::GenerateShufflePool(file.record.get()));
            cpuMilliseconds.push_back(ThreadCpuMilliseconds() - cpuStart);
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::sort(cpuMilliseconds.begin(), cpuMilliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["worst_ms"] = milliseconds.back();
    state.counters["median_cpu_ms"] = cpuMilliseconds[cpuMilliseconds.size() / 2];
    state.counters["worst_cpu_ms"] = cpuMilliseconds.back();
    state.SetItemsProcessed(static_cast<int64_t>(milliseconds.size()));
}
BENCHMARK(BM_GenerateManySeeds)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the generated seed hands out at each check.
RandoHandout HandoutOfRun() {
    RandoHandout handout {};
    for (const RandoCheck& check : Rando_CheckTable()) {
        handout[check.id] = { check.objectId, check.subId, check.id };
    }
    for (const RandoCheckState& entry : Rando_RunState()) {
        if (entry.shuffled && entry.checkId > 0 && entry.checkId < kRandoCheckCount) {
            handout[entry.checkId] = { Rando_GetItem(entry.itemId).objectId, entry.sourceSubId, entry.sourceCheckId };
        }
    }
    return handout;
}

// The finishing search alone, over every order of buying pictures and forms, on the
// placement of seed 12345; its states per search are a counter.
void BM_SearchPayingOrders(benchmark::State& state) {
    FreshFile file;
    *file.record = {};
    Rando_ResetSlotRecord(file.record.get());
    if (!Rando::Logic::GenerateShufflePool(file.record.get())) {
        state.SkipWithError("seed 12345 could not be made");
        return;
    }
    const RandoHandout handout = HandoutOfRun();
    RandoLogic_SetPaidInPlay(true);
    RandoSimulatedGame simulation;
    int32_t states = 0;
    for (auto _ : state) {
        const RandoPayingOrders orders = Rando_SearchPayingOrders(simulation, handout);
        states = orders.states;
        benchmark::DoNotOptimize(orders.finishable);
    }
    RandoLogic_SetPaidInPlay(false);
    state.counters["states"] = states;
}
BENCHMARK(BM_SearchPayingOrders)->Unit(benchmark::kMillisecond);

void BM_RefreshReachability(benchmark::State& state) {
    FreshFile file;
    for (int32_t ability = 0; ability <= 18; ability++) {
        file.game.abilities[ability] = 1;
    }
    file.game.items[12] = 900;
    file.game.items[14] = 100;
    CVarSetInteger("gRandoSettings.GeneratingSeed", 1);
    for (auto _ : state) {
        Rando_RefreshReachability();
    }
    CVarClear("gRandoSettings.GeneratingSeed");
}
BENCHMARK(BM_RefreshReachability)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
