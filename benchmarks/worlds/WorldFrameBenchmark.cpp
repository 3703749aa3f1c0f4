// One game frame of a kit map with 70 of the kit's walkers, booted headless through the
// game-loop harness: microseconds per frame, with the 99th percentile of the frames
// measured as the counter "p99_us".
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"
#include "support/WorldKitRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kWalkers = 70;

qztest::GameLoopHarness& Game() {
    static auto* game = [] {
        auto map = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
        for (int32_t n = 0; n < kWalkers; n++) {
            // Ten rows of seven, each walker turned its own way.
            map->Spawn(qztest::kWorldKitWalkerId, { -1500 + (n % 7) * 450, 0, -1500 + (n / 7) * 300 }, (n * 37) % 360);
        }
        auto* harness = new qztest::GameLoopHarness();
        qztest::Seams().kitMaps[qztest::kWorldKitMap] = map;
        qztest::Seams().extraKinds = { qztest::WorldKitWalker() };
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
