// One game frame of a kit map with 70 walking actors, booted headless through the
// game-loop harness: microseconds per frame, with the 99th percentile of the frames
// measured as the counter "p99_us".
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/state/frametime.h"
#include "core2/world/groundprobe.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"
#include "support/WorldKitRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int32_t kWalkerId = 1000;
constexpr int32_t kWalkers = 70;
constexpr float kSpeed = 100.0f;

// Walks along its yaw and keeps to the floor below it.
void WalkerUpdate(ActorRecord* actor) {
    const float yaw = actor->yaw * std::numbers::pi_v<float> / 180.0f;
    Vec3f position;
    actor_position_get(actor, &position);
    position.x += kSpeed * std::sin(yaw) * frametime_delta();
    position.z += kSpeed * std::cos(yaw) * frametime_delta();
    Vec3f normal;
    collision_probe_height(&position, &normal, 100.0f, -1000.0f, 0);
    actor_position_set(actor, &position);
}

const ActorDescriptor kWalker = { 1, kWalkerId, 0, 1, nullptr, WalkerUpdate, nullptr, nullptr, 0, 0, 0.0f, 0 };

ActorRecord* CreateWalker(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags) {
    return actor_new(position, yaw, descriptor, flags);
}

qztest::GameLoopHarness& Game() {
    static auto* game = [] {
        auto map = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
        for (int32_t n = 0; n < kWalkers; n++) {
            // Ten rows of seven, each walker turned its own way.
            map->Spawn(kWalkerId, { -1500 + (n % 7) * 450, 0, -1500 + (n / 7) * 300 }, (n * 37) % 360);
        }
        auto* harness = new qztest::GameLoopHarness();
        qztest::Seams().kitMaps[qztest::kWorldKitMap] = map;
        qztest::Seams().extraKinds = { { &kWalker, CreateWalker, 0 } };
        qztest::Seams().mapBounds = std::make_pair(Vec3i { -2000, -1000, -2000 }, Vec3i { 2000, 1000, 2000 });
        harness->Boot();
        return harness;
    }();
    return *game;
}

void BM_WorldFrame(benchmark::State& state) {
    qztest::GameLoopHarness& game = Game();
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!game.RunTurns(1)) {
            state.SkipWithError("the game stalled");
            break;
        }
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (!frames.empty()) {
        std::sort(frames.begin(), frames.end());
        state.counters["p99_us"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    }
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
