// One frame of the always-updating actors with 300 actors of ten kinds: each asks the
// update gate (behaviour 25), its once-per-frame action (26) and its particles (27).
// Goal: under 50 µs per frame. The game's frame counter is this program's own, so a
// frame turns without running the game.
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/Gameplay/GameplayOptions.h"

#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

// The frame number the measured code sees, raised once per benchmark iteration.
int32_t sFrame = 0;

} // namespace

// int32_t game_frame_count(void)
extern "C" int32_t __wrap_game_frame_count(void) {
    // With the linker's --wrap option, calls to game_frame_count arrive here; C linkage keeps the
    // name in the form the linker looks for.
    return sFrame;
}

namespace {

constexpr int32_t kActors = 300;
constexpr int32_t kKinds = 10;
constexpr int16_t kKeptIds[kKinds] = { 4, 5, 6, 10, 14, 44, 86, 103, 105, 202 };

// The otherwise unused index makes each instance a separate function, so the ten descriptors carry
// ten different update pointers.
template <int Kind> void Update(ActorRecord*) {}

constexpr std::array<ActorUpdateFn, kKinds> kUpdates = { Update<0>, Update<1>, Update<2>, Update<3>, Update<4>,
                                                         Update<5>, Update<6>, Update<7>, Update<8>, Update<9> };

int32_t NormalPlay() {
    return 3;
}

void BM_AlwaysUpdateActorsFrame(benchmark::State& state) {
    Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json")->InitEventSystem();
    PortEnhancements_RegisterEventNames();
    // Starts from a copy of the current table, so the services other than gameMode keep their
    // values.
    GameServices services = *GameServices_Get();
    services.gameMode = NormalPlay;
    GameServices_Use(&services);
    // Set before AlwaysUpdateActors_Init, so that the option is already on when that runs.
    CVarSetInteger("gEnhancements.Gameplay.AlwaysUpdateActors", 1);
    AlwaysUpdateActors_Init();

    std::array<ActorDescriptor, kKinds> descriptors {};
    for (int32_t kind = 0; kind < kKinds; kind++) {
        descriptors[kind].actorId = kKeptIds[kind];
        descriptors[kind].updateRadius = 1500;
        descriptors[kind].update = kUpdates[kind];
    }
    // Sized once and not grown afterwards, because the actors keep pointers to its elements.
    std::vector<ActorMarker> markers(kActors);
    std::vector<ActorRecord> actors(kActors);
    for (int32_t i = 0; i < kActors; i++) {
        actors[i].marker = &markers[i];
        actors[i].descriptor = &descriptors[i % kKinds];
        // A fixed scatter, equal in every run: actor 200 gets x = 7400 % 6000 = 1400 and z = 10600
        // % 6000 = 4600.
        actors[i].position = { static_cast<float>(i * 37 % 6000), 0.0f, static_cast<float>(i * 53 % 6000) };
    }
    int32_t acting = 0;
    for (auto _ : state) {
        // Without this step the later iterations would all look like one frame, and once-per-frame
        // work would be measured only in the first.
        sFrame++;
        for (ActorRecord& actor : actors) {
            acting += PortEnhancements_VanillaBehavior(25, 0, &actor) ? 1 : 0;
            acting += PortEnhancements_VanillaBehavior(26, 1, &actor) ? 1 : 0;
            acting += PortEnhancements_VanillaBehavior(27, 0, &actor) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(acting);
    // The inverted rate is time divided by iterations * 1e-6: 1000 iterations in 0.04 s give 0.04
    // / 0.001 = 40 µs per frame.
    state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Withdraws the local services table before it goes out of scope.
    GameServices_Use(nullptr);
    Corran::Context::DestroyInstance();
}
BENCHMARK(BM_AlwaysUpdateActorsFrame);

} // namespace

BENCHMARK_MAIN();
