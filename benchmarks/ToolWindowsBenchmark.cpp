// What the tool windows cost per frame: the world tracker's refresh on the game thread
// (a plain file, and a randomizer file with Wimbit shuffle whose every check state is
// scanned for each level), and the event debugger's copy of the event table with the
// port's events and a number of listeners spread over them. Goal: each under 0.1 ms.
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "port/UI/WorldTracker.h"

#include "core2/gc/fileselect.h"
#include "corran/Context.h"
#include "corran/events/EventSystem.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"

#include <benchmark/benchmark.h>

namespace {

void Ignore(void*) {}

void BM_WorldTrackerRefresh(benchmark::State& state) {
    Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json")->InitEventSystem();
    PortEnhancements_RegisterEventNames();
    const bool randomizer = state.range(0) != 0;
    if (randomizer) {
        // The game file in play is record 0, a randomizer file with every check shuffled.
        fileselect_state_set(0);
        Rando_SetCurrentSlot(0);
        SaveBuffer* record = Rando_CurrentSlotRecord();
        RandoRecord_SetFileType(*record, kRandoFileType);
        RandoRecord_SetOption(*record, RO_SHUFFLE_WIMBITS, { "RO_SHUFFLE_WIMBITS", 1 });
        std::vector<RandoCheckState>& run = Rando_RunState();
        run.clear();
        for (const RandoCheck& check : Rando_CheckTable()) {
            RandoCheckState entry {};
            entry.checkId = check.id;
            entry.itemId = RI_WIMBIT_BLUE + check.id % 5;
            entry.shuffled = true;
            entry.obtained = check.id % 2 == 0;
            run.push_back(entry);
        }
    }
    CVarSetInteger("gRando.WorldTracker.ShowTotalCollected", 1);
    for (auto _ : state) {
        WorldTracker::RefreshLevelData();
        benchmark::DoNotOptimize(WorldTracker::PublishedSnapshot().get());
    }
    WorldTracker::ClearPublishedSnapshot();
    Rando_RunState().clear();
    Rando_SetCurrentSlot(-1);
    Corran::Context::DestroyInstance();
}
BENCHMARK(BM_WorldTrackerRefresh)->ArgName("randomizer")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EventTableSnapshot(benchmark::State& state) {
    auto* context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    context->InitEventSystem();
    PortEnhancements_RegisterEventNames();
    const auto events = context->GetEventSystem();
    const auto table = events->CopyEvents();
    int64_t registered = 0;
    while (registered < state.range(0)) {
        for (const auto& [id, event] : table) {
            if (registered++ >= state.range(0)) {
                break;
            }
            events->RegisterListener(id, Ignore, static_cast<int32_t>(registered % 3), __FILE__, __LINE__);
        }
    }
    size_t copied = 0;
    for (auto _ : state) {
        const auto snapshot = events->CopyEvents();
        copied += snapshot.size();
        benchmark::DoNotOptimize(copied);
    }
    state.counters["events"] = static_cast<double>(table.size());
    Corran::Context::DestroyInstance();
}
BENCHMARK(BM_EventTableSnapshot)->ArgName("listeners")->Arg(0)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
