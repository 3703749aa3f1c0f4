// One game tick of the actor framework with 512 actors of a simple kind: the frame's
// deferred removal, the update from the last slot to the first (each actor turns
// towards its target and moves its marker through the cube grid), the seen flags
// cleared and the spawn queue's run with its flush. The counter tick_percent is the
// tick's CPU time in percent of the game's 33.3 ms tick.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/cubegrid.h"
#include "core2/ch/shared_actors.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kActors = 512;
constexpr double kTickPercentSeconds = 1.0 / 30.0 / 100.0;

void Turn(ActorRecord* actor) {
    actor_yaw_approach(actor, 5.0f);
    actor->position.x += 1.0f;
}

const ActorDescriptor kSimpleKind = { 1, 1, 0, 0, nullptr, Turn, nullptr, nullptr, 0, 0, 0.0f, 0 };

void BM_ActorTick512(benchmark::State& state) {
    const Vec3i min = { -4, -1, -4 };
    const Vec3i max = { 4, 1, 4 };
    cubegrid_create_bounds(&min, &max, 1);
    marker_pool_init();
    prop_asset_flags_init();
    spawnqueue_alloc();
    actor_array_init();
    for (int i = 0; i < kActors; i++) {
        const Vec3i at = { (i % 32) * 250 - 4000, 0, (i / 32) * 500 - 4000 };
        ActorRecord* actor = actor_new(&at, i % 360, &kSimpleKind, 0);
        actor->targetYaw = static_cast<float>((i * 7) % 360);
    }
    for (auto _ : state) {
        spawnqueue_frame_begin();
        actor_array_update();
        actor_seen_flags_clear();
        spawnqueue_run();
    }
    state.counters["tick_percent"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTickPercentSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    spawnqueue_free();
    prop_system_free();
    marker_pool_free();
    cubegrid_free();
}
BENCHMARK(BM_ActorTick512)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
