// The behaviour hook on its hot paths: one question with two extras against 0, 1 and
// 8 listeners, none of which handles the id asked, as most listeners do not. Reports
// "allocs_per_question", the allocations of the whole question, which should be 0.
#include "port/Enhancements/Events/PortEnhancements.h"
#include "support/AllocationCounter.h"

#include "corran/Context.h"
#include "libquillon/bridge/eventbridge.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t kAskedBehaviour = 25;

// A listener of another id: the id test and out.
void OtherBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kAskedBehaviour + 1) {
        return;
    }
    *args->result = false;
}

void BM_BehaviourQuestion(benchmark::State& state) {
    Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json")->InitEventSystem();
    PortEnhancements_RegisterEventNames();
    for (int64_t k = 0; k < state.range(0); k++) {
        EventSystemRegisterListener(PortEventIds::VanillaBehavior, OtherBehaviour, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
    }
    int32_t actor = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        StartCountingAllocations();
        const bool answer = PortEnhancements_VanillaBehavior(kAskedBehaviour, 1, &actor, 2500);
        allocations += StopCountingAllocations();
        benchmark::DoNotOptimize(answer);
    }
    state.counters["allocs_per_question"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    Corran::Context::DestroyInstance();
}
BENCHMARK(BM_BehaviourQuestion)->ArgName("listeners")->Arg(0)->Arg(1)->Arg(8);

} // namespace

BENCHMARK_MAIN();
